#include "data/ActionLog.h"

#include "core/CodePage.h"
#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "data/RegionalFormats.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

namespace kb {
namespace {

const QString kSection = QStringLiteral("Liste");
// Long enough for a slow disk, short enough that a stuck writer does not stop the station.
constexpr int kLockWaitMs = 5000;

QString keyWithNumber(const QString& moment, int number)
{
    return moment + QStringLiteral(" (") + QString::number(number) + QLatin1Char(')');
}

// A random number from 10 to 98 as the key's suffix; the first free one after
// it when that is taken, and numbers above 98 once all of them are.
QString freeKey(const IniFile& file, const QString& moment)
{
    const int drawn = QRandomGenerator::global()->bounded(10, 99);
    for (int step = 0; step < 89; ++step) {
        const QString key = keyWithNumber(moment, 10 + (drawn - 10 + step) % 89);
        if (!file.value(kSection, key))
            return key;
    }
    int number = 99;
    while (file.value(kSection, keyWithNumber(moment, number)))
        ++number;
    return keyWithNumber(moment, number);
}

// As the ini form keeps a value: on one line, without surrounding blanks.
QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
}

} // namespace

bool AppendActionLog(const QString& fileName, const QString& text)
{
    QString name = fileName;
    name.replace(QLatin1Char('/'), QLatin1Char('.'));
    name = name.section(QLatin1Char('\\'), -1);
    const QString path = AppFolder(QStringLiteral("Actions")) + name;
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return false;
    IniFile existing(path);
    if (!existing.load())
        return false;
    // Every writer appends the section's lines at the end: a log is only ever this one section.
    QString lines;
    if (QFileInfo(path).size() == 0)
        lines = QLatin1Char('[') + kSection + QStringLiteral("]\r\n");
    lines += freeKey(existing, DateTimeText(QDateTime::currentDateTime())) + QLatin1Char('=') + oneLine(text)
        + QStringLiteral("\r\n");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = CodePage::encode(lines, CodePage::Id::Windows1254);
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace kb
