#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kb::data {
class DataSet;
}

namespace kb {

// What the text report engine needs from the rest of the program: the outputs
// of the output kinds and the checks that belong to other subsystems. The
// program's windows install their own; the default one saves text files and
// opens templates itself and says plainly which outputs it cannot give.
class TextReportHost {
public:
    virtual ~TextReportHost() = default;

    // Kind 0: the report screen, caption = the template's file name.
    virtual void showScreen(const QString& caption, const QStringList& lines);
    // Kind 1: the report layout built from the template, over the header dataset.
    virtual void showAutoLayout(const QString& fileName, data::DataSet* header);
    // Kind 2: the spreadsheet export of the detail dataset.
    virtual void exportSpreadsheet(data::DataSet* detail, const QString& title);
    // Kind 3: the lines saved as a text file the user chooses below "Text".
    virtual void saveTextFile(const QStringList& lines);
    // Kind 5 of query reports and other templates: the detail dataset as XML.
    virtual void saveXml(data::DataSet* detail);
    // Kind 5 of list templates: the FastReport design of that name over the detail dataset.
    virtual void runFastReport(const QString& designName, data::DataSet* detail);
    // Kind 9: raw printing, with the printer name the caller gave (may be
    // empty); the default prints through PrintRawReport.
    virtual void printRaw(const QStringList& lines, const QString& fileName, const QString& printerName);
    // The raw printer dialog: the queue the user picks; nullopt when cancelled.
    // The default has no dialog and says so.
    virtual std::optional<QString> chooseRawPrinter(const QStringList& printers);
    // Kind 4: the template opened in a text editor.
    virtual void editTemplate(const QString& path);
    // Output "&5 Grafik Çiz" of a query report: the chart of its rows.
    virtual void showChart(data::DataSet* rows);

    // The operation password (CONFIG "Sistem"); the default grants nothing.
    virtual bool askOperationPassword(const QString& operation);
    // The condition text of the open filter dialog; empty when none is open.
    virtual QString filterCondition();

protected:
    // Says that an output is not available in this program.
    static void notAvailable(const QString& output);
};

// The host in use; never null (the default one until another is installed).
TextReportHost& textReportHost();
// Installs a host (not owned); null restores the default one.
void setTextReportHost(TextReportHost* host);

} // namespace kb
