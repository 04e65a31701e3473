#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

namespace kb::banded {

// Positions and sizes are in the design files' unit, pixels at 96 per inch;
// paper sizes and margins are in millimetres.
inline constexpr double kPixelsPerMillimetre = 96.0 / 25.4;

// A part of a design file this engine does not use: kept as read so that
// saving gives it back.
struct RawElement {
    QString name;
    QList<QPair<QString, QString>> attributes;
    QList<RawElement> children;
    QString text;
};

// Unused attributes and child elements of an element the engine knows.
struct KeptXml {
    QList<QPair<QString, QString>> attributes;
    QList<RawElement> elements;
};

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = QColor(0, 0, 0);  // black, made without a library call for each item
};

// Frame sides as the files store them.
enum FrameSide { FrameLeft = 1, FrameRight = 2, FrameTop = 4, FrameBottom = 8 };

struct Frame {
    int sides = 0;
    double width = 1;
    QColor color = QColor(0, 0, 0);  // black, made without a library call for each item
};

struct DisplayFormat {
    enum class Kind { Text, Numeric, DateTime };
    Kind kind = Kind::Text;
    QString format;            // "%2.2f", "dd.mm.yyyy", "hh:mm"
    QString decimalSeparator;  // empty: the locale's
};

enum class ObjectKind { Memo, Picture, Line, Rectangle, Barcode };

struct ReportObject {
    ObjectKind kind = ObjectKind::Memo;
    QString name;
    QRectF rect;  // within its band (or the page for free objects)
    QString text; // memo text, or the bar code's text (may hold [expressions])
    FontSpec font;
    Frame frame;
    QColor fill;  // invalid: none
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    DisplayFormat display;
    QByteArray picture;  // the image file's bytes
    QString barType = QStringLiteral("bcCode128");
    bool diagonal = false;
    KeptXml kept;
};

enum class BandKind {
    ReportTitle, PageHeader, ColumnHeader, MasterData, DetailData,
    GroupHeader, GroupFooter, ColumnFooter, PageFooter, ReportSummary
};

struct Band {
    BandKind kind = BandKind::MasterData;
    QString name;
    double top = 0;
    double height = 0;
    QString dataSet;     // data bands: the slot ("frDB" ... "frDB6")
    QString condition;   // group headers: the expression whose change starts a group
    int rowCount = 1;    // a data band without a dataset prints this many rows
    bool reprintOnNewPage = false;  // column headers: repeated on every page
    // Master bands: rows side by side in this many columns of ColumnWidth
    // (pixels) with ColumnGap between them, as on a sheet of labels.
    int columns = 1;
    double columnWidth = 0;
    double columnGap = 0;
    QList<ReportObject> objects;
    KeptXml kept;
};

struct DesignPage {
    QString name;
    bool dataPage = false;  // holds no bands; kept for the designer
    bool landscape = false;
    double paperWidth = 210;
    double paperHeight = 297;
    double leftMargin = 10, rightMargin = 10, topMargin = 10, bottomMargin = 10;
    QList<Band> bands;
    QList<ReportObject> objects;  // not on a band: drawn on every page
    KeptXml kept;

    // Switches the paper between portrait and landscape.
    void setLandscape(bool on);
    // The printable width in pixels (the paper less its side margins).
    double printableWidth() const;
};

struct ReportVariable {
    QString name;
    QString value;  // an expression; a text is quoted ('...')
};

struct ReportDesign {
    QList<DesignPage> pages;
    QList<ReportVariable> variables;
    QStringList dataSets;  // the slots the design names
    KeptXml kept;

    ReportObject* findObject(const QString& name);
    Band* findBand(const QString& name);
    // The band holding the named object; null for a free object or none.
    Band* bandOf(const QString& objectName);
    DesignPage* findPage(const QString& name);
    bool removeBand(const QString& name);
    std::optional<QString> variable(const QString& name) const;
    // A variable's value as text: a quoted value loses its quotes.
    std::optional<QString> variableText(const QString& name) const;
    void setVariable(const QString& name, const QString& value);
    int objectCount() const;
};


} // namespace kb::banded
