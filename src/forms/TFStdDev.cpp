/*
 * Builds the standard dialog with list, record and detail pages, their datasets, grids, toolbars
 * and status bar, and hands most decisions to controller_. The constructor only builds widgets and
 * signal links; FormShow runs on the first show and calls FormCreate, which runs once and loads
 * the form's row settings, then binds the detail, server links, script events and tabs. FormShow
 * then opens the list, reads column layouts, picks the start page and applies rights and menus.
 * Grid filter and sort changes reread the list through changeListQuery, which restores the
 * previous state on failure. Closing asks closeQuery once, guarded by closing_.
 */
#include "forms/TFStdDev.h"

#include "core/UserInterface.h"
#include "data/Schema.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "data/dataset/DataSource.h"
#include "forms/RecordEditors.h"
#include "forms/TableForms.h"
#include "grid/GridControl.h"
#include "grid/GridRowsView.h"
#include "grid/GridServerLink.h"
#include "grid/GridTableView.h"
#include "session/DatabaseSettings.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QScopeGuard>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <exception>

namespace kb::forms {
namespace {

// Adds a tab page with the given object name and title to pages and returns the page widget.
QWidget* page(QTabWidget* pages, const char* name, const QString& title)
{
    auto* widget = new QWidget(pages);
    widget->setObjectName(QString::fromLatin1(name));
    pages->addTab(widget, title);
    return widget;
}

// Creates a grid control on the page, handed back through control, with one table view as its
// level L1; the view gets no parent here and goes to addLevel.
grid::GridTableView* gridIn(QWidget* parentPage, grid::GridControl*& control, const char* controlName,
                            const char* viewName)
{
    control = new grid::GridControl(parentPage);
    control->setObjectName(QString::fromLatin1(controlName));
    auto* view = new grid::GridTableView;
    view->setObjectName(QString::fromLatin1(viewName));
    control->addLevel(QStringLiteral("L1"), view);
    return view;
}

} // namespace

// The event filter is installed on the whole application, so eventFilter sees events of every
// object and has to pick out this dialog's own.
TFStdDev::TFStdDev(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FStdDev"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(760, 520);
    buildComponents();
    buildActions();
    buildBars();
    qApp->installEventFilter(this);
}

TFStdDev::~TFStdDev()
{
    // The datasets go with the children, after this window's own parts (and
    // a descendant's): a dataset leaving its bound editors changes their
    // texts, and no handler of this window may run then.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

// Datasets and sources are built before the grids so the grids can bind to them.
void TFStdDev::buildComponents()
{
    tDBG = new data::TDDSet(this);
    tDBG->setObjectName(QStringLiteral("tDBG"));
    dsDBG = new data::DataSource(this);
    dsDBG->setObjectName(QStringLiteral("dsDBG"));
    // Only the list source gets its dataset here; dsDBD stays empty until bindDetail finds a
    // detail table in the form row.
    dsDBG->setDataSet(tDBG);
    TDBD = new data::TDDSet(this);
    TDBD->setObjectName(QStringLiteral("TDBD"));
    dsDBD = new data::DataSource(this);
    dsDBD->setObjectName(QStringLiteral("dsDBD"));

    StdMenu = new QMenuBar(this);
    StdMenu->setObjectName(QStringLiteral("StdMenu"));
    StdActList = new QObject(this);
    StdActList->setObjectName(QStringLiteral("StdActList"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(StdMenu);
    // Three toolbars are stacked in this order under the menu; PStdT stays hidden until FormCreate
    // finds a date field or pageShown shows the detail page.
    for (QToolBar** bar : {&BMBarCaption, &BMBarSmlStd, &PStdT}) {
        *bar = new QToolBar(this);
        (*bar)->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(*bar);
    }
    BMBarCaption->setObjectName(QStringLiteral("BMBarCaption"));
    BMBarCaption->setWindowTitle(QStringLiteral("Form Baslik"));
    BMBarSmlStd->setObjectName(QStringLiteral("BMBarSmlStd"));
    BMBarSmlStd->setWindowTitle(QStringLiteral("Standart (Küçük)"));
    PStdT->setObjectName(QStringLiteral("PStdT"));
    PStdT->setVisible(false);

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    TSG = page(PC, "TSG", QStringLiteral("Liste"));
    TSR = page(PC, "TSR", QStringLiteral("Kayit"));
    TSD = page(PC, "TSD", QStringLiteral("Detay"));
    layout->addWidget(PC, 1);

    auto* listLayout = new QVBoxLayout(TSG);
    listLayout->setContentsMargins(2, 2, 2, 2);
    Panel1 = new QFrame(TSG);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setVisible(false);
    listLayout->addWidget(Panel1);
    DBG = gridIn(TSG, cxStdGrid, "cxStdGrid", "DBG");
    listLayout->addWidget(cxStdGrid, 1);
    TabG = new QTabBar(TSG);
    TabG->setObjectName(QStringLiteral("TabG"));
    TabG->setShape(QTabBar::RoundedSouth);
    // TabG stays hidden until buildTabs has captions to add.
    TabG->setVisible(false);
    listLayout->addWidget(TabG);
    GBAlt = new QGroupBox(TSG);
    GBAlt->setObjectName(QStringLiteral("GBAlt"));
    auto* hintLayout = new QHBoxLayout(GBAlt);
    hintLayout->setContentsMargins(4, 2, 4, 2);
    LCount = new QLabel(QStringLiteral("Tüm Kayitlar Için % Yazip Filitreleyiniz..."), GBAlt);
    LCount->setObjectName(QStringLiteral("LCount"));
    hintLayout->addWidget(LCount);
    listLayout->addWidget(GBAlt);

    auto* recordLayout = new QVBoxLayout(TSR);
    recordLayout->setContentsMargins(2, 2, 2, 2);
    PStdR = new QFrame(TSR);
    PStdR->setObjectName(QStringLiteral("PStdR"));
    recordLayout->addWidget(PStdR, 1);
    RDBD = gridIn(TSR, cxStdRGrid, "cxStdRGrid", "RDBD");
    // The record grid stays hidden until removeUnusedPages finds it bound to a data source.
    cxStdRGrid->setVisible(false);
    recordLayout->addWidget(cxStdRGrid, 1);

    auto* detailLayout = new QVBoxLayout(TSD);
    detailLayout->setContentsMargins(2, 2, 2, 2);
    DBD = gridIn(TSD, cxStdDGrid, "cxStdDGrid", "DBD");
    detailLayout->addWidget(cxStdDGrid, 1);

    BMBarDBNav = new QToolBar(this);
    BMBarDBNav->setObjectName(QStringLiteral("BMBarDBNav"));
    BMBarDBNav->setWindowTitle(QStringLiteral("Gezgin"));
    BMBarDBNav->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(BMBarDBNav);
    SBar = new QStatusBar(this);
    SBar->setObjectName(QStringLiteral("SBar"));
    SBar->setSizeGripEnabled(false);
    SBarPanel0 = new QLabel(SBar);
    SBarPanel0->setMinimumWidth(90);
    SBar->addWidget(SBarPanel0);
    layout->addWidget(SBar);

    // The list grid as the standard form sets it.
    DBG->setDataSource(dsDBG);
    DBG->setFilterRowVisible(true);
    DBG->setColumnAutoWidth(true);
    DBG->setGroupFootersVisible(true);
    DBG->setEditingEnabled(false);
    // Alternating row colours are set only when FSDM exists.
    if (FSDM)
        DBG->setRowStyles(QColor(255, 255, 255), QColor(238, 243, 250));
    DBD->setDataSource(dsDBD);
    DBD->setColumnAutoWidth(true);

    // The previous filter is captured when the signal arrives, so a failed reread puts back
    // exactly the condition the list had before.
    connect(DBG, &grid::GridTableView::filterChanged, this, [this](const QString& condition) {
        runGuarded([this, condition, previous = controller_.gridFilterSql] {
            changeListQuery([this, condition] { controller_.gridFilterSql = condition; },
                            [this, previous] { controller_.gridFilterSql = previous; });
        });
    });
    connect(DBG, &grid::GridTableView::sortChanged, this, [this](const QString& order) {
        runGuarded([this, order, previous = tDBG->eOrder] {
            // An empty sort order falls back to the order the list had when FormCreate ran.
            changeListQuery([this, order] { tDBG->eOrder = order.isEmpty() ? controller_.initialOrder : order; },
                            [this, previous] { tDBG->eOrder = previous; });
        });
    });
    // A double click triggers the AYenile action, but only when it exists and is enabled.
    connect(DBG, &grid::GridTableView::recordDoubleClicked, this, [this](int) {
        if (QAction* edit = action(QStringLiteral("AYenile")); edit && edit->isEnabled())
            edit->trigger();
    });
    connect(DBG, &grid::GridTableView::enterPressed, this, [this] { controller_.refreshRecordCounter(); });
    connect(dsDBG, &data::DataSource::stateChanged, this, [this] {
        controller_.refreshRecordCounter();
        updateActions();
    });
    connect(dsDBG, &data::DataSource::dataChanged, this, [this] {
        controller_.refreshRecordCounter();
        updateActions();
    });
    // Only a change reported with no field refreshes the counter; changes that name a field leave
    // it alone.
    connect(dsDBG, &data::DataSource::recordChanged, this, [this](data::Field* field) {
        if (!field)
            controller_.refreshRecordCounter();
    });
    connect(PC, &QTabWidget::currentChanged, this, &TFStdDev::pageShown);
    // Index -1, sent when the bar has no tabs, is ignored.
    connect(TabG, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            runGuarded([this, index] { controller_.tabChanged(TabG->tabText(index)); });
    });
}

// Runs once; created_ makes later calls return at once. Start settings come before the controller
// takes the form name and caption.
void TFStdDev::FormCreate()
{
    if (created_)
        return;
    created_ = true;
    PC->setCurrentWidget(TSG);
    // A dialog still named FStdDev, in any case, takes the pending name, and that name is cleared
    // so the next form doesn't take it too.
    if (objectName().toUpper() == QLatin1String("FSTDDEV") && !PendingFormName().isEmpty()) {
        setObjectName(PendingFormName());
        PendingFormName().clear();
    }
    applyStartSettings();
    controller_.formName = objectName();
    controller_.caption = windowTitle();
    UpgradeFormTable();
    controller_.setDateRangeDefaults(dateRangeTag_, QDate::currentDate());
    controller_.listDataSet = qobject_cast<data::TDDSet*>(dsDBG->dataSet());
    // A list dataset without a connection borrows tDBG's.
    if (controller_.listDataSet && !controller_.listDataSet->connection())
        controller_.listDataSet->setConnection(tDBG->connection());
    controller_.recordDataSet = RDBD->dataSource() ? RDBD->dataSource()->dataSet() : nullptr;
    controller_.detailDataSet = DBD->dataSource() ? qobject_cast<data::TDDSet*>(DBD->dataSource()->dataSet()) : nullptr;
    layoutFile_ = FormLayoutFile(objectName());
    controller_.tabFilterSql.clear();
    controller_.dateRangeSql.clear();
    // Filter and order are recorded before the form row changes anything; the sort handler falls
    // back to initialOrder.
    controller_.initialFilter = tDBG->eFilter;
    controller_.initialOrder = tDBG->eOrder;
    // These defaults describe the form as built and go to LoadFormSettings; the row limit is
    // "1000" when there is no FSDM.
    FormRowDefaults defaults;
    defaults.formName = objectName();
    defaults.caption = windowTitle();
    defaults.designedMaximised = windowState().testFlag(Qt::WindowMaximized);
    defaults.rowLimit = FSDM ? FSDM->StdRecordCount : QStringLiteral("1000");
    defaults.listEditing = DBG->editingEnabled();
    defaults.detailEditing = DBD->editingEnabled();
    defaults.tableName = tDBG->eTableName;
    defaults.filter = tDBG->eFilter;
    defaults.columns = tDBG->eColumns;
    defaults.order = tDBG->eOrder;
    defaults.width = width();
    defaults.height = height();
    defaults.dateBarCaption = dateBarCaption_;
    if (const std::optional<FormSettings> row = LoadFormSettings(defaults)) {
        controller_.applySettings(*row);
        applyWindowSettings();
        applyLabels();
        // A descendant names its date field on the date bar.
        if (row->dateField.isEmpty() && !dateBarCaption_.isEmpty()) {
            StoreDateField(objectName(), dateBarCaption_);
            controller_.settings.dateField = dateBarCaption_;
        }
        DBG->setEditingEnabled(row->listEditing);
        DBD->setEditingEnabled(row->detailEditing);
    }
    controller_.dateBarVisible = !controller_.settings.dateField.isEmpty();
    PStdT->setVisible(controller_.dateBarVisible);
    // A missing date leaves its picker at the picker's minimum date.
    if (controller_.firstDate)
        SDTP1->setDate(*controller_.firstDate);
    else
        SDTP1->setDate(SDTP1->minimumDate());
    if (controller_.lastDate)
        SDTP2->setDate(*controller_.lastDate);
    else
        SDTP2->setDate(SDTP2->minimumDate());
    // bindDetail must come before linkServerGrids, so a detail dataset bound from the row also
    // gets its server link.
    bindDetail();
    linkServerGrids();
    // The designer is prepared only for forms whose row allows design.
    if (controller_.settings.designActive)
        controller_.script.reset(formScriptFactory()(*this, controller_.settings.script));
    // Must follow the script's creation; without a script it does nothing.
    bindScriptEvents();
    buildTabs();
}

// The list is read anew with a changed grid filter or order; when that fails,
// the change is taken back and the previous list read again before the error
// is raised.
void TFStdDev::changeListQuery(const std::function<void()>& change, const std::function<void()>& undo)
{
    // Closes the list and, unless eNotClrCT is set, clears its command text so the old text is not
    // kept.
    const auto readAnew = [this] {
        tDBG->close();
        if (!tDBG->eNotClrCT)
            tDBG->setCommandText(QString());
    };
    change();
    readAnew();
    // The flag is raised only around the first read; the restoring read runs with it lowered, and
    // the first error is rethrown after it.
    controller_.raiseOpenErrors = true;
    try {
        RefreshList();
    } catch (...) {
        controller_.raiseOpenErrors = false;
        undo();
        readAnew();
        RefreshList();
        throw;
    }
    controller_.raiseOpenErrors = false;
}

// The detail grid and the record page's grid filter and sort on the server
// as the list does, each on its own dataset.
void TFStdDev::linkServerGrids()
{
    // Only grids bound to a TDDSet other than tDBG get a link; the link object is not kept in a
    // member here.
    for (grid::GridTableView* view : {DBD, RDBD}) {
        auto* dataSet = view->dataSource() ? qobject_cast<data::TDDSet*>(view->dataSource()->dataSet()) : nullptr;
        if (dataSet && dataSet != tDBG)
            new grid::GridServerLink(*view, *dataSet, QString());
    }
}

// The form script's record moments run around the list dataset's own events.
void TFStdDev::bindScriptEvents()
{
    if (!controller_.script || !controller_.listDataSet)
        return;
    data::TDDSet& list = *controller_.listDataSet;
    // Wraps an event's existing handler: with before set the script routine runs first and then
    // the handler, otherwise the reverse. For beforePost, onRecordBeforePost runs before the
    // handler that was already there.
    const auto around = [this](std::function<void(data::DataSet&)>& event, const QString& routine, bool before) {
        event = [this, own = event, routine, before](data::DataSet& dataSet) {
            if (before)
                controller_.runScript(routine);
            if (own)
                own(dataSet);
            if (!before)
                controller_.runScript(routine);
        };
    };
    around(list.beforePost, QStringLiteral("onRecordBeforePost"), true);
    around(list.afterPost, QStringLiteral("onRecordAfterPost"), false);
    around(list.beforeDelete, QStringLiteral("onRecordBeforeDelete"), true);
    around(list.afterDelete, QStringLiteral("onRecordAfterDelete"), false);
}

void TFStdDev::applyWindowSettings()
{
    const FormSettings& row = controller_.settings;
    // Window state 2 maximises and keeps the size; any other value un-maximises and takes each
    // stored size only above 100 px, so 80 by 600 keeps the current width and sets the height to
    // 600.
    if (row.windowState == 2) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    setWindowState(windowState() & ~Qt::WindowMaximized);
    resize(row.width > 100 ? row.width : width(), row.height > 100 ? row.height : height());
}

void TFStdDev::applyLabels()
{
    // Each label entry goes to the child of that object name if it is a label, button, action or
    // group box, checked in that order; other names are ignored.
    for (const auto& [name, text] : ParseLabels(controller_.settings.labels)) {
        QObject* component = findChild<QObject*>(name);
        if (auto* label = qobject_cast<QLabel*>(component))
            label->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(component))
            button->setText(text);
        else if (auto* act = qobject_cast<QAction*>(component))
            act->setText(text);
        else if (auto* box = qobject_cast<QGroupBox*>(component))
            box->setTitle(text);
    }
    for (QLabel* label : findChildren<QLabel*>())
        label->installEventFilter(this);
}

// Only when the row names a detail table: TDBD shares tDBG's connection, follows dsDBG as master,
// and is filtered as detailKey=:masterKey, e.g. DetailId=:Id.
void TFStdDev::bindDetail()
{
    const FormSettings& row = controller_.settings;
    if (row.detailTable.isEmpty())
        return;
    TDBD->setConnection(tDBG->connection());
    TDBD->eTableName = row.detailTable;
    TDBD->setMasterSource(dsDBG);
    TDBD->eFilter = row.detailKey + QStringLiteral("=:") + row.masterKey;
    dsDBD->setDataSet(TDBD);
    controller_.detailDataSet = TDBD;
}

// Signals are blocked so adding tabs does not call tabChanged once for each tab; a positive
// tabWidth becomes a minimum tab width in pixels.
void TFStdDev::buildTabs()
{
    const QStringList captions = controller_.tabCaptions();
    if (captions.isEmpty())
        return;
    const QSignalBlocker block(TabG);
    for (const QString& caption : captions)
        TabG->addTab(caption);
    if (controller_.settings.tabWidth > 0)
        TabG->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: %1px; }").arg(controller_.settings.tabWidth));
    TabG->setFixedHeight(24);
    TabG->setVisible(true);
}

// FormShow runs on the first show only; its errors are shown through runGuarded.
void TFStdDev::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        runGuarded([this] { FormShow(); });
    }
}

