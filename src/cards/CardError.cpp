/*
 * Reads a whole number from text, allowing surrounding spaces, and throws a CardError naming the
 * text when it cannot be read.
 */
#include "cards/CardError.h"

namespace kb::cards {

CardError conversionError(const QString& text)
{
    return CardError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

int requireInteger(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw conversionError(text);
    return value;
}

} // namespace kb::cards
