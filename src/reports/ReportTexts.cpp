/*
 * Storage for the shared report texts; each starts empty, and the flag starts false.
 */
#include "reports/ReportTexts.h"

namespace kb {

QString ReportConditionsText;
QString QueryFilterCondition;
bool QueryFilterDialogOpen = false;
QString ReportTitleText;
QString PageHeaderLine1;
QString PageHeaderLine2;

} // namespace kb
