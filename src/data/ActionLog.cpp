#include "data/ActionLog.h"

#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "data/RegionalFormats.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace kb {
namespace {

const QString kSection = QStringLiteral("Liste");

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

} // namespace

void AppendActionLog(const QString& fileName, const QString& text)
{
    QString name = fileName;
    name.replace(QLatin1Char('/'), QLatin1Char('.'));
    name = name.section(QLatin1Char('\\'), -1);
    IniFile file(AppFolder(QStringLiteral("Actions")) + name);
    if (!file.load())
        return;
    file.setValue(kSection, freeKey(file, DateTimeText(QDateTime::currentDateTime())), text);
    file.save();
}

} // namespace kb
