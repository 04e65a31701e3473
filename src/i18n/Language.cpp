/*
 * Connects translation to the message routines and dialog; SwitchLanguage sets the language first,
 * so the main window is translated into the new code.
 */
#include "i18n/Language.h"

#include "i18n/FormTranslator.h"
#include "i18n/LanguageState.h"
#include "session/TFSDM.h"
#include "ui/TFConfirmMsgForm.h"

namespace kb {

void InstallTranslation()
{
    InstallMessageTranslator();
    TFConfirmMsgForm::setMessageRetranslation(RetranslateShownMessage);
}

void SwitchLanguage(QWidget* mainWindow, const QString& code)
{
    SetLanguage(code);
    InstallTranslation();
    TranslateForm(mainWindow, FSDM->LanguageCode);
}

} // namespace kb
