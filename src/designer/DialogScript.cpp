#include "designer/DialogScript.h"

#include "designer/TZenvaroDesigner.h"

#include <QEvent>
#include <QWidget>

namespace kb::designer {

namespace {

// Watches the dialog's showing and closing; a dialog ended by accept or
// reject is only hidden, so a hide that the program made counts as closing.
class DialogScriptMoments : public QObject {
public:
    DialogScriptMoments(QWidget& dialog, TZenvaroDesigner& designer) : QObject(&designer), designer_(designer)
    {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous() && !shown_) {
            shown_ = true;
            if (TZenvaroDesigner::DesigningOn()) {
                designer_.PrepareDesign();
                designer_.CallScriptRoutine(QStringLiteral("onFormBeforeShow"));
            }
        } else if ((event->type() == QEvent::Close || (event->type() == QEvent::Hide && !event->spontaneous()))
                   && shown_) {
            shown_ = false;
            designer_.CallScriptRoutine(QStringLiteral("onFormBeforeClose"));
        }
        return false;
    }

private:
    TZenvaroDesigner& designer_;
    bool shown_ = false;
};

} // namespace

TZenvaroDesigner& AttachDialogScript(QWidget& dialog)
{
    auto* designer = dialog.findChild<TZenvaroDesigner*>(QString(), Qt::FindDirectChildrenOnly);
    if (!designer) {
        designer = new TZenvaroDesigner(dialog);
        new DialogScriptMoments(dialog, *designer);
    }
    return *designer;
}

} // namespace kb::designer
