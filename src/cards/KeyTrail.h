#pragma once

#include <QDateTime>
#include <QString>

namespace kb::cards {

// The key audit trail: one ANAHTARLOG row for every card operation the
// encoder answered, and the number of keys of each reservation in ANAHTAR
// (the guest list's "Anahtar Sayısı").

// The operations as the trail's ISLEM names them.
inline const QString KeyWriteAuto = QStringLiteral("Kart Yaz OTO");
inline const QString KeyWriteManual = QStringLiteral("Kart Yaz MANUAL");
inline const QString KeyErase = QStringLiteral("Kart Sil");
inline const QString KeyClearNumber = QStringLiteral("Kart No Sil");

struct KeyEvent {
    QString operation;
    qlonglong kno = 0; // 0: a card of no reservation (by hand, an erase)
    QString room;
    QDate departureDate;
    QTime departureTime;
    QString lockNumber;
    int result = 0; // the encoder's result; for the card number, 0 cleared, 1 not
};

// Writes the event's row: who (the logged-in user), when, which program and
// version. A written card of a reservation first counts in ANAHTAR; its row
// then carries its place among the reservation's keys (URETIMNO). Returns
// that place, 0 when the event made no key. A failed statement is reported
// by the SQL routines and does not undo the card.
int RecordKeyEvent(const KeyEvent& event);

// The keys a reservation has been given (ANAHTAR.SAYISI), 0 when none.
int KeyCount(qlonglong kno);

// The trail newest first, of one reservation when Kno is given, as rows
// of ANAHTARLOG's columns.
QString KeyTrailSql(qlonglong kno = 0);

} // namespace kb::cards
