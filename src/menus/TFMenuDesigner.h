#pragma once

#include "menus/MenuDesignModel.h"

#include <QDialog>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QMenuBar;

namespace kb::menus {

// The designer's tree: nodes move by dragging, but never onto a design-time item.
class MenuTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit MenuTree(QWidget* parent = nullptr);
    // Whether a dragged node may be dropped onto the item (null: the top level).
    static bool mayDropOnto(const QTreeWidgetItem* target);

protected:
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// "Menü Tasarım": the form's menu as a tree of caption, component name, tag
// and command; new items and sub-items, deletion of database items, their
// commands in the script window, and the save into TDMENU at OK.
class TFMenuDesigner : public QDialog {
    Q_OBJECT

public:
    enum Column { CaptionColumn = 0, NameColumn = 1, TagColumn = 2, CommandColumn = 3 };

    TFMenuDesigner(const QString& formName, QMenuBar& menu, QWidget* parent = nullptr);
    ~TFMenuDesigner() override;

    // Edits a command; nullopt when cancelled. The script window by default.
    std::function<std::optional<QString>(const QString& command)> editCommand;

    void addMenu();
    void addSubMenu();
    void deleteNode();
    void editNodeCommand();
    // The actions of the context menu follow the selection.
    void updateActions();

    QList<MenuNode> nodes() const;
    const QList<int>& deletedIds() const { return deletedIds_; }

    MenuTree* TreeList = nullptr;
    QAction* AYeniMenu = nullptr;
    QAction* AYeniAltMenu = nullptr;
    QAction* ASil = nullptr;
    QAction* AKaynakKod = nullptr;

public slots:
    void accept() override;

private:
    void fill(const QList<MenuNode>& roots);
    QTreeWidgetItem* newItem();
    QTreeWidgetItem* selected() const;

    QString formName_;
    std::unique_ptr<MenuRowsTable> rows_;
    QList<int> deletedIds_;
    QMenu* contextMenu_ = nullptr;
};

// Opens the designer for a form's menu, modally; true when closed with OK.
// Throws when the form's rows cannot be read.
bool MenuDesign(QWidget& form, QMenuBar& menu);

// The form's "Menu Olustur" action: build the menu, design it, and build it
// again when the designer was closed with OK. Failures are shown.
void MenuOlustur(QWidget& form);

} // namespace kb::menus
