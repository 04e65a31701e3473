/*
 * Implements the settings menu's items as password checks that hand a filter or a table to the
 * callbacks held in SettingsWindows. The two filter builders produce WHERE text for the parameter
 * table. Each menu method asks the system password, returns false when it is refused, and
 * otherwise calls one callback and returns true.
 */
#include "cards/SettingsMenu.h"

#include "data/SqlLiterals.h"
#include "session/Messages.h"
#include "session/ProgramIdentity.h"
#include "users/PasswordPrompts.h"

namespace kb::cards {

QString WorkParametersFilter(const QString& programName)
{
    // The parentheses make the PROGNAME condition apply to all three alternatives, not only to the
    // password key.
    return QStringLiteral("(SECTIONSTR LIKE ") + QuotedSql(QStringLiteral("%KaleKilit%"))
        + QStringLiteral(" OR SECTIONSTR LIKE ") + QuotedSql(QStringLiteral("%KapiKart%"))
        + QStringLiteral(" OR  KEYNAME='Manuel Kart Sifresi') AND PROGNAME=") + QuotedSql(programName);
}

QString ComputerParametersFilter(const QString& computerName, const QString& programName)
{
    // Matches sections that start with the computer's name followed by -KaleKilit; a computer
    // named PC1 gives 'PC1-KaleKilit%'.
    return QStringLiteral("SECTIONSTR LIKE ") + QuotedSql(computerName + QStringLiteral("-KaleKilit%"))
        + QStringLiteral(" AND PROGNAME=") + QuotedSql(programName);
}

bool SettingsMenu::workParameters() const
{
    if (!users::AskSystemPassword())
        return false;
    windows_.openParameters(WorkParametersFilter(ProgramName));
    return true;
}

bool SettingsMenu::computerParameters() const
{
    if (!users::AskSystemPassword())
        return false;
    windows_.openParameters(ComputerParametersFilter(ComputerName(), ProgramName));
    return true;
}

bool SettingsMenu::lockRooms() const
{
    if (!users::AskSystemPassword())
        return false;
    // An empty filter opens every row of the table.
    windows_.openTable(QStringLiteral("KAPIKILITODALAR"), QString(), QStringLiteral("Kapı Kilit Oda Tanimlari"));
    return true;
}

bool SettingsMenu::keyLog() const
{
    if (!users::AskSystemPassword())
        return false;
    windows_.openTable(QStringLiteral("ANAHTARLOG"), QString(), QStringLiteral("Anahtar Log Kayitlari Listesi"));
    return true;
}

bool SettingsMenu::keyHistory(qlonglong kno) const
{
    // The selection is checked before the password, so nothing is asked when no reservation is
    // chosen.
    if (kno <= 0) {
        ShowInfo(QStringLiteral("Anahtar geçmişi için listeden bir rezervasyon seçiniz."));
        return false;
    }
    if (!users::AskSystemPassword())
        return false;
    windows_.openTable(QStringLiteral("ANAHTARLOG"), QStringLiteral("KNO=") + QString::number(kno),
                       QStringLiteral("Anahtar Geçmişi - KNo ") + QString::number(kno));
    return true;
}

} // namespace kb::cards
