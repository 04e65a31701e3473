#pragma once

#include <QString>

namespace kb::banded {

// The hotel's title read anew from table OTEL (column OTEL of its first
// row); the title known since start-up when it cannot be read.
QString HotelTitle();

// The logo picture file "LOGO/LOGO.JPG" below the program folder; empty when missing.
QString LogoPath();

} // namespace kb::banded
