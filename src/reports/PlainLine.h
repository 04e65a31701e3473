#pragma once

#include <QString>
#include <optional>

namespace kb::data {
class DataSet;
}

namespace kb {

// Fills every field "[...]" of a plain template line, left to right, from the
// header dataset or the special names (PYETKILI, GTARIH, BUGUN, BUGUN+n,
// FILITRE, UNVAN1, UNVAN2, BUSAAT, ZENVARO). A name neither special nor a
// field of the dataset prints "UNDEFINED". Each value takes exactly the width
// of its span, brackets included.
QString FillPlainLine(const QString& line, const data::DataSet* header);

// The value of a special name; nullopt when the name is not special.
std::optional<QString> SpecialFieldValue(const QString& name);

} // namespace kb
