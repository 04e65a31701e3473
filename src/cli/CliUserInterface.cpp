/*
 * Implements the desk's user interface for a terminal. All output goes through writeLine to
 * standard output or standard error. Every question goes through ask, which returns nothing when
 * stdin or stderr is not a terminal, and the callers turn that nothing into a refusal, a cancel or
 * an empty file name. Secret answers are read with echo switched off where termios is available.
 */
#include "cli/CliUserInterface.h"

#include <QTextStream>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace kb::cli {
namespace {

// Both must be terminals: stdin to read the answer, and stderr, where the question is written.
bool interactive() { return isatty(fileno(stdin)) && isatty(fileno(stderr)); }

void writeLine(FILE* stream, const QString& text)
{
    QTextStream out(stream);
    out << text << '\n';
}

// Reads a line from the terminal, without echo for secrets.
std::optional<QString> readLine(bool secret)
{
#ifndef _WIN32
    termios saved{};
    // Echo is hidden only when the current terminal settings could be read, so they can be
    // restored afterwards.
    const bool hide = secret && tcgetattr(fileno(stdin), &saved) == 0;
    if (hide) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(fileno(stdin), TCSANOW, &quiet);
    }
#endif
    QTextStream in(stdin);
    const QString line = in.readLine();
#ifndef _WIN32
    if (hide) {
        tcsetattr(fileno(stdin), TCSANOW, &saved);
        // The Enter key was not echoed, so a newline keeps the next output off the prompt's line.
        writeLine(stderr, QString());
    }
#endif
    // A null line means end of input, which is kept apart from an empty answer.
    if (line.isNull())
        return std::nullopt;
    return line;
}

std::optional<QString> ask(const QString& question, bool secret = false)
{
    if (!interactive())
        return std::nullopt;
    QTextStream err(stderr);
    err << question << ' ';
    err.flush();
    return readLine(secret);
}

bool isYes(const std::optional<QString>& answer)
{
    if (!answer)
        return false;
    const QString a = answer->trimmed().toLower();
    // Only y, yes, e and evet count as yes, after trimming and lower-casing; a missing answer
    // counts as no.
    return a == QLatin1String("y") || a == QLatin1String("yes") || a == QLatin1String("e")
        || a == QLatin1String("evet");
}

} // namespace

void CliUserInterface::showMessage(const QString& text) { writeLine(stdout, text); }
void CliUserInterface::showMessageBox(const QString&, const QString& text, MessageKind)
{
    QString lines = text;
    // CR LF becomes a plain newline, and a newline is added only when the text lacks one, so the
    // box always ends its last line.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextStream(stdout) << lines;
    if (!lines.endsWith(QLatin1Char('\n')))
        QTextStream(stdout) << '\n';
}
void CliUserInterface::showInfo(const QString& text) { writeLine(stdout, text); }
void CliUserInterface::showWarning(const QString& text) { writeLine(stderr, text); }
void CliUserInterface::showError(const QString& text) { writeLine(stderr, text); }

bool CliUserInterface::confirm(const QString& text) { return isYes(ask(text + QStringLiteral(" [e/h]"))); }

YesNoCancel CliUserInterface::askYesNoCancel(const QString& text)
{
    const auto answer = ask(text + QStringLiteral(" [y/n/c]"));
    if (!answer)
        return YesNoCancel::Cancel;
    if (isYes(answer))
        return YesNoCancel::Yes;
    const QString a = answer->trimmed().toLower();
    // An answer of n, no or h gives No; any other answer, like no answer at all, gives Cancel.
    return a == QLatin1String("n") || a == QLatin1String("no") || a == QLatin1String("h") ? YesNoCancel::No
                                                                                           : YesNoCancel::Cancel;
}

std::optional<QString> CliUserInterface::askText(const QString& caption, const QString& prompt,
                                                 const QString&, bool secret)
{
    // The initial text is not offered; an empty line comes back as an empty answer, not as
    // nothing.
    return ask(caption + QStringLiteral(" - ") + prompt + QLatin1Char(':'), secret);
}

QString CliUserInterface::chooseOpenFile(const QString& caption, const QString&, const QString&)
{
    // With no terminal, or at end of input, the chosen file is an empty name.
    return ask(caption + QLatin1Char(':')).value_or(QString());
}

QString CliUserInterface::chooseSaveFile(const QString& caption, const QString& folder, const QString& filter)
{
    // A save asks the same way as an open.
    return chooseOpenFile(caption, folder, filter);
}

bool CliUserInterface::openWithAssociatedProgram(const QString& path)
{
    // Nothing is opened; the path is printed and success is reported.
    writeLine(stdout, path);
    return true;
}

} // namespace kb::cli