void TFStdDev::FormShow()
{
    FormCreate();
    // The grid texts are set in Turkish when there is no FSDM or its language code is tr.
    if (!FSDM || FSDM->LanguageCode.compare(QLatin1String("tr"), Qt::CaseInsensitive) == 0) {
        grid::GridTexts texts = DBG->texts();
        texts.groupByBox = QStringLiteral("Gruplama Alanı");
        texts.applyFilter = QStringLiteral("Filtreyi Uygula");
        texts.filterEmpty = QStringLiteral("Filter Boş");
        DBG->setTexts(texts);
        DBD->setTexts(texts);
    }
    controller_.runScript(QStringLiteral("onFormBeforeShow"));
    ui().setBusy(true);
    if (FSDM)
        BESubeler->setText(FSDM->UserBranchCodes);
    controller_.branchValue = BESubeler->text();
    // PC's own tab bar is hidden; pages change only through showPage.
    PC->tabBar()->setVisible(false);
    // A list that cannot be opened still leaves a form with its rights,
    // language and menus; the error is shown once the form is complete.
    std::exception_ptr openError;
    // An open error is held so rights, translation and menus are still applied, then rethrown,
    // which also skips onFormAfterShow.
    try {
        openListAtShow();
    } catch (...) {
        openError = std::current_exception();
    }
    readColumnLayouts();
    removeUnusedPages();
    // DetailMode starts on the detail page; RecordMode, with either sign, starts on the record
    // page only if that page is visible; everything else starts on the list.
    const FormPage start = controller_.openMode == DetailMode ? FormPage::Detail
        : std::abs(controller_.openMode) == RecordMode && hasRecordPage() ? FormPage::Record
                                                                          : FormPage::List;
    showPage(start);
    if (start == FormPage::List)
        DBG->rows().setFocus();
    if (start == FormPage::Record)
        setCaptionText(controller_.filledDetailCaption());
    applyRights();
    formTranslationHook().translateForm(*this, QString());
    RecordFormName(windowTitle());
    formMenuHook().buildFormMenu(*this, *StdMenu);
    ui().setBusy(false);
    updateActions();
    if (openError)
        std::rethrow_exception(openError);
    controller_.runScript(QStringLiteral("onFormAfterShow"));
}

