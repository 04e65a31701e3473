/*
 * Turns report lines into printer pages and spool files. paginate walks the lines once, ending
 * pages with a form feed and repeating the column heading after each break. PaginateReport and
 * PaginateLongBill only supply where a break falls and what follows it. SpoolBytes encodes the
 * result, and WriteSpoolFile stores it under a free name.
 */
#include "reports/RawSpool.h"

#include "core/CodePage.h"
#include "data/ParameterStore.h"
#include "reports/PrinterCodes.h"

#include <QDir>
#include <QFile>
#include <functional>

namespace kb::reports {
namespace {

const QChar kFormFeed(12);
const QChar kShiftIn(15);

// Walks the lines once, finding the column heading when none was given and
// ending a page wherever Breaks says so (never after the last line).
QStringList paginate(QStringList lines, QString heading1, QString heading2, const RawPrintSettings& settings,
                     const std::function<bool(qsizetype)>& breaks, const QString& afterFormFeed,
                     const std::function<void()>& onBreak)
{
    if (lines.isEmpty())
        return lines;
    if (settings.condensed)
        lines[0] += kShiftIn;
    const bool headingGiven = !heading1.isEmpty();
    bool headingFound = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The heading is found only once, from the fourth line on, and only when none was given.
        // It is the line before the dashes and the dashed line itself.
        if (!headingGiven && !headingFound && i > 2
            && (lines.at(i).contains(QLatin1String("-- --")) || lines.at(i).contains(QLatin1String("--  --")))) {
            heading1 = lines.at(i - 1);
            heading2 = lines.at(i);
            headingFound = true;
        }
        // A break never falls on the first or last line. The two inserted heading lines are walked
        // next and count toward the period.
        if (settings.pageLength != 0 && i != 0 && i != lines.size() - 1 && breaks(i)) {
            lines[i] += kFormFeed + afterFormFeed;
            if (!heading1.isEmpty() || !heading2.isEmpty()) {
                lines.insert(i + 1, heading1);
                lines.insert(i + 2, heading2);
            }
            onBreak();
        }
    }
    if (settings.finalFormFeed)
        lines.append(QString(kFormFeed));
    return lines;
}

} // namespace

RawPrintSettings RawPrintSettings::read()
{
    const QString printer = QStringLiteral("Printer");
    RawPrintSettings settings;
    settings.condensed = GetStationParam(printer, QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"), QStringLiteral("1"))
                         == QLatin1String("1");
    // toInt yields 0 for a value that is not a number, which turns paging off.
    settings.pageLength = GetStationParam(printer, QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("55")).toInt();
    settings.finalFormFeed =
        GetStationParam(printer, QStringLiteral("Sayfa Sonu Komutu Gonder"), QStringLiteral("1")) == QLatin1String("1");
    return settings;
}

QStringList PaginateReport(QStringList lines, QString heading1, QString heading2, const RawPrintSettings& settings)
{
    RawPrintSettings used = settings;
    // A page of one line has no meaning (pages are counted modulo the length less one).
    if (used.pageLength < 2)
        used.pageLength = 0;
    const int period = used.pageLength - 1;
    return paginate(std::move(lines), std::move(heading1), std::move(heading2), used,
                    [period](qsizetype i) { return i % period == 0; }, QString(), [] {});
}

QStringList PaginateLongBill(QStringList lines, QString heading1, QString heading2, const RawPrintSettings& settings,
                             int firstPageItems)
{
    int shift = 0;
    const QString paperCommand = DecodePrinterCodes(QStringLiteral("<027099048004>"));
    return paginate(
        std::move(lines), std::move(heading1), std::move(heading2), settings,
        [&shift, firstPageItems](qsizetype i) {
            const int period = firstPageItems - shift;
            return period > 0 && (i + shift) % period == 0;
        },
        paperCommand, [&shift] { shift = 15; });
}

QByteArray SpoolBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += CodePage::encode(line, CodePage::Id::Oem857) + "\r\n";
    return bytes;
}

QByteArray SpoolBytes(const QString& text) { return CodePage::encode(text, CodePage::Id::Oem857); }

QString WriteSpoolFile(const QString& folder, const QByteArray& bytes)
{
    QDir().mkpath(folder);
    for (int number = 0; number < 1000; ++number) {
        QFile file(QDir(folder).filePath(QStringLiteral("Dokum%1.Txt").arg(number)));
        // A file that cannot be opened, or whose write comes up short, is passed over for the next
        // number.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            continue;
        if (file.write(bytes) == bytes.size() && file.flush())
            return file.fileName();
    }
    return {};
}

} // namespace kb::reports
