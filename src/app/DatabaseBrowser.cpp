/*
 * A main window that lists the connected database's user tables and views on the left and shows
 * the chosen one's rows in a read-only grid on the right. The constructor wires list selection to
 * openTable, then calls refreshTables, which fills the list and selects its first entry, so the
 * first table opens at once through that signal. openTable reopens the single dataset tDBG, which
 * the grid reads through dsDBG and a DataSetModel. The status bar shows the database names after a
 * refresh, or the table's record count after opening.
 */
#include "app/DatabaseBrowser.h"

#include "app/DatabaseSettings.h"
#include "app/ProgramIdentity.h"
#include "app/TFSDM.h"
#include "core/UserInterface.h"
#include "data/dataset/DataSetModel.h"

#include <QHeaderView>
#include <QListWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>

namespace kb {
namespace {

// Rows shown at once; the list forms' standard row limit.
const QString kRowLimit = QStringLiteral("1000");

} // namespace

DatabaseBrowser::DatabaseBrowser(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FDatabaseBrowser"));
    setWindowTitle(ApplicationTitle);

    auto* splitter = new QSplitter(this);
    TableList = new QListWidget(splitter);
    TableList->setObjectName(QStringLiteral("TableList"));
    DBG = new QTableView(splitter);
    DBG->setObjectName(QStringLiteral("DBG"));
    DBG->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG->horizontalHeader()->setStretchLastSection(true);
    splitter->setStretchFactor(1, 4);
    setCentralWidget(splitter);
    SB = new QStatusBar(this);
    SB->setObjectName(QStringLiteral("SB"));
    setStatusBar(SB);

    tDBG.setObjectName(QStringLiteral("tDBG"));
    tDBG.setReadOnly(true);
    dsDBG.setObjectName(QStringLiteral("dsDBG"));
    dsDBG.setDataSet(&tDBG);
    // The grid is the model's parent, so the model is deleted along with the grid.
    DBG->setModel(new data::DataSetModel(&dsDBG, DBG));

    connect(TableList, &QListWidget::currentTextChanged, this, &DatabaseBrowser::openTable);
    resize(1000, 640);
    refreshTables();
}

void DatabaseBrowser::refreshTables()
{
    TableList->clear();
    try {
        auto result = FSDM->DB.execute(
            QStringLiteral("SELECT name FROM dbo.sysobjects WHERE xtype IN ('U','V') ORDER BY name"));
        // A null cursor leaves the list empty, the same as a statement that returns no rows.
        while (result.cursor && result.cursor->next())
            TableList->addItem(result.cursor->value(0).toString());
    } catch (const std::exception& e) {
        ui().showError(QString::fromUtf8(e.what()));
    }
    SB->showMessage(FSDM->DB.defaultDatabaseName() + QStringLiteral(" — ") + ConnectedDatabaseName());
    // Selecting row 0 fires currentTextChanged, which opens that table; an empty list opens
    // nothing.
    if (TableList->count() > 0)
        TableList->setCurrentRow(0);
}

void DatabaseBrowser::openTable(const QString& name)
{
    try {
        // Closing first lets the same dataset take the new table name and the row limit before it
        // reopens; an exception at any step is shown and the grid keeps whatever state the dataset
        // reached.
        tDBG.close();
        tDBG.eTableName = name;
        tDBG.eTop = kRowLimit;
        tDBG.open();
        DBG->resizeColumnsToContents();
        SB->showMessage(name + QStringLiteral(": ") + QString::number(tDBG.recordCount()));
    } catch (const std::exception& e) {
        ui().showError(QString::fromUtf8(e.what()));
    }
}

} // namespace kb
