/*
 * Turns a fixed-width text report template into a banded report design. ReadTemplateLayout finds
 * the title and the bracketed detail line, and readColumns turns each bracket into a column with
 * caption, width, alignment, number format, total flag and field name. BuildAutoLayout loads the
 * template design, keeps or drops the group bands, scales the columns to the page and adds
 * caption, value and total memos per column, then clears the shared conditions and title texts.
 */
#include "banded/AutoLayout.h"

#include "banded/DefaultDesign.h"
#include "banded/FastReportRuns.h"
#include "banded/Fr3File.h"
#include "banded/ReportContext.h"
#include "banded/TFFastReport3.h"
#include "core/ProgramFolder.h"
#include "data/dataset/DataSet.h"
#include "reports/ReportTexts.h"
#include "reports/TemplateFiles.h"
#include "reports/TextReportError.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>
#include <QLocale>
#include <cmath>

namespace kb::banded {
namespace {

const QChar kEuro(0x20AC);

// A non-detail line holding any title word becomes the report title.
const QStringList kTitleWords = {QStringLiteral("LİSTESİ"), QStringLiteral("R A P O R U"), QStringLiteral("RAPORU"),
                                 QStringLiteral("L İ S T E S İ"), QStringLiteral("L I S T"), QStringLiteral("LIST"),
                                 QStringLiteral("R E P O R T"), QStringLiteral("REPORT")};
// Analysis words set the title even on a detail line, overriding a title word on the same line.
const QStringList kAnalysisWords = {QStringLiteral("A N A L İ Z İ"), QStringLiteral("ANALİZİ"), QStringLiteral("A N A L Y "),
                                    QStringLiteral("ANALY")};

// Upper case as a Turkish system writes it ("i" to "İ") and as any other does.
bool containsAny(const QString& line, const QStringList& words)
{
    // Both uppercase forms are needed: "liste" is "LISTE" by default but "LİSTE" in Turkish, and
    // the word lists hold both spellings.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QString upper = line.toUpper();
    const QString turkishUpper = turkish.toUpper(line);
    for (const QString& word : words)
        if (upper.contains(word) || turkishUpper.contains(word))
            return true;
    return false;
}

bool isDetail(const QString& line) { return line.contains(QLatin1Char('{')) && line.contains(QLatin1Char('}')); }

// The field name of a bracket's text, without its markers.
QString fieldNameOf(QString text, const data::DataSet* master)
{
    // A digit after '~' or '|' is a decimal count, not part of the name: "~2TUTAR" becomes
    // "~TUTAR"; only the first such digit goes.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if ((text.at(i) == QLatin1Char('~') || text.at(i) == QLatin1Char('|')) && text.at(i + 1).isDigit()) {
            text.remove(i + 1, 1);
            break;
        }
    }
    // Only underscores in the first two characters are removed; an empty text skips the loop.
    for (qsizetype i = qMin<qsizetype>(1, text.size() - 1); i >= 0; --i)
        if (text.at(i) == QLatin1Char('_'))
            text.remove(i, 1);
    // Each colon goes with the character after it, so "AD:5" gives "AD".
    for (qsizetype at = text.indexOf(QLatin1Char(':')); at >= 0; at = text.indexOf(QLatin1Char(':')))
        text.remove(at, 2);
    static const QString markers = QStringLiteral("$>~|^+ []") + kEuro;
    QString name;
    for (const QChar c : std::as_const(text))
        if (!markers.contains(c))
            name += c;
    // ".03" means field 3 of the master (two characters are read); a bad number, an inactive or
    // null master or an out-of-range index gives an empty name, and nameless columns are skipped
    // when memos are built.
    if (name.startsWith(QLatin1Char('.'))) {
        bool ok = false;
        const int index = name.mid(1, 2).toInt(&ok);
        return ok && master && master->active() && index >= 0 && index < master->fieldCount()
                   ? master->field(index).fieldName() : QString();
    }
    return name;
}

