#pragma once

#include <QString>
#include <array>

namespace kb::users {

// Rights rows are found by the form's caption. Both sides are brought to the
// same plain capitals (Turkish letters folded to their Latin base letter), so
// the match holds under a Latin as well as a Turkish case-insensitive
// collation, where "i" and "I" are different letters.
QString FoldedFormName(const QString& caption);
// The FORM column folded the same way on the database side.
QString FoldedFormColumnSql();

// The nine rights of a USERD row, in the order of its columns.
enum class Right { List, Add, Change, Delete, Pick, Duplicate, Print, Report, Detail };
inline constexpr int RightCount = 9;

// The USERD row of a group for a form (caption as shown, or caption + " Menu").
// found is false when there is none or when it could not be read.
struct RightsRow {
    bool found = false;
    std::array<bool, RightCount> granted{};
    bool has(Right right) const { return granted[std::size_t(right)]; }
};
RightsRow ReadRightsRow(const QString& groupCode, const QString& caption);

// The single-right checks of a group for a form: its USERD row decides when
// there is one, else the logged-in user's level.
bool HasListRight(const QString& groupCode, const QString& caption);
bool HasUpdateRight(const QString& groupCode, const QString& caption);
bool HasSelectRight(const QString& groupCode, const QString& caption);

} // namespace kb::users
