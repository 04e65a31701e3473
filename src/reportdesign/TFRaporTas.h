#pragma once

#include "i18n/TFormML.h"

#include <QStringList>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kb::data {
class DataSource;
class TDDSet;
}
namespace kb::grid {
class GridTableView;
}

namespace kb::reports {

class SqlBuilderView;

// The report designer ("Rapor Tasarim "): the text of a query report in the
// memo "MM" (line 1 the SQL) under a column ruler, its result in the grid,
// the template generator, the field chooser, saved grid layouts in "RprX",
// the exports of the result, and the visual SQL builder on its own page.
// Split over TFRaporTas.cpp (the window), TFRaporTasRun.cpp (running,
// templates, the question chain) and TFRaporTasFiles.cpp (files, layouts,
// exports, memo commands).
class TFRaporTas : public TFormML {
    Q_OBJECT
public:
    explicit TFRaporTas(QWidget* parent = nullptr);
    ~TFRaporTas() override;

    // The ruler's text above the memo.
    static const QString RulerText;

    QStringList memoLines() const;
    void setMemoLines(const QStringList& lines);
    // Adds a line at the end of the memo.
    void addMemoLine(const QString& line);
    // The result query of the last run; null before the first.
    data::TDDSet* resultQuery() const { return q_.get(); }

    // The commands of the menus and buttons.
    void F1SelectReport();
    // Throws UserError for a refused statement; SQL errors come from the data layer.
    void F2RunSql();
    // Throws UserError when there is no result to build the template from.
    void F3MakeTemplate();
    // Saves the memo as the user's try-out file and opens the filter dialog on it.
    void F4ShowReport();
    void F5SaveDesign();
    void newReport();
    void showTableStructure();
    void createSqlFromTable();
    void chooseFields();
    void saveGridDesign();
    void openGridDesign();
    void toggleListEditing();
    void joinSelectedLines();
    void upperCaseSelectedLines();
    void changeFont();
    void showOutputsOnScreen();
    void printOutputsInDosMode();
    void saveXml();
    void exportGrid(int gridExportFormat);
    void exportZenvaroExcel();
    void printGrid();
    void bestFitColumns();

    QTabWidget* PC;
    QPlainTextEdit* MM;
    QLabel* Ruler;
    grid::GridTableView* cxStdGrid;
    grid::GridTableView* DataGrid;
    QLineEdit* EBaslik;
    QComboBox* tableCB;
    QLabel* LKayit;
    QPushButton* btnTabloYapisi;
    QPushButton* btnAlanSec;
    QPushButton* btnRefreshColumns;
    QCheckBox* cb1;
    QCheckBox* cbOtoKolon;
    QAction* ListeDegisiklik;   // "Liste Değişiklik Yapılabilir"
    SqlBuilderView* Builder;

    // Escape goes through the closing question too.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildMenus();
    void buildDesignPage();
    void buildWizardPage();
    QAction* addCommand(const char* name, const QString& caption, const QKeySequence& key, void (TFRaporTas::*command)());
    void run(void (TFRaporTas::*command)());
    void applyMemoFontFromParameters();
    void fillTableBox();
    bool tableBoxHoldsListedTable() const;
    void followWordWrap();
    void bindDataPage(bool bound);
    // A new result query on the main connection, nothing bound to it yet.
    void newQuery();
    void sendWizardSqlToDesign(const QString& sql);

    std::unique_ptr<data::TDDSet> q_;
    data::DataSource* source_;
    data::DataSource* dataPageSource_;
    QMenu* memoMenu_;
    bool closing_ = false;
    bool isOpen_ = false;   // shown and not yet hidden: the trace and the open flag are ours
    bool previousTrace_ = false;
};

} // namespace kb::reports