// Does nothing without a list, with a list already open, or with neither command text nor table
// name.
void TFStdDev::openListAtShow()
{
    data::TDDSet* list = controller_.listDataSet;
    if (!list || list->active() || (list->commandText().isEmpty() && list->eTableName.isEmpty()))
        return;
    if (!list->eNotClrCT)
        list->setCommandText(QString());
    controller_.raiseOpenErrors = true;
    // The guard lowers the flag on every exit, the rethrow included.
    const auto lowered = qScopeGuard([this] { controller_.raiseOpenErrors = false; });
    try {
        RefreshList();
    } catch (const std::exception& error) {
        const QString text = data::errorText(error);
        // Only errors whose text holds one of the connection words are retried after closing the
        // connection; any other error goes on to the caller.
        if (!text.contains(QLatin1String("Bağlantı ")) && !text.contains(QLatin1String("Connection")))
            throw;
        if (list->connection())
            list->connection()->close();
        try {
            RefreshList();
        } catch (const std::exception& again) {
            // A second failure asks whether to check the table's structure; the answer decides
            // whether EnsureDataSetTable runs, and the error is not rethrown.
            if (Confirm(QStringLiteral("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?") + QLatin1Char('\r')
                        + QStringLiteral("Hata Mesajı") + QStringLiteral(" : ") + data::errorText(again)
                        + QLatin1Char(' ') + list->objectName()))
                EnsureDataSetTable(*list);
        }
    }
}

