/*
 * Sets up the report tests. Each test starts with the Turkish locale as default and an empty SATIS
 * table. addSale fills the table with rising SIRA numbers, and rows() opens a dataset over it.
 * expand runs a template over the last opened dataset, opening the default one first if none is
 * open. The destructor restores the C locale for later tests.
 */
#include "ReportFixture.h"

#include "data/ParameterStore.h"
#include "data/SqlLiterals.h"
#include "reports/TemplateFiles.h"
#include "reports/TextReport.h"

#include <QDir>
#include <QLocale>

namespace kb::test {

ReportTest::ReportTest()
{
    // Expected report text in the tests relies on this default, so 10 is written as 10,00.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    exec(QStringLiteral("CREATE TABLE SATIS (SIRA int, KODU nvarchar(10), GRUP nvarchar(10), ALT nvarchar(10), "
                        "ADI nvarchar(20), ADET int, TUTAR float, KDV float, FIYAT money, Font int)"));
}

ReportTest::~ReportTest() { QLocale::setDefault(QLocale::c()); }

void ReportTest::addSale(const QString& kodu, const QString& grup, const QString& alt, const QString& adi, int adet,
                         double tutar, double kdv, double fiyat, int font)
{
    // SIRA comes from nextRow_, so rows are numbered 1, 2, 3 in the order they were added, which
    // matches the default ORDER BY SIRA. Each multi-argument arg fills the lowest remaining
    // placeholders: %2 to %5, then %6, then %7 to %9, then %10.
    exec(QStringLiteral("INSERT INTO SATIS VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10)")
             .arg(nextRow_++)
             .arg(QuotedSql(kodu), QuotedSql(grup), QuotedSql(alt), QuotedSql(adi))
             .arg(adet)
             .arg(FloatSql(tutar), FloatSql(kdv), FloatSql(fiyat))
             .arg(font));
}

data::TDDSet& ReportTest::rows(const QString& sql)
{
    // Each call destroys the previous call's dataset, so a reference taken from it must not be
    // used afterwards.
    rows_ = std::make_unique<data::TDDSet>();
    rows_->setConnection(&sdm().DB);
    rows_->setCommandText(sql);
    rows_->open();
    return *rows_;
}

QStringList ReportTest::expand(const QStringList& templateLines, const QString& fileName)
{
    if (!rows_)
        rows();
    // The same dataset serves as both header and detail.
    data::DataSet* detail = rows_.get();
    return ExpandTextReport(fileName, templateLines, rows_.get(), detail);
}

void ReportTest::writeTemplate(const QString& fileName, const QStringList& lines)
{
    QDir(dir.path()).mkpath(QStringLiteral("Tsr"));
    ASSERT_TRUE(reports::WriteTextLines(programFile(QStringLiteral("Tsr/") + fileName), lines));
}

void ReportTest::withoutRowCountLine()
{
    SetStationParam(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"), QStringLiteral("0"));
}

} // namespace kb::test
