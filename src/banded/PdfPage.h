#pragma once

#include "banded/PageModel.h"

#include <memory>

namespace kb::banded {

class PdfDocument;

// Writes prepared pages into a PDF as text, lines, fills and pictures, with
// the same placing of text as the painter's.
class PdfPageWriter {
public:
    explicit PdfPageWriter(PdfDocument& pdf);
    ~PdfPageWriter();
    void write(const Page& page, const QSizeF& points);

private:
    struct Kept;
    PdfDocument& pdf_;
    std::unique_ptr<Kept> kept_;
};

} // namespace kb::banded
