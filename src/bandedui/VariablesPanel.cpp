/*
 * Shows the design's variables in a two-column table and writes cell edits, additions and removals
 * back to the design. refresh rebuilds every row from the design and runs again on each
 * designChanged signal. Each change calls record() before it alters the variables and changed()
 * after it. refreshing_ stops the cellChanged signals that refresh itself raises from being taken
 * as edits.
 */
#include "bandedui/VariablesPanel.h"

#include "bandedui/DesignEditing.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kb::banded {

VariablesPanel::VariablesPanel(DesignEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    setObjectName(QStringLiteral("VariablesPanel"));
    auto* layout = new QVBoxLayout(this);
    Table = new QTableWidget(0, 2);
    Table->setObjectName(QStringLiteral("VariablesTable"));
    Table->setHorizontalHeaderLabels({QStringLiteral("Ad"), QStringLiteral("Değer")});
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->verticalHeader()->hide();
    layout->addWidget(Table, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("&Ekle"));
    auto* remove = new QPushButton(QStringLiteral("Si&l"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &VariablesPanel::addVariable);
    connect(remove, &QPushButton::clicked, this, &VariablesPanel::removeVariable);
    connect(Table, &QTableWidget::cellChanged, this, &VariablesPanel::applyCell);
    connect(&editor_, &DesignEditor::designChanged, this, &VariablesPanel::refresh);
    refresh();
}

void VariablesPanel::refresh()
{
    // setItem emits cellChanged, and refreshing_ makes applyCell ignore those signals.
    refreshing_ = true;
    const QList<ReportVariable>& variables = editor_.design().variables;
    Table->setRowCount(int(variables.size()));
    for (int row = 0; row < variables.size(); ++row) {
        Table->setItem(row, 0, new QTableWidgetItem(variables.at(row).name));
        Table->setItem(row, 1, new QTableWidgetItem(variables.at(row).value));
    }
    refreshing_ = false;
}

void VariablesPanel::applyCell(int row, int column)
{
    QList<ReportVariable>& variables = editor_.design().variables;
    // Ignores rows beyond the design's list and the signals raised during refresh.
    if (refreshing_ || row >= variables.size())
        return;
    const QString text = Table->item(row, column)->text();
    // An edit that leaves the text unchanged records no undo step.
    if ((column == 0 ? variables.at(row).name : variables.at(row).value) == text)
        return;
    editor_.record();
    ReportVariable& variable = editor_.design().variables[row];
    (column == 0 ? variable.name : variable.value) = text;
    editor_.changed();
}

void VariablesPanel::addVariable()
{
    editor_.record();
    int number = 1;
    // Picks the first unused name: with Variable1 and Variable3 present, the new one is Variable2.
    while (editor_.design().variable(QStringLiteral("Variable%1").arg(number)))
        ++number;
    // The value starts as an empty quoted text.
    editor_.design().variables.append({QStringLiteral("Variable%1").arg(number), QStringLiteral("''")});
    editor_.changed();
    // Puts the cursor on the value cell of the last row so that the value can be typed next.
    Table->setCurrentCell(Table->rowCount() - 1, 1);
    Table->setFocus();
}

void VariablesPanel::removeVariable()
{
    const int row = Table->currentRow();
    // Does nothing when no row is selected (currentRow is -1) or the row is beyond the design's
    // list.
    if (row < 0 || row >= editor_.design().variables.size())
        return;
    editor_.record();
    editor_.design().variables.removeAt(row);
    editor_.changed();
}

} // namespace kb::banded
