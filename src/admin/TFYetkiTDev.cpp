/*
 * Sets up the rights editor over the USERD rows of the form being edited, with the rights menu in
 * its non-classic mode, and titles its list after that form.
 */
#include "admin/TFYetkiTDev.h"

#include "admin/RightsEditorMenu.h"
#include "forms/TableForms.h"
#include "session/Messages.h"

namespace kb::admin {

TFYetkiTDev::TFYetkiTDev(QWidget* parent) : TFStdDev(parent), caption_(forms::EditedRightsCaption())
{
    setObjectName(QStringLiteral("FYetkiTDev"));
    setWindowTitle(QStringLiteral("Yetki Tanımlama"));
    PrepareRightsList(*this, caption_);
    AddRightsEditorMenu(*this, caption_, false);
    FormCreate();
    controller().listCaption = caption_ + QLatin1Char(' ') + Translated(QStringLiteral("Yetkileri"));
}

} // namespace kb::admin
