/*
 * Fills the forms layer's hook tables with the program's own routines. These are the rights checks
 * and password prompts, form and label translation, the translation editor, the multi-language
 * dialog's callbacks, the admin and address-book form registrations, and the menu and form design
 * starters. Nothing here calls a hook; it only assigns them, so it must run before any form uses
 * them.
 */
#include "program/ProgramHooks.h"

#include "addressbook/AddressBookForms.h"
#include "admin/AdminForms.h"
#include "designer/DesignSession.h"
#include "forms/FormHooks.h"
#include "forms/TableForms.h"
#include "i18n/FormTranslator.h"
#include "i18n/LabelDoubleClick.h"
#include "i18n/TFormML.h"
#include "i18n/TranslationEditor.h"
#include "langsent/TranslationEditors.h"
#include "menus/FormsBinding.h"
#include "menus/TFMenuDesigner.h"
#include "program/FormRightsAdapter.h"
#include "session/TFSDM.h"
#include "users/FormRights.h"
#include "users/PasswordPrompts.h"

#include <QLabel>

namespace kb {

void InstallProgramHooks()
{
    forms::FormRightsHook& rights = forms::formRightsHook();
    rights.applyFormRights = ApplyRightsToForm;
    rights.hasListRight = users::HasListRight;
    rights.hasUpdateRight = users::HasUpdateRight;
    rights.hasSelectRight = users::HasSelectRight;
    // Rights checking counts as off while there is no FSDM session object.
    rights.rightsCheckOn = [] { return FSDM && FSDM->RightsCheckOn; };
    rights.askSystemPassword = users::AskSystemPassword;
    rights.askOperationPassword = users::AskOperationPassword;

    forms::FormTranslationHook& translation = forms::formTranslationHook();
    translation.translateForm = [](QWidget& form, const QString& languageCode) {
        // An empty language code means the session's code when FSDM exists; otherwise the given
        // code is passed on, even when empty.
        TranslateForm(&form, languageCode.isEmpty() && FSDM ? FSDM->LanguageCode : languageCode);
    };
    translation.editLabelTranslation = [](QWidget& label) {
        // Only labels open the translation dialog; any other widget is ignored.
        if (auto* text = qobject_cast<QLabel*>(&label))
            LabelDoubleClicked(label.window(), text);
    };
    translation.openTranslationEditor = [](QWidget& form) { OpenTranslationEditor(&form); };
    langsent::InstallTranslationEditors();

    // A multi-language dialog opened as a window leaves the bar of open forms when it closes.
    TFormML::removeFormTab = [](QWidget& form) { forms::RemoveFormTab(form.objectName()); };
    TFormML::openRightsEditor = [](QWidget& form) { forms::OpenFormRightsEditor(form.windowTitle()); };

    admin::RegisterAdminForms();
    addressbook::RegisterAddressBookForms();

    menus::InstallMenuAndScriptHooks();
    // The form's menu design action runs MenuOlustur: build, design, rebuild.
    forms::formMenuHook().designMenu = menus::MenuOlustur;
    forms::formDesignHook().startDesign = [](QWidget& form, QWidget& root, bool formDesignFlag) {
        // The root widget is passed by address, and the design flag goes on unchanged.
        return designer::StartFormDesign(form, &root, formDesignFlag);
    };
}

} // namespace kb
