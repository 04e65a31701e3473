/*
 * Runs a table of cases through odbc::columnInfoFromOdbc, each giving the column's ODBC type code,
 * the size the driver reports, the server's type name and whether the column is auto-unique. Each
 * case checks the resulting field type and size.
 */
#include "db/odbc/OdbcColumns.h"

#include <gtest/gtest.h>

using namespace kb::db;

// How SQL Server's columns, as its ODBC drivers describe them, become field types.
namespace {

// One column as the driver describes it, with the field type and size it should become.
struct ColumnTypeCase {
    const char* serverType;
    int sqlType;
    qulonglong columnSize;
    // Set for identity columns, which become AutoInc whatever their ODBC type.
    bool autoUnique;
    FieldType expected;
    // Only string columns keep a size; every other expected size is 0.
    int expectedSize;
};

class OdbcColumnTypesTest : public ::testing::TestWithParam<ColumnTypeCase> {};

TEST_P(OdbcColumnTypesTest, MapsToFieldType)
{
    const ColumnTypeCase& c = GetParam();
    // The column name plays no part in the mapping, so every case uses "X".
    const ColumnInfo info = odbc::columnInfoFromOdbc(QStringLiteral("X"), c.sqlType, c.columnSize,
                                                     QString::fromLatin1(c.serverType), c.autoUnique);
    EXPECT_EQ(info.type, c.expected);
    EXPECT_EQ(info.size, c.expectedSize);
}

// nvarchar(max) reports size 0 and becomes Memo. money, smallmoney, decimal and numeric share the
// same kind of code, yet the first two become Currency and the others BCD. tinyint maps to
// Smallint, and uniqueidentifier becomes a String of 38 from the reported 36.
INSTANTIATE_TEST_SUITE_P(
    SqlServer, OdbcColumnTypesTest,
    ::testing::Values(ColumnTypeCase{"nvarchar", SQL_WVARCHAR, 50, false, FieldType::String, 50},
                      ColumnTypeCase{"varchar", SQL_VARCHAR, 8000, false, FieldType::String, 8000},
                      ColumnTypeCase{"nchar", SQL_WCHAR, 10, false, FieldType::String, 10},
                      ColumnTypeCase{"nvarchar(max)", SQL_WVARCHAR, 0, false, FieldType::Memo, 0},
                      ColumnTypeCase{"ntext", SQL_WLONGVARCHAR, 1073741823, false, FieldType::Memo, 0},
                      ColumnTypeCase{"text", SQL_LONGVARCHAR, 2147483647, false, FieldType::Memo, 0},
                      ColumnTypeCase{"image", SQL_LONGVARBINARY, 2147483647, false, FieldType::Blob, 0},
                      ColumnTypeCase{"varbinary", SQL_VARBINARY, 100, false, FieldType::Blob, 0},
                      ColumnTypeCase{"int identity", SQL_INTEGER, 10, true, FieldType::AutoInc, 0},
                      ColumnTypeCase{"numeric identity", SQL_NUMERIC, 18, true, FieldType::AutoInc, 0},
                      ColumnTypeCase{"int", SQL_INTEGER, 10, false, FieldType::Integer, 0},
                      ColumnTypeCase{"smallint", SQL_SMALLINT, 5, false, FieldType::Smallint, 0},
                      ColumnTypeCase{"tinyint", SQL_TINYINT, 3, false, FieldType::Smallint, 0},
                      ColumnTypeCase{"bigint", SQL_BIGINT, 19, false, FieldType::Largeint, 0},
                      ColumnTypeCase{"bit", SQL_BIT, 1, false, FieldType::Boolean, 0},
                      ColumnTypeCase{"float", SQL_FLOAT, 53, false, FieldType::Float, 0},
                      ColumnTypeCase{"real", SQL_REAL, 24, false, FieldType::Float, 0},
                      ColumnTypeCase{"money", SQL_DECIMAL, 19, false, FieldType::Currency, 0},
                      ColumnTypeCase{"smallmoney", SQL_DECIMAL, 10, false, FieldType::Currency, 0},
                      ColumnTypeCase{"decimal", SQL_DECIMAL, 18, false, FieldType::BCD, 0},
                      ColumnTypeCase{"numeric", SQL_NUMERIC, 18, false, FieldType::BCD, 0},
                      ColumnTypeCase{"datetime", SQL_TYPE_TIMESTAMP, 23, false, FieldType::DateTime, 0},
                      ColumnTypeCase{"smalldatetime", SQL_TYPE_TIMESTAMP, 16, false, FieldType::DateTime, 0},
                      ColumnTypeCase{"date", SQL_TYPE_DATE, 10, false, FieldType::DateTime, 0},
                      ColumnTypeCase{"datetime2 (Microsoft's driver)", -155, 34, false, FieldType::DateTime, 0},
                      ColumnTypeCase{"uniqueidentifier", SQL_GUID, 36, false, FieldType::String, 38},
                      ColumnTypeCase{"xml (Microsoft's driver)", -152, 0, false, FieldType::Memo, 0}));

} // namespace
