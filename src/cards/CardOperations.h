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
    int keyNumber = 0; // the nth key of the reservation; 0 for a card by hand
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
// through the user-interface seam. The wait cursor shows only while the
// encoder works: every message and question comes after it. Each call the
// encoder answered, and each card number cleared, leaves a row in the key
// trail (KeyTrail.h) and a result line in the day's card log.
class CardOperations {
public:
    using Clock = std::function<QDateTime()>;

    explicit CardOperations(const EncoderLibrary& encoder, Clock clock = &QDateTime::currentDateTime);

    // "Kart Yaz" on the "OTO" tab: the selected guest's card. A departure in
    // the past, a start not before the end, a room without a usable lock
    // number or a log line that cannot be written stop it before the encoder.
    WrittenCard writeGuestCard(const GuestRow& guest) const;
    // "Kart Yaz" on the "MANUAL" tab, with the same checks. The caller has
    // the manual-card password (AuthoriseManualCard).
    WrittenCard writeManualCard(const ManualCard& card) const;

    // "Kart Oku": reads the card, sounds the encoder, shows the card in a
    // message box captioned "KART BİLGİLERİ ", then refreshes the list.
    // When "KapiKart" / "Cikista Kart Sil" is "1" and the card's stay has
    // ended, the erase is offered right after (checkout).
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
    struct Stay;
    WrittenCard write(const Stay& stay) const;
    // Whether the card was erased.
    bool offerCheckoutErase(const ReadCard& card) const;

    const EncoderLibrary& encoder_;
    Clock clock_;
};

} // namespace kb::cards
