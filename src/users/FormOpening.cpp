/*
 * Opens a form modally under the rights rules. make builds the form through its FormClass and
 * names its window after the form name. ShowFormModal then applies the level rule for TFUser, sets
 * the page and, for simple-dialog and classic-grid forms, asks the rights check before showing.
 * The window is held by an OwnedForm, whose deleter frees it on every return and on the
 * RightsError throw.
 */
#include "users/FormOpening.h"

#include "session/Messages.h"
#include "session/TFSDM.h"
#include "users/FormRights.h"
#include "users/RightsForm.h"

#include <QWidget>
#include <memory>

namespace kb::users {
namespace {

// Rights are checked only when the system data module exists and has RightsCheckOn set; with no
// module this is false, so forms open unchecked.
bool rightsCheckOn() { return FSDM && FSDM->RightsCheckOn; }

QString caption(RightsForm& form) { return form.window()->windowTitle(); }

// The refusal of the modal routines, or the site's own text.
void refuseModal(RightsForm& form)
{
    // An empty NoRightMessage builds the refusal from the user group and the window caption; any
    // site text replaces it whole.
    const QString text = FSDM->NoRightMessage.isEmpty()
                           ? FSDM->UserGroup + QStringLiteral(" Kodlu Grup veya Kullanicinin ") + caption(form)
                                 + QStringLiteral(" Formunu Acma Yetkisi Yok")
                           : FSDM->NoRightMessage;
    ShowInfo(text);
}

struct WindowDeleter {
    // Frees the form's top-level window; when the form is its own window, window() is the form
    // itself.
    void operator()(RightsForm* form) const { delete form->window(); }
};
using OwnedForm = std::unique_ptr<RightsForm, WindowDeleter>;

OwnedForm make(const FormClass& formClass)
{
    OwnedForm form(formClass.create());
    form->window()->setObjectName(formClass.formName());
    return form;
}

} // namespace

// Strips one leading capital 'T' only: "TFUser" gives "FUser", "User" stays "User".
QString FormClass::formName() const { return className.startsWith(u'T') ? className.mid(1) : className; }

int ShowFormModal(const FormClass& formClass, int pageIndex)
{
    OwnedForm form = make(formClass);
    // The level check comes after make, so the form made for a refused TFUser is still freed by
    // OwnedForm as the throw leaves.
    if (formClass.className == QLatin1String("TFUser") && FSDM->UserLevel < 5)
        throw RightsError(Translated(QStringLiteral("Yetki Seviyeniz 4 ten büyük olmalıdır")));
    form->setPageIndex(pageIndex);
    // Only these two kinds are checked; page 0 asks the list right, any other page the update
    // right, e.g. page 1 of a grid needs YENILE.
    const bool checked = form->formKind() == FormKind::SimpleDialog || form->formKind() == FormKind::ClassicGrid;
    if (checked && rightsCheckOn()) {
        const bool granted = pageIndex == 0 ? HasListRight(FSDM->UserGroup, caption(*form))
                                            : HasUpdateRight(FSDM->UserGroup, caption(*form));
        if (!granted) {
            refuseModal(*form);
            return 0;
        }
    }
    // Also reached when rights checking is off; the window is freed after the modal result is
    // taken.
    return form->showModal();
}

} // namespace kb::users
