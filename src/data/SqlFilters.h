#pragma once

#include <QString>

namespace kb {

// Conditions for branch-bound data, made from comma lists of branch codes as
// users keep them (",01,02,"). The codes are written as SQL texts, so whatever
// a list holds stays a value.

// " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('01','02') )) ";
// " 1=1 " when the list names no branch.
QString SubeFilterSql(const QString& branchCodes);

// For a field that itself holds a comma list (as SKODU does): one
// "(F LIKE '%,code,%')" per code, joined by " OR ", then " OR  ISNULL(F,'')=''"
// so that rows without a list match every filter. Empty for an empty list.
QString LikeFilterSql(const QString& branchCodes, const QString& fieldName);

} // namespace kb
