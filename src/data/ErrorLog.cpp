/*
 * Routes errors of shared routines to a message box and to an ini-form log, each switched by a
 * parameter read with GetParam. WriteErrorLog groups entries by day and gives each entry its own
 * key through freeKey.
 */
#include "data/ErrorLog.h"

#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "data/ParameterStore.h"
#include "data/RegionalFormats.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QDateTime>
#include <QFile>

namespace kb {
namespace {

bool switchedOn(const QString& key)
{
    // A parameter not stored yet is stored as "1" by GetParam, so both outputs start on. Any value
    // but exactly "1" is off.
    return GetParam(QStringLiteral("Error Handling"), key, QStringLiteral("1")) == QLatin1String("1");
}

// Errors of one user within one second keep a key each: " (2)", " (3)", ...
QString freeKey(const IniFile& file, const QString& section, const QString& key)
{
    QString candidate = key;
    // Tries the key, then "key (2)", "key (3)" and so on: three errors in one second get all three
    // names.
    for (int number = 2; file.value(section, candidate); ++number)
        candidate = key + QStringLiteral(" (") + QString::number(number) + QLatin1Char(')');
    return candidate;
}

} // namespace

void ReportError(const QString& text)
{
    if (switchedOn(QStringLiteral("Error Mesajlarini Goster")))
        ShowError(text);
    if (switchedOn(QStringLiteral("Error Mesajlarini Kaydet")))
        WriteErrorLog(text);
}

void WriteErrorLog(const QString& text)
{
    const QString folder = AppFolder(QStringLiteral("Errors"));
    const QString path = folder + QStringLiteral("ErrorLog.Txt");
    const QDateTime now = QDateTime::currentDateTime();
    const QString section = ShortDateText(now.date());
    // Ini files keep keys without surrounding blanks (before login the user code is empty).
    const QString key = (TimeText(now.time()) + QStringLiteral(" : ") + (FSDM ? FSDM->UserCode : QString())).trimmed();

    IniFile file(path);
    // A log that fails to load or to save is renamed, and the new text is written nowhere.
    bool written = file.load();
    if (written) {
        file.setValue(section, freeKey(file, section, key), text);
        written = file.save();
    }
    if (!written)
        QFile::rename(path, folder + FileNameSafe(section) + QStringLiteral("ErrorLog.Txt"));
}

} // namespace kb
