#include "users/FormOpening.h"

#include "data/Schema.h"
#include "data/TDDSet.h"
#include "session/DatabaseSettings.h"
#include "session/Messages.h"
#include "session/TFSDM.h"
#include "users/FormRights.h"
#include "users/FormTabs.h"
#include "users/RightsForm.h"

#include <QApplication>
#include <QWidget>
#include <memory>

namespace kb::users {
namespace {

QString& pickedValue()
{
    static QString value;
    return value;
}

bool rightsCheckOn() { return FSDM && FSDM->RightsCheckOn; }

QString caption(RightsForm& form) { return form.window()->windowTitle(); }

// The refusal of the modal routines, or the site's own text.
void refuseModal(RightsForm& form)
{
    const QString text = FSDM->NoRightMessage.isEmpty()
                           ? FSDM->UserGroup + QStringLiteral(" Kodlu Grup veya Kullanicinin ") + caption(form)
                                 + QStringLiteral(" Formunu Acma Yetkisi Yok")
                           : FSDM->NoRightMessage;
    ShowInfo(text);
}

QString joined(const QString& existing, const QString& added)
{
    return existing.isEmpty() ? added : existing + QStringLiteral(" AND ") + added;
}

struct WindowDeleter {
    void operator()(RightsForm* form) const { delete form->window(); }
};
using OwnedForm = std::unique_ptr<RightsForm, WindowDeleter>;

OwnedForm make(const FormClass& formClass)
{
    OwnedForm form(formClass.create());
    form->window()->setObjectName(formClass.formName());
    return form;
}

// An open form of that name among the top-level windows; null when none.
RightsForm* existingForm(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name)
            if (auto* form = dynamic_cast<RightsForm*>(window))
                return form;
    }
    return nullptr;
}

bool openingGranted(RightsForm& form, int mode)
{
    if (!rightsCheckOn())
        return true;
    const QString group = FSDM->UserGroup;
    if (!isDataForm(form))
        return HasUpdateRight(group, caption(form));
    if (mode == 0)
        return HasListRight(group, caption(form));
    return HasUpdateRight(group, caption(form)) || HasSelectRight(group, caption(form));
}

void reopenOrRepair(data::TDDSet& dataSet)
{
    try {
        ReopenDataSet(dataSet);
    } catch (const std::exception&) {
        EnsureDataSetTable(dataSet);
    }
}

void prepareForMode(RightsForm& form, int mode, const QString& filter)
{
    data::TDDSet* dataSet = form.mainDataSet();
    if (!isDataForm(form) || !dataSet) {
        if (!isDataForm(form))
            RecordFormName(caption(form));
        return;
    }
    if (mode == -1) {
        dataSet->eFilter = QStringLiteral("1=0");
        reopenOrRepair(*dataSet);
        dataSet->insert();
    } else if (mode == 1) {
        dataSet->eFilter = joined(dataSet->eFilter, filter);
        reopenOrRepair(*dataSet);
        if (dataSet->isEmpty()) {
            ShowWarning(QStringLiteral("Aradığınız kayıt olmadığından yeni kayıt açılacaktır!"));
            dataSet->insert();
        } else {
            dataSet->edit();
        }
    } else if (!filter.isEmpty()) {
        dataSet->close();
        dataSet->eFilter = joined(dataSet->eFilter, filter);
    }
}

} // namespace

QString FormClass::formName() const { return className.startsWith(u'T') ? className.mid(1) : className; }

QString PickedValue() { return pickedValue(); }

int ShowFormModal(const FormClass& formClass, int pageIndex)
{
    OwnedForm form = make(formClass);
    if (formClass.className == QLatin1String("TFUser") && FSDM->UserLevel < 5)
        throw RightsError(Translated(QStringLiteral("Yetki Seviyeniz 4 ten büyük olmalıdır")));
    form->setPageIndex(pageIndex);
    const bool checked = form->formKind() == FormKind::SimpleDialog || form->formKind() == FormKind::ClassicGrid;
    if (checked && rightsCheckOn()) {
        const bool granted = pageIndex == 0 ? HasListRight(FSDM->UserGroup, caption(*form))
                                            : HasUpdateRight(FSDM->UserGroup, caption(*form));
        if (!granted) {
            refuseModal(*form);
            return 0;
        }
    }
    return form->showModal();
}

int OpenForm(const FormClass& formClass, int mode, bool modal, const QString& filter)
{
    const QString name = formClass.formName();
    const bool tabbed = !modal && FSDM->MdiOn;
    if (tabbed) {
        if (RightsForm* open = existingForm(name)) {
            open->showOrRestore();
            FormTabs::select(name);
            return 0;
        }
    } else if (RightsForm* open = existingForm(name)) {
        delete open->window();
    }
    // A hidden form of that name would have been found above; a new one is made.
    OwnedForm form = make(formClass);
    FSDM->BranchFilter = FSDM->LoginBranchId.isEmpty()
                           ? QStringLiteral(" 1=1 ")
                           : QStringLiteral(" (SUBEID=0") + FSDM->LoginBranchId + QStringLiteral(" OR SUBEID IS NULL OR SUBEID=0) ");
    if (isDataForm(*form)) {
        form->setPageIndex(std::abs(mode));
        form->setRunsModally(modal);
    }
    if (!openingGranted(*form, mode)) {
        ShowInfo(FSDM->NoRightMessage.isEmpty()
                     ? FSDM->UserGroup + QStringLiteral(" Kodlu Grup veya Kullanıcının ") + caption(*form)
                           + QStringLiteral(" Formunu Açma Yetkisi Yok")
                     : FSDM->NoRightMessage);
        return 0;
    }
    pickedValue().clear();
    prepareForMode(*form, mode, filter);
    if (modal)
        return form->showModal();
    RightsForm* shown = form.release();
    shown->window()->setAttribute(Qt::WA_DeleteOnClose);
    shown->showOrRestore();
    if (tabbed)
        FormTabs::add(name, caption(*shown));
    return 0;
}

int SelectFromForm(const FormClass& formClass, const QString& filter)
{
    OwnedForm form = make(formClass);
    form->setPicking(true);
    form->setPageIndex(0);
    if (rightsCheckOn()) {
        const bool granted = isDataForm(*form) ? HasListRight(FSDM->UserGroup, caption(*form))
                                               : HasUpdateRight(FSDM->UserGroup, caption(*form));
        if (!granted) {
            refuseModal(*form);
            return 0;
        }
    }
    if (data::TDDSet* dataSet = form->mainDataSet())
        dataSet->eFilter = joined(dataSet->eFilter, filter.isEmpty() ? QStringLiteral(" 1=1 ") : filter);
    const int result = form->showModal();
    if (!form->recordPicked())
        return result;
    pickedValue() = form->pickedValue();
    return PickedResult;
}

} // namespace kb::users
