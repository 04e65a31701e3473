/*
 * Builds the designer's tool window: a toolbar of commands over the surface's selection and a
 * tabbed palette of control classes. Actions forward to the design surface or to the session's
 * other windows. Palette buttons call chooseClass(), which puts the surface into insert mode, and
 * the surface's insertModeEnded signal brings every page back to its selection button. Selection
 * changes enable or disable the selection commands. Closing the window first asks the session
 * whether design may end, then schedules the session's deletion.
 */
#include "designer/TFToolForm.h"

#include "designer/DesignSession.h"
#include "designer/DesignSurface.h"
#include "designer/TFDebugForm.h"
#include "designer/TFFieldList.h"
#include "designer/TFObjectInspector.h"
#include "designer/TabOrderDialog.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kb::designer {

// The page captions and class names here also fill the field property dialog's class list. Each
// class gets a palette button named "btn" + class.
QList<QPair<QString, QStringList>> TFToolForm::palettePages()
{
    return {
        {QStringLiteral("Standard"),
         {QStringLiteral("TcxLabel"), QStringLiteral("TcxDBLabel"), QStringLiteral("TcxDBTextEdit"), QStringLiteral("TcxDBMemo"),
          QStringLiteral("TcxDBCheckBox"), QStringLiteral("TcxDBRadioGroup"), QStringLiteral("TcxDBMaskEdit"),
          QStringLiteral("TcxDBComboBox"), QStringLiteral("TcxDBCurrencyEdit"), QStringLiteral("TcxDBLookupComboBox")}},
        {QStringLiteral("Advanced"),
         {QStringLiteral("TBitBtn"), QStringLiteral("TSpeedButton"), QStringLiteral("TMaskEdit"), QStringLiteral("TImage"),
          QStringLiteral("TShape"), QStringLiteral("TBevel"), QStringLiteral("TStaticText")}},
        {QStringLiteral("DB Controls"), {QStringLiteral("TDBEdit"), QStringLiteral("TDBMemo")}},
    };
}

TFToolForm::TFToolForm(DesignSession& session, QWidget* parent) : QWidget(parent, Qt::Tool), session_(session)
{
    setObjectName(QStringLiteral("ToolForm"));
    setWindowTitle(QStringLiteral("Vosku Form Designer"));
    // Closing does not delete the window. closeEvent alone decides whether the session ends.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Actions come first, because buildActions creates the vertical layout that buildPalette later
    // adds the palette to through layout().
    buildActions();
    buildPalette();
    connect(&session_.surface(), &DesignSurface::selectionChanged, this, &TFToolForm::updateActions);
    connect(&session_.surface(), &DesignSurface::insertModeEnded, this, &TFToolForm::selectButtons);
    // Runs once at start, so the selection commands begin disabled when nothing is selected.
    updateActions();
    resize(640, 110);
}

void TFToolForm::buildActions()
{
    DesignSurface& surface = session_.surface();
    // Each action is parented to the window, named after its member (e.g. "ADelete") and connected
    // to its handler.
    const auto add = [this](QAction*& action, const char* name, const QString& caption, auto handler) {
        action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
    };
    add(ALock, "ALock", QStringLiteral("Lock"), [&surface] { surface.toggleLock(); });
    add(AAlignToGrid, "AAlignToGrid", QStringLiteral("Align to Grid"), [&surface] { surface.alignToGrid(); });
    // Align and Size open their menus.
    AAlign = new QAction(QStringLiteral("Align"), this);
    AAlign->setObjectName(QStringLiteral("AAlign"));
    ASize = new QAction(QStringLiteral("Size"), this);
    ASize->setObjectName(QStringLiteral("ASize"));
    add(ATabOrder, "ATabOrder", QStringLiteral("Tab Order"), [this] { editTabOrder(); });
    add(ADelete, "ADelete", QStringLiteral("Delete"), [&surface] { surface.deleteSelection(); });
    add(ACopy, "ACopy", QStringLiteral("Copy"), [&surface] { surface.copySelection(); });
    add(ACut, "ACut", QStringLiteral("Cut"), [&surface] { surface.cutSelection(); });
    add(APaste, "APaste", QStringLiteral("Paste"), [&surface] { surface.paste(); });
    // "Load from file" shows and raises the session's script window rather than reading a file
    // here.
    add(ALoad, "ALoad", QStringLiteral("Load from file"), [this] {
        session_.scriptWindow().show();
        session_.scriptWindow().raise();
    });
    add(ASave, "ASave", QStringLiteral("Save to file"), [this] { session_.save(); });
    // The field list is refreshed before it is shown, so it lists the form's current data sources
    // and fields.
    add(AFieldList, "AFieldList", QStringLiteral("Field List"), [this] {
        session_.fieldList().refresh();
        session_.fieldList().show();
        session_.fieldList().raise();
    });
    add(AInspector, "AInspector", QStringLiteral("Object Inspector"), [this] {
        session_.inspector().show();
        session_.inspector().raise();
    });

    auto* alignMenu = new QMenu(this);
    const QList<QPair<QString, DesignSurface::Align>> aligns{
        {QStringLiteral("Align Lefts"), DesignSurface::Align::Lefts},
        {QStringLiteral("Align Rights"), DesignSurface::Align::Rights},
        {QStringLiteral("Align Tops"), DesignSurface::Align::Tops},
        {QStringLiteral("Align Bottoms"), DesignSurface::Align::Bottoms},
        {QStringLiteral("Align Horizontal Centers"), DesignSurface::Align::HorizontalCenters},
        {QStringLiteral("Align Vertical Centers"), DesignSurface::Align::VerticalCenters},
        {QStringLiteral("Center Horizontally in Parent"), DesignSurface::Align::CenterInParentH},
        {QStringLiteral("Center Vertically in Parent"), DesignSurface::Align::CenterInParentV}};
    for (const auto& [caption, kind] : aligns)
        alignMenu->addAction(caption, this, [&surface, kind = kind] { surface.align(kind); });
    AAlign->setMenu(alignMenu);
    auto* sizeMenu = new QMenu(this);
    const QList<QPair<QString, DesignSurface::Size>> sizes{
        {QStringLiteral("Shrink Width to Smallest"), DesignSurface::Size::WidthToSmallest},
        {QStringLiteral("Grow Width to Largest"), DesignSurface::Size::WidthToLargest},
        {QStringLiteral("Shrink Height to Smallest"), DesignSurface::Size::HeightToSmallest},
        {QStringLiteral("Grow Height to Largest"), DesignSurface::Size::HeightToLargest}};
    for (const auto& [caption, kind] : sizes)
        sizeMenu->addAction(caption, this, [&surface, kind = kind] { surface.resizeSelection(kind); });
    ASize->setMenu(sizeMenu);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* action : {ALoad, ASave, AFieldList, AInspector})
        bar->addAction(action);
    bar->addSeparator();
    for (QAction* action : {ALock, AAlignToGrid, AAlign, ASize, ATabOrder, ADelete, ACopy, ACut, APaste})
        bar->addAction(action);
    // With InstantPopup, a click on Align or Size opens its menu at once. These two actions have
    // no triggered handler of their own.
    for (QAction* action : {AAlign, ASize})
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            button->setPopupMode(QToolButton::InstantPopup);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(bar);
}

