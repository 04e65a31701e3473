#pragma once

#include "core/UserError.h"

#include <QString>
#include <exception>
#include <functional>

namespace kb::data {

// A failure of the data-aware layer (a value that does not fit its field, an
// operation in the wrong state, a row that cannot be located). The text is
// meant for the person at the desk.
class DataSetError : public UserError {
public:
    using UserError::UserError;
};

// Cancels the operation in progress without any message, like pressing Esc:
// whoever shows errors to the user must let it pass quietly.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// The text of any error raised by the data layer or an engine.
inline QString errorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

// Runs work the way every command of a window or verb runs: its failure is
// shown to the person as it stands, a silent abort passes quietly. False when
// the work did not finish.
bool RunShowingErrors(const std::function<void()>& work);

} // namespace kb::data
