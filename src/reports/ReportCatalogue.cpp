/*
 * Fetches query report files and opens them in the filter dialog. RunQueryReport downloads the
 * report and its FR3 design when the file is missing or its stored version differs.
 * OpenQueryReport then checks the list right and the operation password and refreshes the file
 * through EnsureReportVersion. It hands the file to the callback set by setQueryReportDialog, with
 * command tracing on while the dialog is shown. Versions are kept as parameters of "Rapor
 * Versiyon", one per file name.
 */
#include "reports/ReportCatalogue.h"

#include "comms/FtpUpdate.h"
#include "core/ProgramFolder.h"
#include "data/ParameterStore.h"
#include "reports/QueryReportFile.h"
#include "reports/TemplateFiles.h"
#include "reports/TextReportError.h"
#include "session/Messages.h"
#include "session/TFSDM.h"
#include "users/FormRights.h"
#include "users/PasswordPrompts.h"

#include <QDir>
#include <QFileInfo>

namespace kb {
namespace {

const QString kVersions = QStringLiteral("Rapor Versiyon");

QueryReportDialog queryReportDialog;

QString localPath(const QString& relative) { return programFolder() + portablePath(relative); }

bool existsIn(const QString& folder, const QString& fileName)
{
    return QFileInfo::exists(reports::FileInFolder(localPath(folder), fileName));
}

QString rprFolder() { return FSDM ? FSDM->RprFolder : QStringLiteral("RPR"); }
QString fr3Folder() { return FSDM ? FSDM->Fr3Folder : QStringLiteral("FR3"); }

// Traces every command while the filter dialog is open, also when it fails.
// The trace stays on afterwards when it was on before (the report designer's).
class SqlTrace {
public:
    // The earlier state is read before tracing is switched on, so the destructor restores it even
    // when the dialog throws.
    SqlTrace() : previous_(FSDM && FSDM->SqlTraceOn) { setTrace(true); }
    ~SqlTrace() { setTrace(previous_); }

private:
    bool previous_;

    static void setTrace(bool on)
    {
        if (FSDM)
            FSDM->SqlTraceOn = on;
    }
};

} // namespace

void setQueryReportDialog(QueryReportDialog dialog) { queryReportDialog = std::move(dialog); }

bool EnsureReportVersion(const QString& fileName, const QString& folder, const QString& version)
{
    if (GetParam(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"), QStringLiteral("1"))
        == QLatin1String("0"))
        return false;
    // A folder with a backslash anywhere is used as given: "RPR" becomes "RPR\" and "RPR\SUB"
    // stays as it is.
    const QString prefix = folder.contains(QLatin1Char('\\')) ? folder : folder + QLatin1Char('\\');
    const QString path = reports::FileInFolder(localPath(prefix), fileName);
    const bool outdated =
        !QFileInfo::exists(path) || GetParam(kVersions, fileName, version) != version;
    if (outdated) {
        comms::FtpDownloadFiles(prefix + fileName, QString());
        // The version is stored only when the file exists after the download, so a failed download
        // is tried again next time. The result tells whether the file was outdated, not whether
        // the download succeeded.
        if (QFileInfo::exists(path))
            SetParam(kVersions, fileName, version);
    }
    return outdated;
}

void CheckReportRight(const QString& fileName)
{
    if (GetParam(QStringLiteral("Raporlar"), QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"), QStringLiteral("0"))
            == QLatin1String("1")
        && !users::HasListRight(FSDM ? FSDM->UserGroup : QString(), fileName))
        throw reports::TextReportError(fileName + Translated(QStringLiteral(" raporunu almaya yetkili degilsiniz.")));
}

void RunQueryReport(const QString& fileName, const QString& version)
{
    const QString report = rprFolder() + QLatin1Char('\\') + fileName;
    const QString design = fr3Folder() + QLatin1Char('\\') + reports::QueryReportBaseName(fileName) + QStringLiteral(".FR3");
    // Whether the file is in the literal "RPR" folder decides between comparing versions and
    // downloading the report and design together in one ';'-joined request.
    if (existsIn(QStringLiteral("RPR"), fileName)) {
        if (GetParam(kVersions, fileName, version) != version) {
            comms::FtpDownloadFiles(report, QString());
            comms::FtpDownloadFiles(design, QString());
            if (existsIn(rprFolder(), fileName))
                SetParam(kVersions, fileName, version);
        }
    } else {
        comms::FtpDownloadFiles(report + QLatin1Char(';') + design, QString());
        if (existsIn(rprFolder(), fileName))
            SetParam(kVersions, fileName, version);
    }
    OpenQueryReport(fileName);
}

void OpenQueryReport(const QString& fileName)
{
    CheckReportRight(fileName);
    // A refused password returns quietly; only a missing file raises.
    if (!users::AskOperationPassword(QStringLiteral("Raporlama Şifresi")))
        return;
    EnsureReportVersion(fileName, rprFolder(), QStringLiteral("1.0"));
    if (!existsIn(rprFolder(), fileName))
        throw reports::TextReportError(QDir::toNativeSeparators(programFolder() + rprFolder() + QLatin1Char('/')) + fileName
                                       + QLatin1Char(' ') + Translated(QStringLiteral("Dosyası Bulunamadı")));
    ShowQueryReportDialog(fileName);
}

void ShowQueryReportDialog(const QString& fileName)
{
    if (!queryReportDialog) {
        ShowWarning(fileName + QStringLiteral(": query reports run in the station's filter dialog, or with kartbas-cli query-report."));
        return;
    }
    SqlTrace trace;
    queryReportDialog(fileName);
}

} // namespace kb
