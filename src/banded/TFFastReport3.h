#pragma once

#include "banded/DesignModel.h"
#include "banded/Exports.h"
#include "banded/PageModel.h"
#include "banded/Paginator.h"
#include "banded/ReportData.h"
#include "data/TDDSet.h"

#include <QStringList>

namespace kb::banded {

// The host of one banded report run, without a window: the design "fr", the
// six dataset slots "frDB" ... "frDB6" and the detail queries "qFRD",
// "QFRD2", "QFRD3" on the main connection. The preview, the designer and the
// command line all work through it. One lives at a time (current()).
class TFFastReport3 {
public:
    TFFastReport3();
    ~TFFastReport3();
    TFFastReport3(const TFFastReport3&) = delete;
    TFFastReport3& operator=(const TFFastReport3&) = delete;

    // The live host (the latest made of those alive); null when none.
    static TFFastReport3* current();
    static QString caption() { return QStringLiteral("FastReport3"); }

    ReportDesign fr;
    QString fileName;      // of the loaded design
    QString printerName;   // the queue printing goes to; empty: ask or the default one
    QStringList warnings;  // what loading kept without using
    QStringList problems;  // what the last preparation could not show
    data::TDDSet qFRD, QFRD2, QFRD3;

    ReportData& data() { return data_; }
    // Binds slot Number (1 = "frDB" ... 6 = "frDB6"); null unbinds.
    void bind(int number, data::DataSet* dataSet);

    // Throws DesignFileError; on failure the design stays as it was.
    void loadFromFile(const QString& path);
    void saveToFile(const QString& path) const;

    // Lays the design out into Sink; problems() then lists what could not be shown.
    RenderOutcome prepare(PageSink& sink);
    // Lays the design out into the pages a preview keeps.
    QList<Page> preparePages();
    // Writes the report into a file page by page; false (with the reason in
    // problems' last line) when the file cannot be written.
    bool exportTo(ExportFormat format, const QString& path);

private:
    ReportData data_;
    TFFastReport3* previous_ = nullptr;  // live again when this one goes
};

} // namespace kb::banded
