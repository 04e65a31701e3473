/*
 * Defines the guest view's SQL and the station's list query over it, and turns the current row of
 * such a list into a GuestRow. ApplyGuestListQuery sets the table, filter, columns and order on a
 * data set. FindListedGuest reuses it, narrows it to one reservation person and reads that row
 * through CurrentGuest.
 */
#include "cards/GuestList.h"

#include "data/SqlLiterals.h"
#include "data/TDDSet.h"

namespace kb::cards {

const QString GuestViewName = QStringLiteral("VWFO_REZKISI");
const QString GuestViewVersion = QStringLiteral("35");
// The view keeps only reservation and in-house stays that have a room. ANAHTAR is the
// reservation's key count from the key table, or 0 when the table has no row for it.
const QString GuestViewSql = QStringLiteral(
    " SELECT     dbo.REZKISI.REZKISIID, dbo.REZKISI.SIRA, dbo.REZKISI.KNO, dbo.REZKISI.MID, dbo.REZKISI.KLIMITI,\r\n"
    " dbo.RES.CITARIHI AS KCIN, dbo.RES.COUTTARIHI AS KCO,\r\n"
    " ISNULL(dbo.REZKISI.KLIMITI, 0) - (SELECT SUM(BORC) FROM dbo.FOLYOISL WHERE FOLYONO = dbo.REZKISI.KNO AND"
    " KISINO = CAST(ISNULL(dbo.REZKISI.SIRA, N'1') AS NVARCHAR)) AS BAKIYE,\r\n"
    " dbo.REZKISI.MKARTNO, dbo.RES.DURUM, dbo.RES.KISI, dbo.RES.ODANO, dbo.ACENTA.KODU, dbo.RES.CITARIHI,"
    " dbo.RES.COUTTARIHI, dbo.REZKISI.CI AS GELDI, dbo.REZKISI.CO AS AYRILDI,\r\n"
    " ISNULL(dbo.REZKISI.AD, '') + ' ' + ISNULL(dbo.REZKISI.SOYAD, '') AS ADI, dbo.RES.CISAATI, dbo.RES.COSAATI,"
    " dbo.RES.SHARENO, dbo.RES.ODA,\r\n"
    " ISNULL((SELECT SAYISI FROM dbo.ANAHTAR WHERE dbo.ANAHTAR.KNO = dbo.RES.KNO), 0) AS ANAHTAR\r\n"
    " FROM dbo.REZKISI INNER JOIN dbo.RES ON dbo.REZKISI.KNO = dbo.RES.KNO INNER JOIN dbo.ACENTA ON"
    " dbo.RES.ACENTAID = dbo.ACENTA.ACENTAID\r\n"
    " WHERE (dbo.RES.DURUM IN ('R', 'I')) AND (ISNULL(dbo.RES.ODANO, N'') <> N'')");

// SAAT is the server's time less thirty minutes and is read into serverTimeLess30; CITARIHI2 is
// the day before arrival.
const QString GuestListColumns = QStringLiteral(
    "KNO,MID,ADI,ODANO,CITARIHI,COUTTARIHI,CISAATI,COSAATI,MKARTNO,SIRA,DATEADD(DAY,-1,CITARIHI) AS CITARIHI2,"
    "DATEADD(MINUTE,-30,GETDATE()) AS SAAT,ANAHTAR");
const QString GuestListOrder = QStringLiteral("DURUM DESC,ODANO");

QString GuestListFilter(const GuestStatuses& statuses)
{
    // Z is always in the list, so IN() is never empty. With neither status chosen only Z rows
    // would match, and the view's own filter excludes those; with reservations only, the list is Z
    // then R.
    QString list = QuotedSql(QStringLiteral("Z"));
    if (statuses.reservations)
        list += QLatin1Char(',') + QuotedSql(QStringLiteral("R"));
    if (statuses.inHouse)
        list += QLatin1Char(',') + QuotedSql(QStringLiteral("I"));
    return QStringLiteral(" DURUM IN(") + list
        + QStringLiteral(") AND ISNULL(ODANO,'')<>'' AND ( ODA>0 OR (ODA=0 AND SHARENO>0)) ");
}

void ApplyGuestListQuery(data::TDDSet& dataSet, const GuestStatuses& statuses)
{
    dataSet.eTableName = GuestViewName;
    dataSet.eFilter = GuestListFilter(statuses);
    dataSet.eColumns = GuestListColumns;
    dataSet.eOrder = GuestListOrder;
}

// Dates and times come from separate columns, so only the date part of one and the time part of
// the other is kept.
GuestRow CurrentGuest(const data::DataSet& dataSet)
{
    GuestRow guest;
    guest.kno = dataSet.fieldByName(QStringLiteral("KNO")).asInteger();
    guest.sira = dataSet.fieldByName(QStringLiteral("SIRA")).asInteger();
    guest.room = dataSet.fieldByName(QStringLiteral("ODANO")).asString();
    guest.arrivalDate = dataSet.fieldByName(QStringLiteral("CITARIHI")).asDateTime().date();
    guest.departureDate = dataSet.fieldByName(QStringLiteral("COUTTARIHI")).asDateTime().date();
    guest.arrivalTime = dataSet.fieldByName(QStringLiteral("CISAATI")).asDateTime().time();
    guest.departureTime = dataSet.fieldByName(QStringLiteral("COSAATI")).asDateTime().time();
    guest.serverTimeLess30 = dataSet.fieldByName(QStringLiteral("SAAT")).asDateTime();
    guest.cardNumber = dataSet.fieldByName(QStringLiteral("MKARTNO")).asString();
    return guest;
}

std::optional<GuestRow> FindListedGuest(qlonglong kno, qlonglong sira)
{
    data::TDDSet list;
    ApplyGuestListQuery(list, GuestStatuses {true, true});
    // Both statuses are listed, then the query is narrowed to the one reservation number and
    // person number.
    list.eFilter += QStringLiteral(" AND KNO=%1 AND SIRA=%2").arg(kno).arg(sira);
    list.open();
    // When no row matches, the result is nullopt; otherwise the row current after open is read.
    if (list.isEmpty())
        return std::nullopt;
    return CurrentGuest(list);
}

} // namespace kb::cards
