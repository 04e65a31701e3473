#pragma once

#include <QByteArray>
#include <QSet>

class QRawFont;

namespace kb::banded {

// The tables of a TrueType font that a PDF viewer needs to draw it, with the
// outlines of only the given glyphs (and the parts they are built from).
// Glyph numbers stay as they are, so the page text can name them directly.
// Empty when the font has no TrueType outlines.
QByteArray TrueTypeSubset(const QRawFont& font, const QSet<quint32>& glyphs);

} // namespace kb::banded
