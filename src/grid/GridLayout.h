#pragma once

#include <QString>
#include <vector>

namespace kb {
class IniFile;
}

namespace kb::grid {

// What a layout keeps of one column of a grid view.
struct ColumnLayout {
    QString fieldName;
    int position = 0;      // left to right among all columns
    int width = 0;
    bool visible = true;
    int sortIndex = -1;    // place in the sort order, -1 unsorted
    bool descending = false;
    int groupIndex = -1;   // place among the grouping columns, -1 not grouped

    bool operator==(const ColumnLayout& other) const = default;
};

using ViewLayout = std::vector<ColumnLayout>;

// A view's layout is one section of the layout file, named after the view
// (DBG, RDBD, DBD): "Columns" lists the field names, and one key per field
// holds its settings, as in
//   ADI=Position=2;Width=95;Visible=1;SortIndex=-1;Descending=0;GroupIndex=-1
void writeViewLayout(IniFile& file, const QString& viewName, const ViewLayout& layout);

// The columns of a view's section. A column whose entry is missing or damaged
// is left out, so the grid keeps its own settings for it; a missing section
// gives no columns.
ViewLayout readViewLayout(const IniFile& file, const QString& viewName);

// The layout file of a form: Tnm/<user code>/<form>2.tnm under the program
// folder with per-user layouts (the user's folder created when missing), else
// Tnm/<form>2.tnm. Characters that would leave the folder are replaced.
QString columnLayoutFilePath(const QString& formName, const QString& userCode, bool perUser);

} // namespace kb::grid
