#pragma once

#include <QString>
#include <array>

namespace kb::data {
class DataSet;
}

namespace kb::banded {

class TFFastReport3;

// The answers of the report question dialog TFRSor.
enum class ReportQuestion { Show = 11, Cancel = 12, Design = 13, Print = 14 };

// What the runners need from windows: the question dialog, the preview, the
// printer and the designer. The program's windows install theirs; the
// default one asks nothing (show) and says plainly which window it lacks.
class FastReportView {
public:
    virtual ~FastReportView() = default;
    virtual ReportQuestion askRun();
    // Prepares the report of the host and shows it.
    virtual void preview(TFFastReport3& host);
    // Prepares and prints it; WithDialog shows the printer dialog first.
    virtual void print(TFFastReport3& host, bool withDialog);
    // The designer, modally, on the host's design (saved to host.fileName).
    virtual void design(TFFastReport3& host);
    // Whether the filter dialog of a query report is open.
    virtual bool filterDialogOpen();
};

FastReportView& fastReportView();
// Installs a view (not owned); null restores the default one.
void setFastReportView(FastReportView* view);

// The path of a design in Fr3Folder (a name differing only in case is found);
// any folder in the name is dropped.
QString Fr3Path(const QString& fileName);

// Opens the designer on an existing design after the operation password "FR
// Rapor Tasarım"; throws reports::TextReportError when it is refused.
void DesignAfterPassword(TFFastReport3& host);

// Runs the design F over one dataset (slot "frDB"), with the detail queries
// the design declares ("SQLD", "SQLD2" keyed by "MFIELD"/"DFIELD"). A missing
// design is offered to be created. Refusals throw reports::TextReportError
// (the report right, the design password); a damaged design is shown.
void RunFastReport(const QString& fileName, data::DataSet* dataSet);

// Runs the design F over up to six datasets; PrintDirectly prints without
// asking. A missing design is created and opened in the designer.
void RunFastReportSet(const QString& fileName, const std::array<data::DataSet*, 6>& dataSets, bool printDirectly);

// Fills the design's named objects with the program's context: the logo, the
// hotel titles, the filter's conditions, the title and the user.
void ApplyReportContext(TFFastReport3& host);

// Output kind 1: the automatic layout of the text template over Master,
// saved as the template's base name + ".FR3" when no such design exists, then
// previewed. Throws reports::TextReportError for a missing template.
void RunAutoLayoutReport(const QString& templateFileName, data::DataSet* master);

// Designing a query report's design from its filter dialog (output kind 7):
// the report query gets Sql (unopened), the design is loaded or created from
// the default one, the "SQLD" detail is set up and the designer opens.
void DesignQueryReport(const QString& queryReportFileName, const QString& sql);

} // namespace kb::banded
