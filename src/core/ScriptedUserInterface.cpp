/*
 * Stands in for the real interface in tests. Every show and ask method appends an Event carrying
 * the current busy_ flag. Each question takes the front of answers_ through nextAnswer, so answers
 * must be queued in the order the questions come. When the queue is empty, the question is counted
 * as unanswered and gets its negative result. Answers are QVariants queued by the answer* methods
 * and converted back by the asking method.
 */
#include "core/ScriptedUserInterface.h"

namespace kb {

void ScriptedUserInterface::answerText(std::optional<QString> answer)
{
    // An empty optional becomes a null QVariant, which askText turns into nullopt (a cancel),
    // unlike an empty string.
    answers_.push_back(answer ? QVariant(*answer) : QVariant());
}

QStringList ScriptedUserInterface::texts() const
{
    QStringList result;
    for (const Event& e : events_)
        result << e.text;
    return result;
}

QStringList ScriptedUserInterface::texts(MessageKind kind) const
{
    QStringList result;
    for (const Event& e : events_)
        if (e.kind == kind)
            result << e.text;
    return result;
}

void ScriptedUserInterface::clear()
{
    events_.clear();
    answers_.clear();
    opened_.clear();
    captions_.clear();
    // Leaves busy_, the status panels, the SQL monitor lines, the balloon and the main window
    // settings as they are.
    unanswered_ = 0;
}

std::optional<QVariant> ScriptedUserInterface::nextAnswer()
{
    if (answers_.empty()) {
        // Counted so a test can assert that every question was scripted.
        ++unanswered_;
        return std::nullopt;
    }
    QVariant answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void ScriptedUserInterface::showMessage(const QString& text) { events_.push_back({MessageKind::Plain, text, busy_}); }
void ScriptedUserInterface::showMessageBox(const QString& caption, const QString& text, MessageKind icon)
{
    captions_.push_back(caption);
    events_.push_back({icon, text, busy_});
}
void ScriptedUserInterface::showInfo(const QString& text) { events_.push_back({MessageKind::Info, text, busy_}); }
void ScriptedUserInterface::showWarning(const QString& text) { events_.push_back({MessageKind::Warning, text, busy_}); }
void ScriptedUserInterface::showError(const QString& text) { events_.push_back({MessageKind::Error, text, busy_}); }

bool ScriptedUserInterface::confirm(const QString& text)
{
    events_.push_back({MessageKind::Question, text, busy_});
    const auto answer = nextAnswer();
    // An unscripted confirm answers false.
    return answer && answer->toBool();
}

YesNoCancel ScriptedUserInterface::askYesNoCancel(const QString& text)
{
    events_.push_back({MessageKind::Question, text, busy_});
    const auto answer = nextAnswer();
    // The int is the position stored by answerYesNoCancel (0 Yes, 1 No, 2 Cancel); an unscripted
    // question gives Cancel.
    return answer ? static_cast<YesNoCancel>(answer->toInt()) : YesNoCancel::Cancel;
}

std::optional<QString> ScriptedUserInterface::askText(const QString& caption, const QString& prompt,
                                                      const QString&, bool)
{
    // Caption and prompt are joined as "caption: prompt" so texts() shows both; the initial text
    // and the secret flag are ignored.
    events_.push_back({MessageKind::Question, caption + QLatin1String(": ") + prompt, busy_});
    const auto answer = nextAnswer();
    if (!answer || answer->isNull())
        return std::nullopt;
    return answer->toString();
}

QString ScriptedUserInterface::chooseOpenFile(const QString& caption, const QString&, const QString&)
{
    events_.push_back({MessageKind::Question, caption, busy_});
    const auto answer = nextAnswer();
    return answer ? answer->toString() : QString();
}

QString ScriptedUserInterface::chooseSaveFile(const QString& caption, const QString& folder,
                                              const QString& filter)
{
    // Shares the open-file path, so a save question takes the next queued answer and is recorded
    // by its caption alone.
    return chooseOpenFile(caption, folder, filter);
}

bool ScriptedUserInterface::openWithAssociatedProgram(const QString& path)
{
    opened_ << path;
    return true;
}

bool ScriptedUserInterface::addSqlMonitorLine(const QString& line)
{
    // Lines are kept only after setMainWindow(size, true).
    if (!hasSqlMonitor_)
        return false;
    sqlMonitor_ << line;
    return true;
}

void ScriptedUserInterface::showBalloon(int x, int y, const QString& caption, const QString& text,
                                        const QString& kind, int maxWidth)
{
    // Replaces the earlier balloon; lastBalloon holds only the most recent one.
    balloon_ = {x, y, caption, text, kind, maxWidth};
    balloonVisible_ = true;
}

void ScriptedUserInterface::setMainWindow(QSize size, bool hasSqlMonitor)
{
    mainWindowSize_ = size;
    hasSqlMonitor_ = hasSqlMonitor;
}

} // namespace kb
