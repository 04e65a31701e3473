/*
 * Writes the card station's key audit trail by building SQL statement text and running it through
 * RunSqlWide. RecordKeyEvent is the entry point. For a successful written card of a reservation it
 * first raises the ANAHTAR count through countKey, then inserts one ANAHTARLOG row carrying that
 * count as the key's place. The anonymous helpers turn Qt values into SQL literals, writing NULL
 * for invalid dates, times and keys. KeyCount reads the count back, and KeyTrailSql builds the
 * query that lists the trail.
 */
#include "cards/KeyTrail.h"

#include "session/TFSDM.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kb::cards {

namespace {

QString momentSql(const QDateTime& moment)
{
    // The month comes first (MM.dd.yyyy), unlike the day-first notation used in the comments, and
    // QuotedSql wraps the text as a literal.
    return QuotedSql(moment.toString(QStringLiteral("MM.dd.yyyy HH:mm:ss")));
}

// Dates and times are stored as the hotel system stores them: the day, and the time on 30.12.1899.
QString dateSql(const QDate& date)
{
    return date.isValid() ? momentSql(QDateTime(date, QTime(0, 0))) : QStringLiteral("NULL");
}

QString timeSql(const QTime& time)
{
    return time.isValid() ? momentSql(QDateTime(QDate(1899, 12, 30), time)) : QStringLiteral("NULL");
}

QString knoSql(qlonglong kno)
{
    // A zero or negative reservation key is stored as NULL, which is how the row of a card written
    // by hand or of an erase is kept.
    return kno > 0 ? QString::number(kno) : QStringLiteral("NULL");
}

// The program that made the key and its version: the station and the command line differ.
QString programVersion()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QLatin1Char(' ')
        + QStringLiteral(KB_PROGRAM_VERSION);
}

QString userCode()
{
    return FSDM ? FSDM->UserCode.left(15) : QString();
}

int countKey(const KeyEvent& event)
{
    const QString kno = QString::number(event.kno);
    // The row is created with a zero count when it is missing, so the following UPDATE has a row
    // to raise.
    RunSqlWide(QStringLiteral("IF NOT EXISTS (SELECT KNO FROM ANAHTAR WHERE KNO=") + kno
               + QStringLiteral(") INSERT INTO ANAHTAR (KNO,SAYISI) VALUES (") + kno + QStringLiteral(",0)"));
    // A failed update gives place 0, so the trail row gets a NULL URETIMNO; otherwise the count is
    // read back, so a reservation's third key returns 3.
    if (!RunSqlWide(QStringLiteral("UPDATE ANAHTAR SET SAYISI=ISNULL(SAYISI,0)+1,ODANO=") + QuotedSql(event.room.left(10))
                    + QStringLiteral(",COUTTARIH=") + dateSql(event.departureDate) + QStringLiteral(" WHERE KNO=") + kno))
        return 0;
    return KeyCount(event.kno);
}

} // namespace

int RecordKeyEvent(const KeyEvent& event)
{
    // Only a written card with encoder result 0 and a positive reservation key is counted; erases,
    // number clears and failed writes are logged with place 0.
    const bool madeKey = event.result == 0 && event.kno > 0
        && (event.operation == KeyWriteAuto || event.operation == KeyWriteManual);
    const int place = madeKey ? countKey(event) : 0;
    RunSqlWide(QStringLiteral("INSERT INTO ANAHTARLOG (KNO,ODANO,COUTTARIH,COUTSAAT,URETIMNO,ANAHTARNO,KAYDEDEN,"
                              "KAYITTARIH,VERNO,ISLEM,SONUC) VALUES (")
               + knoSql(event.kno) + QLatin1Char(',') + QuotedSql(event.room.left(15)) + QLatin1Char(',')
               + dateSql(event.departureDate) + QLatin1Char(',') + timeSql(event.departureTime) + QLatin1Char(',')
               + (place > 0 ? QString::number(place) : QStringLiteral("NULL")) + QLatin1Char(',')
               + QuotedSql(event.lockNumber.left(50)) + QLatin1Char(',') + QuotedSql(userCode()) + QLatin1Char(',')
               + momentSql(QDateTime::currentDateTime()) + QLatin1Char(',') + QuotedSql(programVersion().left(50))
               + QLatin1Char(',') + QuotedSql(event.operation) + QLatin1Char(',') + QString::number(event.result)
               + QLatin1Char(')'));
    return place;
}

int KeyCount(qlonglong kno)
{
    return SQLLookup(QStringLiteral("SELECT SAYISI FROM ANAHTAR WHERE KNO=") + QString::number(kno)).toInt();
}

QString KeyTrailSql(qlonglong kno)
{
    // A zero or negative key drops the WHERE clause, so the whole trail is listed.
    return QStringLiteral("SELECT ANAHTARLOGID,KNO,ODANO,COUTTARIH,COUTSAAT,URETIMNO,ANAHTARNO,ISLEM,SONUC,KAYDEDEN,"
                          "KAYITTARIH,VERNO FROM ANAHTARLOG")
        + (kno > 0 ? QStringLiteral(" WHERE KNO=") + QString::number(kno) : QString())
        + QStringLiteral(" ORDER BY ANAHTARLOGID DESC");
}

} // namespace kb::cards
