#include "menus/FormMenu.h"

#include "menus/MenuCommands.h"
#include "menus/MenuItems.h"

#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QWidget>
#include <functional>

namespace kb::menus {

namespace {

struct MenuRow {
    int menuId = 0;
    QString caption;
};

// The rows of a TDMENU query, read out before the next query replaces them.
QList<MenuRow> menuRows(const QString& sql)
{
    std::unique_ptr<data::TDDSet> query;
    QList<MenuRow> rows;
    if (!OpenNewQuery(query, sql))
        return rows;
    data::Field& id = query->fieldByName(QStringLiteral("MENUID"));
    data::Field& caption = query->fieldByName(QStringLiteral("CAPTION"));
    for (query->first(); !query->eof(); query->next())
        rows.append({int(id.asInteger()), caption.asString()});
    return rows;
}

QString topRowsSql(const QString& formName)
{
    return QStringLiteral("SELECT *,   (select top 1 sm.ustmenu from tdmenu sm where sm.ustmenu= TDMENU.MENUID) AS  "
                          "HASSUBITEM   FROM TDMENU    WHERE (USTMENU=0 OR USTMENU IS NULL) AND  FORMADI=")
        + QuotedSql(formName);
}

QString childRowsSql(int parentId, const QString& formName)
{
    // The parent id follows a literal 0, as the stored menus were always read.
    return QStringLiteral("SELECT * FROM TDMENU WHERE USTMENU=0") + QString::number(parentId)
        + QStringLiteral(" AND  FORMADI=") + QuotedSql(formName);
}

void takeOver(QAction& item, const MenuRow& row)
{
    item.setText(row.caption);
    setItemTag(item, row.menuId);
    // A design-time item taken over loses its own handler, as it would on
    // any rebuild; its sub-items stay.
    QObject::disconnect(&item, &QAction::triggered, nullptr, nullptr);
    QObject::connect(&item, &QAction::triggered, &item, [&item] { RunMenuCommandShowingErrors(item); });
}

// Path: the ids of the items above, so that rows pointing at each other in
// a circle end instead of nesting without end.
void buildChildren(QAction& parent, const QString& formName, QSet<int>& path)
{
    const int parentId = itemTag(parent);
    if (path.contains(parentId))
        return;
    const QList<MenuRow> rows = menuRows(childRowsSql(parentId, formName));
    if (rows.isEmpty())
        return;
    path.insert(parentId);
    QMenu& sub = ensureSubMenu(parent);
    for (const MenuRow& row : rows) {
        QAction* item = findByCaption(sub.actions(), row.caption);
        if (!item)
            item = sub.addAction(row.caption);
        takeOver(*item, row);
        buildChildren(*item, formName, path);
    }
    path.remove(parentId);
}

void build(const QString& formName, const std::function<QMenuBar&()>& menuBar)
{
    const QList<MenuRow> rows = menuRows(topRowsSql(formName));
    if (rows.isEmpty())
        return;
    QMenuBar& menu = menuBar();
    removeDatabaseItems(menu);
    QSet<int> path;
    for (const MenuRow& row : rows) {
        QAction* item = findByCaption(topItems(menu), row.caption);
        if (!item)
            item = menu.addAction(row.caption);
        takeOver(*item, row);
        buildChildren(*item, formName, path);
    }
}

} // namespace

void BuildFormMenu(const QString& formName, QMenuBar& menu)
{
    build(formName, [&menu]() -> QMenuBar& { return menu; });
}

QMenuBar* formMenuBar(QWidget& form)
{
    if (auto* named = form.findChild<QMenuBar*>(QStringLiteral("StdMenu")))
        return named;
    return form.findChild<QMenuBar*>();
}

QMenuBar& ensureFormMenuBar(QWidget& form)
{
    QMenuBar* menu = formMenuBar(form);
    if (!menu) {
        menu = new QMenuBar(&form);
        if (form.layout())
            form.layout()->setMenuBar(menu);
    }
    return *menu;
}

void BuildFormMenu(QWidget& form)
{
    build(form.objectName(), [&form]() -> QMenuBar& { return ensureFormMenuBar(form); });
}

} // namespace kb::menus
