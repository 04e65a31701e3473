#pragma once

#include "banded/PageModel.h"

namespace kb::banded {

class PdfDocument;

// Writes a prepared page into a PDF as text, lines, fills and pictures, with
// the same placing of text as the painter's.
void WritePdfPage(PdfDocument& pdf, const Page& page, const QSizeF& points);

} // namespace kb::banded
