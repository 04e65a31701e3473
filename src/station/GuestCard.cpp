/*
 * Decides which guests' rows get the card tint and how a card number is shown, so the table and
 * the rack follow one rule.
 */
#include "station/GuestCard.h"

#include "data/dataset/DataSet.h"

namespace kb::station {

QColor GuestWithCardColour(const data::DataSet& guests, int record)
{
    // A data set without MKARTNO gives no tint rather than an error.
    const data::Field* cardNumber = guests.findField(QStringLiteral("MKARTNO"));
    if (!cardNumber)
        return {};
    const QVariant value = guests.valueAt(record, *cardNumber);
    return value.isNull() || value.toString().isEmpty() ? QColor() : GuestWithCardTint;
}

QString MaskedCardNumber(const QString& cardNumber) { return QString(cardNumber.size(), QLatin1Char('*')); }

} // namespace kb::station
