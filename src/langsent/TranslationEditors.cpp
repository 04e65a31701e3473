/*
 * Registers the two editor form classes and installs the opener that OpenTranslationEditor calls.
 * The opener stores the edited form in a static only while it opens the registered class chosen by
 * language, so the factories can pass that form to the editor's constructor.
 */
#include "langsent/TranslationEditors.h"

#include "forms/StdFormController.h"
#include "forms/TableForms.h"
#include "i18n/TranslationEditor.h"
#include "langsent/TFLangSentD.h"
#include "langsent/TFLangSentD2.h"

#include <QPointer>
#include <QScopeGuard>

namespace kb::langsent {
namespace {

// The form the editor being opened belongs to.
QPointer<QWidget>& editedForm()
{
    // The form is set only while the opener runs. Being a QPointer, it reads null if the form is
    // destroyed.
    static QPointer<QWidget> form;
    return form;
}

} // namespace

void InstallTranslationEditors()
{
    // The factories read editedForm when they are called, so an editor created outside the opener
    // gets a null target.
    forms::RegisterFormClass(QStringLiteral("TFLangSentD"), [] { return new TFLangSentD(editedForm()); });
    forms::RegisterFormClass(QStringLiteral("TFLangSentD2"), [] { return new TFLangSentD2(editedForm()); });
    setTranslationEditorOpener([](QWidget& form, const QString& filter, bool georgian) {
        editedForm() = &form;
        // The scope guard clears the form even when opening throws.
        const auto forget = qScopeGuard([] { editedForm() = nullptr; });
        forms::OpenRegisteredForm(georgian ? QStringLiteral("TFLangSentD2") : QStringLiteral("TFLangSentD"),
                                  forms::ListMode, true, filter);
    });
}

} // namespace kb::langsent