void TFToolForm::buildPalette()
{
    Palette = new QTabWidget(this);
    Palette->setObjectName(QStringLiteral("Palette"));
    for (const auto& [caption, classes] : palettePages()) {
        auto* page = new QWidget;
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(2, 2, 2, 2);
        row->setSpacing(1);
        // Each page gets its own exclusive group, so at most one button per page is checked.
        // chooseClass and selectButtons keep all pages in step through groups_.
        auto* group = new QButtonGroup(page);
        group->setExclusive(true);
        groups_.append(group);
        // Each page begins with a selection button. All of them are named "btnSelect" and checked
        // at start. A click passes an empty class to chooseClass, which leaves insert mode.
        auto* pointer = new QToolButton(page);
        pointer->setObjectName(QStringLiteral("btnSelect"));
        pointer->setText(QStringLiteral("↖"));
        pointer->setToolTip(QStringLiteral("Select"));
        pointer->setCheckable(true);
        pointer->setChecked(true);
        group->addButton(pointer);
        row->addWidget(pointer);
        connect(pointer, &QToolButton::clicked, this, [this] { chooseClass(QString()); });
        for (const QString& className : classes) {
            auto* button = new QToolButton(page);
            button->setObjectName(QStringLiteral("btn") + className);
            // The caption drops the class name's first letter, so "TDBEdit" shows as "DBEdit". The
            // full name is the tooltip.
            button->setText(className.mid(1));
            button->setToolTip(className);
            button->setCheckable(true);
            group->addButton(button);
            row->addWidget(button);
            connect(button, &QToolButton::clicked, this, [this, className] { chooseClass(className); });
        }
        row->addStretch();
        Palette->addTab(page, caption);
    }
    layout()->addWidget(Palette);
}

void TFToolForm::chooseClass(const QString& className)
{
    session_.surface().setInsertClass(className);
    // An empty class checks every page's selection button. Otherwise every button named "btn" +
    // class is checked and the other buttons are set unchecked.
    if (className.isEmpty())
        selectButtons();
    else
        for (QButtonGroup* group : std::as_const(groups_))
            for (QAbstractButton* button : group->buttons())
                button->setChecked(button->objectName() == QStringLiteral("btn") + className);
    // Focus moves back to the surface after a palette click.
    session_.surface().setFocus();
}

void TFToolForm::selectButtons()
{
    for (QButtonGroup* group : std::as_const(groups_))
        for (QAbstractButton* button : group->buttons())
            button->setChecked(button->objectName() == QLatin1String("btnSelect"));
}

void TFToolForm::updateActions()
{
    const bool any = !session_.surface().selection().isEmpty();
    // APaste and the file and window commands are left out, so they stay enabled with nothing
    // selected.
    for (QAction* action : {ALock, AAlignToGrid, AAlign, ASize, ADelete, ACopy, ACut, ATabOrder})
        action->setEnabled(any);
}

void TFToolForm::editTabOrder()
{
    DesignSurface& surface = session_.surface();
    const QList<QWidget*> order = surface.tabOrderOfSelection();
    // With fewer than two controls there is no order to edit, so no dialog opens.
    if (order.size() < 2)
        return;
    // A cancelled dialog gives nullopt and leaves the tab order as it was.
    if (const std::optional<QList<QWidget*>> chosen = TabOrderDialog::edit(order, this))
        surface.setTabOrder(*chosen);
}

void TFToolForm::closeEvent(QCloseEvent* event)
{
    // If the session refuses to finish, the window stays open and design mode goes on.
    if (!session_.mayFinish()) {
        event->ignore();
        return;
    }
    event->accept();
    // deleteLater defers the session's deletion until control returns to the event loop, after
    // this handler has finished.
    session_.deleteLater();
}

} // namespace kb::designer
