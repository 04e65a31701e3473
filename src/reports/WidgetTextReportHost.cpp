/*
 * Swaps three default host outputs for windowed ones: a modal report screen, the raw printer
 * dialog and the operation password prompt. Every other output keeps the base behaviour.
 */
#include "reports/WidgetTextReportHost.h"

#include "reports/TFCikti.h"
#include "reports/TFDosCikti.h"
#include "users/PasswordPrompts.h"

namespace kb {

void WidgetTextReportHost::showScreen(const QString& caption, const QStringList& lines)
{
    TFCikti screen(caption, lines);
    screen.exec();
}

std::optional<QString> WidgetTextReportHost::chooseRawPrinter(const QStringList&) { return TFDosCikti::choose(); }

bool WidgetTextReportHost::askOperationPassword(const QString& operation) { return users::AskOperationPassword(operation); }

} // namespace kb
