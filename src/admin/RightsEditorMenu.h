#pragma once

#include <QString>

namespace kb::forms {
class TFStdDev;
}

namespace kb::admin {

// The list of the rights editors: the USERD rows by group, their nine right
// columns, and new rows made for the form with that caption.
void PrepareRightsList(forms::TFStdDev& editor, const QString& caption);

// The menu of the rights editors (TFYetkiTDev and its classic twin TFYetkiT)
// over the USERD rows of the form with that caption: "Grupları Ekle", the
// hidden "Kullanıcıları Ekle", giving and taking every right of the current
// row, and "Kullanıcı Tanımları Formu" (shown and working in the classic twin only).
void AddRightsEditorMenu(forms::TFStdDev& editor, const QString& caption, bool classic);

} // namespace kb::admin
