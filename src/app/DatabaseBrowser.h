#pragma once

#include "data/TDDSet.h"
#include "data/dataset/DataSource.h"

#include <QMainWindow>

class QListWidget;
class QStatusBar;
class QTableView;

namespace kb {

// The tables and views of the connected database, each listed through the
// framework's dataset: what the program shows until the card station opens.
class DatabaseBrowser : public QMainWindow {
    Q_OBJECT
public:
    explicit DatabaseBrowser(QWidget* parent = nullptr);

    void refreshTables();
    void openTable(const QString& name);

private:
    QListWidget* TableList = nullptr;
    QTableView* DBG = nullptr;
    QStatusBar* SB = nullptr;
    data::TDDSet tDBG;
    data::DataSource dsDBG;
};

} // namespace kb
