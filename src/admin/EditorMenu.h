#pragma once

#include <QString>
#include <functional>

class QAction;
class QMenu;

namespace kb::forms {
class TFStdDev;
}

namespace kb::admin {

// The editors' own menu on the form's menu bar ("İşlemler"); its items run
// guarded, as every action of a data form does.
QMenu* AddEditorMenu(forms::TFStdDev& form);
QAction* AddEditorItem(QMenu& menu, const char* name, const QString& caption, const std::function<void()>& handler);

// Replaces what a standard action does (the actions keep their names, rights and keys).
void ReplaceAction(forms::TFStdDev& form, const QString& actionName, const std::function<void()>& handler);

// Runs after what the dataset already does on that event.
template <typename Hook, typename Extra>
void Chain(Hook& hook, Extra extra)
{
    hook = [previous = hook, extra](auto& set) {
        if (previous)
            previous(set);
        extra(set);
    };
}

} // namespace kb::admin
