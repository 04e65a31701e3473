/*
 * Reads a query report file and splits it into its SQL statement, an optional preferred output
 * kind and the text template. QueryReportPath chooses the file, parse does the split, and
 * OpenQueryReportFile ties them together. It also copies the raw file and the template part into
 * working folders and passes the preferred kind on to ListOutputKind.
 */
#include "reports/QueryReportFile.h"

#include "core/ProgramFolder.h"
#include "reports/TemplateFiles.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QDir>
#include <QFileInfo>

namespace kb::reports {
namespace {

QString folderOf(const QString& name) { return programFolder() + name + QLatin1Char('/'); }

// Backslashes become slashes first, so a path written with backslashes still yields its file name.
QString fileNameOf(const QString& path) { return QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName(); }

std::optional<int> kindOf(QString line)
{
    // Blanks are removed before reading, so "  7 " gives 7; any other character leaves the line a
    // template line.
    line.remove(QLatin1Char(' '));
    bool isNumber = false;
    const int kind = line.toInt(&isNumber);
    return isNumber ? std::optional<int>(kind) : std::nullopt;
}

} // namespace

QueryReportFile QueryReportFile::parse(const QStringList& lines)
{
    QueryReportFile report;
    if (lines.isEmpty())
        return report;
    report.sql = lines.first();
    report.templateLines = lines.mid(1);
    if (!report.templateLines.isEmpty()) {
        // Only the line right after the statement is read as a kind, and it is dropped from the
        // template only when it is a number.
        report.preferredKind = kindOf(report.templateLines.first());
        if (report.preferredKind)
            report.templateLines.removeFirst();
    }
    return report;
}

QString QueryReportBaseName(const QString& fileName)
{
    const qsizetype at = fileName.toUpper().indexOf(QLatin1String(".RPR"));
    return at >= 0 ? fileName.left(at) : fileName;
}

QString QueryReportPath(const QString& fileName)
{
    // A backslash marks a full path, which is only converted and not looked up in the report
    // folders.
    if (fileName.contains(QLatin1Char('\\')))
        return portablePath(fileName);
    const QString serverVariant = FileInFolder(folderOf(QStringLiteral("RprSS")), fileName);
    // The "RprSS" variant is used only for SQL Server, and only when the file exists there.
    if (FSDM && FSDM->IsSqlServer && QFileInfo::exists(serverVariant))
        return serverVariant;
    return FileInFolder(folderOf(FSDM ? FSDM->RprFolder : QStringLiteral("RPR")), fileName);
}

std::optional<QueryReportFile> OpenQueryReportFile(const QString& fileName)
{
    // Called so that the report folder exists before the path is looked up.
    AppFolder(FSDM ? FSDM->RprFolder : QStringLiteral("RPR"));
    const QString path = QueryReportPath(fileName);
    const std::optional<QStringList> lines = ReadTextLines(path);
    if (!lines) {
        ShowError(Translated(QStringLiteral("Rapor Dosyasi Bulunamadi")) + QStringLiteral(" : ") + path);
        return std::nullopt;
    }
    const QString name = fileNameOf(path);
    // The whole file, statement included, is copied to "Rprs"; the "Tsr" copy below holds only the
    // template lines.
    WriteTextLines(AppFolder(QStringLiteral("Rprs")) + name, *lines);
    QueryReportFile report = QueryReportFile::parse(*lines);
    if (!WriteTextLines(AppFolder(QStringLiteral("Tsr")) + name, report.templateLines))
        ShowError(AppFolder(QStringLiteral("Tsr")) + name + QStringLiteral(": the file cannot be written."));
    // Kind 7 needs a .FR3 design with the report's base name, so "SATIS.RPR" looks for
    // "SATIS.FR3"; without one, kind 2 is used.
    if (report.preferredKind == 7
        && !QFileInfo::exists(FileInFolder(folderOf(FSDM ? FSDM->Fr3Folder : QStringLiteral("FR3")),
                                           QueryReportBaseName(name) + QStringLiteral(".FR3"))))
        report.preferredKind = 2;
    if (report.preferredKind && FSDM)
        FSDM->ListOutputKind = *report.preferredKind;
    return report;
}

} // namespace kb::reports
