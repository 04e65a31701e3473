/*
 * Adds an editor menu to a data form, fills it with items and swaps the handler of a standard
 * action. Every handler is wrapped in TFStdDev::runGuarded, as the form's own actions are.
 */
#include "admin/EditorMenu.h"

#include "forms/TFStdDev.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace kb::admin {

QMenu* AddEditorMenu(forms::TFStdDev& form)
{
    QMenu* menu = form.StdMenu->addMenu(QStringLiteral("İşlemler"));
    menu->setObjectName(QStringLiteral("mnuIslemler"));
    return menu;
}

QAction* AddEditorItem(QMenu& menu, const char* name, const QString& caption, const std::function<void()>& handler)
{
    QAction* item = menu.addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    QObject::connect(item, &QAction::triggered, &menu, [handler] { forms::TFStdDev::runGuarded(handler); });
    return item;
}

void ReplaceAction(forms::TFStdDev& form, const QString& actionName, const std::function<void()>& handler)
{
    QAction* act = form.action(actionName);
    // Only the form's own connections are dropped, so the old handler stops running while
    // connections to other receivers stay.
    QObject::disconnect(act, &QAction::triggered, &form, nullptr);
    QObject::connect(act, &QAction::triggered, &form, [handler] { forms::TFStdDev::runGuarded(handler); });
}

} // namespace kb::admin
