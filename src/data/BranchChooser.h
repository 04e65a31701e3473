#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kb {

// The branches a user may choose from: those of the user's own list when the
// user has one, otherwise all, as "code name" texts from SUBELER.
QString BranchChoiceSql();

// The rows of the check list: each row's code is its text up to the first
// blank; a row starts checked when ",code," occurs in the current list.
QStringList BranchCodes(const QStringList& rows);
QList<bool> CheckedBranches(const QStringList& codes, const QString& currentList);
// ",A,B," over the checked codes in list order; empty when none is checked.
QString BranchList(const QStringList& codes, const QList<bool>& checked);

// Shows the rows of SourceSql (read with RunSqlWide) in the check-list dialog
// (TFLCSecim, caption "Liste") and returns the new comma list; the current
// list when the dialog is cancelled.
QString ChooseBranches(const QString& currentList, const QString& sourceSql = BranchChoiceSql());

} // namespace kb
