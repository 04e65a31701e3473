#pragma once

#include "banded/PageModel.h"

#include <QFont>

namespace kb::banded {

// What every page writer (the painter, the PDF writer) draws a memo's text
// with: its font, and the gaps between the memo's frame and its text.
inline constexpr double kMemoGapX = 2;
inline constexpr double kMemoGapY = 1;

inline QFont MemoFont(const FontSpec& spec)
{
    QFont font(spec.family);
    font.setPointSizeF(spec.pointSize > 0 ? spec.pointSize : 10);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    return font;
}

} // namespace kb::banded
