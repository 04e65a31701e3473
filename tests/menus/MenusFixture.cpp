/*
 * Supplies the shared setup for menu tests. The constructor makes sure the framework tables exist
 * and replaces the global menu script hooks with lambdas that append one text line per call to
 * hookCalls. The destructor puts back the hooks copied into savedHooks_ during member
 * initialisation. addMenuRow writes TDMENU rows through SQL. menuOutline and itemAt read a built
 * QMenuBar back: the first as one caption string, the second by walking captions down one level at
 * a time.
 */
#include "MenusFixture.h"

#include "menus/MenuItems.h"

#include "data/Schema.h"
#include "data/SqlLiterals.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace kb::test {

namespace {

// Brackets appear only when an item's submenu has actions, so an empty submenu shows as its bare
// caption; "Dosya" with children "Yeni" and "Aç" gives "Dosya[Yeni,Aç]".
QString outline(const QList<QAction*>& items)
{
    QStringList parts;
    for (QAction* item : items) {
        QString part = item->text();
        if (item->menu() && !item->menu()->actions().isEmpty())
            part += QLatin1Char('[') + outline(item->menu()->actions()) + QLatin1Char(']');
        parts.append(part);
    }
    return parts.join(QLatin1Char(','));
}

} // namespace

MenusTest::MenusTest() : savedHooks_(menus::menuScriptHooks())
{
    EnsureFrameworkTables();
    auto& hooks = menus::menuScriptHooks();
    // The lambdas capture this, so they must not outlive the fixture; that is why the destructor
    // restores the saved hooks.
    hooks.openFormClass = [this](const QString& name, int mode) {
        hookCalls.append(QStringLiteral("FCSR %1 %2").arg(name).arg(mode));
    };
    hooks.runQueryReport = [this](const QString& file) { hookCalls.append(QStringLiteral("RaporHazirla ") + file); };
}

MenusTest::~MenusTest()
{
    menus::menuScriptHooks() = savedHooks_;
}

void MenusTest::addMenuRow(int menuId, const QString& formName, const QString& caption, std::optional<int> parent,
                           const QString& command)
{
    // The first arg fills %1 and the multi-arg call fills %2 to %6 in order. TUR is '1' when the
    // parent is missing or 0 and '0' otherwise: nullopt stores USTMENU NULL with TUR '1', and
    // parent 5 stores 5 with TUR '0'.
    exec(QStringLiteral("INSERT INTO TDMENU (MENUID, FORMADI, CAPTION, USTMENU, TUR, KOMUT) VALUES (%1, %2, %3, %4, %5, %6)")
             .arg(menuId)
             .arg(QuotedSql(formName), QuotedSql(caption), parent ? QString::number(*parent) : QStringLiteral("NULL"),
                  QuotedSql(parent.value_or(0) == 0 ? QStringLiteral("1") : QStringLiteral("0")), QuotedSql(command)));
}

QString menuOutline(QMenuBar& menu)
{
    return outline(menu.actions());
}

QAction* itemAt(QMenuBar& menu, const QStringList& captions)
{
    QList<QAction*> level = menu.actions();
    QAction* found = nullptr;
    // Each caption is looked up only among the sub-items of the previous match; an empty caption
    // list returns null.
    for (const QString& caption : captions) {
        found = menus::findByCaption(level, caption);
        if (!found)
            return nullptr;
        level = menus::subItems(*found);
    }
    return found;
}

} // namespace kb::test
