/*
 * Shows a form's menu as an editable tree and writes it back to TDMENU on OK. The constructor
 * builds the tree from designTree over the live menu bar and the rows' commands. Each tree item
 * keeps its node in four text columns, and nodes() reads them back into MenuNode values.
 * Context-menu actions add, nest, delete and script nodes, and deleting a node with a tag records
 * its MENUID in deletedIds_. accept hands the tree and those ids to SaveMenuDesign. MenuOlustur
 * builds the form menu, opens the designer and rebuilds the menu after an OK.
 */
#include "menus/TFMenuDesigner.h"

#include "menus/FormMenu.h"

#include "core/UserInterface.h"
#include "data/dataset/DataSetError.h"
#include "designer/ScriptWritingGuard.h"
#include "designer/TFDebugForm.h"
#include "session/Messages.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kb::menus {

namespace {

// Every item may be dragged and take drops here; whether a drop onto it is allowed is decided
// later by MenuTree from its Tag text.
constexpr Qt::ItemFlags kFixedFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;

void setNode(QTreeWidgetItem& item, const MenuNode& node)
{
    item.setText(TFMenuDesigner::CaptionColumn, node.caption);
    item.setText(TFMenuDesigner::NameColumn, node.name);
    item.setText(TFMenuDesigner::TagColumn, QString::number(node.tag));
    item.setText(TFMenuDesigner::CommandColumn, node.command);
    // Only nodes without a name get ItemIsEditable, so design-time captions cannot be edited in
    // place.
    item.setFlags(isEditableNode(node) ? kFixedFlags | Qt::ItemIsEditable : kFixedFlags);
}

MenuNode nodeOf(const QTreeWidgetItem& item)
{
    MenuNode node;
    node.caption = item.text(TFMenuDesigner::CaptionColumn);
    node.name = item.text(TFMenuDesigner::NameColumn);
    // The tag is read back from its text; a text that is not a number gives 0.
    node.tag = item.text(TFMenuDesigner::TagColumn).toInt();
    node.command = item.text(TFMenuDesigner::CommandColumn);
    for (int i = 0; i < item.childCount(); ++i)
        node.children.append(nodeOf(*item.child(i)));
    return node;
}

void addItems(QTreeWidgetItem* parent, QTreeWidget& tree, const QList<MenuNode>& nodes)
{
    for (const MenuNode& node : nodes) {
        // A null parent puts the item at the top level of the tree.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
        setNode(*item, node);
        addItems(item, tree, node.children);
    }
}

bool editable(const QTreeWidgetItem* item)
{
    // A null item counts as not editable, so delete and script stay off when nothing is selected.
    return item && item->text(TFMenuDesigner::NameColumn).isEmpty();
}

} // namespace

MenuTree::MenuTree(QWidget* parent) : QTreeWidget(parent)
{
    setDragDropMode(QAbstractItemView::InternalMove);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
}

bool MenuTree::mayDropOnto(const QTreeWidgetItem* target)
{
    // A null target is the top level and always accepts. An item refuses only when its Tag text is
    // exactly "0", which covers design-time items and new nodes, because setNode writes tag 0 as
    // "0".
    return !target || acceptsDrop(target->text(TFMenuDesigner::TagColumn));
}

void MenuTree::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeWidget::dragMoveEvent(event);
    // The base handler runs first to set the indicator position. Only drops onto an item are
    // checked; drops between items pass.
    if (dropIndicatorPosition() == OnItem && !mayDropOnto(itemAt(event->position().toPoint())))
        event->ignore();
}

void MenuTree::dropEvent(QDropEvent* event)
{
    // The same test is repeated on drop, since an ignored move event alone does not stop the base
    // class from moving the item.
    if (dropIndicatorPosition() == OnItem && !mayDropOnto(itemAt(event->position().toPoint()))) {
        event->ignore();
        return;
    }
    QTreeWidget::dropEvent(event);
}

TFMenuDesigner::TFMenuDesigner(const QString& formName, QMenuBar& menu, QWidget* parent)
    : QDialog(parent), formName_(formName), rows_(std::make_unique<MenuRowsTable>(formName))
{
    setObjectName(QStringLiteral("TFMenuDesigner"));
    setWindowTitle(Translated(QStringLiteral("Menü Tasarım")));
    resize(640, 420);
    // Commands are edited in the script window unless editCommand is replaced before use.
    editCommand = [this](const QString& command) { return designer::TFDebugForm::editScript(command, this); };

    auto* layout = new QVBoxLayout(this);
    TreeList = new MenuTree(this);
    TreeList->setObjectName(QStringLiteral("TreeList"));
    TreeList->setHeaderLabels({QStringLiteral("Caption"), QStringLiteral("Name"), QStringLiteral("Tag"),
                               QStringLiteral("Komut")});
    TreeList->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(TreeList, 1);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(Translated(QStringLiteral("Tamam")), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOK"));
    buttons->addButton(Translated(QStringLiteral("İptal")), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TFMenuDesigner::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFMenuDesigner::reject);
    layout->addWidget(buttons);

    contextMenu_ = new QMenu(this);
    AYeniMenu = contextMenu_->addAction(Translated(QStringLiteral("Yeni Menü Ekle")), this, &TFMenuDesigner::addMenu);
    AYeniAltMenu = contextMenu_->addAction(Translated(QStringLiteral("Yeni Alt Menü Ekle")), this, &TFMenuDesigner::addSubMenu);
    ASil = contextMenu_->addAction(Translated(QStringLiteral("Sil")), this, &TFMenuDesigner::deleteNode);
    AKaynakKod = contextMenu_->addAction(Translated(QStringLiteral("Kaynak Kodunu Oluştur/Göster")), this,
                                         &TFMenuDesigner::editNodeCommand);
    connect(TreeList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        updateActions();
        contextMenu_->popup(TreeList->viewport()->mapToGlobal(at));
    });
    connect(TreeList, &QTreeWidget::itemSelectionChanged, this, &TFMenuDesigner::updateActions);

    // The rows are read first because the tree's Komut column comes from them by MENUID.
    fill(designTree(menu, rows_->commandsById()));
    updateActions();
}

