#pragma once

namespace kb::db {

// Column types as the data-aware layer sees them, whatever the engine.
enum class FieldType {
    Unknown,
    String,    // nvarchar/varchar/char: a sized text
    Memo,      // ntext/text: an unsized text
    Blob,      // image/varbinary
    Smallint,
    Integer,
    Largeint,
    AutoInc,   // identity column
    Boolean,   // bit
    Float,
    Currency,  // money
    BCD,       // decimal/numeric
    DateTime,
};

inline bool isNumeric(FieldType t)
{
    switch (t) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
    case FieldType::AutoInc:
    case FieldType::Boolean:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        return true;
    default:
        return false;
    }
}

inline bool isBlobLike(FieldType t) { return t == FieldType::Blob || t == FieldType::Memo; }

} // namespace kb::db
