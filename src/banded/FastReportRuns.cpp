/*
 * Runs, previews, prints and designs report design files for the rest of the program. Each entry
 * point finds the design by its bare file name inside the design folder, binds data sets to
 * numbered slots of a TFFastReport3 host, and loads the design or writes a default one. It then
 * hands the host to the current FastReportView, whose default only warns that the window is
 * unavailable. setFastReportView installs another view. Most failures are shown through ShowError
 * or ShowWarning and end the run.
 */
#include "banded/FastReportRuns.h"

#include "banded/AutoLayout.h"
#include "banded/DefaultDesign.h"
#include "banded/Fr3File.h"
#include "banded/TFFastReport3.h"
#include "core/ProgramFolder.h"
#include "i18n/LanguageFiles.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportTexts.h"
#include "reports/TemplateFiles.h"
#include "reports/TextReportError.h"
#include "session/Messages.h"
#include "session/TFSDM.h"
#include "users/PasswordPrompts.h"

#include <QFileInfo>

namespace kb::banded {
namespace {

FastReportView defaultView;
// installedView is a non-owning pointer; while it is set, fastReportView() returns the view it
// points to.
FastReportView* installedView = nullptr;

const QString kCreated = QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız...");

// Without FSDM the design folder falls back to "FR3".
QString fr3Folder() { return FSDM ? FSDM->Fr3Folder : QStringLiteral("FR3"); }

void notAvailable(const QString& window)
{
    ShowWarning(window + QStringLiteral(": this window is not available in this program."));
}

QStringList fieldList(const QString& text)
{
    // "A; B;;C" gives A, B and C: empty pieces are dropped and each piece is trimmed.
    QStringList fields = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& field : fields)
        field = field.trimmed();
    return fields;
}

// A detail query declared by the design: its SQL in Variable, keyed by
// "MFIELD" and "DFIELD", bound to Slot and following "frDB".
void setUpDetail(TFFastReport3& host, const QString& variable, data::TDDSet& query, int slot)
{
    const std::optional<QString> sql = host.fr.variableText(variable);
    // A design without the variable leaves the query untouched.
    if (!sql)
        return;
    query.close();
    query.setCommandText(*sql);
    const std::optional<QString> masterFields = host.fr.variableText(QStringLiteral("MFIELD"));
    const std::optional<QString> detailFields = host.fr.variableText(QStringLiteral("DFIELD"));
    // Missing keys are only reported; the query is still opened and bound, but it is related to
    // the master only when both keys exist.
    if (!masterFields)
        ShowInfo(QStringLiteral("Detay SQL İçin Master Field Tanımlayınız : MFIELD ?"));
    if (!detailFields)
        ShowInfo(QStringLiteral("Detay SQL İçin Detay Field Tanımlayınız  : DFIELD ?"));
    query.open();
    host.bind(slot, &query);
    if (masterFields && detailFields)
        host.data().at(slot - 1).relate(QStringLiteral("frDB"), fieldList(*masterFields), fieldList(*detailFields));
}

// The design's name as it is spelled in the base folder "FR3", so that a
// name typed in another case finds it there too.
QString baseSpelling(const QString& fileName)
{
    const QString name = QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1);
    // An empty name or ".." is passed on unchanged rather than looked up.
    if (name.isEmpty() || name == QLatin1String(".."))
        return fileName;
    return QFileInfo(reports::FileInFolder(programFolder() + QStringLiteral("FR3"), name)).fileName();
}

void checks(const QString& fileName)
{
    // Copies the language file, checks the design's version and checks the user's right to the
    // report, in that order, before any host is made.
    CopyLanguageFile(baseSpelling(fileName), QStringLiteral("FR3"));
    EnsureReportVersion(fileName, fr3Folder(), QStringLiteral("1.0"));
    CheckReportRight(fileName);
}

