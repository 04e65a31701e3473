/*
 * Implements the card verb: it checks the action, ensures the station schema, binds the encoder
 * library and hands a CardOperations to the chosen action. Guest cards and number clears find
 * their guest on the station's list by --kno and --sira. A card written by hand takes --room,
 * --from and --to and needs the manual-card password. Card errors are shown with their line breaks
 * made fit for a terminal, other exceptions are shown as their text, and both give Failed.
 */
#include "cli/Verbs.h"

#include "cards/CardError.h"
#include "cards/CardOperations.h"
#include "cards/CardStationSchema.h"
#include "cards/EncoderLibrary.h"
#include "cards/ManualCardGuard.h"
#include "core/UserInterface.h"

namespace kb::cli {

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm");

QDateTime timeOption(QStringList& args, const QString& name)
{
    const QString text = textOption(args, name);
    // A missing option yields empty text, which does not parse, so it gives the same usage error
    // as a wrong format such as a space in place of the T.
    const QDateTime moment = QDateTime::fromString(text, kTimeFormat);
    if (!moment.isValid())
        throw UsageError{name + QStringLiteral(" needs a time as YYYY-MM-DDTHH:MM")};
    return moment;
}

void requireNoMore(const QStringList& args, const QString& action)
{
    if (!args.isEmpty())
        throw UsageError{QStringLiteral("card %1 does not take: ").arg(action) + args.join(QLatin1Char(' '))};
}

// The guest of --kno N --sira S, as the station's list shows it.
std::optional<cards::GuestRow> listedGuest(QStringList& args, const QString& action)
{
    const std::optional<int> kno = intOption(args, QStringLiteral("--kno"));
    const std::optional<int> sira = intOption(args, QStringLiteral("--sira"));
    if (!kno || !sira)
        throw UsageError{QStringLiteral("card %1 needs --kno N --sira S").arg(action)};
    const std::optional<cards::GuestRow> guest = cards::FindListedGuest(*kno, *sira);
    // An empty result is still returned, so the caller can report leftover arguments before
    // failing.
    if (!guest)
        ui().showError(QStringLiteral("No guest %1/%2 among the reservations and in-house guests.").arg(*kno).arg(*sira));
    return guest;
}

int write(QStringList args, const cards::CardOperations& operations)
{
    // --room selects a card written by hand; without it the card is for a listed guest.
    if (args.contains(QStringLiteral("--room"))) {
        cards::ManualCard card;
        card.room = textOption(args, QStringLiteral("--room"));
        card.from = timeOption(args, QStringLiteral("--from"));
        card.to = timeOption(args, QStringLiteral("--to"));
        requireNoMore(args, QStringLiteral("write"));
        // The station asks this password on entering its hand-entry tab; a shell asks it too.
        if (!withPasswordFrom(QStringLiteral("KARTBAS_MANUAL_PASSWORD"), [] { return cards::AuthoriseManualCard(); })) {
            ui().showError(QStringLiteral("Kart yazılmadı: \"Manuel Kart Sifresi\" doğru girilmedi."));
            return Failed;
        }
        operations.writeManualCard(card);
        return Done;
    }
    const std::optional<cards::GuestRow> guest = listedGuest(args, QStringLiteral("write"));
    requireNoMore(args, QStringLiteral("write"));
    if (!guest)
        return Failed;
    operations.writeGuestCard(*guest);
    return Done;
}

int clearNumber(QStringList args, const cards::CardOperations& operations)
{
    // --yes may stand anywhere and is removed before the other options are read.
    const bool confirmed = args.removeAll(QStringLiteral("--yes")) > 0;
    const std::optional<cards::GuestRow> guest = listedGuest(args, QStringLiteral("clear-number"));
    requireNoMore(args, QStringLiteral("clear-number"));
    if (!guest)
        return Failed;
    if (guest->cardNumber.isEmpty())
        return Done; // nothing to clear, as at the station
    const bool cleared = operations.clearCardNumber(
        *guest, confirmed ? cards::Confirmation::AlreadyGiven : cards::Confirmation::Ask);
    // With --yes no message is added here when the clear fails; the result is still Failed.
    if (!cleared && !confirmed)
        ui().showError(QStringLiteral("The card number was not cleared."));
    return cleared ? Done : Failed;
}

int runAction(const QString& action, const QStringList& args, const cards::CardOperations& operations)
{
    if (action == QLatin1String("write"))
        return write(args, operations);
    if (action == QLatin1String("clear-number"))
        return clearNumber(args, operations);
    // read and erase take no arguments; any action reaching the erase call is erase, since
    // runCardVerb admits only the four known actions.
    requireNoMore(args, action);
    if (action == QLatin1String("read")) {
        operations.readCard(); // shows the card's text
        return Done;
    }
    // The command is the operator's decision: the station's question is not asked again.
    operations.eraseCard(cards::Confirmation::AlreadyGiven);
    return Done;
}

// The station's messages break lines with a lone CR, which a terminal would
// overwrite instead of showing.
QString terminalLines(QString text)
{
    // CRLF pairs are replaced first so that each gives one line break, not two.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

int runCardVerb(const QStringList& args)
{
    const QString action = args.value(0);
    const QStringList known = {QStringLiteral("write"), QStringLiteral("read"), QStringLiteral("erase"),
                               QStringLiteral("clear-number")};
    if (!known.contains(action))
        throw UsageError{QStringLiteral("card needs one of: ") + known.join(QStringLiteral(", "))};
    try {
        // The schema is ensured and the encoder bound before any action runs, read included.
        cards::EnsureCardStationSchema();
        cards::EncoderLibrary encoder;
        encoder.bind();
        const cards::CardOperations operations(encoder);
        return runAction(action, args.mid(1), operations);
    } catch (const cards::CardError& e) {
        ui().showError(terminalLines(e.text()));
        return Failed;
    } catch (const std::exception& e) {
        ui().showError(QString::fromUtf8(e.what()));
        return Failed;
    }
}

} // namespace kb::cli
