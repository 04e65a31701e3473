/*
 * Gives the database menus one view of Qt menu items. An item's tag lives in a dynamic property,
 * and its name sits on the action or else on its sub-menu. An item counts as built from TDMENU
 * when it has no name and a positive tag. Captions compare without accelerator ampersands and
 * without case. Removal walks the bar recursively: database items are detached from their owner
 * and scheduled for deletion, and the walk descends only into items that stay.
 */
#include "menus/MenuItems.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace kb::menus {

namespace {

// Drops each single '&' and turns "&&" into one '&'. So "&Raporlar" gives "Raporlar", "A&&B" gives
// "A&B", and a lone trailing '&' disappears.
QString withoutAccelerators(const QString& caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&&" stands for a literal ampersand.
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                plain += caption.at(++i);
            continue;
        }
        plain += caption.at(i);
    }
    return plain;
}

// The sub-menu of a removed item is not walked; it is scheduled for deletion whole together with
// its item.
void removeDatabaseItemsBelow(const QList<QAction*>& items, QWidget& owner)
{
    for (QAction* item : items) {
        if (isDatabaseItem(*item)) {
            owner.removeAction(item);
            if (QMenu* sub = item->menu())
                sub->deleteLater();
            // deleteLater lets the objects go once control is back in the event loop, not while
            // the list is still being walked.
            item->deleteLater();
            continue;
        }
        if (QMenu* sub = item->menu())
            removeDatabaseItemsBelow(sub->actions(), *sub);
    }
}

} // namespace

int itemTag(const QAction& item)
{
    // A missing property converts to 0, so an item never given a tag counts as a design-time item.
    return item.property(kTagProperty).toInt();
}

void setItemTag(QAction& item, int tag)
{
    item.setProperty(kTagProperty, tag);
}

QString itemName(const QAction& item)
{
    if (!item.objectName().isEmpty())
        return item.objectName();
    // The name of an item with sub-items may be on its QMenu, so that name is used when the action
    // has none.
    return item.menu() ? item.menu()->objectName() : QString();
}

bool isDatabaseItem(const QAction& item)
{
    // A named item, or one whose tag is 0 or negative, is never treated as a database item.
    return itemName(item).isEmpty() && itemTag(item) > 0;
}

bool sameCaption(const QString& left, const QString& right)
{
    return withoutAccelerators(left).compare(withoutAccelerators(right), Qt::CaseInsensitive) == 0;
}

QList<QAction*> topItems(QMenuBar& menu)
{
    return menu.actions();
}

QList<QAction*> subItems(QAction& item)
{
    return item.menu() ? item.menu()->actions() : QList<QAction*>();
}

QMenu& ensureSubMenu(QAction& item)
{
    if (!item.menu()) {
        // The menu lives as long as the item does.
        auto* sub = new QMenu();
        // The sub-menu is made without a parent, so this connection ties its lifetime to the
        // item's.
        QObject::connect(&item, &QObject::destroyed, sub, &QObject::deleteLater);
        item.setMenu(sub);
    }
    return *item.menu();
}

QAction* findByCaption(const QList<QAction*>& items, const QString& caption)
{
    for (QAction* item : items)
        if (!item->isSeparator() && sameCaption(item->text(), caption))
            return item;
    return nullptr;
}

void removeDatabaseItems(QMenuBar& menu)
{
    removeDatabaseItemsBelow(menu.actions(), menu);
}

} // namespace kb::menus