void TFStdDev::removeUnusedPages()
{
    // The detail page is hidden when the row has no detail table and DBD's source has no dataset.
    if (controller_.settings.detailTable.isEmpty() && !DBD->dataSource()->dataSet())
        PC->setTabVisible(PC->indexOf(TSD), false);
    // The record page counts as bare when PStdR has no children and RDBD is unbound; it then gets
    // editors if keepRecordPage is set, or is hidden otherwise.
    const bool onlyStandardPanel = PStdR->children().isEmpty() && !RDBD->dataSource();
    if (onlyStandardPanel && controller_.settings.keepRecordPage)
        buildRecordEditors();
    else if (onlyStandardPanel)
        PC->setTabVisible(PC->indexOf(TSR), false);
    cxStdRGrid->setVisible(RDBD->dataSource() != nullptr);
}

// A bare form that keeps its record page gets one editor per field.
void TFStdDev::buildRecordEditors()
{
    std::vector<EditorField> fields;
    // The loop condition yields no editors for a closed list.
    for (int i = 0; tDBG->active() && i < tDBG->fieldCount(); ++i) {
        const data::Field& field = tDBG->field(i);
        if (field.visible() && !field.isBlob())
            fields.push_back({field.fieldName(), field.displayLabel()});
    }
    FillRecordPanel(*PStdR, dsDBG, fields);
}

