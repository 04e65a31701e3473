/*
 * Prints text reports raw to a printer queue. The lines are paginated by RawSpool, encoded to
 * spool bytes, written as a file in the program's Temp folder and handed to the shared TranPrn1
 * object. PrintRawReport picks the queue by name or by the user's choice. It sends the bill file
 * of ProgramKind 8 down the long-bill path, which can split the job at every form feed and ask for
 * paper between the parts.
 */
#include "reports/RawPrinting.h"

#include "core/ProgramFolder.h"
#include "core/UserInterface.h"
#include "data/ParameterStore.h"
#include "reports/RawSpool.h"
#include "reports/ReportTexts.h"
#include "reports/TTranPrn.h"
#include "reports/TextReportHost.h"
#include "session/Messages.h"
#include "session/ProgramIdentity.h"

namespace kb {
namespace {

using reports::RawPrintSettings;

const QChar kFormFeed(12);
const int kEmptyLinesOfSecondPart = 11;

bool printBytes(const QByteArray& bytes, const QString& printerName)
{
    const QString path = reports::WriteSpoolFile(AppFolder(QStringLiteral("Temp")), bytes);
    if (path.isEmpty()) {
        ShowError(AppFolder(QStringLiteral("Temp")) + QStringLiteral(": no spool file can be written there."));
        return false;
    }
    ui().setBusy(true);
    // The printer object from TranPrn1 is shared, and each call overwrites its file and printer
    // name before printing.
    TTranPrn& printer = TranPrn1();
    printer.FileName = path;
    printer.PrinterName = printerName;
    const bool printed = printer.Print();
    ui().setBusy(false);
    return printed;
}

// Nothing but line ends and blanks.
bool blank(const QString& text)
{
    // An empty text counts as blank. A form feed does not, so a part holding only FF is still
    // printed.
    for (const QChar c : text) {
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n') && c != QLatin1Char(' '))
            return false;
    }
    return true;
}

} // namespace

bool SpoolToPrinter(const QStringList& lines, const QString& heading1, const QString& heading2, const QString& printerName)
{
    if (lines.isEmpty())
        return false;
    const QStringList paged = reports::PaginateReport(lines, heading1, heading2, RawPrintSettings::read());
    return printBytes(reports::SpoolBytes(paged), printerName);
}

bool SpoolLongBill(const QStringList& lines, const QString& heading1, const QString& heading2, const QString& printerName)
{
    if (lines.isEmpty())
        return false;
    bool isNumber = false;
    int firstPage = GetParam(QStringLiteral("Adisyon Basimi"), QStringLiteral("1.Sayfada Adisyon kalemleri sayisi"),
                             QStringLiteral("40"))
                        .toInt(&isNumber);
    // A count that is not a number falls back to 40 items on the first page.
    if (!isNumber)
        firstPage = 40;
    const QStringList paged = reports::PaginateLongBill(lines, heading1, heading2, RawPrintSettings::read(), firstPage);
    QString text;
    for (const QString& line : paged)
        text += line + QStringLiteral("\r\n");
    // Any value but "1" sends the whole bill as one job; its line ends are already in the text.
    if (GetStationParam(QStringLiteral("Adisyon"), QStringLiteral("Uzun Adisyonlari 2 sayfada bas"), QStringLiteral("1"))
        != QLatin1String("1"))
        return printBytes(reports::SpoolBytes(text), printerName);

    // Part by part: the paper is changed between them. What follows the last
    // FF is printed as a part of its own unless it is empty.
    bool printed = true;
    // For "A\r\nB<FF><cmd>\r\nC\r\n<FF>\r\n", part 0 is "A\r\nB<FF>". Part 1 starts with the paper
    // command and ends at the last FF. The remaining "\r\n" is blank, so the loop stops.
    for (int part = 0; !blank(text); ++part) {
        if (part > 0)
            ShowInfo(QStringLiteral("2. Adisyonu Taktiktan Sonra TAMAM a basiniz..."));
        const qsizetype formFeed = text.indexOf(kFormFeed);
        const qsizetype length = formFeed >= 0 ? formFeed + 1 : text.size();
        QString piece = text.left(length);
        text.remove(0, length);
        if (part > 0) {
            // From the second part on, eleven empty lines go after the part's first line, which
            // holds the paper command, or at its end when it has no line end.
            const qsizetype firstLineEnd = piece.indexOf(QStringLiteral("\r\n"));
            const QString feed = QStringLiteral("\r\n").repeated(kEmptyLinesOfSecondPart);
            if (firstLineEnd >= 0)
                piece.insert(firstLineEnd + 2, feed);
            else
                piece += QStringLiteral("\r\n") + feed;
        }
        // printBytes is called before the &&, so every part still prints after a failed one. The
        // result is true only when all parts printed.
        printed = printBytes(reports::SpoolBytes(piece), printerName) && printed;
    }
    return printed;
}

std::optional<QString> MatchRawPrinter(const QStringList& printers, const QString& wanted)
{
    if (wanted.isEmpty())
        return std::nullopt;
    if (printers.contains(wanted))
        return wanted;
    // Searched from the end and case-sensitive. With "Kasa 1" and "Kasa 2" and a wanted "Kasa",
    // "Kasa 2" is chosen.
    for (qsizetype at = printers.size() - 1; at >= 0; --at) {
        if (printers.at(at).contains(wanted))
            return printers.at(at);
    }
    return std::nullopt;
}

bool PrintRawReport(const QStringList& lines, const QString& fileName, const QString& printerName)
{
    const QStringList printers = TTranPrn::PrinterNames();
    std::optional<QString> printer = MatchRawPrinter(printers, printerName);
    if (!printer)
        printer = textReportHost().chooseRawPrinter(printers);
    // A dismissed choice prints nothing and returns false.
    if (!printer)
        return false;
    // The file name is compared in upper case, so "adisyon.rpf" also takes the long-bill path.
    const bool longBill = ProgramKind == 8 && fileName.toUpper() == QLatin1String("ADISYON.RPF")
                          && GetParam(QStringLiteral("Adisyon"), QStringLiteral("Epson TMU Printerda Uzun Adisyon Bas"),
                                      QStringLiteral("0"))
                                 == QLatin1String("1");
    if (longBill)
        return SpoolLongBill(lines, PageHeaderLine1, PageHeaderLine2, *printer);
    return SpoolToPrinter(lines, PageHeaderLine1, PageHeaderLine2, *printer);
}

} // namespace kb
