#pragma once

#include "reports/TextReportHost.h"

namespace kb {

// The text report outputs of the windowed program: the report screen, the
// raw printer dialog and the operation password prompt. The outputs of
// later pieces keep saying they are not available.
class WidgetTextReportHost : public TextReportHost {
public:
    void showScreen(const QString& caption, const QStringList& lines) override;
    std::optional<QString> chooseRawPrinter(const QStringList& printers) override;
    bool askOperationPassword(const QString& operation) override;
};

} // namespace kb
