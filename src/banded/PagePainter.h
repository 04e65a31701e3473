#pragma once

#include "banded/PageModel.h"

class QPainter;

namespace kb::banded {

// Draws a prepared page with a painter whose unit is the page model's pixel
// (96 per inch); the preview, the printer, PDF and PNG all draw with it.
void PaintPage(QPainter& painter, const Page& page);

} // namespace kb::banded
