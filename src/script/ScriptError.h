#pragma once

#include <QString>
#include <exception>
#include <string>

namespace kb::script {

// A failure of a script, located at the line and column where it happened.
// text() is the form shown to people: "Line 3, column 7: Unknown identifier
// 'Foo'", with " in DoIt" after the column when it happened inside a routine.
class ScriptError : public std::exception {
public:
    enum class Kind {
        Compile,       // syntax errors, unknown names, wrong argument counts
        Runtime,       // type errors, division by zero, failures of the host
        Raised,        // the script's own "raise"
        Stopped,       // the host asked the script to stop
        LimitExceeded, // the step budget or the call depth ran out
    };

    ScriptError(Kind kind, QString message, int line, int column, QString routine = {});

    Kind kind() const { return kind_; }
    // The bare message, without position: for a raised exception, the
    // script's own text.
    const QString& message() const { return message_; }
    int line() const { return line_; }
    int column() const { return column_; }
    // The script routine running when it happened; empty at the top level.
    const QString& routine() const { return routine_; }
    QString text() const;
    // Whether a script's try/except may handle it; stops and exhausted limits
    // always end the script.
    bool isCatchable() const { return kind_ == Kind::Runtime || kind_ == Kind::Raised; }
    // True while a limit leaves a call that the host made inside an outer call
    // of the same script (an event raised by the script's own statement): the
    // outer call ends with the same error and reports it, so whoever catches
    // it in between says nothing.
    bool endsOuterCall() const { return endsOuterCall_; }
    // The class a script's "on E: EConvertError do" matches; Exception unless said.
    QString exceptionClass() const { return exceptionClass_.isEmpty() ? QStringLiteral("Exception") : exceptionClass_; }
    void setExceptionClass(const QString& name) { exceptionClass_ = name; }
    void setEndsOuterCall(bool ends) { endsOuterCall_ = ends; }

    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    Kind kind_;
    QString message_;
    int line_;
    int column_;
    QString routine_;
    std::string utf8_;
    bool endsOuterCall_ = false;
    QString exceptionClass_;
};

} // namespace kb::script
