#pragma once

#include <QString>
#include <stdexcept>

namespace kb::script {

// What host functions, methods and properties throw when they fail; the
// script sees it as an exception it can catch, at the line that called.
// Any other std::exception from a host is treated the same way.
// The exception class scripts see ("EConvertError", ...) is Exception unless said.
class HostError : public std::runtime_error {
public:
    explicit HostError(const QString& message, QString exceptionClass = {})
        : std::runtime_error(message.toStdString()), message_(message), exceptionClass_(std::move(exceptionClass))
    {
    }
    const QString& message() const { return message_; }
    const QString& exceptionClass() const { return exceptionClass_; }

private:
    QString message_;
    QString exceptionClass_;
};

} // namespace kb::script
