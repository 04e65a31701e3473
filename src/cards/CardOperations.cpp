#include "cards/CardOperations.h"

#include "cards/CardData.h"
#include "cards/CardError.h"
#include "cards/EncoderLibrary.h"
#include "cards/EncoderParameters.h"

#include "core/CodePage.h"
#include "core/UserInterface.h"
#include "data/ActionLog.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "session/Messages.h"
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
    return CodePage::decode(QByteArray(buffer.data()), CodePage::Id::Windows1254);
}

CardError encoderError(const QString& text, int result)
{
    return CardError(Translated(text) + QString::number(result));
}

} // namespace

void AppendCardWriteLog(const QDate& today, const QString& room, const QString& start, const QString& end)
{
    AppendActionLog(QStringLiteral("BtLock_") + today.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".Log"),
                    QStringLiteral("Kart Yaz. Oda:") + room + QStringLiteral(" Ci:") + start + QStringLiteral(" Co:")
                        + end);
}

CardOperations::CardOperations(const EncoderLibrary& encoder, Clock clock) : encoder_(encoder), clock_(std::move(clock))
{
}

WrittenCard CardOperations::writeGuestCard(const GuestRow& guest) const
{
    const QDateTime now = clock_();
    checkDeparture(guest.departureDate, guest.departureTime, now);
    return write(guest.room, guestStart(guest.serverTimeLess30, guest.arrivalDate, guest.arrivalTime, now),
                 guestEnd(guest.departureDate, guest.departureTime));
}

WrittenCard CardOperations::writeManualCard(const ManualCard& card) const
{
    checkDeparture(card.to.date(), card.to.time(), clock_());
    return write(card.room, cardTime(card.from), cardTime(card.to));
}

WrittenCard CardOperations::write(const QString& room, const QString& start, const QString& end) const
{
    const QString lockText = SQLLookup(QStringLiteral("SELECT LOCKNO FROM KAPIKILITODALAR WHERE ODANO=")
                                       + QuotedSql(lockTableRoom(room)));
    WrittenCard card {paddedRoom(room), 0, start, end};
    // Logged before anything can fail, so that the log keeps every attempt.
    AppendCardWriteLog(clock_().date(), card.room, card.start, card.end);
    const EncoderParameters parameters = readEncoderParameters(CardPurpose::Write);
    card.lockNumber = requireInteger(lockText);
    const int result = encoder_.writeGuestCard(parameters.port, parameters.model, parameters.sector,
                                               parameters.hotelPassword, card.lockNumber, card.lockNumber, 1,
                                               cardBytes(card.room), QByteArrayLiteral("0000"),
                                               QByteArrayLiteral("00000000"), cardBytes(card.start),
                                               cardBytes(card.end));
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
    const int result = encoder_.readGuestCard(parameters.port, parameters.model, parameters.sector,
                                              parameters.hotelPassword, &lockNumber, &lockNumberAgain, &issue,
                                              room.data(), shortField.data(), longField.data(), start.data(),
                                              end.data());
    if (result != 0)
        throw encoderError(QStringLiteral("Kart Okunamadı.\rHata : "), result);

    ReadCard card {bufferText(room), bufferText(start), bufferText(end), lockNumber, {}};
    card.text = cardReadText(card.room, card.start, card.end, card.lockNumber);
    const EncoderParameters again = readEncoderParameters(CardPurpose::Read);
    encoder_.readerAlarm(again.port, again.model, 1);
    ui().showMessageBox(QStringLiteral("KART BİLGİLERİ "), card.text, MessageKind::Info);
    if (refreshList)
        refreshList();
    return card;
}

bool CardOperations::eraseCard(Confirmation confirmation) const
{
    if (confirmation == Confirmation::Ask && !Confirm(QStringLiteral("Kapı Kartı Silinecek?")))
        return false;
    const EncoderParameters parameters = readEncoderParameters(CardPurpose::Write);
    const int result =
        encoder_.eraseGuestCard(parameters.port, parameters.model, parameters.sector, parameters.hotelPassword);
    if (result != 0)
        throw encoderError(QStringLiteral("Kart Silinemedi.\rHata : "), result);
    ShowInfo(QStringLiteral("Kart Silindi!"));
    return true;
}

bool CardOperations::clearCardNumber(const GuestRow& guest, Confirmation confirmation,
                                     const std::function<void()>& reopenList) const
{
    if (guest.cardNumber.isEmpty())
        return false;
    if (confirmation == Confirmation::Ask
        && !Confirm(QStringLiteral("Odanın Kart Numarası Silinecek,\r\nPOS Noktalarında Kullanılamayacak\r\nEmin misiniz?")))
        return false;
    const bool cleared = RunSqlWide(QStringLiteral("UPDATE REZKISI SET MKARTNO=") + QuotedSql(QString())
                                    + QStringLiteral(" WHERE KNO=") + QString::number(guest.kno)
                                    + QStringLiteral(" AND SIRA=") + QString::number(guest.sira));
    if (reopenList)
        reopenList();
    return cleared;
}

bool CardOperations::readAuthorisationCard() const
{
    return users::AskSystemPassword();
}

} // namespace kb::cards
