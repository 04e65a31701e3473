/*
 * Builds the wizard's visual query editor. It shows the connection's user tables, a scrolling area
 * where each double-clicked table appears as a box with checkable columns, the join list, a
 * criteria row and the SQL text. The SqlBuilderQuery member holds the state. Ticks, drops and
 * buttons feed that member, and refreshLists rebuilds the column combo, the join list and the
 * criteria list from it after changes. Boxes and column lists are found again by object names
 * built from the table name.
 */
#include "reportdesign/SqlBuilderView.h"

#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "data/dataset/Connection.h"
#include "reportdesign/DesignerRules.h"
#include "session/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace kb::reports {

// A private format, so the lists accept drops only of columns dragged from another builder column
// list.
const QString BuilderColumnList::MimeType = QStringLiteral("application/x-kartbas-builder-column");

BuilderColumnList::BuilderColumnList(const QString& table, const QStringList& columns, QWidget* parent)
    : QListWidget(parent), table_(table)
{
    // columnList and refreshLists find this list through this exact name.
    setObjectName(QStringLiteral("columns_") + table);
    for (const QString& column : columns) {
        auto* item = new QListWidgetItem(column, this);
        // Checking an item reaches SqlBuilderView::columnTicked through itemChanged; dragging it
        // starts a join.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
}

QStringList BuilderColumnList::mimeTypes() const { return {MimeType}; }

QMimeData* BuilderColumnList::mimeData(const QList<QListWidgetItem*>& items) const
{
    if (items.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // Only the first selected item travels, as table and column joined by a newline; dropEvent
    // splits it back into two parts.
    data->setData(MimeType, (table_ + QLatin1Char('\n') + items.first()->text()).toUtf8());
    return data;
}

void BuilderColumnList::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(MimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void BuilderColumnList::dragMoveEvent(QDragMoveEvent* event)
{
    // A move is accepted only over an item, because a join needs a target column.
    if (event->mimeData()->hasFormat(MimeType) && itemAt(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void BuilderColumnList::dropEvent(QDropEvent* event)
{
    const QStringList from = QString::fromUtf8(event->mimeData()->data(MimeType)).split(QLatin1Char('\n'));
    const QListWidgetItem* onto = itemAt(event->position().toPoint());
    if (from.size() != 2 || !onto) {
        event->ignore();
        return;
    }
    // The drop only makes a join: the column stays in its own list.
    event->setDropAction(Qt::LinkAction);
    event->accept();
    // A drop inside the same list still emits; addJoin then refuses it because both sides name the
    // same table.
    emit joinDropped({from.at(0), from.at(1)}, {table_, onto->text()});
}

SqlBuilderView::SqlBuilderView(data::Connection& connection, QWidget* parent) : QWidget(parent), connection_(connection)
{
    setObjectName(QStringLiteral("QueryBuilder"));
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    // Stretch factors 3, 2 and 1 give the table area most of the height, then the criteria, then
    // the SQL text.
    layout->addWidget(splitter, 3);

    tableList = new QListWidget(splitter);
    tableList->setObjectName(QStringLiteral("tableList"));
    tableList->setToolTip(QStringLiteral("Çift tıklanan tablo çalışma alanına eklenir"));
    // Errors from reading a table's columns become messages instead of leaving the Qt slot.
    connect(tableList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        try {
            placeTable(item->text());
        } catch (const std::exception& error) {
            ShowError(data::errorText(error));
        }
    });

    auto* scroll = new QScrollArea(splitter);
    scroll->setWidgetResizable(true);
    tableArea = new QWidget;
    tableArea->setObjectName(QStringLiteral("tableArea"));
    areaLayout_ = new QHBoxLayout(tableArea);
    // The trailing stretch keeps boxes packed to the left; placeTable inserts each new box just
    // before it.
    areaLayout_->addStretch();
    scroll->setWidget(tableArea);
    splitter->setStretchFactor(1, 4);

    auto* criteria = new QHBoxLayout;
    layout->addLayout(criteria, 2);
    auto* left = new QVBoxLayout;
    criteria->addLayout(left, 1);
    left->addWidget(new QLabel(QStringLiteral("Bağlantılar"), this));
    joinList = new QListWidget(this);
    joinList->setObjectName(QStringLiteral("joinList"));
    left->addWidget(joinList);

    auto* right = new QVBoxLayout;
    criteria->addLayout(right, 2);
    auto* conditionRow = new QHBoxLayout;
    right->addLayout(conditionRow);
    cbColumn = new QComboBox(this);
    cbColumn->setObjectName(QStringLiteral("cbColumn"));
    cbColumn->setMinimumContentsLength(18);
    cbOperator = new QComboBox(this);
    cbOperator->setObjectName(QStringLiteral("cbOperator"));
    // The combo lists exactly the operators addCondition accepts, so an operator picked here
    // passes that check.
    cbOperator->addItems(BuilderOperators());
    eValue = new QLineEdit(this);
    eValue->setObjectName(QStringLiteral("eValue"));
    btnAddCondition = new QPushButton(QStringLiteral("Koşul Ekle"), this);
    btnAddCondition->setObjectName(QStringLiteral("btnAddCondition"));
    cbDescending = new QCheckBox(QStringLiteral("Azalan"), this);
    cbDescending->setObjectName(QStringLiteral("cbDescending"));
    btnAddOrder = new QPushButton(QStringLiteral("Sırala"), this);
    btnAddOrder->setObjectName(QStringLiteral("btnAddOrder"));
    btnClearCriteria = new QPushButton(QStringLiteral("Temizle"), this);
    btnClearCriteria->setObjectName(QStringLiteral("btnClearCriteria"));
    for (QWidget* widget : {static_cast<QWidget*>(cbColumn), static_cast<QWidget*>(cbOperator), static_cast<QWidget*>(eValue),
                            static_cast<QWidget*>(btnAddCondition), static_cast<QWidget*>(cbDescending),
                            static_cast<QWidget*>(btnAddOrder), static_cast<QWidget*>(btnClearCriteria)})
        conditionRow->addWidget(widget);
    criteriaList = new QListWidget(this);
    criteriaList->setObjectName(QStringLiteral("criteriaList"));
    right->addWidget(criteriaList);
    connect(btnAddCondition, &QPushButton::clicked, this, &SqlBuilderView::addCondition);
    connect(eValue, &QLineEdit::returnPressed, this, &SqlBuilderView::addCondition);
    connect(btnAddOrder, &QPushButton::clicked, this, &SqlBuilderView::addOrder);
    // Clearing keeps tables, joins and chosen columns; only conditions and order are dropped.
    connect(btnClearCriteria, &QPushButton::clicked, this, [this] {
        query_.clearConditions();
        query_.clearOrder();
        refreshLists();
    });

    mmSql = new QPlainTextEdit(this);
    mmSql->setObjectName(QStringLiteral("mmSql"));
    layout->addWidget(mmSql, 1);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    btnSqlHazirla = new QPushButton(QStringLiteral("Sql Hazırla"), this);
    btnSqlHazirla->setObjectName(QStringLiteral("btnSqlHazirla"));
    btnTasarimaGonder = new QPushButton(QStringLiteral("Tasarıma Gönder"), this);
    btnTasarimaGonder->setObjectName(QStringLiteral("btnTasarimaGonder"));
    buttons->addStretch();
    buttons->addWidget(btnSqlHazirla);
    buttons->addWidget(btnTasarimaGonder);
    connect(btnSqlHazirla, &QPushButton::clicked, this, [this] {
        const QString sql = query_.sql();
        // With no table placed, sql() is empty and the memo is cleared instead of receiving a TOP
        // 100 prefix.
        mmSql->setPlainText(sql.isEmpty() ? QString() : WizardSelectText(sql));
    });
    connect(btnTasarimaGonder, &QPushButton::clicked, this, [this] {
        // The memo may have been edited by hand; whatever it holds is sent flattened and trimmed,
        // and nothing is sent when it is blank.
        const QString text = OnOneLine(mmSql->toPlainText()).trimmed();
        if (!text.isEmpty())
            emit sendToDesign(text);
    });
}

void SqlBuilderView::refreshTables()
{
    tableList->clear();
    data::TDDSet names;
    names.setConnection(&connection_);
    // xtype 'U' selects user tables from sysobjects; the loop also drops names that begin with sys
    // in any letter case.
    names.setCommandText(QStringLiteral("SELECT name FROM sysobjects WHERE xtype = 'U' ORDER BY name"));
    names.open();
    for (names.first(); !names.eof(); names.next()) {
        const QString name = names.field(0).asString();
        if (!name.startsWith(QLatin1String("sys"), Qt::CaseInsensitive))
            tableList->addItem(name);
    }
}

QStringList SqlBuilderView::tableColumns(const QString& table) const
{
    data::TDDSet probe;
    probe.setConnection(&connection_);
    // WHERE 1=0 returns no rows, so opening reads only the column names.
    probe.setCommandText(QStringLiteral("SELECT * FROM ") + BracketName(table) + QStringLiteral(" WHERE 1=0"));
    probe.open();
    QStringList columns;
    for (int i = 0; i < probe.fieldCount(); ++i)
        columns << probe.field(i).fieldName();
    return columns;
}

bool SqlBuilderView::placeTable(const QString& table)
{
    // An existing box means the table is placed; this check comes before the probe, so a repeated
    // double-click runs no query.
    if (columnList(table))
        return false;
    const QStringList columns = tableColumns(table);
    if (columns.isEmpty() || !query_.addTable(table))
        return false;
    auto* box = new QGroupBox(table, tableArea);
    box->setObjectName(QStringLiteral("box_") + table);
    auto* boxLayout = new QVBoxLayout(box);
    auto* close = new QToolButton(box);
    close->setText(QStringLiteral("x"));
    close->setToolTip(QStringLiteral("Tabloyu Çıkar"));
    boxLayout->addWidget(close, 0, Qt::AlignRight);
    auto* list = new BuilderColumnList(table, columns, box);
    boxLayout->addWidget(list);
    // count() - 1 is the index of the trailing stretch, so the box goes just before it.
    areaLayout_->insertWidget(areaLayout_->count() - 1, box);
    box->show();
    connect(list, &QListWidget::itemChanged, this, &SqlBuilderView::columnTicked);
    connect(list, &BuilderColumnList::joinDropped, this, &SqlBuilderView::join);
    // The table name is captured by value, so the button removes this table whatever else is
    // placed or removed later.
    connect(close, &QToolButton::clicked, this, [this, table] { removeTable(table); });
    refreshLists();
    return true;
}

BuilderColumnList* SqlBuilderView::columnList(const QString& table) const
{
    return tableArea->findChild<BuilderColumnList*>(QStringLiteral("columns_") + table);
}

void SqlBuilderView::removeTable(const QString& table)
{
    query_.removeTable(table);
    // deleteLater is used because this runs from a click on the box's own close button.
    if (QWidget* box = tableArea->findChild<QWidget*>(QStringLiteral("box_") + table))
        box->deleteLater();
    refreshLists();
}

void SqlBuilderView::join(const BuilderColumn& from, const BuilderColumn& onto)
{
    if (query_.addJoin(from, onto))
        refreshLists();
}

void SqlBuilderView::columnTicked(QListWidgetItem* item)
{
    const auto* list = static_cast<BuilderColumnList*>(item->listWidget());
    query_.setColumnChosen({list->table(), item->text()}, item->checkState() == Qt::Checked);
}

BuilderColumn SqlBuilderView::chosenColumn() const
{
    const QStringList parts = cbColumn->currentData().toStringList();
    // The item data is {table, column}, as set by refreshLists. A missing part gives an empty
    // string, and addCondition and addOrder refuse it because no placed table has an empty name.
    return {parts.value(0), parts.value(1)};
}

void SqlBuilderView::addCondition()
{
    // No entry is selected while no table is placed.
    if (cbColumn->currentIndex() < 0)
        return;
    if (query_.addCondition({chosenColumn(), cbOperator->currentText(), eValue->text()})) {
        // The value is cleared only when the condition was accepted, so refused text stays for
        // editing.
        eValue->clear();
        refreshLists();
    }
}

void SqlBuilderView::addOrder()
{
    if (cbColumn->currentIndex() < 0)
        return;
    // addOrder reports nothing, so the lists are refreshed either way.
    query_.addOrder({chosenColumn(), cbDescending->isChecked()});
    refreshLists();
}

void SqlBuilderView::refreshLists()
{
    // The selected column is kept by its text across the rebuild; if it has gone, findText gives
    // -1 and max lifts that to the first entry.
    const QString current = cbColumn->currentText();
    cbColumn->clear();
    for (const QString& table : query_.tables())
        if (const BuilderColumnList* list = columnList(table))
            for (int i = 0; i < list->count(); ++i)
                cbColumn->addItem(table + QLatin1Char('.') + list->item(i)->text(), QStringList{table, list->item(i)->text()});
    cbColumn->setCurrentIndex(std::max(0, cbColumn->findText(current)));
    joinList->clear();
    for (const BuilderJoin& j : query_.joins())
        joinList->addItem(j.left.table + QLatin1Char('.') + j.left.column + QStringLiteral(" = ") + j.right.table + QLatin1Char('.')
                          + j.right.column);
    criteriaList->clear();
    for (const BuilderCondition& c : query_.conditions())
        criteriaList->addItem(c.column.table + QLatin1Char('.') + c.column.column + QLatin1Char(' ') + c.op + QLatin1Char(' ')
                              + c.value);
    for (const BuilderOrder& o : query_.order())
        criteriaList->addItem(QStringLiteral("ORDER BY ") + o.column.table + QLatin1Char('.') + o.column.column
                              + (o.descending ? QStringLiteral(" DESC") : QString()));
}

} // namespace kb::reports
