/*
 * Creates a small SQL database for grid tests and opens datasets over it. The constructor makes
 * the agency table GRIDACENTA and the guest table GRIDTEST, and fills the guests from kGuestRows.
 * It then opens `agencies` and builds `guests` through listDataSet. The lookup column in each list
 * dataset reads from `agencies`. idsWhere asks the database directly which guest IDs a condition
 * selects, so a test can check a grid's filter against it.
 */
#include "GridTestTable.h"

namespace kb::test {

namespace {

// Each string is the value list of one INSERT, in GRIDTEST's column order. Rows 1 to 5 fill every
// column, and rows 6 to 14 fill only ID, ADI and ODANO. Row 13 has a NULL name and row 3 a NULL
// ACENTAID. Inside an N'...' literal a doubled quote stands for one quote character.
const char* const kGuestRows[] = {
    "1, N'AHMET', 7, 1.5, 100, 2.5, 1, '03.05.2026', '1899-12-30 14:30:00.000', 1",
    "2, N'Ahmet Can', 8, 2, 200, 3, 0, '03.20.2026', '1899-12-30 14:45:00.000', 2",
    "3, N'MEHMET', 7, 3, 300, 3.5, 1, '04.01.2026', '1899-12-30 08:00:00.000', NULL",
    "4, N'50%', 9, 2.5, 150, 2.5, 0, '03.31.2026', '1899-12-30 14:30:00.000', 1",
    "5, N'500', 10, 4, 400, 4, 1, '02.28.2026', '1899-12-30 00:00:00.000', 2",
    "6, N'O''Neil', 11, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
    "7, N'a_b', 12, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
    "8, N'axb', 13, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
    "9, N'[x]', 14, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
    "10, N']y', 15, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
    "11, N'x''; DROP TABLE GRIDTEST --', 16, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
    "12, N'True Story', 17, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
    "13, NULL, 18, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
    "14, N'Xavier', 19, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
};

} // namespace

// Order matters here: `agencies` must be assigned before listDataSet runs, because the lookup
// field takes `agencies.get()` at that moment and would otherwise hold null.
GridTableTest::GridTableTest()
{
    exec(QStringLiteral("CREATE TABLE GRIDACENTA (ACENTAID INT NOT NULL PRIMARY KEY, ACENTAADI NVARCHAR(40))"));
    exec(QStringLiteral("INSERT INTO GRIDACENTA VALUES (1, N'TURKUAZ')"));
    exec(QStringLiteral("INSERT INTO GRIDACENTA VALUES (2, N'ATLAS')"));
    exec(QStringLiteral("CREATE TABLE GRIDTEST (ID INT NOT NULL PRIMARY KEY, ADI NVARCHAR(40), ODANO INT, TUTAR FLOAT, "
                        "FIYAT MONEY, ORAN DECIMAL(10,2), AKTIF BIT, GIRIS DATETIME, SAAT DATETIME, ACENTAID INT)"));
    // Row 1, for example, becomes "INSERT INTO GRIDTEST VALUES (1, N'AHMET', 7, ...)" with the row
    // text placed verbatim between the parentheses.
    for (const char* row : kGuestRows)
        exec(QStringLiteral("INSERT INTO GRIDTEST VALUES (") + QString::fromUtf8(row) + QLatin1Char(')'));

    agencies = std::make_unique<data::TDDSet>();
    agencies->setConnection(&sdm().DB);
    agencies->eTableName = QStringLiteral("GRIDACENTA");
    agencies->open();
    guests = listDataSet();
    guests->open();
}

// Returns an unopened dataset, so the caller must call open(). The fields follow the table's
// columns, then add ACENTA and GECE. ACENTA is a lookup: the record's ACENTAID is matched to
// ACENTAID in `agencies`, and ACENTAADI is shown. GECE is calculated and hidden. The lookup holds
// a raw pointer into `agencies`, so the returned set must not outlive it.
std::unique_ptr<data::TDDSet> GridTableTest::listDataSet(const QString& top)
{
    using db::FieldType;
    auto set = std::make_unique<data::TDDSet>();
    set->setConnection(&sdm().DB);
    set->eTableName = QStringLiteral("GRIDTEST");
    set->eTop = top;
    set->addField(QStringLiteral("ID"), FieldType::Integer);
    set->addField(QStringLiteral("ADI"), FieldType::String, 40).setDisplayLabel(QStringLiteral("Adı"));
    set->addField(QStringLiteral("ODANO"), FieldType::Integer).setDisplayLabel(QStringLiteral("Oda No"));
    set->addField(QStringLiteral("TUTAR"), FieldType::Float).setDisplayFormat(QStringLiteral("#,##0.00"));
    set->addField(QStringLiteral("FIYAT"), FieldType::Currency);
    set->addField(QStringLiteral("ORAN"), FieldType::BCD);
    set->addField(QStringLiteral("AKTIF"), FieldType::Boolean);
    set->addField(QStringLiteral("GIRIS"), FieldType::DateTime).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    set->addField(QStringLiteral("SAAT"), FieldType::DateTime).setDisplayFormat(QStringLiteral("HH:MM"));
    set->addField(QStringLiteral("ACENTAID"), FieldType::Integer);
    data::Field& agency = set->addField(QStringLiteral("ACENTA"), FieldType::String, 40, data::FieldKind::Lookup);
    agency.lookupDataSet = agencies.get();
    agency.keyField = QStringLiteral("ACENTAID");
    agency.lookupKeyField = QStringLiteral("ACENTAID");
    agency.lookupResultField = QStringLiteral("ACENTAADI");
    data::Field& calculated = set->addField(QStringLiteral("GECE"), FieldType::Integer, 0, data::FieldKind::Calculated);
    calculated.setVisible(false);
    return set;
}

// The condition is pasted into the SQL as written, and an empty one adds no WHERE clause. For
// example, "ODANO = 7" gives [1, 3]. If the execute returns no cursor, the list is empty.
QList<int> GridTableTest::idsWhere(const QString& condition)
{
    QString sql = QStringLiteral("SELECT ID FROM GRIDTEST");
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    const db::ExecResult result = sdm().DB.execute(sql + QStringLiteral(" ORDER BY ID"));
    QList<int> ids;
    while (result.cursor && result.cursor->next())
        ids.append(result.cursor->value(0).toInt());
    return ids;
}

} // namespace kb::test
