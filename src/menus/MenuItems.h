#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace kb::menus {

// Menu items as the database menus see them. An item is a QAction (with a
// QMenu when it holds sub-items). Items made from TDMENU have no name and
// carry their MENUID as their tag; items designed into a form have a name and
// tag 0. The name of an item with sub-items may sit on its QMenu.

// The dynamic property that holds an item's tag.
inline constexpr char kTagProperty[] = "Tag";

int itemTag(const QAction& item);
void setItemTag(QAction& item, int tag);
QString itemName(const QAction& item);
// Made from TDMENU: no name and a positive tag.
bool isDatabaseItem(const QAction& item);

// "&Raporlar" and "RAPORLAR" are the same caption.
bool sameCaption(const QString& left, const QString& right);

// The items directly below a menu bar or an item (none for an item without sub-items).
QList<QAction*> topItems(QMenuBar& menu);
QList<QAction*> subItems(QAction& item);
// The sub-menu of an item, made when it has none yet.
QMenu& ensureSubMenu(QAction& item);

// The first item of the list whose caption matches; null when none does.
QAction* findByCaption(const QList<QAction*>& items, const QString& caption);

// Frees every item made by an earlier build, at any depth.
void removeDatabaseItems(QMenuBar& menu);

} // namespace kb::menus
