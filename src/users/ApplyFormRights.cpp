/*
 * Sets a data form's action, menu-item and grid-editing rights for a user group. All rights are
 * first cleared; with no FSDM, or with its rights check off, nothing more is done. Otherwise the
 * form's own rights row decides each action, and when no row is found the user level decides. Menu
 * items follow a second row named caption plus " Menu" in the same way.
 */
#include "users/ApplyFormRights.h"

#include "session/Messages.h"
#include "session/TFSDM.h"
#include "users/FormRights.h"
#include "users/RightsForm.h"

#include <QWidget>

namespace kb::users {
namespace {

ActionRights actionRights(const RightsRow& row, int level)
{
    if (row.found) {
        return {row.has(Right::Add),       row.has(Right::Change), row.has(Right::Delete), row.has(Right::Pick),
                row.has(Right::Duplicate), row.has(Right::Print),  row.has(Right::Report), row.has(Right::Detail)};
    }
    // With no row, the level sets the rights: at level 2 add, pick, duplicate, print, report and
    // detail are on, change needs level 3 and delete needs level 4.
    const bool two = level >= 2;
    return {two, level >= 3, level >= 4, two, two, two, two, two};
}

void applyMenuRights(RightsForm& form, const QString& groupCode, const QString& caption, int level)
{
    const RightsRow row = ReadRightsRow(groupCode, caption + QStringLiteral(" Menu"));
    for (int i = 0; i < form.menuItemCount(); ++i) {
        // Item i follows right i; items past the ninth all follow the report right.
        const Right right = i < RightCount ? Right(i) : Right::Report;
        const bool enabled = row.found ? row.has(right) : level >= 2;
        form.setMenuItemEnabled(i, enabled);
    }
}

} // namespace

void ApplyFormRights(RightsForm& form, const QString& groupCode, const QString& caption)
{
    form.setActionRights(ActionRights{});
    if (!FSDM || !FSDM->RightsCheckOn)
        return;
    SetStatusText(QStringLiteral("User : ") + groupCode + QStringLiteral("    Form : ") + caption + QStringLiteral("  ve  ")
                      + caption + QStringLiteral(" Menu "),
                  0);
    const int level = FSDM->UserLevel;
    const ActionRights rights = actionRights(ReadRightsRow(groupCode, caption), level);
    form.setActionRights(rights);
    applyMenuRights(form, groupCode, caption, level);
    // Grid editing is set from the change and add rights only when the form's window has no child
    // object named "TSR".
    if (!form.window()->findChild<QObject*>(QStringLiteral("TSR")))
        form.setGridEditing(rights.change, rights.add, rights.change);
}

} // namespace kb::users
