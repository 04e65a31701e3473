// Any text report template: it expands over a small sales table (plain lines,
// detail bands, totals, printer codes, query lines) or is refused with the
// report's own error; nothing else may escape and nothing may crash.
#include "FuzzDatabase.h"

#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "reports/PrinterCodes.h"
#include "reports/TextReport.h"
#include "reports/TextReportError.h"
#include "session/TFSDM.h"

#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>

namespace {

kb::data::TDDSet& salesRows()
{
    static kb::data::TDDSet* rows = [] {
        kb::fuzz::OpenFuzzDatabase();
        kb::fuzz::ExecOrAbort(QStringLiteral("CREATE TABLE SATIS (SIRA int, KODU nvarchar(10), GRUP nvarchar(10), "
                                             "ADI nvarchar(20), ADET int, TUTAR float, TARIH datetime, FIYAT money)"));
        kb::fuzz::ExecOrAbort(QStringLiteral("INSERT INTO SATIS VALUES (1, 'A1', 'G1', 'Çay', 2, 12.5, '20261201', 6.25)"));
        kb::fuzz::ExecOrAbort(QStringLiteral("INSERT INTO SATIS VALUES (2, 'A2', 'G1', 'Kahve', 1, 30, '20261202', 30)"));
        kb::fuzz::ExecOrAbort(QStringLiteral("INSERT INTO SATIS VALUES (3, 'B1', 'G2', NULL, NULL, -4.75, NULL, 0)"));
        auto* dataSet = new kb::data::TDDSet;
        dataSet->setConnection(&kb::FSDM->DB);
        dataSet->setCommandText(QStringLiteral("SELECT * FROM SATIS ORDER BY SIRA"));
        dataSet->open();
        return dataSet;
    }();
    return *rows;
}

// The template's name decides how some lines read (order forms, lists, one report per row).
const std::array<QString, 4> kTemplateNames{QStringLiteral("FUZZ.LST"), QStringLiteral("FUZZ.RPF"),
                                            QStringLiteral("FUZZ.SBL"), QStringLiteral("FUZZ.TXT")};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    kb::data::TDDSet& rows = salesRows();
    const QString& fileName = kTemplateNames[data[0] % kTemplateNames.size()];
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        kb::ExpandPrinterCodes(line);
        kb::DecodePrinterCodes(line);
    }
    try {
        rows.first();
        kb::data::DataSet* detail = &rows;
        kb::ExpandTextReport(fileName, lines, &rows, detail);
    } catch (const kb::reports::TextReportError&) {
    } catch (const kb::data::SilentAbort&) {
    }
    return 0;
}