void readColumns(TemplateLayout& layout, const QString& detail, const QString& heading, const data::DataSet* master)
{
    layout.columns.clear();
    layout.groupField.clear();
    // Detail and heading are cut to the same '{' to '}' span so their columns line up; padding the
    // heading lets a short heading line still be sliced at every bracket.
    const qsizetype open = detail.indexOf(QLatin1Char('{'));
    const qsizetype close = detail.indexOf(QLatin1Char('}'));
    const QString line = detail.mid(open, close - open + 1);
    const QString head = heading.mid(open, close - open + 1).leftJustified(line.size());
    qsizetype from = 0;
    // Ends at kMostAutoLayoutColumns columns or when no complete bracket pair remains.
    while (layout.columns.size() < kMostAutoLayoutColumns) {
        const qsizetype left = line.indexOf(QLatin1Char('['), from);
        const qsizetype right = left < 0 ? -1 : line.indexOf(QLatin1Char(']'), left);
        if (right < 0)
            break;
        AlanR column;
        // The caption runs from after the last blank at or before '[' to the ']' column; with no
        // blank it starts at the span's start.
        const qsizetype blank = head.lastIndexOf(QLatin1Char(' '), left);
        column.caption = head.mid(blank + 1, right - blank).trimmed();
        const QString text = line.mid(left + 1, right - left - 1);
        const QChar marker = text.isEmpty() ? QChar() : text.at(0);
        const QChar digit = text.size() > 1 ? text.at(1) : QChar();
        // $, +, >, |, ~ and the euro sign right-align; anything else, such as a name's first
        // letter, left-aligns.
        column.alignment = QStringLiteral("$+>|~").contains(marker) || marker == kEuro ? QStringLiteral("Right") : QStringLiteral("Left");
        if (QStringLiteral("+>|~").contains(marker) && !marker.isNull())
            column.displayFormat = QStringLiteral("###,###");
        // The next digit gives the decimals: 1, 3 or 4 places, or 2 for any other character.
        if (marker == QLatin1Char('~') || marker == QLatin1Char('|')) {
            column.displayFormat = digit == QLatin1Char('1') ? QStringLiteral("###,###.#")
                                 : digit == QLatin1Char('3') ? QStringLiteral("###,###.###")
                                 : digit == QLatin1Char('4') ? QStringLiteral("###,###.####") : QStringLiteral("###,###.##");
        }
        if (marker == QLatin1Char('$') || marker == kEuro)
            column.displayFormat = QStringLiteral("###,###.##");
        // Only '$', '+' and '~' are totalled; '|' and '>' are formatted but not summed.
        column.totalled = marker == QLatin1Char('$') || marker == QLatin1Char('+') || marker == QLatin1Char('~');
        column.width = int(right - left + 1);
        column.fieldName = fieldNameOf(text, master);
        // With several '^' columns the last one names the group.
        if (marker == QLatin1Char('^'))
            layout.groupField = column.fieldName;
        layout.columns << column;
        from = right + 1;
    }
}

ReportObject autoMemo(const QString& name, QRectF rect, const QString& text, const AlanR& column)
{
    ReportObject memo;
    memo.name = name;
    memo.rect = rect;
    memo.text = text;
    // Generated memos are 8 point, unwrapped and vertically centred.
    memo.font.pointSize = 8;
    memo.wordWrap = false;
    memo.alignment = (column.alignment == QLatin1String("Right") ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    return memo;
}

void numeric(ReportObject& memo, const QString& format)
{
    memo.display.kind = DisplayFormat::Kind::Numeric;
    memo.display.format = format;
}

bool isFloat(const data::Field* field)
{
    return field && (field->dataType() == db::FieldType::Float || field->dataType() == db::FieldType::Currency
                     || field->dataType() == db::FieldType::BCD);
}

ReportDesign templateDesign()
{
    const QString path = Fr3Path(QStringLiteral("Sablon.FR3"));
    try {
        // A missing template design is written from the default and loaded back; a design file
        // error at either step falls back to the default in memory.
        if (!QFileInfo::exists(path)) {
            AppFolder(FSDM ? FSDM->Fr3Folder : QStringLiteral("FR3"));
            SaveDesignFile(DefaultDesign(), path);
        }
        return LoadDesignFile(path).design;
    } catch (const DesignFileError&) {
        return DefaultDesign();
    }
}

} // namespace

