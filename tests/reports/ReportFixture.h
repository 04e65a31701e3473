#pragma once

#include "../services/ServicesFixture.h"

#include "data/TDDSet.h"

#include <QStringList>
#include <memory>

inline void PrintTo(const QStringList& lines, std::ostream* out)
{
    *out << '\n';
    for (const QString& line : lines)
        *out << "  |" << line.toStdString() << "|\n";
}

namespace kb::test {

// A hotel database of the embedded engine with a small sales table, the
// Turkish number format, and helpers to run templates over its rows.
class ReportTest : public ServicesTest {
protected:
    ReportTest();
    ~ReportTest() override;

    // Sales rows: KODU, GRUP, ALT, ADI, ADET (int), TUTAR, KDV (float), FIYAT (money), Font (int).
    void addSale(const QString& kodu, const QString& grup, const QString& alt, const QString& adi, int adet,
                 double tutar, double kdv, double fiyat = 0, int font = 0);
    // An open dataset on the statement (the sales table in insertion order by default).
    data::TDDSet& rows(const QString& sql = QStringLiteral("SELECT * FROM SATIS ORDER BY SIRA"));
    // The template expanded over the dataset as header and detail.
    QStringList expand(const QStringList& templateLines, const QString& fileName = QStringLiteral("TEST.LST"));
    // Writes a template into "Tsr".
    void writeTemplate(const QString& fileName, const QStringList& lines);
    // Switches the row count line off, so that a band ends with its grand total.
    void withoutRowCountLine();

private:
    std::unique_ptr<data::TDDSet> rows_;
    int nextRow_ = 1;
};

} // namespace kb::test
