/*
 * Reads and writes report designs stored as XML under a TfrxReport root, turning known pages,
 * bands and objects into ReportDesign values and keeping everything else so it can be written
 * back. Reader walks one QXmlStreamReader in strict nesting: each read function starts on a start
 * element and must leave the reader on that element's end, which children() relies on to reach the
 * next sibling. Attributes no reader takes and unknown child elements are kept in the element's
 * KeptXml and reported as warnings. The writers emit known attributes, then kept attributes, then
 * child objects and kept elements.
 */
#include "banded/Fr3File.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kb::banded {
namespace {

// Used by colourOf and colourText as the value for no colour.
constexpr int kNoColour = 0x1FFFFFFF;  // clNone
// A guard against designs that would exhaust memory.
constexpr int kMostObjects = 200000;

// kindOf and tagOf search this list in order, one for reading and one for writing; tagOf returns
// an empty string for a kind not listed here.
const QList<QPair<QString, BandKind>> kBandTags = {
    {QStringLiteral("TfrxReportTitle"), BandKind::ReportTitle},
    {QStringLiteral("TfrxPageHeader"), BandKind::PageHeader},
    {QStringLiteral("TfrxHeader"), BandKind::ColumnHeader},
    {QStringLiteral("TfrxMasterData"), BandKind::MasterData},
    {QStringLiteral("TfrxDetailData"), BandKind::DetailData},
    {QStringLiteral("TfrxGroupHeader"), BandKind::GroupHeader},
    {QStringLiteral("TfrxGroupFooter"), BandKind::GroupFooter},
    {QStringLiteral("TfrxFooter"), BandKind::ColumnFooter},
    {QStringLiteral("TfrxPageFooter"), BandKind::PageFooter},
    {QStringLiteral("TfrxReportSummary"), BandKind::ReportSummary}};

// Only these five object tags are parsed; any other child of a page or band is kept raw with a
// warning. The shape view is taken as a rectangle only when its Shape is skRectangle.
const QList<QPair<QString, ObjectKind>> kObjectTags = {
    {QStringLiteral("TfrxMemoView"), ObjectKind::Memo},
    {QStringLiteral("TfrxPictureView"), ObjectKind::Picture},
    {QStringLiteral("TfrxLineView"), ObjectKind::Line},
    {QStringLiteral("TfrxShapeView"), ObjectKind::Rectangle},
    {QStringLiteral("TfrxBarCodeView"), ObjectKind::Barcode}};

// Returns nullopt for an unknown tag, which sends the caller to keepUnknown.
template <typename Kind>
std::optional<Kind> kindOf(const QList<QPair<QString, Kind>>& tags, QStringView tag)
{
    for (const auto& [name, kind] : tags)
        if (tag == name)
            return kind;
    return std::nullopt;
}

template <typename Kind>
QString tagOf(const QList<QPair<QString, Kind>>& tags, Kind kind)
{
    for (const auto& [name, k] : tags)
        if (k == kind)
            return name;
    return {};
}

// Reads a colour stored as one integer with red in the lowest byte, green in the next and blue in
// the third: "65280" gives green 255 with red and blue 0. Non-numbers, negatives and kNoColour
// give an invalid QColor, which callers treat as no colour.
QColor colourOf(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < 0 || value == kNoColour)
        return {};
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

// Inverse of colourOf: an invalid colour is written as kNoColour, so a missing fill survives a
// round trip; the alpha channel is dropped.
QString colourText(const QColor& colour)
{
    if (!colour.isValid())
        return QString::number(kNoColour);
    return QString::number(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

double number(const QString& text) { return text.toDouble(); }
// Ten significant digits in 'g' form, so 210.0 is written as "210" with no trailing zeros.
QString numberText(double value) { return QString::number(value, 'g', 10); }
// Any text other than "True" in some letter case, including empty text, reads as false.
bool boolOf(const QString& text) { return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0; }
QString boolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Reads the attributes of one element, handing the known ones to Take and
// keeping the others.
template <typename Take>
void readAttributes(const QXmlStreamAttributes& attributes, KeptXml& kept, QSet<QString>& unused, const QString& tag, Take take)
{
    // Take returns true when it consumed the attribute; on false the name and value are kept for
    // writing back and "tag.name", such as "TfrxMemoView.Tag", goes into the unused set that
    // read() turns into one warning.
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QString name = attribute.qualifiedName().toString();
        const QString value = attribute.value().toString();
        if (!take(name, value)) {
            kept.attributes.append({name, value});
            unused.insert(tag + QLatin1Char('.') + name);
        }
    }
}

// Meant for one read() per instance: warnings_, unused_ and objects_ accumulate over the whole
// document.
class Reader {
public:
    Reader(const QByteArray& xml, const QString& fileName) : xml_(xml), fileName_(fileName) {}

    LoadedDesign read(bool empty)
    {
        if (empty)
            throw DesignFileError(fileName_ + QStringLiteral(": the file is empty"));
        LoadedDesign result;
        // Skips the prolog, comments and any other tokens up to the first start element, which
        // must be TfrxReport.
        while (!xml_.atEnd() && !xml_.isStartElement())
            xml_.readNext();
        if (!xml_.isStartElement() || xml_.name() != QLatin1String("TfrxReport"))
            checkError(QStringLiteral("the file holds no report design (TfrxReport)"));
        readReport(result.design);
        // With an empty message this throws only if the reader recorded an error during
        // readReport.
        checkError(QString());
        // The unused names are sorted so the same file always gives the same warning text.
        if (!unused_.isEmpty()) {
            QStringList names(unused_.begin(), unused_.end());
            names.sort();
            warnings_ << QStringLiteral("Kept but not used: ") + names.join(QStringLiteral(", "));
        }
        result.warnings = warnings_;
        return result;
    }

private:
    // A parse error from the reader wins over the caller's message, so the report points at a line
    // and column; with no error and an empty message it returns, otherwise it throws the given
    // message.
    void checkError(const QString& otherwise)
    {
        if (xml_.hasError())
            throw DesignFileError(QStringLiteral("%1: line %2, column %3: %4")
                                      .arg(fileName_).arg(xml_.lineNumber()).arg(xml_.columnNumber()).arg(xml_.errorString()));
        if (!otherwise.isEmpty())
            throw DesignFileError(fileName_ + QStringLiteral(": ") + otherwise);
    }

    // Captures the current element and its whole subtree, recursing for child elements; each
    // recursion consumes its own end element, so the first end element this loop meets is this
    // element's. Text pieces are joined and whitespace-only text is dropped, so indentation is not
    // kept and text that stood between children is later written after them.
    RawElement raw()
    {
        RawElement element;
        element.name = xml_.qualifiedName().toString();
        for (const QXmlStreamAttribute& a : xml_.attributes())
            element.attributes.append({a.qualifiedName().toString(), a.value().toString()});
        while (xml_.readNext() != QXmlStreamReader::Invalid) {
            if (xml_.isEndElement())
                break;
            if (xml_.isStartElement())
                element.children << raw();
            else if (xml_.isCharacters() && !xml_.isWhitespace())
                element.text += xml_.text();
        }
        checkError(QString());
        return element;
    }

    // The warning names the tag and, when present, the Name attribute, in the form TfrxChartView
    // "Chart1": kept but not drawn.
    void keepUnknown(KeptXml& kept)
    {
        RawElement element = raw();
        QString name;
        for (const auto& [attribute, value] : element.attributes)
            if (attribute == QLatin1String("Name"))
                name = value;
        warnings_ << QStringLiteral("%1%2: kept but not drawn").arg(element.name, name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(name));
        kept.elements << element;
    }

    // Calls Each on every child start element until the current element's end. Each must consume
    // its child through that child's end element (by a read function, raw() or
    // skipCurrentElement), or the child's end would be taken as the parent's. Reaching Invalid
    // instead of the end always throws, because the message passed is not empty.
    template <typename Each>
    void children(Each each)
    {
        while (xml_.readNext() != QXmlStreamReader::Invalid) {
            if (xml_.isEndElement())
                return;
            if (xml_.isStartElement())
                each();
        }
        checkError(QStringLiteral("the file ends too early"));
    }

    void readReport(ReportDesign& design)
    {
        // The lambda takes nothing, so every TfrxReport attribute is kept unchanged and also
        // listed as unused.
        readAttributes(xml_.attributes(), design.kept, unused_, QStringLiteral("TfrxReport"),
                       [](const QString&, const QString&) { return false; });
        children([&] {
            const QStringView tag = xml_.name();
            if (tag == QLatin1String("Datasets")) {
                children([&] {
                    const QString name = xml_.attributes().value(QLatin1String("DataSetName")).toString();
                    // An item's DataSetName is preferred and DataSet is used only when DataSetName
                    // is missing or empty; the item is then skipped whole so children() stays on
                    // siblings.
                    design.dataSets << (name.isEmpty() ? xml_.attributes().value(QLatin1String("DataSet")).toString() : name);
                    xml_.skipCurrentElement();
                });
            } else if (tag == QLatin1String("Variables")) {
                children([&] {
                    // An item without Value gives an empty value, which matches the writer leaving
                    // Value out when it is empty.
                    design.variables.append({xml_.attributes().value(QLatin1String("Name")).toString(),
                                             xml_.attributes().value(QLatin1String("Value")).toString()});
                    xml_.skipCurrentElement();
                });
            } else if (tag == QLatin1String("TfrxReportPage") || tag == QLatin1String("TfrxDataPage")) {
                design.pages << readPage(tag == QLatin1String("TfrxDataPage"));
            } else {
                keepUnknown(design.kept);
            }
        });
    }

    DesignPage readPage(bool dataPage)
    {
        DesignPage page;
        page.dataPage = dataPage;
        const QString tag = xml_.name().toString();
        bool landscape = false;
        // The data page holds the designer's own settings: kept without a warning.
        QSet<QString> designerOnly;
        // On a data page only Name is taken; its other attributes are kept but go into the local
        // designerOnly set, which is discarded, so they raise no warning. On a report page
        // orientation, paper size and margins are parsed.
        readAttributes(xml_.attributes(), page.kept, dataPage ? designerOnly : unused_, tag, [&](const QString& name, const QString& value) {
            if (name == QLatin1String("Name")) page.name = value;
            else if (dataPage) return false;
            else if (name == QLatin1String("Orientation")) landscape = value == QLatin1String("poLandscape");
            else if (name == QLatin1String("PaperWidth")) page.paperWidth = number(value);
            else if (name == QLatin1String("PaperHeight")) page.paperHeight = number(value);
            else if (name == QLatin1String("LeftMargin")) page.leftMargin = number(value);
            else if (name == QLatin1String("RightMargin")) page.rightMargin = number(value);
            else if (name == QLatin1String("TopMargin")) page.topMargin = number(value);
            else if (name == QLatin1String("BottomMargin")) page.bottomMargin = number(value);
            else return false;
            return true;
        });
        page.landscape = landscape;
        // Paper sizes must lie in (0, 5000]; a width of 0 from a non-numeric value, or one of
        // 6000, throws. The check also runs on data pages.
        if (page.paperWidth <= 0 || page.paperHeight <= 0 || page.paperWidth > 5000 || page.paperHeight > 5000)
            throw DesignFileError(QStringLiteral("%1: page %2: the paper size %3 x %4 mm cannot be used")
                                      .arg(fileName_, page.name, numberText(page.paperWidth), numberText(page.paperHeight)));
        if (dataPage) {
            // A data page's children are all kept raw and quietly; it gets no bands or objects.
            children([&] { keepQuiet(page.kept); });
            return page;
        }
        // Children of a report page are bands, loose objects, or anything else, which is kept with
        // a warning.
        children([&] {
            if (const auto kind = kindOf(kBandTags, xml_.name()))
                page.bands << readBand(*kind);
            else if (const auto object = kindOf(kObjectTags, xml_.name()))
                page.objects << readObject(*object);
            else
                keepUnknown(page.kept);
        });
        return page;
    }

    // The data page holds the designer's own components: kept without a warning.
    void keepQuiet(KeptXml& kept) { kept.elements << raw(); }

    Band readBand(BandKind kind)
    {
        Band band;
        band.kind = kind;
        const QString tag = xml_.name().toString();
        // Height, ColumnWidth and ColumnGap are clamped at zero, RowCount to 0..100000 and Columns
        // to 1..50. The column settings are taken only on master data bands; elsewhere they fall
        // through and are kept. Width and Left are consumed without being stored, so they raise no
        // warning and are not kept; writeBand writes Width afresh.
        readAttributes(xml_.attributes(), band.kept, unused_, tag, [&](const QString& name, const QString& value) {
            if (name == QLatin1String("Name")) band.name = value;
            else if (name == QLatin1String("Top")) band.top = number(value);
            else if (name == QLatin1String("Height")) band.height = qMax(0.0, number(value));
            else if (name == QLatin1String("DataSet") || name == QLatin1String("DataSetName")) {
                // DataSetName wins whatever the attribute order: DataSet fills the name only while
                // it is empty and DataSetName always overwrites, so DataSet="a" with
                // DataSetName="b" gives "b" in either order.
                if (band.dataSet.isEmpty() || name == QLatin1String("DataSetName"))
                    band.dataSet = value;
            }
            else if (name == QLatin1String("Condition")) band.condition = value;
            else if (name == QLatin1String("RowCount")) band.rowCount = qBound(0, value.toInt(), 100000);
            else if (name == QLatin1String("ReprintOnNewPage")) band.reprintOnNewPage = boolOf(value);
            else if (name == QLatin1String("Columns") && kind == BandKind::MasterData) band.columns = qBound(1, value.toInt(), 50);
            else if (name == QLatin1String("ColumnWidth") && kind == BandKind::MasterData) band.columnWidth = qMax(0.0, number(value));
            else if (name == QLatin1String("ColumnGap") && kind == BandKind::MasterData) band.columnGap = qMax(0.0, number(value));
            else if (name == QLatin1String("Width") || name == QLatin1String("Left")) return true;  // the page's width
            else return false;
            return true;
        });
        // Bands hold only objects; nested bands and any other element are kept raw with a warning.
        children([&] {
            if (const auto object = kindOf(kObjectTags, xml_.name()))
                band.objects << readObject(*object);
            else
                keepUnknown(band.kept);
        });
        return band;
    }

    ReportObject readObject(ObjectKind kind)
    {
        // objects_ counts across the whole document, so the limit covers all pages and bands
        // together.
        if (++objects_ > kMostObjects)
            throw DesignFileError(QStringLiteral("%1: more than %2 objects").arg(fileName_).arg(kMostObjects));
        ReportObject o;
        o.kind = kind;
        // Objects other than memos start with word wrap off; a WordWrap attribute can still change
        // it.
        if (kind != ObjectKind::Memo)
            o.wordWrap = false;
        const QString tag = xml_.name().toString();
        int horizontal = Qt::AlignLeft, vertical = Qt::AlignTop;
        QString hexPicture;
        // Text, Memo.UTF8W and Memo.Text overwrite each other so the last one wins, while
        // Expression is used only if no text was set before it. Left and Top move the rectangle
        // keeping its size and Width and Height keep its position, so these four may come in any
        // order. Font.Height is a pixel height at 96 per inch whose sign is ignored: "-16" gives
        // 16 × 72 / 96 = 12 points.
        readAttributes(xml_.attributes(), o.kept, unused_, tag, [&](const QString& name, const QString& value) {
            if (name == QLatin1String("Name")) o.name = value;
            else if (name == QLatin1String("Left")) o.rect.moveLeft(number(value));
            else if (name == QLatin1String("Top")) o.rect.moveTop(number(value));
            else if (name == QLatin1String("Width")) o.rect.setWidth(number(value));
            else if (name == QLatin1String("Height")) o.rect.setHeight(number(value));
            else if (name == QLatin1String("Text") || name == QLatin1String("Memo.UTF8W") || name == QLatin1String("Memo.Text")
                     || name == QLatin1String("Expression")) {
                if (name != QLatin1String("Expression") || o.text.isEmpty())
                    o.text = value;
            }
            else if (name == QLatin1String("Font.Name")) o.font.family = value;
            else if (name == QLatin1String("Font.Height")) o.font.pointSize = qAbs(number(value)) * 72.0 / 96.0;
            else if (name == QLatin1String("Font.Style")) {
                // Bits 1, 2 and 4 give bold, italic and underline, so 5 is bold and underlined;
                // Frame.Typ below likewise keeps only its low four bits. An invalid font or frame
                // colour becomes black, while an invalid fill stays invalid.
                const int style = value.toInt();
                o.font.bold = style & 1;
                o.font.italic = style & 2;
                o.font.underline = style & 4;
            }
            else if (name == QLatin1String("Font.Color")) o.font.color = colourOf(value).isValid() ? colourOf(value) : QColor(Qt::black);
            else if (name == QLatin1String("Color")) o.fill = colourOf(value);
            else if (name == QLatin1String("Frame.Typ")) o.frame.sides = value.toInt() & 15;
            else if (name == QLatin1String("Frame.Width")) o.frame.width = number(value);
            else if (name == QLatin1String("Frame.Color")) o.frame.color = colourOf(value).isValid() ? colourOf(value) : QColor(Qt::black);
            else if (name == QLatin1String("HAlign"))
                horizontal = value == QLatin1String("haRight") ? Qt::AlignRight : value == QLatin1String("haCenter") ? Qt::AlignHCenter : Qt::AlignLeft;
            else if (name == QLatin1String("VAlign"))
                vertical = value == QLatin1String("vaBottom") ? Qt::AlignBottom : value == QLatin1String("vaCenter") ? Qt::AlignVCenter : Qt::AlignTop;
            else if (name == QLatin1String("WordWrap")) o.wordWrap = boolOf(value);
            else if (name == QLatin1String("DisplayFormat.Kind"))
                o.display.kind = value == QLatin1String("fkNumeric") ? DisplayFormat::Kind::Numeric
                               : value == QLatin1String("fkDateTime") ? DisplayFormat::Kind::DateTime : DisplayFormat::Kind::Text;
            else if (name == QLatin1String("DisplayFormat.FormatStr")) o.display.format = value;
            else if (name == QLatin1String("DisplayFormat.DecimalSeparator")) o.display.decimalSeparator = value;
            else if (name == QLatin1String("Picture.PropData") && kind == ObjectKind::Picture) hexPicture = value;
            else if (name == QLatin1String("BarType") && kind == ObjectKind::Barcode) o.barType = value;
            else if (name == QLatin1String("Diagonal") && kind == ObjectKind::Line) o.diagonal = boolOf(value);
            else if (name == QLatin1String("Shape") && kind == ObjectKind::Rectangle) return value == QLatin1String("skRectangle");
            else return false;
            return true;
        });
        // Alignment defaults to left and top when HAlign or VAlign is absent or has an unknown
        // value.
        o.alignment = Qt::Alignment(horizontal | vertical);
        // A negative size, or one above 100000, throws with the object's name.
        if (o.rect.width() < 0 || o.rect.height() < 0 || o.rect.width() > 100000 || o.rect.height() > 100000)
            throw DesignFileError(QStringLiteral("%1: %2: the size %3 x %4 cannot be used")
                                      .arg(fileName_, o.name, numberText(o.rect.width()), numberText(o.rect.height())));
        // QByteArray::fromHex skips characters that are not hex digits, so re-encoding and
        // comparing ignoring case detects such characters or an odd length; damage only adds a
        // warning and the decoded bytes are still used.
        if (!hexPicture.isEmpty()) {
            const QByteArray hex = hexPicture.toLatin1();
            o.picture = QByteArray::fromHex(hex);
            if (o.picture.isEmpty() || o.picture.toHex().compare(hex, Qt::CaseInsensitive) != 0)
                warnings_ << QStringLiteral("%1: the picture data is damaged").arg(o.name);
        }
        // Every bar code whose type is not bcCode128, including one with no BarType, gets this
        // warning.
        if (kind == ObjectKind::Barcode && o.barType != QLatin1String("bcCode128"))
            warnings_ << QStringLiteral("%1: bar code %2 is drawn as Code 128").arg(o.name, o.barType);
        // Objects have no known children; any child element is kept with a warning.
        children([&] { keepUnknown(o.kept); });
        return o;
    }

    QXmlStreamReader xml_;
    QString fileName_;
    QStringList warnings_;
    QSet<QString> unused_;
    int objects_ = 0;
};

// Kept attributes are written after the known ones and must come before any child element, because
// QXmlStreamWriter accepts attributes only right after a start element.
void writeKeptAttributes(QXmlStreamWriter& xml, const KeptXml& kept)
{
    for (const auto& [name, value] : kept.attributes)
        xml.writeAttribute(name, value);
}

// Writes child elements before the text, so text that stood between children comes out after them.
void writeRaw(QXmlStreamWriter& xml, const RawElement& element)
{
    xml.writeStartElement(element.name);
    for (const auto& [name, value] : element.attributes)
        xml.writeAttribute(name, value);
    for (const RawElement& child : element.children)
        writeRaw(xml, child);
    if (!element.text.isEmpty())
        xml.writeCharacters(element.text);
    xml.writeEndElement();
}

void writeKeptElements(QXmlStreamWriter& xml, const KeptXml& kept)
{
    for (const RawElement& element : kept.elements)
        writeRaw(xml, element);
}

// Known attributes are rewritten from the parsed values and kept ones follow them. Font attributes
// go out only for memos and bar codes, with Font.Height as negative pixels at 96 per inch: 12
// points gives -16. Pictures without a fill omit Color; every other kind writes it, as kNoColour
// when there is no fill.
void writeObject(QXmlStreamWriter& xml, const ReportObject& o)
{
    xml.writeStartElement(tagOf(kObjectTags, o.kind));
    xml.writeAttribute(QStringLiteral("Name"), o.name);
    xml.writeAttribute(QStringLiteral("Left"), numberText(o.rect.left()));
    xml.writeAttribute(QStringLiteral("Top"), numberText(o.rect.top()));
    xml.writeAttribute(QStringLiteral("Width"), numberText(o.rect.width()));
    xml.writeAttribute(QStringLiteral("Height"), numberText(o.rect.height()));
    if (o.kind == ObjectKind::Memo || o.kind == ObjectKind::Barcode) {
        xml.writeAttribute(QStringLiteral("Font.Name"), o.font.family);
        xml.writeAttribute(QStringLiteral("Font.Height"), QString::number(-qRound(o.font.pointSize * 96.0 / 72.0)));
        xml.writeAttribute(QStringLiteral("Font.Style"), QString::number((o.font.bold ? 1 : 0) | (o.font.italic ? 2 : 0) | (o.font.underline ? 4 : 0)));
        xml.writeAttribute(QStringLiteral("Font.Color"), colourText(o.font.color));
    }
    if (o.kind != ObjectKind::Picture || o.fill.isValid())
        xml.writeAttribute(QStringLiteral("Color"), colourText(o.fill));
    xml.writeAttribute(QStringLiteral("Frame.Typ"), QString::number(o.frame.sides));
    xml.writeAttribute(QStringLiteral("Frame.Width"), numberText(o.frame.width));
    xml.writeAttribute(QStringLiteral("Frame.Color"), colourText(o.frame.color));
    if (o.kind == ObjectKind::Memo) {
        // AlignRight is tested before AlignHCenter and AlignBottom before AlignVCenter, so a value
        // carrying both flags is written as right or bottom.
        xml.writeAttribute(QStringLiteral("HAlign"), o.alignment & Qt::AlignRight ? QStringLiteral("haRight")
                                                     : o.alignment & Qt::AlignHCenter ? QStringLiteral("haCenter") : QStringLiteral("haLeft"));
        xml.writeAttribute(QStringLiteral("VAlign"), o.alignment & Qt::AlignBottom ? QStringLiteral("vaBottom")
                                                     : o.alignment & Qt::AlignVCenter ? QStringLiteral("vaCenter") : QStringLiteral("vaTop"));
        xml.writeAttribute(QStringLiteral("WordWrap"), boolText(o.wordWrap));
        // The text display format writes nothing; a numeric or date-time one always writes
        // FormatStr, even when it is empty.
        if (o.display.kind != DisplayFormat::Kind::Text) {
            xml.writeAttribute(QStringLiteral("DisplayFormat.Kind"),
                               o.display.kind == DisplayFormat::Kind::Numeric ? QStringLiteral("fkNumeric") : QStringLiteral("fkDateTime"));
            xml.writeAttribute(QStringLiteral("DisplayFormat.FormatStr"), o.display.format);
            if (!o.display.decimalSeparator.isEmpty())
                xml.writeAttribute(QStringLiteral("DisplayFormat.DecimalSeparator"), o.display.decimalSeparator);
        }
    }
    if (o.kind == ObjectKind::Memo || o.kind == ObjectKind::Barcode)
        xml.writeAttribute(QStringLiteral("Text"), o.text);
    if (o.kind == ObjectKind::Barcode)
        xml.writeAttribute(QStringLiteral("BarType"), o.barType);
    if (o.kind == ObjectKind::Line)
        xml.writeAttribute(QStringLiteral("Diagonal"), boolText(o.diagonal));
    if (o.kind == ObjectKind::Rectangle)
        xml.writeAttribute(QStringLiteral("Shape"), QStringLiteral("skRectangle"));
    // Picture bytes go back as upper-case hex; the reader compares ignoring case, so they read
    // back without a warning.
    if (o.kind == ObjectKind::Picture && !o.picture.isEmpty())
        xml.writeAttribute(QStringLiteral("Picture.PropData"), QString::fromLatin1(o.picture.toHex().toUpper()));
    writeKeptAttributes(xml, o.kept);
    writeKeptElements(xml, o.kept);
    xml.writeEndElement();
}

// Width comes from the caller, the page's printable width, and Left is not written. A dataset name
// goes into both DataSet and DataSetName; RowCount is written only for master data without a
// dataset, and the column settings only when there is more than one column.
void writeBand(QXmlStreamWriter& xml, const Band& band, double width)
{
    xml.writeStartElement(tagOf(kBandTags, band.kind));
    xml.writeAttribute(QStringLiteral("Name"), band.name);
    xml.writeAttribute(QStringLiteral("Top"), numberText(band.top));
    xml.writeAttribute(QStringLiteral("Height"), numberText(band.height));
    xml.writeAttribute(QStringLiteral("Width"), numberText(width));
    if (!band.dataSet.isEmpty()) {
        xml.writeAttribute(QStringLiteral("DataSet"), band.dataSet);
        xml.writeAttribute(QStringLiteral("DataSetName"), band.dataSet);
    }
    if (band.kind == BandKind::GroupHeader)
        xml.writeAttribute(QStringLiteral("Condition"), band.condition);
    if (band.kind == BandKind::MasterData && band.dataSet.isEmpty())
        xml.writeAttribute(QStringLiteral("RowCount"), QString::number(band.rowCount));
    if (band.kind == BandKind::ColumnHeader)
        xml.writeAttribute(QStringLiteral("ReprintOnNewPage"), boolText(band.reprintOnNewPage));
    if (band.kind == BandKind::MasterData && band.columns > 1) {
        xml.writeAttribute(QStringLiteral("Columns"), QString::number(band.columns));
        xml.writeAttribute(QStringLiteral("ColumnWidth"), numberText(band.columnWidth));
        xml.writeAttribute(QStringLiteral("ColumnGap"), numberText(band.columnGap));
    }
    // Kept attributes come before the objects because no attribute may be written once a child
    // element has started.
    writeKeptAttributes(xml, band.kept);
    for (const ReportObject& object : band.objects)
        writeObject(xml, object);
    writeKeptElements(xml, band.kept);
    xml.writeEndElement();
}

} // namespace

LoadedDesign ReadDesign(const QByteArray& xml, const QString& fileName)
{
    // Input that is empty or only whitespace counts as empty, and read() throws for it.
    return Reader(xml, fileName).read(xml.trimmed().isEmpty());
}

// Throws DesignFileError with Qt's error text when the file cannot be opened; otherwise the whole
// content is parsed and errors name the path.
LoadedDesign LoadDesignFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DesignFileError(path + QStringLiteral(": the file cannot be read (") + file.errorString() + QLatin1Char(')'));
    return ReadDesign(file.readAll(), path);
}

