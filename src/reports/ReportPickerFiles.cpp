/*
 * Works on the design files of a report picker: the folder a form's designs live in, and copying,
 * binning and renaming a design beside itself. Copy and bin pick their new names with firstFree,
 * which counts N up from 1 until a name has no file. Every failure becomes a UserError that
 * carries the path in native separators.
 */
#include "reports/ReportPickerFiles.h"

#include "core/ProgramFolder.h"
#include "core/UserError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kb::reports {
namespace {

[[noreturn]] void fail(const QString& what, const QString& path)
{
    throw UserError(what + QStringLiteral(": ") + QDir::toNativeSeparators(path));
}

// The first name Make(N) gives, N from 1, that no file has.
template <typename Make>
QString firstFree(Make make)
{
    // The loop has no upper bound and ends only when a candidate name has no file.
    for (int n = 1;; ++n) {
        const QString candidate = make(n);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

} // namespace

QString FormReportFolder(const QString& formName)
{
    return AppFolder(QStringLiteral("RPRTSR/") + QFileInfo(formName).fileName());
}

QString CopyReportFile(const QString& path)
{
    const QFileInfo file(path);
    // The dot is added only when there is a suffix, so "Notes" copies to "Notes Kopya 1", and
    // "/r/Satis.FR3" copies to "/r/Satis Kopya 1.FR3", or to Kopya 2 when that name is taken.
    const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    const QString copy = firstFree([&](int n) {
        return file.path() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(" Kopya ") + QString::number(n) + suffix;
    });
    if (!QFile::copy(path, copy))
        fail(QStringLiteral("Rapor kopyalanamadı"), path);
    return copy;
}

QString MoveReportToBin(const QString& path)
{
    const QFileInfo file(path);
    const QString bin = file.path() + QStringLiteral("/SIL");
    if (!QDir().mkpath(bin))
        fail(QStringLiteral("Klasör açılamadı"), bin);
    const QString target = firstFree([&](int n) {
        // "A.FR3" becomes "SIL/A.FR3 Sil-1", so the binned file no longer ends in its extension.
        return bin + QLatin1Char('/') + file.fileName() + QStringLiteral(" Sil-") + QString::number(n);
    });
    if (!QFile::rename(path, target))
        fail(QStringLiteral("Rapor silinemedi"), path);
    return target;
}

QString RenameReportFile(const QString& path, const QString& newName)
{
    const QString name = newName.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String("..")
        || name == QLatin1String("."))
        throw UserError(QStringLiteral("Geçersiz rapor adı: ") + newName);
    // Only a name without a suffix gets ".FR3": "Satis" becomes "Satis.FR3", while "Satis.txt"
    // stays as given.
    const QString withExtension = QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".FR3") : name;
    const QString target = QFileInfo(path).path() + QLatin1Char('/') + withExtension;
    if (QFileInfo::exists(target))
        fail(QStringLiteral("Bu adda bir rapor var"), target);
    if (!QFile::rename(path, target))
        fail(QStringLiteral("Raporun adı değiştirilemedi"), path);
    return target;
}

} // namespace kb::reports
