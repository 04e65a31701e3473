/*
 * Turns an emulated card into key=value text and back, and makes the hex SHA-256 digest under
 * which a written card keeps its hotel password. cardToText writes a blank card as its kind line
 * alone and a written one as eleven lines; cardFromText takes the same text in any line order,
 * ignores unknown keys, and refuses a card whose kind, numbers or field widths do not match.
 */
#include "encoder/emulator/Card.h"

#include <QCryptographicHash>
#include <QString>

#include <charconv>
#include <map>
#include <sstream>

namespace kb::encoder {

namespace {

const char* kindName(CardKind kind)
{
    return kind == CardKind::PowerSwitch ? "power-switch" : "guest";
}

bool parseInt(const std::string& text, std::int32_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12" passes, while "12x", an empty text and an out-of-range
    // value fail.
    return error == std::errc() && end == text.data() + text.size();
}

std::map<std::string, std::string> keyValues(const std::string& text)
{
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Split at the first '=', so a value may itself hold '='; a repeated key keeps its last
        // value and a line without '=' is skipped.
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

} // namespace

std::string passwordDigest(const std::string& password)
{
    const QByteArray bytes(password.data(), static_cast<qsizetype>(password.size()));
    // Lowercase hex of the 32-byte hash, 64 characters; the same password always gives the same
    // digest, which EncoderDevice::checkAccess compares against the card's.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

std::string cardToText(const Card& card)
{
    if (card.blank)
        return "kind=blank\n";
    const CardData& data = card.data;
    std::ostringstream text;
    text << "kind=" << kindName(data.kind) << '\n'
         << "sector=" << card.sector << '\n'
         << "password-sha256=" << card.passwordDigest << '\n'
         << "lock=" << data.lockNumber << '\n'
         << "lock-again=" << data.lockNumberAgain << '\n'
         << "issue=" << data.issue << '\n'
         << "room=" << data.room << '\n'
         << "short-field=" << data.shortField << '\n'
         << "long-field=" << data.longField << '\n'
         << "start=" << data.start << '\n'
         << "end=" << data.end << '\n';
    return text.str();
}

std::optional<Card> cardFromText(const std::string& text)
{
    auto values = keyValues(text);
    Card card;
    // operator[] yields an empty string for a missing key, so a text without a kind line is
    // refused below.
    const std::string kind = values["kind"];
    if (kind == "blank")
        return card;
    if (kind != "guest" && kind != "power-switch")
        return std::nullopt;
    card.blank = false;
    CardData& data = card.data;
    data.kind = kind == "guest" ? CardKind::Guest : CardKind::PowerSwitch;
    std::int32_t sector = 0;
    const bool numbersRead = parseInt(values["sector"], sector) && parseInt(values["lock"], data.lockNumber)
        && parseInt(values["lock-again"], data.lockNumberAgain) && parseInt(values["issue"], data.issue);
    card.sector = sector;
    card.passwordDigest = values["password-sha256"];
    data.room = values["room"];
    data.shortField = values["short-field"];
    data.longField = values["long-field"];
    data.start = values["start"];
    data.end = values["end"];
    const bool widthsRight = data.room.size() >= kRoomWidth && data.room.size() <= kMaxRoomLength
        && data.shortField.size() == kShortFieldWidth
        && data.longField.size() == kLongFieldWidth && data.start.size() == kTimeWidth
        && data.end.size() == kTimeWidth;
    // A missing number key reads as an empty text and fails parseInt, so it is refused here too.
    if (!numbersRead || !widthsRight)
        return std::nullopt;
    return card;
}

} // namespace kb::encoder