// Loads the design; a damaged one is shown and ends the run.
bool load(TFFastReport3& host, const QString& path)
{
    // Only DesignFileError is caught here; other exceptions pass to the caller.
    try {
        host.loadFromFile(path);
        return true;
    } catch (const DesignFileError& error) {
        ShowError(error.text());
        return false;
    }
}

// Saves the default design to path and loads it back, so the host holds what was written. A save
// failure is shown and gives false.
bool createDefault(TFFastReport3& host, const QString& path)
{
    AppFolder(fr3Folder());
    try {
        SaveDesignFile(DefaultDesign(), path);
    } catch (const DesignFileError& error) {
        ShowError(error.text());
        return false;
    }
    return load(host, path);
}

// The shared texts belong to one run.
struct ClearReportTexts {
    bool clear = true;
    // Runs on every exit from a run, by return or by exception, and clears the shared condition
    // and title texts.
    ~ClearReportTexts()
    {
        if (!clear)
            return;
        ReportConditionsText.clear();
        ReportTitleText.clear();
    }
};

} // namespace

ReportQuestion FastReportView::askRun() { return ReportQuestion::Show; }
void FastReportView::preview(TFFastReport3&) { notAvailable(QStringLiteral("Önizleme")); }
void FastReportView::print(TFFastReport3&, bool) { notAvailable(QStringLiteral("Yazdır")); }
void FastReportView::design(TFFastReport3&) { notAvailable(QStringLiteral("Dizayn")); }
bool FastReportView::filterDialogOpen() { return QueryFilterDialogOpen; }

FastReportView& fastReportView() { return installedView ? *installedView : defaultView; }
void setFastReportView(FastReportView* view) { installedView = view; }

QString Fr3Path(const QString& fileName)
{
    // Only the file name counts: a design never comes from outside its folder.
    const QString name = QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1);
    // Only the last path component counts: "sub\x.fr3" and "../x.fr3" both become x.fr3, and ".."
    // alone becomes an empty name.
    return reports::FileInFolder(programFolder() + portablePath(fr3Folder()), name == QLatin1String("..") ? QString() : name);
}

