/*
 * Adds a hidden action to a dialog that starts form design on Ctrl+Alt+D and shows any error that
 * starting throws.
 */
#include "designer/DialogDesign.h"

#include "designer/DesignSession.h"

#include "core/UserInterface.h"
#include "data/dataset/DataSetError.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

namespace kb::designer {

void AttachDialogDesign(QWidget& dialog, QWidget* designedArea)
{
    auto* action = new QAction(QStringLiteral("Form Tasarımı Aktif"), &dialog);
    action->setObjectName(QStringLiteral("ADesign"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
    // WindowShortcut makes the key work anywhere in the dialog's window.
    action->setShortcutContext(Qt::WindowShortcut);
    dialog.addAction(action);
    // The QPointer makes the action fall back to the dialog itself once the designed area is
    // destroyed.
    QPointer<QWidget> area = designedArea;
    QObject::connect(action, &QAction::triggered, &dialog, [&dialog, area] {
        try {
            StartFormDesign(dialog, area ? area.data() : &dialog);
        } catch (const std::exception& error) {
            ui().showError(data::errorText(error));
        }
    });
}

} // namespace kb::designer
