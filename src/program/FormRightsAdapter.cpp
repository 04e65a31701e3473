/*
 * Lets the users' rights routines work on a data form known only by its group, caption and menu
 * bar. HookedForm implements RightsForm: it stores the action rights it is given and switches the
 * menu bar's top-level items on or off by index. ApplyRightsToForm runs ApplyFormRights on such an
 * object and maps the stored rights onto FormRights.
 */
#include "program/FormRightsAdapter.h"

#include "users/ApplyFormRights.h"
#include "users/RightsForm.h"

#include <QAction>
#include <QMenuBar>

namespace kb {
namespace {

// A data form as the rights routines see it, built from what the hook hands
// over: its caption and its menu bar.
class HookedForm final : public users::RightsForm {
public:
    explicit HookedForm(QMenuBar* menu) : menu_(menu) {}

    QWidget* window() override { return &window_; }
    users::FormKind formKind() const override { return users::FormKind::StandardData; }
    void setActionRights(const users::ActionRights& rights) override { rights_ = rights; }
    // A null menu counts as having no items.
    int menuItemCount() const override { return menu_ ? int(menu_->actions().size()) : 0; }
    void setMenuItemEnabled(int index, bool enabled) override { menu_->actions().at(index)->setEnabled(enabled); }
    // Nothing is shown; 0 is returned at once.
    int showModal() override { return 0; }

    forms::FormRights formRights() const
    {
        forms::FormRights rights;
        // The field names differ between the two structures: add becomes insert, change edit, pick
        // select, duplicate clone, and list report.
        rights.insert = rights_.add;
        rights.edit = rights_.change;
        rights.remove = rights_.remove;
        rights.select = rights_.pick;
        rights.clone = rights_.duplicate;
        rights.print = rights_.print;
        rights.report = rights_.list;
        rights.detail = rights_.detail;
        return rights;
    }

private:
    QMenuBar* menu_;
    QWidget window_;
    users::ActionRights rights_;
};

} // namespace

forms::FormRights ApplyRightsToForm(const QString& group, const QString& caption, QMenuBar* menu)
{
    // The object exists only for this call; the menu bar it switches belongs to the caller.
    HookedForm form(menu);
    users::ApplyFormRights(form, group, caption);
    return form.formRights();
}

} // namespace kb
