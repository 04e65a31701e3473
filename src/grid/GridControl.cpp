/*
 * Stacks levels, one page per level, and shows the first page whose visibility flag is set. Each
 * page carries that flag as a dynamic property, holds its view as the only layout item, and is
 * found again by its object name. Adding a level and changing a flag both rerun the same pick, and
 * activeView reads the view back out of the current page.
 */
#include "grid/GridControl.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace kb::grid {

namespace {

const char* const kVisibleProperty = "levelVisible";

} // namespace

GridControl::GridControl(QWidget* parent) : QWidget(parent), stack_(new QStackedLayout(this))
{
    stack_->setContentsMargins(0, 0, 0, 0);
}

QWidget* GridControl::addLevel(const QString& name, QWidget* view)
{
    auto* page = new QWidget(this);
    page->setObjectName(name);
    page->setProperty(kVisibleProperty, true);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    // Focus given to the level passes on to its view.
    page->setFocusProxy(view);
    stack_->addWidget(page);
    showFirstVisibleLevel();
    return page;
}

QWidget* GridControl::level(const QString& name) const
{
    for (int at = 0; at < stack_->count(); ++at) {
        if (stack_->widget(at)->objectName() == name)
            return stack_->widget(at);
    }
    return nullptr;
}

void GridControl::setLevelVisible(const QString& name, bool visible)
{
    if (QWidget* page = level(name)) {
        page->setProperty(kVisibleProperty, visible);
        showFirstVisibleLevel();
    }
}

bool GridControl::isLevelVisible(const QString& name) const
{
    const QWidget* page = level(name);
    return page && page->property(kVisibleProperty).toBool();
}

// The lowest index wins: with L1 hidden and L2 and L3 visible, L2 is shown. When no level is
// flagged, the stack keeps its current page but hides it, which is why activeView checks the flag
// too.
void GridControl::showFirstVisibleLevel()
{
    for (int at = 0; at < stack_->count(); ++at) {
        if (stack_->widget(at)->property(kVisibleProperty).toBool()) {
            stack_->setCurrentIndex(at);
            stack_->widget(at)->show();
            return;
        }
    }
    if (QWidget* current = stack_->currentWidget())
        current->hide();
}

QWidget* GridControl::activeView() const
{
    QWidget* page = stack_->currentWidget();
    if (!page || !page->property(kVisibleProperty).toBool() || page->layout()->count() == 0)
        return nullptr;
    return page->layout()->itemAt(0)->widget();
}

} // namespace kb::grid
