#pragma once

#include "core/UserError.h"

#include <QString>

namespace kb::cards {

// A card operation stopped: the text is the user-facing message, shown by the
// caller's error display (the station's message box, the command line's
// standard error).
class CardError : public UserError {
public:
    using UserError::UserError;
};

// The error of a text that should have held a whole number, as the station's
// number conversion words it.
CardError conversionError(const QString& text);

// The whole number a text holds; throws the conversion error otherwise.
int requireInteger(const QString& text);

} // namespace kb::cards
