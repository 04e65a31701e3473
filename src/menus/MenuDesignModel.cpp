/*
 * Turns a form's menu bar into a tree of MenuNode for editing, and writes that tree back as the
 * form's TDMENU rows. MenuRowsTable keeps the form's rows open in one dataset. Its commandsById
 * gives designTree the KOMUT text of each MENUID. Its save step deletes the removed ids and then
 * writes the nodes parent first, inside one transaction. SaveMenuDesign asks for confirmation
 * before handing over to save.
 */
#include "menus/MenuDesignModel.h"

#include "menus/MenuItems.h"

#include "data/SqlLiterals.h"
#include "data/TDDSet.h"
#include "data/dataset/Connection.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace kb::menus {

namespace {

// A node with tag 0 gets an empty command. Separators are skipped, and so are sub-items that have
// a name but no sub-items of their own; hidden sub-items are kept.
MenuNode nodeOf(QAction& item, const QHash<int, QString>& commandsById)
{
    MenuNode node;
    node.caption = item.text();
    node.name = itemName(item);
    node.tag = itemTag(item);
    if (node.tag != 0)
        node.command = commandsById.value(node.tag);
    for (QAction* sub : subItems(item)) {
        if (sub->isSeparator() || (!itemName(*sub).isEmpty() && subItems(*sub).isEmpty()))
            continue;
        node.children.append(nodeOf(*sub, commandsById));
    }
    return node;
}

} // namespace

QList<MenuNode> designTree(QMenuBar& menu, const QHash<int, QString>& commandsById)
{
    QList<MenuNode> roots;
    for (QAction* item : topItems(menu)) {
        // Unlike nodeOf, the top level also drops hidden items.
        if (!item->isVisible() || item->isSeparator() || (!itemName(*item).isEmpty() && subItems(*item).isEmpty()))
            continue;
        roots.append(nodeOf(*item, commandsById));
    }
    return roots;
}

// The dataset is opened at once with the data module's connection, so FSDM must already exist.
MenuRowsTable::MenuRowsTable(QString formName) : formName_(std::move(formName)), rows_(std::make_unique<data::TDDSet>())
{
    rows_->setConnection(&FSDM->DB);
    rows_->eTableName = QStringLiteral("TDMENU");
    rows_->eFilter = QStringLiteral("FORMADI = ") + QuotedSql(formName_);
    rows_->eOrder = QStringLiteral("FORMADI");
    rows_->open();
}

MenuRowsTable::~MenuRowsTable() = default;

QHash<int, QString> MenuRowsTable::commandsById() const
{
    QHash<int, QString> commands;
    const data::Field& id = rows_->fieldByName(QStringLiteral("MENUID"));
    const data::Field& command = rows_->fieldByName(QStringLiteral("KOMUT"));
    // If a MENUID appears twice, the later row's command replaces the earlier one in the hash.
    for (int row = 0; row < rows_->recordCount(); ++row)
        commands.insert(rows_->valueAt(row, id).toInt(), rows_->valueAt(row, command).toString());
    return commands;
}

void MenuRowsTable::remove(const QList<int>& menuIds)
{
    // Ids with no matching row are skipped without error.
    for (int id : menuIds)
        if (rows_->locate(QStringLiteral("MENUID"), {id}))
            rows_->deleteRecord();
}

void MenuRowsTable::save(QList<MenuNode>& roots, const QList<int>& deletedIds)
{
    try {
        data::Transaction transaction(FSDM->DB);
        remove(deletedIds);
        for (MenuNode& node : roots)
            saveNode(node, nullptr);
        transaction.commit();
    } catch (const std::exception&) {
        // The rows rolled back are still in the dataset: read them again, so
        // that a retry writes each node once. A table that cannot be read
        // fails the retry in turn.
        try {
            rows_->close();
            rows_->open();
        } catch (const std::exception&) {
        }
        throw;
    }
}

void MenuRowsTable::saveNode(MenuNode& node, const MenuNode* parent)
{
    // A tag of 0, or a tag no longer present in the rows, appends a new row. For example, a node
    // whose row was deleted elsewhere is saved as a new item.
    if (node.tag != 0 && rows_->locate(QStringLiteral("MENUID"), {node.tag}))
        rows_->edit();
    else
        rows_->append();
    rows_->fieldByName(QStringLiteral("FORMADI")).setValue(formName_);
    rows_->fieldByName(QStringLiteral("CAPTION")).setValue(node.caption);
    // Roots get a null USTMENU. A child can use its parent's tag here because the parent was
    // posted first and its MENUID was read back into it.
    rows_->fieldByName(QStringLiteral("USTMENU")).setValue(parent ? QVariant(parent->tag) : QVariant());
    data::Field& kind = rows_->fieldByName(QStringLiteral("TUR"));
    // Roots are always kind "1". A child keeps the kind it already has and gets "0" only when it
    // has none.
    if (!parent)
        kind.setValue(QStringLiteral("1"));
    else if (kind.asString().isEmpty())
        kind.setValue(QStringLiteral("0"));
    rows_->fieldByName(QStringLiteral("KOMUT")).setValue(node.command);
    rows_->post();
    // The tag is reread after post, so a new node carries the id of its new row for its children
    // and for any later save.
    node.tag = int(rows_->fieldByName(QStringLiteral("MENUID")).asInteger());
    for (MenuNode& child : node.children)
        saveNode(child, &node);
}

SaveOutcome SaveMenuDesign(MenuRowsTable& table, QList<MenuNode>& roots, const QList<int>& deletedIds)
{
    // Declining the first question means nothing was saved. Declining the deletion question
    // returns KeepOpen, which also leaves the rows untouched. Errors from save propagate to the
    // caller.
    if (!Confirm(QStringLiteral("Yaptığınız Değişiklikler Kaydedilecek ; Emin misiniz ?")))
        return SaveOutcome::NotSaved;
    if (!deletedIds.isEmpty()
        && !Confirm(QStringLiteral("Kaldırılan menüler kalıcı olarak silinecektir. Devam edilsin mi ?")))
        return SaveOutcome::KeepOpen;
    table.save(roots, deletedIds);
    return SaveOutcome::Saved;
}

} // namespace kb::menus
