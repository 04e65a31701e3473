#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace kb::banded {

// The bar and space widths (in modules) of Text in Code 128 set B, with the
// start, check and stop symbols; nullopt when a character is outside the set
// (printable ASCII).
std::optional<QList<int>> Code128Widths(const QString& text);

} // namespace kb::banded
