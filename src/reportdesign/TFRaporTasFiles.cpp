// The designer's files and outputs: grid layouts in "RprX", the exports and
// print of the result, the XML file, the memo commands and the settings of
// the menu "Sistem".
#include "reportdesign/TFRaporTas.h"

#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "core/UserError.h"
#include "core/UserInterface.h"
#include "data/ParameterStore.h"
#include "data/TDDSet.h"
#include "grid/GridTableView.h"
#include "reports/DataSetXml.h"
#include "reports/GridExport.h"
#include "reports/ListPrintWindow.h"
#include "reports/SpreadsheetExport.h"
#include "session/Messages.h"
#include "session/TFSDM.h"
#include "users/PasswordPrompts.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>

namespace kb::reports {
namespace {

// The folder path ends in a slash, so a title can be appended directly.
QString layoutFolder() { return programFolder() + QStringLiteral("RprX/"); }

// A title names a file of "RprX": it may not lead out of the folder.
QString layoutPath(const QString& title)
{
    // Characters not allowed in Windows file names are rejected, and so is a leading dot. "../x",
    // "a/b" and ".ini" all throw.
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|]"));
    if (title.contains(unsafe) || title.startsWith(QLatin1Char('.')))
        throw UserError(QStringLiteral("Rapor Adı/Başlığı dosya adında kullanılamayan karakterler içeriyor : ") + title);
    return layoutFolder() + title;
}

// Section of the layout file that holds the statement beside what the grid writes.
const QString kLayoutSection = QStringLiteral("Rapor Tasarim");

// Returns the result query only when it exists and is open; a null or closed query throws. Every
// export and print below therefore starts with a usable result.
data::TDDSet& openResult(data::TDDSet* query)
{
    if (!query || !query->active())
        throw UserError(Translated(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız.")));
    return *query;
}

} // namespace

void TFRaporTas::saveGridDesign()
{
    const QString title = EBaslik->text().trimmed();
    if (title.isEmpty())
        throw UserError(QStringLiteral("Lütfen Rapor Adını/Başlığını Giriniz"));
    // Validating here, before either question, refuses an unusable title without asking anything.
    const QString path = layoutPath(title);
    if (!Confirm(title + QStringLiteral(" Adlı Rapor Tasarımı Saklanacak ; Emin misiniz ?")))
        return;
    QDir().mkpath(layoutFolder());
    if (QFileInfo::exists(path) && !Confirm(title + QStringLiteral(" Eski Tasarımın Üzerine Kopyalanacak ; Emin misiniz ?")))
        return;
    // Only the memo's first line is stored with the grid layout, not the template lines under it.
    IniFile file(path);
    cxStdGrid->saveLayout(file);
    file.setValue(kLayoutSection, QStringLiteral("SQL"), memoLines().value(0));
    if (!file.save())
        throw UserError(path + QStringLiteral(": the file cannot be written."));
}

void TFRaporTas::openGridDesign()
{
    // Creating the folder first lets the dialog open inside it even before any layout was saved.
    QDir().mkpath(layoutFolder());
    const QString path = ui().chooseOpenFile(QStringLiteral("Tasarımı Aç"), layoutFolder(), QStringLiteral("* (*)"));
    if (path.isEmpty())
        return;
    IniFile file(path);
    if (!file.load())
        throw UserError(path + QStringLiteral(": the file cannot be read."));
    // The memo is replaced by the single stored statement. A file without the key gives an empty
    // line.
    setMemoLines({file.value(kLayoutSection, QStringLiteral("SQL")).value_or(QString())});
    // The file name becomes the title, so saving again without editing it targets the same file.
    EBaslik->setText(QFileInfo(path).fileName());
    // The statement runs before the layout is restored because F2RunSql clears the grid's columns.
    // If the run throws, the layout is not applied.
    F2RunSql();
    cxStdGrid->restoreLayout(file);
}

void TFRaporTas::toggleListEditing()
{
    const bool wasOn = cxStdGrid->editingEnabled();
    // The check mark shows what the grid allows, whatever the click did.
    ListeDegisiklik->setChecked(wasOn);
    // Editing needs a user level above 6 and the system password. Either refusal throws, with the
    // mark already matching the grid.
    if (FSDM->UserLevel <= 6)
        throw UserError(QStringLiteral("Yetki Seviyeni Yetersiz !"));
    if (!users::AskSystemPassword())
        throw UserError(QStringLiteral("Şifreyi Bilmiyorsunuz !"));
    // Only after both checks does the grid flip, and the mark follows it.
    cxStdGrid->setEditingEnabled(!wasOn);
    ListeDegisiklik->setChecked(!wasOn);
}

void TFRaporTas::joinSelectedLines()
{
    QTextCursor cursor = MM->textCursor();
    if (!cursor.hasSelection())
        return;
    // e.g. "SELECT a", a separator, then "FROM t" becomes "SELECT a FROM t", replacing the
    // selection in one edit.
    QString text = cursor.selectedText();
    // A selection carries its line ends as paragraph separators.
    for (const QChar end : {QChar(QChar::ParagraphSeparator), QChar(QLatin1Char('\r')), QChar(QLatin1Char('\n'))})
        text.replace(end, QLatin1Char(' '));
    cursor.insertText(text);
}

void TFRaporTas::upperCaseSelectedLines()
{
    QTextCursor cursor = MM->textCursor();
    if (!cursor.hasSelection())
        return;
    QString text = cursor.selectedText().toUpper();
    // Turning the separators back into '\n' lets insertText restore the original line breaks.
    text.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    cursor.insertText(text);
}

void TFRaporTas::changeFont()
{
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, MM->font(), this);
    // Cancelling leaves the fonts and the stored parameters untouched.
    if (!chosen)
        return;
    MM->setFont(font);
    // The ruler gets the memo's font so both use the same character widths.
    Ruler->setFont(font);
    // Stored per station under "Printer", so the choice outlasts this window.
    SetStationParam(QStringLiteral("Printer"), QStringLiteral("Ekran Çıktı Font Adı"), font.family());
    SetStationParam(QStringLiteral("Printer"), QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QString::number(font.pointSize()));
}

void TFRaporTas::showOutputsOnScreen()
{
    // Unlike the DOS-mode command below, this one writes through SetParam, not the station store.
    SetParam(QStringLiteral("Printer"), QStringLiteral("Çıktıyı Ekranda Göster"), QStringLiteral("1"));
}

void TFRaporTas::printOutputsInDosMode()
{
    // Turning on DOS output also turns off on-screen output for this station.
    SetStationParam(QStringLiteral("Printer"), QStringLiteral("Çıktıyı Ekranda Göster"), QStringLiteral("0"));
    SetStationParam(QStringLiteral("Printer"), QStringLiteral("Dos Çıktısı Kullan"), QStringLiteral("1"));
}

void TFRaporTas::saveXml()
{
    // The file name is fixed, so each save overwrites "Rapor.XML" in the program folder.
    SaveDataSetXml(openResult(q_.get()), programFolder() + QStringLiteral("Rapor.XML"));
}

void TFRaporTas::exportGrid(int gridExportFormat)
{
    // Called only for its check: it throws when there is no open result.
    openResult(q_.get());
    // The integer is cast straight to GridExportFormat. The file is named after the trimmed window
    // title, and the returned path is opened with its associated program.
    const QString path = ExportGrid(*cxStdGrid, GridExportFormat(gridExportFormat), programFolder() + windowTitle().trimmed());
    ui().openWithAssociatedProgram(path);
}

void TFRaporTas::exportZenvaroExcel()
{
    data::TDDSet& query = openResult(q_.get());
    // Fields hidden in the grid are hidden in the dataset, so the export carries only the visible
    // columns.
    for (int i = 0; i < query.fieldCount(); ++i)
        query.field(i).setVisible(cxStdGrid->isColumnVisible(query.field(i).fieldName()));
    // Afterwards every field is visible again, whatever its state before.
    const auto allVisible = [&query] {
        for (int i = 0; i < query.fieldCount(); ++i)
            query.field(i).setVisible(true);
    };
    // The catch-and-rethrow restores visibility on failure too.
    try {
        ExportDataSet(query, windowTitle());
    } catch (...) {
        allVisible();
        throw;
    }
    allVisible();
}

void TFRaporTas::printGrid()
{
    data::TDDSet& query = openResult(q_.get());
    const std::vector<grid::GridColumn> columns = cxStdGrid->columns();
    // A non-blank title field wins; otherwise the window title is used.
    const QString title = EBaslik->text().trimmed().isEmpty() ? windowTitle().trimmed() : EBaslik->text().trimmed();
    RunListPrint(title, objectName(), query, QList<grid::GridColumn>(columns.begin(), columns.end()));
}

void TFRaporTas::bestFitColumns() { cxStdGrid->bestFitAll(); }

} // namespace kb::reports
