#pragma once

#include <QObject>
#include <QPointer>

namespace kb::data {
class TDDSet;
}

namespace kb::grid {

class GridTableView;

// Puts a table view in grid mode on a framework dataset: every filter and
// sort change of the view reopens the dataset on the server with the new
// user filter and order (an unfiltered list cut at DefaultTop rows, a
// filtered one never; no sort at all gives back the dataset's own order).
// An error while reopening is shown, and the previous list stays with the
// view showing its filter and order again.
class GridServerLink : public QObject {
    Q_OBJECT

public:
    GridServerLink(GridTableView& view, data::TDDSet& dataSet, const QString& defaultTop);

private:
    void filterChanged(const QString& condition);
    void sortChanged(const QString& order);

    GridTableView& view_;
    QPointer<data::TDDSet> dataSet_;
    QString defaultTop_;
    QString ownOrder_;
};

} // namespace kb::grid
