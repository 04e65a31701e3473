// The standard form's exports: the grid of the active page as a file, and
// the list or the detail as a spreadsheet.
#include "forms/TFStdDev.h"

#include "core/UserInterface.h"
#include "data/TDDSet.h"
#include "forms/FormHooks.h"
#include "grid/GridTableView.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QDir>
#include <QHash>
#include <QScopeGuard>

namespace kb::forms {

// On the record page a grid is returned only when RDBD exists, is visible and has a data source.
// Otherwise the result is null and exportActiveGrid does nothing.
grid::GridTableView* TFStdDev::activePageGrid() const
{
    switch (currentPage()) {
    case FormPage::List: return DBG;
    case FormPage::Record: return RDBD && RDBD->isVisible() && RDBD->dataSource() ? RDBD : nullptr;
    case FormPage::Detail: return DBD;
    }
    return nullptr;
}

void TFStdDev::exportActiveGrid(ListExportFormat format)
{
    grid::GridTableView* view = activePageGrid();
    if (!view)
        return;
    // The file path is the folder followed directly by the window title, so UserFolder must
    // already end in a separator. For example, a temp path of /tmp and a title of Cari give
    // /tmp/Cari.
    const QString folder = FSDM && !FSDM->UserFolder.isEmpty() ? FSDM->UserFolder : QDir::tempPath() + QLatin1Char('/');
    const QString written = formExportHook().exportGrid(*view, format, folder + windowTitle());
    // An empty result means nothing was written, and no file is opened. A warning appears only
    // when opening the written file fails.
    if (!written.isEmpty() && !ui().openWithAssociatedProgram(written))
        ShowWarning(QStringLiteral("Dosya açılamadı: ") + QDir::toNativeSeparators(written));
}

// Each field's visibility is set for the export to match the list grid's column of the same name,
// compared case-insensitively. Fields without a column are hidden. The scope guard restores every
// field's earlier visibility even when the export throws.
void TFStdDev::exportListToSpreadsheet()
{
    // The list's fields as its grid shows them, for the export only.
    data::TDDSet& list = *tDBG;
    QHash<QString, bool> shown;
    for (const grid::GridColumn& column : DBG->columns())
        shown.insert(column.fieldName.toUpper(), column.visible);
    std::vector<std::pair<data::Field*, bool>> before;
    for (int i = 0; i < list.fieldCount(); ++i) {
        data::Field& field = list.field(i);
        before.emplace_back(&field, field.visible());
        field.setVisible(shown.value(field.fieldName().toUpper(), false));
    }
    const auto restore = qScopeGuard([&before] {
        for (const auto& [field, visible] : before)
            field->setVisible(visible);
    });
    formExportHook().exportDataSet(list, windowTitle());
}

void TFStdDev::exportDetailToSpreadsheet()
{
    // Reports that there is nothing to send when the detail set is missing, closed or empty.
    if (!TDBD || !TDBD->active() || TDBD->isEmpty()) {
        ShowInfo(Translated(QStringLiteral("Gönderilecek Kayıt Yok ! ")));
        return;
    }
    formExportHook().exportDetailDataSet(*TDBD, windowTitle());
}

} // namespace kb::forms
