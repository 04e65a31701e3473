#include "reports/TemplateFiles.h"

#include "core/CodePage.h"
#include "core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace kb::reports {

QString TemplatePath(const QString& fileName)
{
    const QDir folder(programFolder() + QStringLiteral("Tsr"));
    // Only the file name counts: a template never comes from outside "Tsr".
    QString name = fileName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    const QString exact = folder.filePath(name);
    if (name.isEmpty() || name == QLatin1String("..") || QFile::exists(exact))
        return exact;
    const QStringList candidates = folder.entryList(QDir::Files);
    for (const QString& candidate : candidates) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(candidate);
    }
    return exact;
}

std::optional<QStringList> ReadTextLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = CodePage::decodeTextFile(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return QStringList();
    return text.split(QLatin1Char('\n'));
}

bool WriteTextLines(const QString& path, const QStringList& lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += CodePage::encode(line, CodePage::Id::Windows1254) + "\r\n";
    file.write(bytes);
    return file.commit();
}

} // namespace kb::reports
