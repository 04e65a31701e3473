/*
 * Provides the default report host. Screen, auto layout, design report, chart and printer choice
 * outputs only warn that they are not available here, while spreadsheet export, XML saving, raw
 * printing, text file saving and template editing do their work. setTextReportHost installs a
 * replacement that textReportHost returns in place of the default; a null pointer returns to the
 * default. The installed host is only pointed to, not owned.
 */
#include "reports/TextReportHost.h"

#include "core/ProgramFolder.h"
#include "core/UserError.h"
#include "core/UserInterface.h"
#include "data/dataset/DataSet.h"
#include "reports/DataSetXml.h"
#include "reports/RawPrinting.h"
#include "reports/ReportTexts.h"
#include "reports/SpreadsheetExport.h"
#include "reports/TemplateFiles.h"
#include "session/Messages.h"

#include <QDir>
#include <QFileInfo>

namespace kb {
namespace {

TextReportHost defaultHost;
// Set only by setTextReportHost, and used in place of defaultHost while it is not null.
TextReportHost* installedHost = nullptr;

} // namespace

void TextReportHost::notAvailable(const QString& output)
{
    ShowWarning(output + QStringLiteral(": this output is not available in this program."));
}

void TextReportHost::showScreen(const QString&, const QStringList&) { notAvailable(QStringLiteral("Ekran I")); }

void TextReportHost::showAutoLayout(const QString&, data::DataSet*) { notAvailable(QStringLiteral("Ekran II")); }

void TextReportHost::exportSpreadsheet(data::DataSet* detail, const QString& title)
{
    // An empty or inactive dataset only brings an information message; export errors are shown to
    // the user here rather than passed on to the caller.
    if (!detail || !detail->active()) {
        ShowInfo(Translated(QStringLiteral("Gönderilecek Kayıt Yok ! ")));
        return;
    }
    try {
        reports::ExportDataSet(*detail, title);
    } catch (const UserError& error) {
        ShowError(error.text());
    }
}

void TextReportHost::saveXml(data::DataSet* detail)
{
    if (!detail || !detail->active()) {
        ShowInfo(Translated(QStringLiteral("Gönderilecek Kayıt Yok ! ")));
        return;
    }
    // The fixed file of the sites' exchange, below the program folder rather than the root of a drive.
    const QString path = programFolder() + QStringLiteral("XMLDosya.XML");
    try {
        reports::SaveDataSetXml(*detail, path);
        ShowInfo(QStringLiteral("XML dosyası kaydedildi: ") + QDir::toNativeSeparators(path));
    } catch (const UserError& error) {
        ShowError(error.text());
    }
}

// The warning names the design that would have been run.
void TextReportHost::runFastReport(const QString& designName, data::DataSet*) { notAvailable(designName); }

void TextReportHost::showChart(data::DataSet*) { notAvailable(QStringLiteral("Grafik Çiz")); }

void TextReportHost::printRaw(const QStringList& lines, const QString& fileName, const QString& printerName)
{
    PrintRawReport(lines, fileName, printerName);
}

std::optional<QString> TextReportHost::chooseRawPrinter(const QStringList&)
{
    notAvailable(QStringLiteral("Yazici Seçimi"));
    // No printer is ever chosen here, so callers get no queue name from this host.
    return std::nullopt;
}

void TextReportHost::saveTextFile(const QStringList& lines)
{
    QString path = ui().chooseSaveFile(QString(), AppFolder(QStringLiteral("Text")), QStringLiteral("Text (*.txt)"));
    if (path.isEmpty())
        return;
    // A name with no suffix gets ".Txt": "liste" becomes "liste.Txt", while "liste.txt" is kept as
    // it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".Txt");
    if (!reports::WriteTextLines(path, lines))
        ShowError(path + QStringLiteral(": the file cannot be written."));
}

void TextReportHost::editTemplate(const QString& path)
{
    if (!ui().openWithAssociatedProgram(path))
        ShowError(path + QStringLiteral(": no text editor could open the file."));
}

// Always false here, so with this host RunTextReport never opens a template for editing.
bool TextReportHost::askOperationPassword(const QString&) { return false; }

// querySql inserts this text after each WHERE; when it is empty, statements run unchanged.
QString TextReportHost::filterCondition() { return QueryFilterCondition; }

TextReportHost& textReportHost() { return installedHost ? *installedHost : defaultHost; }

void setTextReportHost(TextReportHost* host) { installedHost = host; }

} // namespace kb
