/*
 * Routes the program's messages to ui(), translating them through an installable function only
 * while FSDM exists and has TranslationOn set. Balloon hints placed relative to the main window
 * are held in one static slot while that window has no size. ShowPendingBalloon later replays them
 * through ShowBalloon. After each balloon is shown, FSDM's HintTimer is restarted so that the
 * timer hides it.
 */
#include "session/Messages.h"

#include "core/UserInterface.h"
#include "platform/SystemNames.h"
#include "session/TFSDM.h"

#include <QPoint>
#include <optional>

namespace kb {
namespace {

// A function-local static is built on first use, so setTranslator works whenever it is called; an
// empty std::function means no translator is installed.
Translator& installedTranslator()
{
    static Translator translator;
    return translator;
}

// False while FSDM is null, so messages raised before the system data module exists are never
// translated.
bool translationOn() { return FSDM && FSDM->TranslationOn; }

struct Balloon {
    int x;
    int y;
    QString caption;
    QString text;
    QString kind;
    int seconds;
    int maxWidth;
};

std::optional<Balloon>& pendingBalloon()
{
    static std::optional<Balloon> balloon;
    return balloon;
}

} // namespace

void setTranslator(Translator translator) { installedTranslator() = std::move(translator); }

QString TranslateText(const QString& text)
{
    const Translator& translator = installedTranslator();
    // An empty std::function tests false, so the text comes back unchanged.
    return translator ? translator(text) : text;
}

QString Translated(const QString& text) { return translationOn() ? TranslateText(text) : text; }

void ShowInfo(const QString& text) { ui().showInfo(Translated(text)); }
bool Confirm(const QString& text) { return ui().confirm(Translated(text)); }
void ShowWarning(const QString& text) { ui().showWarning(Translated(text)); }
void ShowError(const QString& text) { ui().showError(Translated(text)); }
bool AskYesNoCancel(const QString& text) { return ui().askYesNoCancel(text) == YesNoCancel::Yes; }

QPoint BalloonPoint(int x, int y)
{
    const QSize mainWindow = ui().mainWindowSize();
    // Only a -1 coordinate is replaced; with a 1024x768 main window, (-1, -1) gives (804, 668) and
    // (10, -1) gives (10, 668).
    return {x == -1 ? mainWindow.width() - 220 : x, y == -1 ? mainWindow.height() - 100 : y};
}

void ShowBalloon(int x, int y, const QString& caption, const QString& text, const QString& kind, int seconds,
                 int maxWidth)
{
    // A balloon with both coordinates given is shown at once even without a main window; only a -1
    // needs the window's size.
    if ((x == -1 || y == -1) && ui().mainWindowSize().isEmpty()) {
        pendingBalloon() = Balloon{x, y, caption, text, kind, seconds, maxWidth};
        return;
    }
    // Cleared so a replayed balloon is not shown again, and so a balloon shown directly drops any
    // waiting one.
    pendingBalloon().reset();
    const QPoint at = BalloonPoint(x, y);
    ui().showBalloon(at.x(), at.y(), caption, text, kind, maxWidth);
    if (FSDM) {
        FSDM->HintTimer.stop();
        // seconds = 5 gives a 5000 ms interval; stop and start restart the countdown when a
        // balloon replaces one still on screen.
        FSDM->HintTimer.setInterval(seconds * 1000);
        FSDM->HintTimer.start();
    }
}

void ShowPendingBalloon()
{
    if (!pendingBalloon() || ui().mainWindowSize().isEmpty())
        return;
    // Copied first because ShowBalloon resets the slot, which would destroy strings it received by
    // reference.
    const Balloon balloon = *pendingBalloon();
    ShowBalloon(balloon.x, balloon.y, balloon.caption, balloon.text, balloon.kind, balloon.seconds, balloon.maxWidth);
}

void SetStatusText(const QString& text, int panelIndex)
{
    try {
        ui().setStatusText(panelIndex == 0 && translationOn() ? QString() : text, panelIndex);
    } catch (...) {
        // The status line never stops the work that reports on it.
    }
}

QString ComputerName() { return platform::computerName(); }

} // namespace kb
