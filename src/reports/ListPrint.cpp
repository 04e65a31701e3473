#include "reports/ListPrint.h"

#include "core/UserInterface.h"
#include "data/dataset/DataSet.h"
#include "reports/ReportTexts.h"
#include "reports/TextReport.h"
#include "reports/TextReportError.h"
#include "session/Messages.h"

namespace kb {

bool PrintListReport(const QString& formCaption, const QString& componentName, data::DataSet& list)
{
    if (!list.active() || list.isEmpty())
        throw reports::TextReportError(Translated(QStringLiteral("Yazdırılacak Kayıt Yok ! ")));
    // The caption is the form's own (already translated); only the question is looked up.
    if (!ui().confirm(formCaption + QLatin1Char(' ') + Translated(QStringLiteral("Yazdırılacaktır. Emin misiniz ? "))))
        return false;
    ReportTitleText = formCaption;
    return RunTextReport(componentName.left(8) + QStringLiteral(".Lst"), &list, &list);
}

} // namespace kb
