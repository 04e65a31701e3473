#pragma once

#include "core/UserInterface.h"

#include <QList>
#include <QMap>
#include <QVariant>
#include <deque>

namespace kb {

// Records everything the program shows or asks, and answers questions from a
// queue given in advance. Used by tests to assert the exact texts and to walk
// every answer path; an unexpected question is answered "no" and recorded.
class ScriptedUserInterface final : public UserInterface {
public:
    struct Event {
        MessageKind kind;
        QString text;
        bool busy = false; // the wait cursor was showing when it was shown or asked
    };

    // Answers, consumed in order by the questions that need them.
    void answerConfirm(bool answer) { answers_.push_back(answer); }
    void answerYesNoCancel(YesNoCancel answer) { answers_.push_back(static_cast<int>(answer)); }
    void answerText(std::optional<QString> answer);
    void answerFile(const QString& path) { answers_.push_back(path); }

    const QList<Event>& events() const { return events_; }
    QStringList texts() const;
    QStringList texts(MessageKind kind) const;
    QStringList openedFiles() const { return opened_; }
    int unansweredQuestions() const { return unanswered_; }
    const QStringList& messageBoxCaptions() const { return captions_; }
    bool busy() const { return busy_; }
    void clear();

    void showMessage(const QString& text) override;
    // Recorded with its icon as the kind; the caption goes to messageBoxCaptions.
    void showMessageBox(const QString& caption, const QString& text, MessageKind icon) override;
    void showInfo(const QString& text) override;
    bool confirm(const QString& text) override;
    void showWarning(const QString& text) override;
    void showError(const QString& text) override;
    YesNoCancel askYesNoCancel(const QString& text) override;
    std::optional<QString> askText(const QString& caption, const QString& prompt,
                                   const QString& initial, bool secret) override;
    QString chooseOpenFile(const QString& caption, const QString& folder,
                           const QString& filter) override;
    QString chooseSaveFile(const QString& caption, const QString& folder,
                           const QString& filter) override;
    bool openWithAssociatedProgram(const QString& path) override;
    void setBusy(bool busy) override { busy_ = busy; }
    void setStatusText(const QString& text, int panel) override { statusPanels_[panel] = text; }
    bool addSqlMonitorLine(const QString& line) override;
    void showBalloon(int x, int y, const QString& caption, const QString& text, const QString& kind,
                     int maxWidth) override;
    void hideBalloon() override { balloonVisible_ = false; }
    QSize mainWindowSize() const override { return mainWindowSize_; }

    // The main window the program believes it has: its size, whether it has a
    // SQL monitor memo.
    void setMainWindow(QSize size, bool hasSqlMonitor = false);
    QString statusText(int panel) const { return statusPanels_.value(panel); }
    const QStringList& sqlMonitorLines() const { return sqlMonitor_; }
    struct Balloon {
        int x = 0;
        int y = 0;
        QString caption;
        QString text;
        QString kind;
        int maxWidth = 0;
    };
    const Balloon& lastBalloon() const { return balloon_; }
    bool balloonVisible() const { return balloonVisible_; }

private:
    std::optional<QVariant> nextAnswer();

    QList<Event> events_;
    std::deque<QVariant> answers_;
    QStringList opened_;
    QStringList captions_;
    int unanswered_ = 0;
    bool busy_ = false;
    QMap<int, QString> statusPanels_;
    QStringList sqlMonitor_;
    bool hasSqlMonitor_ = false;
    QSize mainWindowSize_;
    Balloon balloon_;
    bool balloonVisible_ = false;
};

} // namespace kb
