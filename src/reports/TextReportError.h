#pragma once

#include "core/UserError.h"

#include <QString>

namespace kb::reports {

// A report that cannot go on: the text is the message the user sees.
class TextReportError : public UserError {
public:
    using UserError::UserError;
};

} // namespace kb::reports
