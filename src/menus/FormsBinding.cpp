#include "menus/FormsBinding.h"

#include "menus/FormMenu.h"
#include "menus/MenuCommands.h"

#include "designer/TZenvaroDesigner.h"
#include "forms/FormHooks.h"
#include "forms/TFStdDev.h"
#include "forms/TableForms.h"
#include "script/QObjectAdapter.h"

#include <QFrame>
#include <QMenuBar>

namespace kb::menus {

namespace {

// A standard form's script: its designer component, whose routine calls show
// their own errors, so the form goes on whatever the script does.
class DesignerFormScript : public forms::FormScript {
public:
    explicit DesignerFormScript(designer::TZenvaroDesigner& designer) : designer_(&designer) {}
    void run(const QString& routine) override
    {
        if (designer_)
            designer_->CallScriptRoutine(routine);
    }

private:
    QPointer<designer::TZenvaroDesigner> designer_;
};

forms::FormScript* makeFormScript(QWidget& form, const QString& /*scriptText: the designer reads it with the layout*/)
{
    if (!designer::TZenvaroDesigner::DesigningOn())
        return nullptr;
    auto* designer = form.findChild<designer::TZenvaroDesigner*>(QString(), Qt::FindDirectChildrenOnly);
    if (!designer)
        designer = new designer::TZenvaroDesigner(form);
    auto* standardForm = qobject_cast<forms::TFStdDev*>(&form);
    designer->PrepareDesign(standardForm ? &standardForm->recordPanel() : nullptr);
    return designer->hasScript() ? new DesignerFormScript(*designer) : nullptr;
}

} // namespace

// What form scripts reach of a standard form besides the common members:
// its list print, which form designs bind to a button of their own.
void registerStandardFormMembers()
{
    static const script::ScriptMembers members{{}, {{"ReportClick", "ReportClick"}}};
    static const bool registered = [] {
        script::QObjectAdapter::registerFactory([](QObject* object) -> std::shared_ptr<script::QObjectAdapter> {
            if (qobject_cast<forms::TFStdDev*>(object))
                return std::make_shared<script::QObjectAdapter>(object, &members);
            return nullptr;
        });
        return true;
    }();
    (void)registered;
}

void InstallMenuAndScriptHooks()
{
    registerStandardFormMembers();
    forms::formMenuHook().buildFormMenu = [](QWidget& form, QMenuBar& menu) { BuildFormMenu(form.objectName(), menu); };
    forms::formScriptFactory() = makeFormScript;
    menuScriptHooks().openFormClass = forms::OpenFormClass;
}

} // namespace kb::menus
