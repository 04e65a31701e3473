#pragma once

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace kb::data {
class TZenvaroDB;
}

namespace kb::designer {

// What design mode hands over to be saved.
struct DesignChanges {
    QString formName;
    QWidget* form = nullptr;
    // The designed area: saved as the parent of what lies on it, never as a row.
    QWidget* root = nullptr;
    // Controls added, moved or resized; every control inside them is saved too.
    QList<QPointer<QWidget>> changed;
    // Names of the controls deleted since the last save.
    QStringList deletedNames;
    QString script;
    QString scriptEvents;
    bool maximised = false;
    QSize size;
};

// Whether the control is saved as a FORMDETAY row: it has a name, is not the
// form, the designed area, "Panel3", the designer's own overlay or a part of
// a composite control, and sits on a live windowed control.
bool IsSavedControl(const QWidget& control, const DesignChanges& changes);

// Writes the design in one transaction: the deleted controls' rows go, every
// changed control's row is written (inserted when missing), then the script,
// its event lines and the window size go into the form's FORMLAR row (made
// when the form has none, so that a dialog's script is not lost). Throws the
// database's error; then nothing of the design was written.
void SaveDesign(data::TZenvaroDB& connection, const DesignChanges& changes);

} // namespace kb::designer
