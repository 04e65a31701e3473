#pragma once

#include "forms/FormHooks.h"
#include "forms/StdFormController.h"
#include "forms/StdFormView.h"

#include <QDialog>
#include <QHash>
#include <memory>

class QAction;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QToolBar;

namespace kb::data {
class DataSource;
class TDDSet;
}

namespace kb::grid {
class GridControl;
class GridTableView;
}

namespace kb::forms {

// The standard list/record/detail form, base of every data form: a list
// grid, a record page, a detail grid, the bars and actions around them. The
// rules live in StdFormController; this window wires its controls to them.
// A descendant sets its object name, places its fields and editors, then
// calls FormCreate(); the show sequence runs at the first show.
class TFStdDev : public QDialog, public StdFormView {
    Q_OBJECT

public:
    explicit TFStdDev(QWidget* parent = nullptr);
    ~TFStdDev() override;

    // The create sequence: name, FORMLAR upgrade, date defaults, datasets,
    // settings row, detail binding, filter tabs.
    void FormCreate();
    // The show sequence (run once, at the first show).
    void FormShow();
    // The list refresh; descendants override and call it.
    virtual void RefreshList();
    // The list print through the text reports; form designs bind it to a button.
    Q_INVOKABLE void ReportClick();

    StdFormController& controller() { return controller_; }
    data::TDDSet& listDataSet() { return *tDBG; }
    data::TDDSet& detailDataSet() { return *TDBD; }
    grid::GridTableView& listView() { return *DBG; }
    grid::GridTableView& detailView() { return *DBD; }
    // Descendants put their editors here.
    QFrame& recordPanel() { return *PStdR; }
    QAction* action(const QString& name) const;
    void setOpenMode(int mode);
    void setPicking(bool picking) { controller_.picking = picking; }
    // The date bar's caption names the date field of a descendant.
    void setDateBarCaption(const QString& fieldName) { dateBarCaption_ = fieldName; }
    // The tag of SDTP1: 1 today, 2 this month, 3 this year.
    void setDateRangeTag(int tag) { dateRangeTag_ = tag; }
    // Saves the column layouts of the grids into the form's layout file.
    virtual void saveColumnLayouts();
    virtual void readColumnLayouts();
    QString layoutFile() const { return layoutFile_; }

    // StdFormView
    FormPage currentPage() const override;
    void showPage(FormPage page) override;
    bool hasRecordPage() const override;
    bool hasDetailPage() const override;
    bool isShown() const override { return isVisible(); }
    QList<int> selectedRecords() const override;
    void focusCurrentRecord() override;
    QStringList visibleColumnFields() const override;
    void commitEditors() override;
    void setListAutoEdit(bool on) override;
    void setCaptionText(const QString& text) override;
    void setRecordCounter(const QString& text) override;
    void setStateText(const QString& text) override;
    void finish(int modalResult) override;

    // Runs an operation the way every action does: errors shown, a silent
    // abort passes quietly. False when it failed.
    static bool runGuarded(const std::function<void()>& operation);

protected:
    // Settings a descendant reads once its name is known, before the
    // settings row and the list are made.
    virtual void applyStartSettings() {}

signals:
    // The form closed its datasets and is going.
    void formClosed();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPreview(QKeyEvent& event, QWidget* target);
    bool comboKey(QKeyEvent& event, QComboBox& combo);
    bool listEditorInLastColumn(QWidget* target) const;
    void buildComponents();
    void buildActions();
    void buildBars();
    QAction* addAction(const char* name, const QString& caption, const QKeySequence& shortcut,
                       const std::function<void()>& handler);
    void updateActions();
    void applyWindowSettings();
    void applyLabels();
    void buildTabs();
    void bindDetail();
    void linkServerGrids();
    void changeListQuery(const std::function<void()>& change, const std::function<void()>& undo);
    void openListAtShow();
    void removeUnusedPages();
    void applyRights();
    void closeRequested();
    void pageShown(int index);
    void chooseBranches();
    void showRecordHistory();
    void showFormRights();
    void showSql();
    void copySelection();
    grid::GridTableView* activePageGrid() const;
    void exportActiveGrid(ListExportFormat format);
    void exportListToSpreadsheet();
    void exportDetailToSpreadsheet();
    void pasteClipboard();
    void toggleGrouping();
    void toggleListFooter();
    void saveFormSize();
    void resetColumnLayouts();
    void resetFormDesign();
    void showFormDesignRow();
    void formDesignActive();
    void chooseRequiredFields();
    void autoEditFromList();
    void translateInto(const QString& languageCode);
    void buildRecordEditors();
    void bindScriptEvents();

    StdFormController controller_{*this};
    QString dateBarCaption_;
    int dateRangeTag_ = 0;
    QString layoutFile_;
    bool created_ = false;
    bool shown_ = false;
    bool closing_ = false;

public:
    // Components, named as the form's design names them.
    QMenuBar* StdMenu = nullptr;
    QObject* StdActList = nullptr;
    QToolBar* BMBarCaption = nullptr;
    QToolBar* BMBarSmlStd = nullptr;
    QToolBar* PStdT = nullptr;
    QToolBar* BMBarDBNav = nullptr;
    QLabel* mnuFormCaption = nullptr;
    QLineEdit* BESubeler = nullptr;
    QDateEdit* SDTP1 = nullptr;
    QDateEdit* SDTP2 = nullptr;
    QAction* mnuRecInfo = nullptr;
    QTabWidget* PC = nullptr;
    QWidget* TSG = nullptr;
    QWidget* TSR = nullptr;
    QWidget* TSD = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* PStdR = nullptr;
    grid::GridControl* cxStdGrid = nullptr;
    grid::GridControl* cxStdRGrid = nullptr;
    grid::GridControl* cxStdDGrid = nullptr;
    grid::GridTableView* DBG = nullptr;
    grid::GridTableView* RDBD = nullptr;
    grid::GridTableView* DBD = nullptr;
    data::TDDSet* tDBG = nullptr;
    data::DataSource* dsDBG = nullptr;
    data::TDDSet* TDBD = nullptr;
    data::DataSource* dsDBD = nullptr;
    QTabBar* TabG = nullptr;
    QGroupBox* GBAlt = nullptr;
    QLabel* LCount = nullptr;
    QStatusBar* SBar = nullptr;
    QLabel* SBarPanel0 = nullptr;
    QMenu* mnuAraclar = nullptr;
    QMenu* mnuListe = nullptr;
};

} // namespace kb::forms