TFMenuDesigner::~TFMenuDesigner() = default;

void TFMenuDesigner::fill(const QList<MenuNode>& roots)
{
    TreeList->clear();
    addItems(nullptr, *TreeList, roots);
    TreeList->expandAll();
}

QTreeWidgetItem* TFMenuDesigner::selected() const
{
    // Only a current item that is also selected counts, so after the selection is cleared no
    // action has a target.
    return TreeList->currentItem() && TreeList->currentItem()->isSelected() ? TreeList->currentItem() : nullptr;
}

QTreeWidgetItem* TFMenuDesigner::newItem()
{
    MenuNode node;
    // A new node has no name and tag 0, so it is editable, and its Tag text "0" makes it refuse
    // drops.
    node.caption = Translated(QStringLiteral("Yeni Menü"));
    auto* item = new QTreeWidgetItem();
    setNode(*item, node);
    return item;
}

void TFMenuDesigner::addMenu()
{
    QTreeWidgetItem* at = selected();
    QTreeWidgetItem* item = newItem();
    // A new item goes right after the selected one among its siblings. With a top-level selection,
    // or none, it is appended at the end of the top level.
    if (at && at->parent())
        at->parent()->insertChild(at->parent()->indexOfChild(at) + 1, item);
    else
        TreeList->addTopLevelItem(item);
    TreeList->setCurrentItem(item);
}

void TFMenuDesigner::addSubMenu()
{
    QTreeWidgetItem* at = selected();
    if (!at)
        return;
    QTreeWidgetItem* item = newItem();
    at->addChild(item);
    at->setExpanded(true);
    TreeList->setCurrentItem(item);
}

void TFMenuDesigner::deleteNode()
{
    QTreeWidgetItem* at = selected();
    if (!editable(at))
        return;
    // Only nodes with a MENUID have a row to delete, so new nodes simply vanish. Sub-items leave
    // the tree with this item, but their ids are not recorded.
    const int id = at->text(TagColumn).toInt();
    if (id != 0)
        deletedIds_.append(id);
    // Deleting a QTreeWidgetItem removes it, and its children, from the tree.
    delete at;
    updateActions();
}

void TFMenuDesigner::editNodeCommand()
{
    QTreeWidgetItem* at = selected();
    if (!editable(at))
        return;
    // A cancelled edit, shown as nullopt, leaves the command text as it was.
    if (const std::optional<QString> command = editCommand(at->text(CommandColumn)))
        at->setText(CommandColumn, *command);
}

void TFMenuDesigner::updateActions()
{
    QTreeWidgetItem* at = selected();
    // A sub-item may be added below any selected node. Delete and script need an editable one.
    AYeniAltMenu->setEnabled(at != nullptr);
    ASil->setEnabled(editable(at));
    AKaynakKod->setEnabled(editable(at));
}

QList<MenuNode> TFMenuDesigner::nodes() const
{
    QList<MenuNode> roots;
    for (int i = 0; i < TreeList->topLevelItemCount(); ++i)
        roots.append(nodeOf(*TreeList->topLevelItem(i)));
    return roots;
}

void TFMenuDesigner::accept()
{
    // SaveMenuDesign takes this copy by reference and may give its nodes new MENUIDs. Nothing here
    // writes them back to the tree items.
    QList<MenuNode> roots = nodes();
    try {
        // KeepOpen returns without closing, and deletedIds_ stays as collected so a later OK still
        // deletes those rows.
        if (SaveMenuDesign(*rows_, roots, deletedIds_) == SaveOutcome::KeepOpen)
            return;
    } catch (const std::exception& error) {
        // A failed save keeps the designer open with the user's tree.
        ui().showError(data::errorText(error));
        return;
    }
    // Reached on Saved and on NotSaved alike; both close the dialog with Accepted.
    deletedIds_.clear();
    QDialog::accept();
}

bool MenuDesign(QWidget& form, QMenuBar& menu)
{
    // The designer is parented to the form and lives on the stack only while exec runs.
    TFMenuDesigner designer(form.objectName(), menu, &form);
    return designer.exec() == QDialog::Accepted;
}

void MenuOlustur(QWidget& form)
{
    // The designer writes command scripts in the script window.
    if (!designer::ScriptWritingAllowed())
        return;
    // The menu is built before the designer so the tree shows the current items, then rebuilt
    // after OK so the saved rows appear. Errors from either build or from reading the rows are
    // shown, not passed on.
    try {
        BuildFormMenu(form);
        if (MenuDesign(form, ensureFormMenuBar(form)))
            BuildFormMenu(form);
    } catch (const std::exception& error) {
        ui().showError(data::errorText(error));
    }
}

} // namespace kb::menus
