/*
 * Fills a drag-only tree with one top item for each host data slot that has a dataset bound or
 * whose name is in the host's fr.dataSets, and one child for each of that slot's field names. Each
 * field child keeps its slot's name under Qt::UserRole, which mimeData reads back, so top items,
 * which carry no such data, start no drag.
 */
#include "bandedui/DataTree.h"

#include "banded/TFFastReport3.h"
#include "bandedui/DesignCanvas.h"

#include <QMimeData>

namespace kb::banded {

DataTree::DataTree(TFFastReport3& host, QWidget* parent) : QTreeWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("DataTree"));
    setHeaderLabel(QStringLiteral("Veri"));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    refresh();
}

void DataTree::refresh()
{
    // Clearing first makes a repeated refresh rebuild the tree instead of adding to it.
    clear();
    for (int index = 0; index < ReportData::kSlotCount; ++index) {
        const DataSlot& slot = host_.data().at(index);
        if (!slot.dataSet() && !host_.fr.dataSets.contains(slot.name()))
            continue;
        auto* top = new QTreeWidgetItem(this, {slot.name()});
        top->setFlags(Qt::ItemIsEnabled);
        for (const QString& field : slot.fieldNames()) {
            auto* item = new QTreeWidgetItem(top, {field});
            item->setData(0, Qt::UserRole, slot.name());
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
        top->setExpanded(true);
    }
}

QMimeData* DataTree::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    if (items.isEmpty() || items.first()->data(0, Qt::UserRole).toString().isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    const QTreeWidgetItem* field = items.first();
    // The canvas reads the "slot\nfield" bytes under its own type; the plain text is the memo
    // expression, e.g. slot S and field F give [S."F"].
    data->setData(DesignCanvas::fieldMimeType(), (field->data(0, Qt::UserRole).toString() + QLatin1Char('\n') + field->text(0)).toUtf8());
    data->setText(QStringLiteral("[%1.\"%2\"]").arg(field->data(0, Qt::UserRole).toString(), field->text(0)));
    return data;
}

} // namespace kb::banded
