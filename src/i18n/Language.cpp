#include "i18n/Language.h"

#include "app/TFSDM.h"
#include "i18n/FormTranslator.h"
#include "i18n/LanguageState.h"
#include "ui/TFConfirmMsgForm.h"

namespace kb {

void SwitchLanguage(QWidget* mainWindow, const QString& code)
{
    SetLanguage(code);
    TFConfirmMsgForm::setMessageRetranslation(RetranslateShownMessage);
    TranslateForm(mainWindow, FSDM->LanguageCode);
}

} // namespace kb
