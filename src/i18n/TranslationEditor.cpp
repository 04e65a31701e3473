/*
 * Holds the one process-wide translation-editor opener and runs it for a form. After the editor
 * returns, the form is translated again so that edited texts show at once.
 */
#include "i18n/TranslationEditor.h"

#include "i18n/FormTranslationRows.h"
#include "i18n/FormTranslator.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QWidget>

namespace kb {
namespace {

TranslationEditorOpener& installedOpener()
{
    // This is a function-local static, so it exists on first use whether the opener is installed
    // before or after the first call.
    static TranslationEditorOpener opener;
    return opener;
}

} // namespace

void setTranslationEditorOpener(TranslationEditorOpener opener) { installedOpener() = std::move(opener); }

void OpenTranslationEditor(QWidget* form)
{
    // Without a form, a system data module or SQL Server, the call does nothing, with no message.
    if (!form || !FSDM || !FSDM->IsSqlServer)
        return;
    const QString filter = TranslationEditorFilter(form->objectName(), FSDM->LanguageCode);
    if (!installedOpener()) {
        ShowInfo(QStringLiteral("The translation editor is not available in this version."));
        return;
    }
    // Georgian is recognised by the language code "ka". TranslateForm runs only after the opener
    // returns.
    installedOpener()(*form, filter, FSDM->LanguageCode == QLatin1String("ka"));
    TranslateForm(form, FSDM->LanguageCode);
}

} // namespace kb
