/*
 * Runs a window's list print. The output-kind dialog comes first, and the function returns quietly
 * when that dialog is declined. It then writes a default template from the grid columns under
 * "<first 8 characters>.Lst" and runs the list report. UserError and other exceptions are shown as
 * errors, and SilentAbort is swallowed.
 */
#include "reports/ListPrintWindow.h"

#include "core/UserError.h"
#include "data/dataset/DataSetError.h"
#include "reports/DefaultListTemplate.h"
#include "reports/ListPrint.h"
#include "reports/TFLCTuru.h"
#include "session/Messages.h"

namespace kb {

void RunListPrint(const QString& caption, const QString& componentName, data::DataSet& list,
                  const QList<grid::GridColumn>& columns)
{
    if (!TFLCTuru::choose())
        return;
    try {
        WriteDefaultListTemplate(columns, &list, componentName.left(8) + QStringLiteral(".Lst"), caption);
        PrintListReport(caption, componentName, list);
    } catch (const UserError& error) {
        ShowError(error.text());
    } catch (const data::SilentAbort&) {
        // the failing statement has been reported
    } catch (const std::exception& error) {
        ShowError(data::errorText(error));
    }
}

} // namespace kb
