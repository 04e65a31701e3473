#pragma once

class QWidget;

namespace kb::designer {

// A simple dialog's hidden way into design mode: the action "ADesign" on
// Ctrl+Alt+D, with no button on the dialog. It goes through the same gates
// as the data forms' "Form Tasarımı Aktif"; the dialog's content panel (or
// the dialog) is the designed area.
void AttachDialogDesign(QWidget& dialog, QWidget* designedArea);

} // namespace kb::designer
