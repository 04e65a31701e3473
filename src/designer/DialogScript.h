#pragma once

class QWidget;

namespace kb::designer {

class TZenvaroDesigner;

// Gives a simple dialog its form script: at each showing the designer
// component ("VoskuDesigner", made once) loads the dialog's script and runs
// "onFormBeforeShow"; when the dialog closes (closed, accepted or rejected)
// "onFormBeforeClose" runs. Nothing happens while designing is switched off.
TZenvaroDesigner& AttachDialogScript(QWidget& dialog);

} // namespace kb::designer