TemplateLayout ReadTemplateLayout(const QStringList& lines, const data::DataSet* master)
{
    TemplateLayout layout;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (!isDetail(line) && containsAny(line, kTitleWords))
            layout.title = line.trimmed();
        if (containsAny(line, kAnalysisWords))
            layout.title = line.trimmed();
        // Each detail line with '{' before '}' replaces the columns read so far; its heading is
        // the line two above, used only from the fourth line on.
        if (isDetail(line) && line.indexOf(QLatin1Char('{')) < line.indexOf(QLatin1Char('}')))
            readColumns(layout, line, i >= 3 ? lines.at(i - 2) : QString(), master);
        if (line.contains(QLatin1String(">>>>>>>>>")))
            break;
    }
    return layout;
}

void BuildAutoLayout(TFFastReport3& host, const QString& templateFileName)
{
    // The first slot's dataset may be null or closed; then ".nn" names and field types stay
    // unresolved.
    data::DataSet* master = host.data().at(0).dataSet();
    const std::optional<QStringList> lines = reports::ReadTextLines(reports::TemplatePath(templateFileName));
    if (!lines)
        throw reports::TextReportError(QDir::toNativeSeparators(programFolder() + QStringLiteral("Tsr/") + templateFileName)
                                       + Translated(QStringLiteral(" Form Dosyasi Bulunamadi")));
    const TemplateLayout layout = ReadTemplateLayout(*lines, master);
    // Without a detail line there is nothing to lay out: pages of headings alone would pass for a report.
    if (std::none_of(layout.columns.cbegin(), layout.columns.cend(), [](const AlanR& column) { return !column.fieldName.isEmpty(); }))
        throw reports::TextReportError(QDir::toNativeSeparators(programFolder() + QStringLiteral("Tsr/") + templateFileName)
                                       + QStringLiteral(": ") + Translated(QStringLiteral("Şablonda detay satırı yok")));

    host.fr = templateDesign();
    ReportDesign& design = host.fr;
    const QString group = layout.groupField;
    // Without a group field both group bands go, so the group footer lookup below returns null.
    if (!group.isEmpty()) {
        if (Band* header = design.findBand(QStringLiteral("GroupHeader1")))
            header->condition = QStringLiteral("frDB.\"%1\"").arg(group);
        if (ReportObject* memo = design.findObject(QStringLiteral("GMemo")))
            memo->text = QStringLiteral("[frDB.\"%1\"]").arg(group);
    } else {
        design.removeBand(QStringLiteral("GroupHeader1"));
        design.removeBand(QStringLiteral("GroupFooter1"));
    }

    // Only named columns count toward the width, as only they get memos.
    int sum = 0;
    for (const AlanR& column : layout.columns)
        if (!column.fieldName.isEmpty())
            sum += column.width;
    if (DesignPage* page = design.findPage(QStringLiteral("Page1")); page && sum > 139)
        page->setLandscape(true);
    const int last = int(layout.columns.size()) - 1;
    // Columns plus 3-pixel gaps are scaled to 718 pixels (about the default portrait printable
    // width) or 1060 when landscape. Example: widths 10, 20, 30 give sum 60, last 2, scale (718 -
    // 6) / 60 ≈ 11.87, memos 119, 237, 356 wide at x 0, 122, 362.
    const double scale = sum > 0 ? ((sum < 140 ? 718.0 : 1060.0) - 3.0 * last) / sum : 0;

    if (ReportObject* title = design.findObject(QStringLiteral("Memo1")))
        title->text = layout.title;
    if (ReportObject* user = design.findObject(QStringLiteral("Yetkili")))
        user->text = QStringLiteral("Yetkili:") + (FSDM ? FSDM->UserCode : QString());
    if (ReportObject* conditions = design.findObject(QStringLiteral("Kosullar")); conditions && !ReportConditionsText.isEmpty())
        conditions->text = ReportConditionsText;
    // A design file lacking Unvan1 gets one on ReportTitle1 so the heading text below has a place.
    if (!design.findObject(QStringLiteral("Unvan1"))) {
        if (Band* title = design.findBand(QStringLiteral("ReportTitle1"))) {
            ReportObject unvan;
            unvan.name = QStringLiteral("Unvan1");
            unvan.rect = QRectF(0, 0, 400, 32);
            unvan.font.pointSize = 8;
            unvan.wordWrap = false;
            title->objects << unvan;
        }
    }
    if (ReportObject* unvan = design.findObject(QStringLiteral("Unvan1")))
        unvan->text = QStringLiteral("Zenvaro \r\n") + HotelTitle();

    Band* header = design.findBand(QStringLiteral("Header1"));
    Band* data = design.findBand(QStringLiteral("MasterData1"));
    Band* footer = design.findBand(QStringLiteral("Footer1"));
    Band* groupFooter = design.findBand(QStringLiteral("GroupFooter1"));
    double x = 0;
    for (int k = 0; k < layout.columns.size(); ++k) {
        const AlanR& column = layout.columns.at(k);
        if (column.fieldName.isEmpty())
            continue;
        const double w = std::round(column.width * scale);
        const data::Field* field = master && master->active() ? master->findField(column.fieldName) : nullptr;
        // Only float, currency and BCD fields whose template set a number format get one: two
        // decimals when it has a point, none otherwise.
        const QString format = !column.displayFormat.isEmpty() && isFloat(field)
                                   ? (column.displayFormat.contains(QLatin1Char('.')) ? QStringLiteral("%2.2f") : QStringLiteral("%2.0f"))
                                   : QString();
        if (header) {
            ReportObject caption = autoMemo(QStringLiteral("Baslik%1").arg(k + 1), QRectF(x, 1, w, 16), column.caption, column);
            caption.fill = QColor(128, 0, 0);
            caption.font.color = Qt::white;
            header->objects << caption;
        }
        if (data) {
            // The name "#" prints the row number.
            const QString text = column.fieldName == QLatin1String("#") ? QStringLiteral("[Line#]")
                                                                        : QStringLiteral("[frDB.\"%1\"]").arg(column.fieldName);
            ReportObject value = autoMemo(QStringLiteral("Alan%1").arg(k + 1), QRectF(x, 2, w, 15), text, column);
            if (field && field->dataType() == db::FieldType::DateTime) {
                const QString& name = column.fieldName;
                // A date-time field shows a time only when its name says time or SAAT and not date
                // or Tarih.
                const bool time = (name.contains(QLatin1String("TIME")) || name.contains(QLatin1String("Time")) || name.contains(QLatin1String("SAAT")))
                                  && !name.contains(QLatin1String("Date")) && !name.contains(QLatin1String("Tarih"))
                                  && !name.contains(QStringLiteral("Tarıh"));
                value.display.kind = DisplayFormat::Kind::DateTime;
                value.display.format = time ? QStringLiteral("HH:MM") : QStringLiteral("dd.mm.yyyy");
            }
            if (!format.isEmpty())
                numeric(value, format);
            data->objects << value;
        }
        if (column.totalled) {
            // Totals sum over MasterData1; the Footer1 copy follows the column format, the group
            // copy always has two decimals.
            const QString total = QStringLiteral("[SUM(<frDB.\"%1\">,MasterData1)]").arg(column.fieldName);
            if (footer) {
                ReportObject memo = autoMemo(QStringLiteral("Toplam%1").arg(k + 1), QRectF(x, 2, w, 16), total, column);
                if (!format.isEmpty())
                    numeric(memo, format);
                footer->objects << memo;
            }
            if (!group.isEmpty() && groupFooter) {
                ReportObject memo = autoMemo(QStringLiteral("GToplam%1").arg(k + 1), QRectF(x, 2, w, 16), total, column);
                numeric(memo, QStringLiteral("%2.2f"));
                groupFooter->objects << memo;
            }
        }
        // The 3-pixel step matches the 3 * last reserved in the scale.
        x += w + 3;
    }
    // Both shared texts are cleared, so they apply to this layout only.
    ReportConditionsText.clear();
    ReportTitleText.clear();
}

} // namespace kb::banded
