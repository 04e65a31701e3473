#pragma once

class QLabel;
class QWidget;

namespace kb {

// Gives every label of the form the double-click entry: in Turkish (or with
// "Language" / "Etikete DblClick Ile Translation Gir" not "1") the label is
// renamed and the name kept in the form's FORMLAR row; in another language the
// translator enters the label's translation into the sentence store.
void InstallLabelDoubleClick(QWidget* form);

// What a double-click on the label of the form does.
void LabelDoubleClicked(QWidget* form, QLabel* label);

} // namespace kb
