#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace kb::data {
class DataSet;
class TDDSet;
} // namespace kb::data

namespace kb::cards {

// The card station's guest list: reservations and in-house guests from the
// view VWFO_REZKISI.

// The view's version and SELECT, as the station makes sure of it at start.
// Its ANAHTAR is the reservation's key count of the station's own table ANAHTAR.
extern const QString GuestViewName;
extern const QString GuestViewVersion;
extern const QString GuestViewSql;

extern const QString GuestListColumns;
extern const QString GuestListOrder;

// Which statuses the list shows besides "Z": "R" reservations, "I" in house.
struct GuestStatuses {
    bool reservations = true;
    bool inHouse = false;
};

// " DURUM IN('Z'[,'R'][,'I']) AND ISNULL(ODANO,'')<>'' AND ( ODA>0 OR (ODA=0 AND SHARENO>0)) "
QString GuestListFilter(const GuestStatuses& statuses);
// Sets the dataset's table, filter, columns and order: what the list rebuilds before every open.
void ApplyGuestListQuery(data::TDDSet& dataSet, const GuestStatuses& statuses);

// One guest of the list, as the card operations read it.
struct GuestRow {
    qlonglong kno = 0;
    qlonglong sira = 0;
    QString room;                // ODANO
    QDate arrivalDate;           // CITARIHI
    QDate departureDate;         // COUTTARIHI
    QTime arrivalTime;           // CISAATI
    QTime departureTime;         // COSAATI
    QDateTime serverTimeLess30;  // SAAT
    QString cardNumber;          // MKARTNO
};

// The current row of a dataset opened on the guest list's columns.
GuestRow CurrentGuest(const data::DataSet& dataSet);
// The guest of a reservation as the list shows it with both statuses ticked;
// nothing when the list does not hold that guest.
std::optional<GuestRow> FindListedGuest(qlonglong kno, qlonglong sira);

} // namespace kb::cards
