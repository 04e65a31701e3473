#pragma once

#include "banded/Exports.h"
#include "banded/FastReportRuns.h"

#include <QString>

namespace kb::cli {

// The command line's side of a banded report: what the preview would show is
// written to a file; the question is answered "show"; the designer and the
// printer need the station's windows. Problems go to standard error.
class ExportView : public banded::FastReportView {
public:
    ExportView(banded::ExportFormat format, QString path) : format_(format), path_(std::move(path)) {}

    banded::ReportQuestion askRun() override { return banded::ReportQuestion::Show; }
    void preview(banded::TFFastReport3& host) override;
    void print(banded::TFFastReport3& host, bool withDialog) override;
    void design(banded::TFFastReport3& host) override;

    // Whether the report reached its file.
    bool written() const { return written_; }

private:
    banded::ExportFormat format_;
    QString path_;
    bool written_ = false;
};

} // namespace kb::cli
