/*
 * Prepares a text report for the desktop printer. Settings come from "Printer" station parameters
 * and the report screen's two boxes. The width of the first sixteen lines decides whether
 * OrientationQuestion offers the other orientation. FirstPageLength turns the box's line count and
 * the orientation into a page length, which LayoutWindowsPrint uses to split the lines into pages.
 */
#include "reports/WindowsPrintLayout.h"

#include "data/ParameterStore.h"
#include "session/Messages.h"

namespace kb::reports {
namespace {

const QString kPrinter = QStringLiteral("Printer");
const QString kPageFooterRule = QStringLiteral(" ___________");
const int kHeadingGap = 3;

QString printerParam(const QString& key, const QString& defaultValue)
{
    return GetStationParam(kPrinter, key, defaultValue);
}

int numberOr(const QString& text, int fallback)
{
    bool isNumber = false;
    const int value = text.trimmed().toInt(&isNumber);
    return isNumber ? value : fallback;
}

// A line of blanks and Mark only, holding at least one of each.
bool ruleOf(const QString& line, QChar mark)
{
    bool blank = false;
    bool marked = false;
    for (const QChar c : line) {
        if (c == QLatin1Char(' '))
            blank = true;
        else if (c == mark)
            marked = true;
        else
            return false;
    }
    // Both flags must end up set, so an empty line or a line of blanks alone is no rule: "  --  "
    // passes for '-', while " -x" fails at 'x'.
    return blank && marked;
}

// Accounting program: an account line starts with a three-digit code after its first character.
bool accountLine(const QString& line)
{
    // Position 4 must be a blank and positions 1 to 3 are compared as text: "X120 abc" has code
    // "120" and counts.
    if (line.size() < 5 || line.at(4) != QLatin1Char(' '))
        return false;
    const QString code = line.mid(1, 3);
    return code >= QLatin1String("100") && code <= QLatin1String("999");
}

QString pageNumberText(int page) { return QStringLiteral(" Sayfa : ") + QString::number(page); }

} // namespace

WindowsPrintSettings WindowsPrintSettings::read(const QString& linesBox, const QString& fontSizeBox)
{
    WindowsPrintSettings settings;
    settings.linesPerPage = numberOr(linesBox, 75);
    settings.fontSize = numberOr(fontSizeBox, 9);
    settings.fontName = printerParam(QStringLiteral("Windows Çıktısındaki Font Adı"), QStringLiteral("Courier New"));
    settings.landscapeLimit =
        numberOr(printerParam(QStringLiteral("Windows Çıktısında Yatay Baskıya Geçiş Sınırı"), QStringLiteral("105")), 105);
    settings.fixedPitch = printerParam(QStringLiteral("Font Genişliğini Sabitle"), QStringLiteral("1")) == QLatin1String("1");
    settings.printFromTextControl =
        printerParam(QStringLiteral("Rich Editten Direk Yazdır"), QStringLiteral("0")) == QLatin1String("1");
    return settings;
}

int ReportWidth(const QStringList& lines)
{
    int width = 0;
    for (qsizetype i = 0; i < lines.size() && i < 16; ++i)
        width = qMax(width, int(lines.at(i).size()));
    return width;
}

std::optional<QString> OrientationQuestion(const QStringList& lines, bool landscape, const WindowsPrintSettings& settings)
{
    const int width = ReportWidth(lines);
    // With the limit at 105, a portrait report 120 wide gets a question starting "120 : ". A width
    // of exactly 105 gets no question in either orientation.
    if (!landscape && width > settings.landscapeLimit)
        return QString::number(width) + QStringLiteral(" : ")
               + Translated(QStringLiteral("Rapor genişliği çok fazla, yatay baskı yapılsın mı ?"));
    if (landscape && width < settings.landscapeLimit && settings.fontSize < 10)
        return QString::number(width) + QStringLiteral(" : ")
               + Translated(QStringLiteral("Rapor genişliği dikey baskı için uygun , dikey baskı yapılsın mı ? "));
    return std::nullopt;
}

// Landscape scales by the 210/297 ratio of an A4 page's sides, rounding down: 75 lines give 53.
int FirstPageLength(int linesPerPage, bool landscape) { return landscape ? linesPerPage * 210 / 297 : linesPerPage; }

QList<PrintedLine> LayoutWindowsPrint(const QStringList& lines, int firstPageLength, int programKind)
{
    QList<PrintedLine> printed;
    // A page shorter than its own repeated heading would never end.
    int pageLength = qMax(firstPageLength, kHeadingGap + 2);
    // Lines stay bold until the first '-' rule. A report without such a rule never gets a heading,
    // so it prints with no page breaks and no footers.
    bool bold = true;
    std::optional<QStringList> heading;
    int onPage = 0;
    int page = 1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (ruleOf(line, QLatin1Char('-'))) {
            heading = QStringList{i > 0 ? lines.at(i - 1) : QString(), line};
            bold = false;
        } else if (heading && ruleOf(line, QLatin1Char('='))) {
            bold = true;
        }
        // The break comes before the line that would overfill the page: with length 60, the 61st
        // line starts page 2. When that line is the report's last, the heading is not repeated
        // above it.
        if (heading && i != 0 && onPage >= pageLength) {
            printed << PrintedLine{} << PrintedLine{kPageFooterRule, true}
                    << PrintedLine{pageNumberText(page) + QLatin1Char(' '), true, true};
            ++page;
            if (i + 1 < lines.size()) {
                for (int gap = 0; gap < kHeadingGap; ++gap)
                    printed << PrintedLine{};
                printed << PrintedLine{heading->at(0)} << PrintedLine{heading->at(1)};
            }
            bold = false;
            // Later pages lose the three-line gap, with 5 as the floor: a first page of 60 makes
            // later pages 57.
            pageLength = qMax(firstPageLength - kHeadingGap, kHeadingGap + 2);
            onPage = 0;
        }
        printed << PrintedLine{line, bold || (programKind == 64 && accountLine(line))};
        ++onPage;
    }
    // A last page with room is padded so its footer sits at the page bottom. Length 57 with 20
    // lines gives 35 blank lines, then the rule and the page number.
    if (heading && onPage < pageLength - kHeadingGap) {
        for (int gap = 0; gap < pageLength - onPage - 2; ++gap)
            printed << PrintedLine{};
        printed << PrintedLine{kPageFooterRule, true} << PrintedLine{pageNumberText(page), true};
    }
    return printed;
}

QString LineCountText(int lineCount, int rawPageLength)
{
    // Two lines of each raw page are not counted, and the division rounds down: 130 lines at
    // length 66 give 130/64 = 2 pages.
    const int perPage = rawPageLength > 2 ? rawPageLength - 2 : 1;
    return Translated(QStringLiteral("Satir Sayisi:")) + QString::number(lineCount) + QStringLiteral("  ")
           + Translated(QStringLiteral("Yaklaşık Sayfa Sayısı:")) + QString::number(lineCount / perPage);
}

} // namespace kb::reports
