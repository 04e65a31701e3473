#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kb::reports {

// How the report screen prints through the desktop's printer (station
// parameters of "Printer" and the two boxes of the report screen).
struct WindowsPrintSettings {
    int linesPerPage = 75;     // "ESS"
    int fontSize = 9;          // "EFB"
    QString fontName = QStringLiteral("Courier New");
    int landscapeLimit = 105;  // line width above which landscape is offered
    bool fixedPitch = true;
    bool printFromTextControl = false;

    // The parameters; the two box values are given as typed (a text that is
    // not a number counts as 75 lines and size 9).
    static WindowsPrintSettings read(const QString& linesBox, const QString& fontSizeBox);
};

// One line as it goes to the printer.
struct PrintedLine {
    QString text;
    bool bold = false;
    bool pageEnd = false;  // a new page follows this line
    bool operator==(const PrintedLine&) const = default;
};

// The widest of the first 16 lines.
int ReportWidth(const QStringList& lines);

// The question to ask before printing, when the width suggests the other
// orientation; nullopt when none is due. Yes to it turns the page.
std::optional<QString> OrientationQuestion(const QStringList& lines, bool landscape, const WindowsPrintSettings& settings);

// Lines per page of the first page: the box's number, cut to the landscape height.
int FirstPageLength(int linesPerPage, bool landscape);

// The report laid out in pages: bold until the column heading (the lines above
// and at the first underline of blanks and "-") is known; after that, every
// page ends with " ___________" and " Sayfa : n" and the next page starts with
// three empty lines and the heading. The first page holds the first-page length
// of report lines, every later one three lines fewer. Total lines (blanks and
// "=") print bold; so do account lines of the accounting program (kind 64).
QList<PrintedLine> LayoutWindowsPrint(const QStringList& lines, int firstPageLength, int programKind);

// The double-click information of the report screen's tool bar.
QString LineCountText(int lineCount, int rawPageLength);

} // namespace kb::reports
