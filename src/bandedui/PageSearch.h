#pragma once

#include "banded/PageModel.h"

namespace kb::banded {

// A text found on a page: the page and the item holding it (both from 0).
struct PageHit {
    int page = -1;
    int item = -1;
    bool found() const { return page >= 0; }
};

// The first text item after After (in page order, ignoring case) that
// contains Text, going round to the first page; not found for an empty text.
PageHit FindInPages(const QList<Page>& pages, const QString& text, PageHit after);

} // namespace kb::banded