// Rights come from the hook for the user group and window title and are kept in the controller.
void TFStdDev::applyRights()
{
    controller_.rights = formRightsHook().applyFormRights(FSDM ? FSDM->UserGroup : QString(), windowTitle(), StdMenu);
    if (!findChild<QWidget*>(QStringLiteral("TSR"))) {
        DBG->setEditingEnabled(DBG->editingEnabled() && controller_.rights.edit);
        dsDBG->setAutoEdit(controller_.rights.edit);
    }
}

void TFStdDev::RefreshList()
{
    controller_.RefreshList();
    updateActions();
}

void TFStdDev::setOpenMode(int mode) { controller_.openMode = mode; }

FormPage TFStdDev::currentPage() const
{
    QWidget* current = PC->currentWidget();
    // Any page other than TSR or TSD counts as the list.
    return current == TSR ? FormPage::Record : current == TSD ? FormPage::Detail : FormPage::List;
}

void TFStdDev::showPage(FormPage target)
{
    QWidget* widget = target == FormPage::Record ? TSR : target == FormPage::Detail ? TSD : TSG;
    // A hidden page is never shown; when the target is already current, pageShown is called
    // directly, since setCurrentWidget would emit no change.
    if (!PC->isTabVisible(PC->indexOf(widget)))
        return;
    if (PC->currentWidget() == widget)
        pageShown(PC->currentIndex());
    else
        PC->setCurrentWidget(widget);
}

