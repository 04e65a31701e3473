#pragma once

#include <QString>
#include <stdexcept>

namespace kb::script {

// What host functions, methods and properties throw when they fail; the
// script sees it as an exception it can catch, at the line that called.
// Any other std::exception from a host is treated the same way.
class HostError : public std::runtime_error {
public:
    explicit HostError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace kb::script
