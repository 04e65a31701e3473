/*
 * Gives a form the Georgian font from the parameter store. On the sentence editor FLangSentD2,
 * anything named DBGEng, or prefixed cxGridDBBandedColumn, keeps its font. The same applies to
 * anything beneath those parents. Exempt controls are pinned to their current family before the
 * form's font changes. Then every other control and action is set explicitly.
 */
#include "i18n/GeorgianFont.h"

#include "data/ParameterStore.h"

#include <QAction>
#include <QWidget>

namespace kb {
namespace {

bool keepsItsFont(const QWidget* form, const QObject* component)
{
    if (form->objectName() != QLatin1String("FLangSentD2"))
        return false;
    // Walks up the parents and stops at the form, so the form itself never matches.
    for (const QObject* at = component; at && at != form; at = at->parent()) {
        const QString name = at->objectName();
        if (name == QLatin1String("DBGEng") || name.startsWith(QLatin1String("cxGridDBBandedColumn")))
            return true;
    }
    return false;
}

template <typename Component>
void setFamily(Component* component, const QString& family)
{
    // Only the family changes; size and style stay.
    QFont font = component->font();
    font.setFamily(family);
    component->setFont(font);
}

} // namespace

QString GeorgianFontName()
{
    return GetParam(QStringLiteral("Font"), QStringLiteral("ka language Font Name"), QStringLiteral("AcadNusx"));
}

void ApplyGeorgianFont(QWidget* form)
{
    const QString family = GeorgianFontName();
    const QList<QWidget*> controls = form->findChildren<QWidget*>();
    // Controls that keep their font hold it as their own, so the form's new
    // font does not reach them through their parents.
    for (QWidget* control : controls)
        if (keepsItsFont(form, control))
            setFamily(control, control->font().family());
    // Form first, then each child explicitly, so that children with fonts of their own get the
    // family too.
    setFamily(form, family);
    for (QWidget* control : controls)
        if (!keepsItsFont(form, control))
            setFamily(control, family);
    // Actions are not widgets and have their own font, so they are set separately.
    for (QAction* action : form->findChildren<QAction*>())
        if (!keepsItsFont(form, action))
            setFamily(action, family);
}

} // namespace kb
