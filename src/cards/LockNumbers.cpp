/*
 * Resolves a room's lock number from KAPIKILITODALAR for card writing, turns its text into an
 * integer or a CardError the operator can read, and fills the table for the demo hotel.
 */
#include "cards/LockNumbers.h"

#include "cards/CardData.h"
#include "cards/CardError.h"

#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"

namespace kb::cards {

namespace {

QString lockRowCondition(const QString& room)
{
    return QStringLiteral(" FROM KAPIKILITODALAR WHERE ODANO=") + QuotedSql(room);
}

} // namespace

QString LockNumberText(const QString& room)
{
    const QString stripped = lockTableRoom(room);
    // The stripped form is used when it equals the room or has a row; only when it differs and has
    // no row is the room as written looked up.
    const QString lockRoom =
        stripped != room && !SqlHasRows(QStringLiteral("SELECT ODANO") + lockRowCondition(stripped)) ? room : stripped;
    return SQLLookup(QStringLiteral("SELECT LOCKNO") + lockRowCondition(lockRoom));
}

int RequireLockNumber(const QString& room, const QString& lockNumberText)
{
    bool ok = false;
    // Surrounding spaces are ignored, so " 105 " gives 105.
    const int value = lockNumberText.trimmed().toInt(&ok);
    if (ok)
        return value;
    const QString found = lockNumberText.trimmed().isEmpty()
        ? QStringLiteral("kilit numarası girilmemiş")
        : QStringLiteral("kilit numarası '%1' bir sayı değil").arg(lockNumberText);
    throw CardError(QStringLiteral("%1 odasına kart yazılamaz: %2.\rKilit numarasını Ayarlar menüsündeki "
                                   "\"Kapı Kilit Oda Tanımları\" ekranında giriniz.")
                        .arg(room, found));
}

void NumberDemoLocks()
{
    RunSqlWide(QStringLiteral("INSERT INTO KAPIKILITODALAR (ODANO,KAPIKILITODANO) SELECT ODANO,ODANO FROM ODALAR "
                              "WHERE ODANO NOT IN (SELECT ODANO FROM KAPIKILITODALAR)"));
    // This runs after the insert, so the rows just created, which have no LOCKNO, also get the
    // room with every S removed: room 12S gets 12.
    RunSqlWide(QStringLiteral("UPDATE KAPIKILITODALAR SET LOCKNO=REPLACE(ODANO,'S','') WHERE ISNULL(LOCKNO,'')=''"));
}

} // namespace kb::cards
