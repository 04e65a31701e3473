#pragma once

#include <QString>
#include <stdexcept>

namespace kb::reports {

// A report that cannot go on: the text is the message the user sees.
class TextReportError : public std::runtime_error {
public:
    explicit TextReportError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

} // namespace kb::reports
