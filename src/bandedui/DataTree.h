#pragma once

#include <QTreeWidget>

namespace kb::banded {

class TFFastReport3;

// The datasets bound to the host's slots and their fields; a field dragged
// onto a band becomes a memo showing it.
class DataTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit DataTree(TFFastReport3& host, QWidget* parent = nullptr);
    void refresh();
    // The drag of the given field items.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;

private:
    TFFastReport3& host_;
};

} // namespace kb::banded
