/*
 * Lets the user reorder a list of controls with Up and Down, and returns the new order on OK. Each
 * list row carries the index of its control in the order passed in, so order() maps the rows back
 * to controls however they were moved.
 */
#include "designer/TabOrderDialog.h"

#include "designer/DesignClasses.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

namespace kb::designer {

TabOrderDialog::TabOrderDialog(const QList<QWidget*>& order, QWidget* parent) : QDialog(parent), controls_(order)
{
    setObjectName(QStringLiteral("TabOrderDialog"));
    setWindowTitle(QStringLiteral("Tab Order"));
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("List"));
    for (qsizetype i = 0; i < order.size(); ++i) {
        auto* item = new QListWidgetItem(order.at(i)->objectName() + QStringLiteral(": ") + DesignClassName(*order.at(i)), List);
        item->setData(Qt::UserRole, int(i));
    }
    // With an empty order no row becomes current, and moveCurrent then does nothing.
    List->setCurrentRow(0);
    auto* up = new QPushButton(QStringLiteral("Up"), this);
    auto* down = new QPushButton(QStringLiteral("Down"), this);
    connect(up, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QGridLayout(this);
    layout->addWidget(List, 0, 0, 3, 1);
    layout->addWidget(up, 0, 1);
    layout->addWidget(down, 1, 1);
    layout->addWidget(buttons, 3, 0, 1, 2);
}

void TabOrderDialog::moveCurrent(int step)
{
    const int row = List->currentRow();
    const int target = row + step;
    // Moves past either end are ignored: Up on the first row or Down on the last does nothing.
    if (row < 0 || target < 0 || target >= List->count())
        return;
    // Taking and reinserting the item moves its stored index with it: controls A, B, C with C
    // moved up give rows A, C, B, and order() returns A, C, B.
    QListWidgetItem* item = List->takeItem(row);
    List->insertItem(target, item);
    List->setCurrentRow(target);
}

QList<QWidget*> TabOrderDialog::order() const
{
    QList<QWidget*> result;
    for (int i = 0; i < List->count(); ++i)
        result.append(controls_.at(List->item(i)->data(Qt::UserRole).toInt()));
    return result;
}

std::optional<QList<QWidget*>> TabOrderDialog::edit(const QList<QWidget*>& order, QWidget* parent)
{
    TabOrderDialog dialog(order, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.order();
}

} // namespace kb::designer
