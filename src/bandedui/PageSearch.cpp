/*
 * Finds the next text item that contains a string, ignoring case, searching from a previous hit
 * across all pages and wrapping round the end of the page list at most once.
 */
#include "bandedui/PageSearch.h"

namespace kb::banded {

PageHit FindInPages(const QList<Page>& pages, const QString& text, PageHit after)
{
    if (text.isEmpty() || pages.isEmpty())
        return {};
    const int pageCount = int(pages.size());
    const int startPage = after.found() ? after.page : 0;
    // One pass round the pages, ending on the start page before its start.
    for (int step = 0; step <= pageCount; ++step) {
        const int pageIndex = (startPage + step) % pageCount;
        const QList<PageItem>& items = pages.at(pageIndex).items;
        const int firstItem = step == 0 && after.found() ? after.item + 1 : 0;
        const int endItem = step == pageCount ? (after.found() ? after.item + 1 : 0) : int(items.size());
        // The size check stops the loop when firstItem or endItem lies past the page's items.
        for (int i = firstItem; i < endItem && i < items.size(); ++i) {
            const PageItem& item = items.at(i);
            if (item.kind == PageItem::Kind::Text && item.text.contains(text, Qt::CaseInsensitive))
                return {pageIndex, i};
        }
    }
    return {};
}

} // namespace kb::banded