void TFStdDev::pageShown(int)
{
    const FormPage page = currentPage();
    runGuarded([this, page] { controller_.pageChanged(page); });
    // The date bar also shows on the detail page when a detail table is set.
    PStdT->setVisible(controller_.dateBarVisible || (page == FormPage::Detail && !controller_.settings.detailTable.isEmpty()));
    updateActions();
}

bool TFStdDev::hasRecordPage() const { return PC->isTabVisible(PC->indexOf(TSR)); }

bool TFStdDev::hasDetailPage() const
{
    return PC->isTabVisible(PC->indexOf(TSD)) && (DBD->dataSource() && DBD->dataSource()->dataSet());
}

QList<int> TFStdDev::selectedRecords() const { return DBG->selectedRecords(); }

void TFStdDev::focusCurrentRecord()
{
    // recNo counts from 1 and model records from 0, so record 5 is model record 4.
    const int record = tDBG->recNo() - 1;
    const QModelIndex index = DBG->model().indexOfRecord(record);
    if (index.isValid()) {
        DBG->rows().setCurrentIndex(index);
        DBG->rows().selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

QStringList TFStdDev::visibleColumnFields() const
{
    QStringList fields;
    for (const grid::GridColumn& column : DBG->columns())
        if (column.visible)
            fields.append(column.fieldName);
    return fields;
}

void TFStdDev::commitEditors()
{
    // Focus leaves the focused widget inside this dialog and comes back, so editors that act on
    // losing focus do so.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) {
        focusNextChild();
        focused->setFocus();
    }
}

void TFStdDev::setListAutoEdit(bool on) { dsDBG->setAutoEdit(on); }

void TFStdDev::setCaptionText(const QString& text) { mnuFormCaption->setText(text); }

void TFStdDev::setRecordCounter(const QString& text) { mnuRecInfo->setText(text); }

void TFStdDev::setStateText(const QString& text) { SBarPanel0->setText(text); }

// A modal dialog finishes here itself, setting closing_ so closeEvent and reject skip the close
// questions; a modeless one goes through close() and closeQuery.
void TFStdDev::finish(int modalResult)
{
    if (QDialog::isModal()) {
        setResult(modalResult);
        closing_ = true;
        controller_.closeForm();
        emit formClosed();
        done(modalResult);
    } else {
        setResult(modalResult);
        close();
    }
}

bool TFStdDev::runGuarded(const std::function<void()>& operation) { return data::RunShowingErrors(operation); }

// closing_ is already set when finish or an accepted close is under way.
void TFStdDev::reject()
{
    // Closing goes through the close questions.
    if (closing_)
        QDialog::reject();
    else
        close();
}

void TFStdDev::closeEvent(QCloseEvent* event)
{
    // A false closeQuery keeps the window; if closeQuery throws, keep stays false and the close
    // goes on.
    if (!closing_) {
        bool keep = false;
        runGuarded([this, &keep] { keep = !controller_.closeQuery(); });
        if (keep) {
            event->ignore();
            return;
        }
        closing_ = true;
        controller_.closeForm();
        emit formClosed();
    }
    // Tab removal and done run on every accepted close, whether or not the questions were asked.
    RemoveFormTab(objectName());
    QDialog::done(result());
    event->accept();
}

bool TFStdDev::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses in any descendant widget, but not in the dialog itself, go to keyPreview, whose
    // result decides whether the event is consumed.
    if (event->type() == QEvent::KeyPress && watched != this && watched->isWidgetType()
        && isAncestorOf(static_cast<QWidget*>(watched)))
        return keyPreview(*static_cast<QKeyEvent*>(event), static_cast<QWidget*>(watched));
    // A double click on any QLabel the filter sees opens its translation editing.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (auto* label = qobject_cast<QLabel*>(watched))
            formTranslationHook().editLabelTranslation(*label);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kb::forms
