#pragma once

#include "banded/FastReportRuns.h"

namespace kb::banded {

// The banded reports' windows: the question TFRSor, the preview, the printer
// (with its dialog when asked) and the designer.
class WidgetFastReportView : public FastReportView {
public:
    ReportQuestion askRun() override;
    void preview(TFFastReport3& host) override;
    void print(TFFastReport3& host, bool withDialog) override;
    void design(TFFastReport3& host) override;
};

// Puts the windows above behind the runners; called once by the windowed program.
void InstallBandedWindows();

} // namespace kb::banded
