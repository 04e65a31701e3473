#pragma once

#include "cards/GuestList.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace kb::cards {

class EncoderLibrary;

// A card as the hand-entry tab gives it.
struct ManualCard {
    QString room;
    QDateTime from;
    QDateTime to;
};

// What a card write sent to the encoder.
struct WrittenCard {
    QString room;  // padded
    int lockNumber = 0;
    QString start; // YYMMDDHHMM
    QString end;
};

// What a card read found.
struct ReadCard {
    QString room;
    QString start;
    QString end;
    int lockNumber = 0;
    QString text; // as the station shows it
};

enum class Confirmation { Ask, AlreadyGiven };

// The card station's card operations, without windows: the station's buttons
// and the command line call these. An operation stops at its first failure by
// throwing CardError with the user-facing text; messages and questions go
// through the user-interface seam.
class CardOperations {
public:
    using Clock = std::function<QDateTime()>;

    explicit CardOperations(const EncoderLibrary& encoder, Clock clock = &QDateTime::currentDateTime);

    // "Kart Yaz" on the "OTO" tab: the selected guest's card.
    WrittenCard writeGuestCard(const GuestRow& guest) const;
    // "Kart Yaz" on the "MANUAL" tab.
    WrittenCard writeManualCard(const ManualCard& card) const;

    // "Kart Oku": reads the card, sounds the encoder, shows the card in a
    // message box captioned "KART BİLGİLERİ ", then refreshes the list.
    ReadCard readCard(const std::function<void()>& refreshList = {}) const;

    // "Kart Sil": after "Kapı Kartı Silinecek?" erases the card on the encoder
    // and says "Kart Silindi!". False when the question was answered no.
    bool eraseCard(Confirmation confirmation = Confirmation::Ask) const;

    // "Kart No Sil": after its question, empties the guest's MKARTNO, then
    // reopens the list. False when nothing was changed (no card number,
    // answered no, the statement failed and was reported).
    bool clearCardNumber(const GuestRow& guest, Confirmation confirmation = Confirmation::Ask,
                         const std::function<void()>& reopenList = {}) const;

    // "Kart Oku ve Günlük Kart Oluştur": a day card is not defined; nothing happens.
    void readAndCreateDayCard() const {}
    // "Yetkilendirme Kartını Oku": the system password, then nothing: an
    // authorisation card is not defined. Whether the password was right.
    bool readAuthorisationCard() const;

private:
    WrittenCard write(const QString& room, const QString& start, const QString& end) const;

    const EncoderLibrary& encoder_;
    Clock clock_;
};

// The line a card write leaves in the day's log "BtLock_YYMMDD.Log" of the
// folder "Actions", before the encoder is called.
void AppendCardWriteLog(const QDate& today, const QString& room, const QString& start, const QString& end);

} // namespace kb::cards
