#pragma once

#include <QString>
#include <stdexcept>

namespace kb::cards {

// A card operation stopped: the text is the user-facing message, shown by the
// caller's error display (the station's message box, the command line's
// standard error).
class CardError : public std::runtime_error {
public:
    explicit CardError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The error of a text that should have held a whole number, as the station's
// number conversion words it.
CardError conversionError(const QString& text);

// The whole number a text holds; throws the conversion error otherwise.
int requireInteger(const QString& text);

} // namespace kb::cards
