#pragma once

#include <QString>
#include <stdexcept>

namespace kb {

// An error whose text is meant for the person at the desk: whoever catches it
// shows text() as it stands (what() holds the same text for logs).
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

} // namespace kb
