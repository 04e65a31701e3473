#pragma once

#include "db/odbc/OdbcApi.h"

#include <QVariant>
#include <vector>

namespace kb::db::odbc {

// Binds a statement's "?" parameters and keeps their buffers alive until the
// statement has run. Texts go as wide characters, integers, doubles, bools,
// date-times (as timestamps) and byte arrays in their own types; an invalid or
// null QVariant is NULL (typed after its QVariant type, a wide text when untyped).
class Parameters {
public:
    // Throws SqlError when the driver refuses a binding.
    Parameters(SQLHSTMT statement, const QVariantList& values);
    Parameters(const Parameters&) = delete;
    Parameters& operator=(const Parameters&) = delete;

private:
    struct Buffer {
        QByteArray data;
        SQLLEN indicator = 0;
    };
    std::vector<Buffer> buffers_;
};

} // namespace kb::db::odbc
