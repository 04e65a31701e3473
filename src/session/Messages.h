#pragma once

#include <QPoint>
#include <QString>
#include <functional>

namespace kb {

// The sentence store's translation of a program text. Installed by the
// translation subsystem; until then texts pass unchanged.
using Translator = std::function<QString(const QString&)>;
void setTranslator(Translator translator);
QString TranslateText(const QString& text);
// The text in the user's language while translation is on, else as it is.
QString Translated(const QString& text);

// The message routines every part of the program uses. ShowInfo, Confirm,
// ShowWarning and ShowError translate their text while translation is on;
// AskYesNoCancel does not.
void ShowInfo(const QString& text);
bool Confirm(const QString& text);
void ShowWarning(const QString& text);
void ShowError(const QString& text);
// True only for Yes.
bool AskYesNoCancel(const QString& text);

// A balloon hint at a screen point, hidden after Seconds by the system data
// module's hint timer. X = -1 means main window width - 220, Y = -1 main window
// height - 100. Kind: "Bilgi", "Uyarı", "Hata", "Soru" or a plain balloon.
void ShowBalloon(int x, int y, const QString& caption, const QString& text, const QString& kind, int seconds,
                 int maxWidth);
// A balloon counted from the main window (X or Y = -1) while no main window is
// shown waits until ShowPendingBalloon, which the main window runs once it is
// shown; a later balloon replaces a waiting one.
void ShowPendingBalloon();
// The balloon's point after the -1 rules.
QPoint BalloonPoint(int x, int y);

// Text into panel PanelIndex of the main window's status bar "SB"; panel 0
// is blanked instead while translation is on. Never fails.
void SetStatusText(const QString& text, int panelIndex);

QString ComputerName();

} // namespace kb