void DesignAfterPassword(TFFastReport3& host)
{
    // Without the operation password the designer is not opened, and a TextReportError goes to the
    // caller.
    if (!users::AskOperationPassword(QStringLiteral("FR Rapor Tasarım")))
        throw reports::TextReportError(Translated(QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı.")));
    fastReportView().design(host);
}

void RunFastReport(const QString& fileName, data::DataSet* dataSet)
{
    ClearReportTexts clear;
    checks(fileName);
    TFFastReport3 host;
    host.bind(1, dataSet);
    const QString path = Fr3Path(fileName);
    // A missing design is created only after the user confirms, and the designer then opens
    // instead of a preview.
    if (!QFileInfo::exists(path)) {
        if (!Confirm(QStringLiteral("FR3 dizaynı bulunmadı; şimdi siz oluşturmak ister misiniz ? ")))
            return;
        if (!createDefault(host, path))
            return;
        ShowInfo(kCreated);
        fastReportView().design(host);
        return;
    }
    if (!load(host, path))
        return;
    // Up to two detail queries are set up: SQLD goes into slot 2 and SQLD2 into slot 3.
    setUpDetail(host, QStringLiteral("SQLD"), host.qFRD, 2);
    setUpDetail(host, QStringLiteral("SQLD2"), host.QFRD2, 3);
    // The question is asked only when no filter dialog is open, FSDM exists and UserLevel is at
    // least 6. Here Print is treated like Show, and the report is previewed.
    if (!fastReportView().filterDialogOpen() && FSDM && FSDM->UserLevel >= 6) {
        switch (fastReportView().askRun()) {
        case ReportQuestion::Cancel:
            return;
        case ReportQuestion::Design:
            DesignAfterPassword(host);
            return;
        case ReportQuestion::Show:
        case ReportQuestion::Print:
            break;
        }
    }
    // Context errors propagate from here, unlike in RunFastReportSet.
    ApplyReportContext(host);
    fastReportView().preview(host);
}

void RunFastReportSet(const QString& fileName, const std::array<data::DataSet*, 6>& dataSets, bool printDirectly)
{
    checks(fileName);
    std::unique_ptr<TFFastReport3> own;
    // An existing current host is reused; otherwise the call makes and owns its own host.
    TFFastReport3* host = TFFastReport3::current();
    if (!host) {
        own = std::make_unique<TFFastReport3>();
        host = own.get();
    }
    // Entry i binds to slot i + 1, and null entries leave their slot as it was.
    for (int slot = 0; slot < 6; ++slot)
        if (dataSets[slot])
            host->bind(slot + 1, dataSets[slot]);
    const QString path = Fr3Path(fileName);
    // A missing design is created without asking and opened in the designer.
    if (!QFileInfo::exists(path)) {
        if (createDefault(*host, path))
            fastReportView().design(*host);
        return;
    }
    if (!load(*host, path))
        return;
    bool printMark = false;
    // printDirectly skips the question; answering Print sets printMark, which sends the report to
    // the printer in the same way.
    if (!printDirectly && FSDM && FSDM->UserLevel >= 6) {
        switch (fastReportView().askRun()) {
        case ReportQuestion::Cancel:
            return;
        case ReportQuestion::Design:
            DesignAfterPassword(*host);
            return;
        case ReportQuestion::Print:
            printMark = true;
            break;
        case ReportQuestion::Show:
            break;
        }
    }
    try {
        ApplyReportContext(*host);
    } catch (const std::exception&) {
        // a context that cannot be filled leaves the design's own texts
    }
    if (printDirectly || printMark)
        fastReportView().print(*host, true);
    else
        fastReportView().preview(*host);
}

void RunAutoLayoutReport(const QString& templateFileName, data::DataSet* master)
{
    TFFastReport3 host;
    host.bind(1, master);
    BuildAutoLayout(host, templateFileName);
    // "C:\T\Sales.tpl" gives Sales, so the design file is Sales.FR3 in the design folder.
    QString base = QFileInfo(QString(templateFileName).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    if (base.contains(QLatin1Char('.')))
        base = base.left(base.lastIndexOf(QLatin1Char('.')));
    const QString path = Fr3Path(base + QStringLiteral(".FR3"));
    // The built design is saved only when no file has that name yet. A failed save is reported,
    // and the preview still runs.
    if (!QFileInfo::exists(path)) {
        try {
            AppFolder(fr3Folder());
            host.saveToFile(path);
        } catch (const DesignFileError&) {
            ShowError(path + QStringLiteral(" Tasarımı Kaydedilemedi"));
        }
    }
    fastReportView().preview(host);
}

void DesignQueryReport(const QString& queryReportFileName, const QString& sql)
{
    ClearReportTexts clear;
    QString base = queryReportFileName;
    // The first ".RPR", found regardless of case, cuts the name, so stock.rpr gives stock.FR3.
    const qsizetype at = base.toUpper().indexOf(QLatin1String(".RPR"));
    if (at >= 0)
        base = base.left(at);
    const QString design = base + QStringLiteral(".FR3");
    CheckReportRight(design);
    // Without FSDM the run ends after the right check, since the query belongs to FSDM.
    if (!FSDM)
        return;
    FSDM->q.close();
    FSDM->q.setCommandText(sql);
    TFFastReport3 host;
    host.bind(1, &FSDM->q);
    const QString path = Fr3Path(design);
    if (QFileInfo::exists(path)) {
        if (!load(host, path))
            return;
    } else {
        if (!createDefault(host, path))
            return;
        ShowInfo(kCreated);
    }
    // Only the SQLD detail is set up, and the designer opens whether the design was loaded or
    // newly made.
    setUpDetail(host, QStringLiteral("SQLD"), host.qFRD, 2);
    fastReportView().design(host);
}

} // namespace kb::banded