// Datasets and Variables are always written, even when empty, and each dataset name goes into both
// DataSet and DataSetName. Report-level kept elements are written after all pages, so their place
// relative to the pages is not kept.
QByteArray WriteDesign(const ReportDesign& design)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("TfrxReport"));
    writeKeptAttributes(xml, design.kept);
    xml.writeStartElement(QStringLiteral("Datasets"));
    for (const QString& name : design.dataSets) {
        xml.writeEmptyElement(QStringLiteral("item"));
        xml.writeAttribute(QStringLiteral("DataSet"), name);
        xml.writeAttribute(QStringLiteral("DataSetName"), name);
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Variables"));
    for (const ReportVariable& variable : design.variables) {
        xml.writeEmptyElement(QStringLiteral("item"));
        xml.writeAttribute(QStringLiteral("Name"), variable.name);
        if (!variable.value.isEmpty())
            xml.writeAttribute(QStringLiteral("Value"), variable.value);
    }
    xml.writeEndElement();
    for (const DesignPage& page : design.pages) {
        // A data page writes only its Name and its kept content; paper settings are written for
        // report pages alone.
        xml.writeStartElement(page.dataPage ? QStringLiteral("TfrxDataPage") : QStringLiteral("TfrxReportPage"));
        xml.writeAttribute(QStringLiteral("Name"), page.name);
        if (!page.dataPage) {
            xml.writeAttribute(QStringLiteral("Orientation"), page.landscape ? QStringLiteral("poLandscape") : QStringLiteral("poPortrait"));
            xml.writeAttribute(QStringLiteral("PaperWidth"), numberText(page.paperWidth));
            xml.writeAttribute(QStringLiteral("PaperHeight"), numberText(page.paperHeight));
            xml.writeAttribute(QStringLiteral("LeftMargin"), numberText(page.leftMargin));
            xml.writeAttribute(QStringLiteral("RightMargin"), numberText(page.rightMargin));
            xml.writeAttribute(QStringLiteral("TopMargin"), numberText(page.topMargin));
            xml.writeAttribute(QStringLiteral("BottomMargin"), numberText(page.bottomMargin));
        }
        writeKeptAttributes(xml, page.kept);
        for (const Band& band : page.bands)
            writeBand(xml, band, page.printableWidth());
        for (const ReportObject& object : page.objects)
            writeObject(xml, object);
        writeKeptElements(xml, page.kept);
        xml.writeEndElement();
    }
    writeKeptElements(xml, design.kept);
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves an existing design unchanged; any failure throws with the file's error text.
void SaveDesignFile(const ReportDesign& design, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(WriteDesign(design)) < 0 || !file.commit())
        throw DesignFileError(path + QStringLiteral(": the design cannot be written (") + file.errorString() + QLatin1Char(')'));
}

} // namespace kb::banded
