/*
 * Lays out the filter box as a clear button, an on/off check box and a description label. The
 * check box's toggles and the button's clicks go out as the box's own signals. setFilter is how
 * the owner pushes the current filter state back in.
 */
#include "grid/GridFilterBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

namespace kb::grid {

GridFilterBox::GridFilterBox(QWidget* parent)
    : QWidget(parent), active_(new QCheckBox(this)), description_(new QLabel(this)), clear_(new QToolButton(this))
{
    setObjectName(QStringLiteral("FilterBox"));
    active_->setObjectName(QStringLiteral("FilterActive"));
    clear_->setObjectName(QStringLiteral("FilterClear"));
    clear_->setText(QStringLiteral("✕"));
    clear_->setAutoRaise(true);
    description_->setTextFormat(Qt::PlainText);
    description_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(clear_);
    layout->addWidget(active_);
    layout->addWidget(description_, 1);
    connect(active_, &QCheckBox::toggled, this, &GridFilterBox::activeToggled);
    connect(clear_, &QToolButton::clicked, this, &GridFilterBox::clearClicked);
}

void GridFilterBox::setFilter(const QString& description, bool active, const QString& emptyText)
{
    // Signals are blocked so that setting the check box from the owner's state does not send
    // activeToggled back to it.
    const QSignalBlocker quiet(active_);
    active_->setChecked(active);
    active_->setEnabled(!description.isEmpty());
    clear_->setEnabled(!description.isEmpty());
    // With no filter, both controls are disabled and the label shows emptyText. The tooltip holds
    // the full description, because the label's ignored width can cut it short.
    description_->setText(description.isEmpty() ? emptyText : description);
    description_->setToolTip(description);
}

void GridFilterBox::setClearText(const QString& text) { clear_->setToolTip(text); }

QString GridFilterBox::text() const { return description_->text(); }

} // namespace kb::grid
