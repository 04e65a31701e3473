/*
 * Runs the card station's write, read, erase and card-number clear against the bound encoder
 * library, and reads the encoder settings again for each call. Both writes build a Stay and meet
 * in write. It checks the stay, logs the attempt, resolves the lock number and calls the encoder
 * under the wait cursor. It then records the trail row and the result line before throwing on a
 * non-zero code. A read shows the card and may go straight on to an erase once the stay has ended.
 */
#include "cards/CardOperations.h"

#include "cards/CardData.h"
#include "cards/CardError.h"
#include "cards/CardLog.h"
#include "cards/EncoderLibrary.h"
#include "cards/EncoderMessages.h"
#include "cards/EncoderParameters.h"
#include "cards/KeyTrail.h"
#include "cards/LockNumbers.h"

#include "core/CodePage.h"
#include "core/UserInterface.h"
#include "data/ParameterStore.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "session/Messages.h"
#include "session/TFSDM.h"
#include "users/PasswordPrompts.h"

#include <array>

namespace kb::cards {

namespace {

QByteArray cardBytes(const QString& text)
{
    return CodePage::encode(text, CodePage::Id::Windows1254);
}

template <std::size_t Size>
QString bufferText(const std::array<char, Size>& buffer)
{
    // A QByteArray built from a char pointer stops at the first zero byte, so only the text before
    // the library's terminator is decoded.
    return CodePage::decode(QByteArray(buffer.data()), CodePage::Id::Windows1254);
}

CardError encoderError(const QString& heading, int result)
{
    return CardError(EncoderFailureText(heading, result));
}

// The wait cursor while the encoder works; back to normal before anything is shown.
class EncoderBusy {
public:
    // Because the object is scoped, its destructor resets the cursor even when the encoder call
    // throws (as an unbound entry does), so an error is never shown under a wait cursor.
    EncoderBusy() { ui().setBusy(true); }
    ~EncoderBusy() { ui().setBusy(false); }
    EncoderBusy(const EncoderBusy&) = delete;
    EncoderBusy& operator=(const EncoderBusy&) = delete;
};

QString userCode()
{
    return FSDM ? FSDM->UserCode : QString();
}

// Example: operation text X, result 3 and details " Oda:101" give "X Sonuc:3 Oda:101 Kullanici:"
// followed by the user code, or by nothing when there is no session.
QString resultLine(const QString& operation, int result, const QString& details)
{
    return operation + QStringLiteral(" Sonuc:") + QString::number(result) + details + QStringLiteral(" Kullanici:")
        + userCode();
}

} // namespace

// A card's stay and whose it is, as the write takes it.
struct CardOperations::Stay {
    QString operation;
    qlonglong kno = 0;
    QString room;
    QString start;
    QString end;
    QDate departureDate;
    QTime departureTime;
};

// Only a reference to the encoder is kept, so the encoder must outlive these operations;
// CardStation declares its encoder before its operations for this reason.
CardOperations::CardOperations(const EncoderLibrary& encoder, Clock clock) : encoder_(encoder), clock_(std::move(clock))
{
}

WrittenCard CardOperations::writeGuestCard(const GuestRow& guest) const
{
    // One reading of the clock serves both the departure check and the card's start, so both are
    // judged against the same moment.
    const QDateTime now = clock_();
    checkDeparture(guest.departureDate, guest.departureTime, now);
    return write({KeyWriteAuto, guest.kno, guest.room,
                  guestStart(guest.serverTimeLess30, guest.arrivalDate, guest.arrivalTime, now),
                  guestEnd(guest.departureDate, guest.departureTime), guest.departureDate, guest.departureTime});
}

WrittenCard CardOperations::writeManualCard(const ManualCard& card) const
{
    checkDeparture(card.to.date(), card.to.time(), clock_());
    // A card made by hand belongs to no reservation, so kno is 0; its end date and time for the
    // checks and the trail come from the "to" editor.
    return write({KeyWriteManual, 0, card.room, cardTime(card.from), cardTime(card.to), card.to.date(),
                  card.to.time()});
}

WrittenCard CardOperations::write(const Stay& stay) const
{
    // Room and time order are checked before the log line, so a refused card leaves neither a log
    // line nor a trail row.
    checkRoom(stay.room);
    checkStartBeforeEnd(stay.start, stay.end);
    const QString lockText = LockNumberText(stay.room);
    WrittenCard card {paddedRoom(stay.room), 0, stay.start, stay.end};
    // The attempt is logged before anything can fail; without its line no card is made.
    const QDate today = clock_().date();
    if (!AppendCardLog(today, CardWriteLine(card.room, card.start, card.end)))
        throw CardError(QStringLiteral("Kart kaydı yazılamadı (program klasöründeki \"Actions\" klasörü "
                                       "yazılamıyor); kart yazılmadı."));
    const EncoderParameters parameters = readEncoderParameters(CardPurpose::Write);
    card.lockNumber = RequireLockNumber(stay.room, lockText);
    int result = 0;
    {
        const EncoderBusy busy;
        // The lock number fills both lock arguments and issue is 1. The two spare fields are fixed
        // zero strings, so only room, start and end vary with the stay.
        result = encoder_.writeGuestCard(parameters.port, parameters.model, parameters.sector,
                                         parameters.hotelPassword, card.lockNumber, card.lockNumber, 1,
                                         cardBytes(card.room), QByteArrayLiteral("0000"),
                                         QByteArrayLiteral("00000000"), cardBytes(card.start), cardBytes(card.end));
    }
    // The trail row is recorded whatever the encoder answered, and before any throw, so failed
    // writes are counted as well.
    card.keyNumber = RecordKeyEvent({stay.operation, stay.kno, stay.room, stay.departureDate, stay.departureTime,
                                     lockText.trimmed(), result});
    AppendCardLog(today, resultLine(stay.operation, result,
                                    QStringLiteral(" Oda:") + card.room + QStringLiteral(" KNo:")
                                        + QString::number(stay.kno)));
    // A non-zero code becomes the error only after both records are made, so logging never depends
    // on success.
    if (result != 0)
        throw encoderError(QStringLiteral("Kart Yazılamadı.\rHata : "), result);
    ShowInfo(QStringLiteral("Kart Yazma İşlemi Tamamlandı"));
    return card;
}

ReadCard CardOperations::readCard(const std::function<void()>& refreshList) const
{
    // Zero-filled: each buffer ends in a zero byte whatever the library writes before it.
    std::array<char, BTLOCK_ROOM_BUFFER_SIZE> room {};
    std::array<char, BTLOCK_SHORT_FIELD_BUFFER_SIZE> shortField {};
    std::array<char, BTLOCK_LONG_FIELD_BUFFER_SIZE> longField {};
    std::array<char, BTLOCK_TIME_BUFFER_SIZE> start {};
    std::array<char, BTLOCK_TIME_BUFFER_SIZE> end {};
    int lockNumber = 0;
    int lockNumberAgain = 0;
    int issue = 0;
    const EncoderParameters parameters = readEncoderParameters(CardPurpose::Read);
    int result = 0;
    {
        const EncoderBusy busy;
        result = encoder_.readGuestCard(parameters.port, parameters.model, parameters.sector, parameters.hotelPassword,
                                        &lockNumber, &lockNumberAgain, &issue, room.data(), shortField.data(),
                                        longField.data(), start.data(), end.data());
    }
    // A failed read throws before the alarm, the message box, the refresh and the erase offer, and
    // it leaves no trail row or log line.
    if (result != 0)
        throw encoderError(QStringLiteral("Kart Okunamadı.\rHata : "), result);

    ReadCard card {bufferText(room), bufferText(start), bufferText(end), lockNumber, {}};
    card.text = cardReadText(card.room, card.start, card.end, card.lockNumber);
    // The settings are read again for the alarm, and its result is not checked, so a reader that
    // does not sound still completes the read.
    const EncoderParameters again = readEncoderParameters(CardPurpose::Read);
    {
        const EncoderBusy busy;
        encoder_.readerAlarm(again.port, again.model, 1);
    }
    ui().showMessageBox(QStringLiteral("KART BİLGİLERİ "), card.text, MessageKind::Info);
    if (refreshList)
        refreshList();
    // The erase offer comes last and its answer is ignored. An erase failure still throws from
    // here, after the card has been shown.
    offerCheckoutErase(card);
    return card;
}

bool CardOperations::offerCheckoutErase(const ReadCard& card) const
{
    if (GetParam(QStringLiteral("KapiKart"), QStringLiteral("Cikista Kart Sil"), QStringLiteral("0"))
        != QLatin1String("1"))
        return false;
    // Only a ten-character YYMMDDHHMM end is judged. Fixed-width digits from year down to minute
    // compare as text in time order, so an end equal to now or later keeps the card.
    if (card.end.size() != 10 || card.end >= cardTime(clock_()))
        return false;
    if (!Confirm(QStringLiteral("Kartın konaklaması bitmiş (ÇIKIŞ :%1).\r\nKart silinsin mi?").arg(readTime(card.end))))
        return false;
    return eraseCard(Confirmation::AlreadyGiven);
}

bool CardOperations::eraseCard(Confirmation confirmation) const
{
    if (confirmation == Confirmation::Ask && !Confirm(QStringLiteral("Kapı Kartı Silinecek?")))
        return false;
    const EncoderParameters parameters = readEncoderParameters(CardPurpose::Write);
    int result = 0;
    {
        const EncoderBusy busy;
        result = encoder_.eraseGuestCard(parameters.port, parameters.model, parameters.sector,
                                         parameters.hotelPassword);
    }
    // An erase belongs to no reservation: it records number 0, an empty room, empty times and no
    // lock text.
    RecordKeyEvent({KeyErase, 0, QString(), {}, {}, QString(), result});
    AppendCardLog(clock_().date(), resultLine(KeyErase, result, QString()));
    if (result != 0)
        throw encoderError(QStringLiteral("Kart Silinemedi.\rHata : "), result);
    ShowInfo(QStringLiteral("Kart Silindi!"));
    return true;
}

bool CardOperations::clearCardNumber(const GuestRow& guest, Confirmation confirmation,
                                     const std::function<void()>& reopenList) const
{
    // Without a card number nothing is asked, changed, logged or reopened.
    if (guest.cardNumber.isEmpty())
        return false;
    if (confirmation == Confirmation::Ask
        && !Confirm(QStringLiteral("Odanın Kart Numarası Silinecek,\r\nPOS Noktalarında Kullanılamayacak\r\nEmin misiniz?")))
        return false;
    const bool cleared = RunSqlWide(QStringLiteral("UPDATE REZKISI SET MKARTNO=") + QuotedSql(QString())
                                    + QStringLiteral(" WHERE KNO=") + QString::number(guest.kno)
                                    + QStringLiteral(" AND SIRA=") + QString::number(guest.sira));
    // Success is recorded as result 0 and failure as 1, in the same place as an encoder code, in
    // both the trail and the log.
    RecordKeyEvent({KeyClearNumber, guest.kno, guest.room, guest.departureDate, guest.departureTime, QString(),
                    cleared ? 0 : 1});
    AppendCardLog(clock_().date(), resultLine(KeyClearNumber, cleared ? 0 : 1,
                                              QStringLiteral(" KNo:") + QString::number(guest.kno)
                                                  + QStringLiteral(" Sira:") + QString::number(guest.sira)));
    if (reopenList)
        reopenList();
    return cleared;
}

bool CardOperations::readAuthorisationCard() const
{
    return users::AskSystemPassword();
}

} // namespace kb::cards
