/*
 * Keeps one bottom tab per open form on the main window, which is found among the top-level
 * widgets by the object name FMain. bar finds the tab bar by its object name or creates it once,
 * fitting it into the window's layout. Each tab stores the form name as tab data. add and select
 * search that data, and a click uses it to find the form's top-level window again. A tab whose
 * window is no longer found is removed on click.
 */
#include "users/FormTabs.h"

#include "users/RightsForm.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMainWindow>
#include <QTabBar>
#include <QVBoxLayout>

namespace kb::users {
namespace {

const QString kBarName = QStringLiteral("PCForms");

QWidget* topLevelNamed(const QString& name)
{
    // The first top-level widget with the name wins; made forms have their window named after the
    // form name, so the form name finds the form.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name)
            return window;
    }
    return nullptr;
}

int tabOf(QTabBar& bar, const QString& formName)
{
    for (int i = 0; i < bar.count(); ++i) {
        if (bar.tabData(i).toString() == formName)
            return i;
    }
    return -1;
}

void showFormOfTab(QTabBar* bar, int index)
{
    // tabBarClicked reports -1 for a click outside any tab.
    if (index < 0)
        return;
    const QString name = bar->tabData(index).toString();
    // A window with the name that is not a RightsForm counts as gone, and its tab is dropped as
    // well.
    auto* form = dynamic_cast<RightsForm*>(topLevelNamed(name));
    if (form)
        form->showOrRestore();
    else
        bar->removeTab(index);
}

} // namespace

QTabBar* FormTabs::bar()
{
    QWidget* mainWindow = topLevelNamed(QStringLiteral("FMain"));
    if (!mainWindow)
        return nullptr;
    // Looking the bar up by name on every call keeps a single bar per main window without any
    // stored pointer.
    if (auto* existing = mainWindow->findChild<QTabBar*>(kBarName))
        return existing;
    return create(mainWindow);
}

QTabBar* FormTabs::create(QWidget* mainWindow)
{
    auto* bar = new QTabBar;
    bar->setObjectName(kBarName);
    bar->setFixedHeight(25);
    bar->setShape(QTabBar::RoundedSouth);
    bar->setDocumentMode(true);
    bar->setExpanding(false);
    // A main window keeps it above its status bar; any other window at the bottom of its layout.
    if (auto* main = qobject_cast<QMainWindow*>(mainWindow)) {
        QWidget* central = main->centralWidget();
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The old central widget moves into the holder with stretch 1, so it takes all the height
        // and the 25-pixel bar stays below it; with no central widget the holder holds only the
        // bar.
        if (central)
            column->addWidget(main->takeCentralWidget(), 1);
        column->addWidget(bar);
        main->setCentralWidget(holder);
    } else if (auto* layout = qobject_cast<QBoxLayout*>(mainWindow->layout())) {
        layout->addWidget(bar);
    } else {
        bar->setParent(mainWindow);
        // Placed once along the bottom edge from the window's current size.
        bar->setGeometry(0, mainWindow->height() - 25, mainWindow->width(), 25);
        bar->show();
    }
    QObject::connect(bar, &QTabBar::tabBarClicked, bar, [bar](int index) { showFormOfTab(bar, index); });
    return bar;
}

void FormTabs::add(const QString& formName, const QString& caption)
{
    QTabBar* tabs = bar();
    if (!tabs)
        return;
    // An existing tab for the form is reused, so adding a form twice gives one tab; a reused tab
    // keeps its old caption.
    int index = tabOf(*tabs, formName);
    if (index < 0) {
        index = tabs->addTab(caption);
        tabs->setTabData(index, formName);
    }
    tabs->setCurrentIndex(index);
}

void FormTabs::select(const QString& formName)
{
    if (QTabBar* tabs = bar()) {
        // A form without a tab leaves the current tab as it is.
        const int index = tabOf(*tabs, formName);
        if (index >= 0)
            tabs->setCurrentIndex(index);
    }
}

} // namespace kb::users
