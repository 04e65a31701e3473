#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

class QMenuBar;

namespace kb::data {
class TDDSet;
}

namespace kb::menus {

// A node of the menu designer's tree: an item of the form's menu, or a new
// one. Tag is the item's MENUID (0 for design-time items and new nodes).
struct MenuNode {
    QString caption;
    QString name;
    int tag = 0;
    QString command;
    QList<MenuNode> children;
};

// Design-time items (they have a name) keep their captions and stay.
inline bool isEditableNode(const MenuNode& node) { return node.name.isEmpty(); }
// Nodes may be dropped only onto nodes whose tag is not "0".
inline bool acceptsDrop(const QString& targetTag) { return targetTag != QLatin1String("0"); }

// The tree of a menu: its visible top-level items and, below them, all their
// sub-items; a named item without sub-items is left out. Commands come from
// the rows by tag.
QList<MenuNode> designTree(QMenuBar& menu, const QHash<int, QString>& commandsById);

// The form's TDMENU rows while the designer is open.
class MenuRowsTable {
public:
    explicit MenuRowsTable(QString formName);
    ~MenuRowsTable();

    // KOMUT by MENUID.
    QHash<int, QString> commandsById() const;
    // Deletes the rows of DeletedIds (only those; rows of their sub-items
    // stay), then writes every node from the top down: a node with a MENUID
    // changes its row, one without (or whose row has gone) gets a new row, and
    // takes the row's MENUID so that its children refer to it. One
    // transaction: a failure throws and leaves TDMENU as it was.
    void save(QList<MenuNode>& roots, const QList<int>& deletedIds);

private:
    void remove(const QList<int>& menuIds);
    void saveNode(MenuNode& node, const MenuNode* parent);

    QString formName_;
    std::unique_ptr<data::TDDSet> rows_;
};

enum class SaveOutcome { Saved, NotSaved, KeepOpen };

// Closing the designer with OK: the questions, then the deletions and the save.
SaveOutcome SaveMenuDesign(MenuRowsTable& table, QList<MenuNode>& roots, const QList<int>& deletedIds);

} // namespace kb::menus
