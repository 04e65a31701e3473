/*
 * Keeps a table of form factories keyed by upper-cased class name and opens forms through it, or
 * builds bare standard forms from a table, a SELECT or a FORMLAR settings row. Each opening checks
 * the group's right for the mode, resets FSDM's branch filter, prepares the list data set for the
 * mode, and then runs the form modally or shows it as a self-deleting window. A window gets a tab
 * on a bar kept along the bottom of the host main window; tabs carry the form's object name as
 * data, and picking a tab brings that form forward or drops the tab if the form is gone.
 * PendingFormName, the factory table and the host pointer are process-wide state shared by all of
 * these.
 */
#include "forms/TableForms.h"

#include "data/Schema.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "forms/TFStdDev.h"
#include "grid/GridTableView.h"
#include "session/DatabaseSettings.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QScopeGuard>
#include <QTabBar>
#include <memory>

namespace kb::forms {
namespace {

// A function-local static is built on its first call, so registrations made from anywhere, in any
// order, find the table already made.
QHash<QString, FormFactory>& registry()
{
    static QHash<QString, FormFactory> classes;
    return classes;
}

// Being a QPointer, this turns null once the main window is destroyed, after which OpenFormsBar
// returns null.
QPointer<QWidget>& host()
{
    static QPointer<QWidget> mainWindow;
    return mainWindow;
}

// Yields an empty group when FSDM is absent, which rights checks and the refusal text then use as
// is.
QString group() { return FSDM ? FSDM->UserGroup : QString(); }

// Keeps the text before the first blank, e.g. "ABC X" gives "ABC"; text without a blank comes back
// whole.
QString upToFirstBlank(const QString& name) { return name.section(QLatin1Char(' '), 0, 0); }

// Keeps the bar of open forms along the bottom of its window.
class BarPlacer : public QObject {
public:
    // Parented to the bar, so it is deleted with it; it places the bar at once and again on every
    // resize of the window.
    BarPlacer(QTabBar& bar, QWidget& window) : QObject(&bar), bar_(bar) { window.installEventFilter(this); place(window); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            place(*static_cast<QWidget*>(watched));
        // Returning false lets the window still handle its own resize.
        return false;
    }

private:
    // A 25-pixel strip across the full width at the bottom, e.g. an 800x600 window puts the bar at
    // (0, 575, 800, 25).
    void place(QWidget& window) { bar_.setGeometry(0, window.height() - 25, window.width(), 25); }
    QTabBar& bar_;
};

// Only TFStdDev windows match here, unlike dialogNamed, which takes any QDialog of that name.
QWidget* formNamed(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && qobject_cast<TFStdDev*>(widget))
            return widget;
    return nullptr;
}

// A minimized form is restored first, since show() alone would leave it minimized.
void bringToFront(QWidget& form)
{
    if (form.isMinimized())
        form.showNormal();
    else
        form.show();
    form.raise();
    form.activateWindow();
}

// With checking off every opening is allowed; a non-data form needs the update right, list mode
// the list right, and any other mode either the update or the select right.
bool rightForMode(const QString& caption, int mode, bool dataForm)
{
    const FormRightsHook& rights = formRightsHook();
    if (!rights.rightsCheckOn())
        return true;
    if (!dataForm)
        return rights.hasUpdateRight(group(), caption);
    if (mode == ListMode)
        return rights.hasListRight(group(), caption);
    return rights.hasUpdateRight(group(), caption) || rights.hasSelectRight(group(), caption);
}

QString refusal(const QString& caption)
{
    // A site-wide message set on FSDM replaces the built text.
    if (FSDM && !FSDM->NoRightMessage.isEmpty())
        return FSDM->NoRightMessage;
    return group() + QStringLiteral(" Kodlu Grup veya Kullanıcının ") + caption + QStringLiteral(" Formunu Açma Yetkisi Yok");
}

// A blank filter changes nothing; otherwise it is ANDed onto any existing one, e.g. "A=1" and
// "B=2" give "A=1 AND B=2".
void addFilter(data::TDDSet& dataSet, const QString& filter)
{
    if (filter.trimmed().isEmpty())
        return;
    dataSet.eFilter = dataSet.eFilter.trimmed().isEmpty() ? filter : dataSet.eFilter + QStringLiteral(" AND ") + filter;
}

// A failed open of the record's list may be a table this site never had:
// the table is made (or its missing fields added) and opened again.
void reopenOrRepair(data::TDDSet& list)
{
    try {
        data::ReopenDataSet(list);
    } catch (const std::exception&) {
        // Any std::exception from the reopen is taken as a missing table or missing fields.
        EnsureDataSetTable(list);
    }
}

// Prepares a data form for its mode, as the opening routine does.
void prepareMode(TFStdDev& form, int mode, const QString& filter)
{
    form.setOpenMode(mode);
    // The picked value is cleared so a value from an earlier opening is not read as this one's.
    StdFormController::pickedValue().clear();
    data::TDDSet& list = form.listDataSet();
    form.FormCreate();
    if (mode == NewRecordMode) {
        // The always-false filter opens an empty list so insert starts a record without reading
        // rows.
        list.eFilter = QStringLiteral("1=0");
        data::ReopenDataSet(list);
        list.insert();
    } else if (mode == RecordMode) {
        addFilter(list, filter);
        reopenOrRepair(list);
        // A filter that finds nothing turns into a new record after a warning instead of an empty
        // edit.
        if (list.isEmpty()) {
            ShowWarning(QStringLiteral("Aradığınız kayıt olmadığından yeni kayıt açılacaktır!"));
            list.insert();
        } else {
            list.edit();
        }
    } else {
        // Other modes leave the list closed with only the filter added.
        list.close();
        addFilter(list, filter);
    }
}

// An open window of a registered class, whatever its kind.
QDialog* dialogNamed(const QString& name)
{
    // Returns the first top-level QDialog of that name, whether or not it is a standard form.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name)
            if (auto* dialog = qobject_cast<QDialog*>(widget))
                return dialog;
    return nullptr;
}

// Every opening limits the rows to the login branch anew.
void resetBranchFilter()
{
    if (!FSDM)
        return;
    // Without a login branch every row passes; otherwise the id is appended after "0", e.g. id 5
    // gives " (SUBEID=05 OR SUBEID IS NULL OR SUBEID=0) ".
    FSDM->BranchFilter = FSDM->LoginBranchId.isEmpty()
                           ? QStringLiteral(" 1=1 ")
                           : QStringLiteral(" (SUBEID=0") + FSDM->LoginBranchId + QStringLiteral(" OR SUBEID IS NULL OR SUBEID=0) ");
}

// Tabs of open forms only while the site has them on.
bool tabsOn() { return !FSDM || FSDM->MdiOn; }

} // namespace

// A function-local static shared by every opener; OpenFormByName clears it before building its
// form.
QString& PendingFormName()
{
    static QString name;
    return name;
}

// Upper-casing makes lookups case-insensitive; registering a name again replaces its factory.
void RegisterFormClass(const QString& className, FormFactory factory) { registry().insert(className.toUpper(), std::move(factory)); }

bool IsFormClassRegistered(const QString& className) { return registry().contains(className.toUpper()); }

int OpenRegisteredForm(const QString& className, int mode, bool modal, const QString& filter)
{
    const FormFactory factory = registry().value(className.toUpper());
    if (!factory) {
        ShowNotYetAvailable(className);
        return 0;
    }
    // The window name drops the class name's first character, e.g. "TFConfig" opens as "FConfig".
    const QString formName = className.mid(1);
    const bool tabbed = !modal && tabsOn();
    // A tabbed opening of an already open window only brings it forward and returns 0; the given
    // mode and filter are not applied.
    if (QDialog* open = dialogNamed(formName)) {
        if (tabbed) {
            bringToFront(*open);
            AddFormTab(*open);
            return 0;
        }
        // A modal or untabbed opening starts from a fresh form.
        RemoveFormTab(formName);
        delete open;
    }
    // Guarded: an opening from inside this form may free it first.
    QPointer<QDialog> form(factory());
    // Frees whatever the pointer still holds on every return; after form.clear() or if the form
    // was already freed it deletes null.
    const auto freeForm = qScopeGuard([&form] { delete form.data(); });
    form->setObjectName(formName);
    resetBranchFilter();
    auto* dataForm = qobject_cast<TFStdDev*>(form.data());
    // Rights are checked only after construction because the caption tested is the constructed
    // form's window title.
    if (!rightForMode(form->windowTitle(), mode, dataForm != nullptr)) {
        ShowInfo(refusal(form->windowTitle()));
        return 0;
    }
    // runGuarded reports failure as false; the scope guard then frees the half-prepared form.
    const bool prepared = TFStdDev::runGuarded([&] {
        if (dataForm)
            prepareMode(*dataForm, mode, filter);
        else
            RecordFormName(form->windowTitle());
    });
    if (!prepared)
        return 0;
    if (modal) {
        form->setModal(true);
        // The result of exec is returned; the scope guard deletes the form afterwards.
        return form->exec();
    }
    QDialog* window = form.data();
    // Clearing the guarded pointer hands ownership to WA_DeleteOnClose, so the guard no longer
    // deletes the shown window.
    form.clear();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    if (tabbed)
        AddFormTab(*window);
    return 0;
}

void SetOpenFormsHost(QWidget* mainWindow) { host() = mainWindow; }

// The bar is found by object name among the host's direct children; callers that only remove tabs
// pass false so none is made for them.
QTabBar* OpenFormsBar(bool create)
{
    QWidget* window = host();
    if (!window)
        return nullptr;
    if (auto* bar = window->findChild<QTabBar*>(QStringLiteral("PCForms"), Qt::FindDirectChildrenOnly))
        return bar;
    if (!create)
        return nullptr;
    auto* bar = new QTabBar(window);
    bar->setObjectName(QStringLiteral("PCForms"));
    bar->setDocumentMode(true);
    bar->setExpanding(false);
    new BarPlacer(*bar, *window);
    bar->show();
    // Tab data holds the form name; a tab whose form no longer exists is removed when chosen, and
    // an index below 0 means no tab is current.
    QObject::connect(bar, &QTabBar::currentChanged, bar, [bar](int index) {
        if (index < 0)
            return;
        const QString name = bar->tabData(index).toString();
        if (QWidget* form = formNamed(name))
            bringToFront(*form);
        else
            bar->removeTab(index);
    });
    return bar;
}

void AddFormTab(QWidget& form)
{
    QTabBar* bar = OpenFormsBar(true);
    if (!bar)
        return;
    // A form already on the bar only gets its tab selected, which through currentChanged brings it
    // forward.
    for (int i = 0; i < bar->count(); ++i) {
        if (bar->tabData(i).toString() == form.objectName()) {
            bar->setCurrentIndex(i);
            return;
        }
    }
    int index = 0;
    {
        // Blocked so the change signals of addTab do not act before the tab carries its form name.
        const QSignalBlocker block(bar);
        index = bar->addTab(form.windowTitle());
        bar->setTabData(index, form.objectName());
    }
    bar->setCurrentIndex(index);
}

void RemoveFormTab(const QString& formName)
{
    QTabBar* bar = OpenFormsBar(false);
    if (!bar)
        return;
    const QSignalBlocker block(bar);
    // Walking backwards keeps the indices still to visit valid as tabs are removed; signals are
    // blocked so removals bring no other form forward.
    for (int i = bar->count() - 1; i >= 0; --i)
        if (bar->tabData(i).toString() == formName)
            bar->removeTab(i);
    // Leaves no tab selected, so choosing any tab afterwards emits currentChanged.
    bar->setCurrentIndex(-1);
}

TFStdDev* CreateTableForm(const QString& tableOrSelect, const QString& filter, const QString& caption)
{
    // Set before constructing the form, as the name it takes at creation, and replaced below once
    // the table is known.
    PendingFormName() = upToFirstBlank(tableOrSelect);
    auto* form = new TFStdDev;
    form->setPicking(true);
    form->setOpenMode(ListMode);
    data::TDDSet& list = form->listDataSet();
    if (FSDM)
        list.setConnection(&FSDM->DB);
    list.eFilter = filter;
    // The test is case-insensitive and needs the blank after SELECT; a SELECT names the form "F"
    // plus the table TableNameFind extracts from it.
    if (tableOrSelect.toUpper().contains(QLatin1String("SELECT "))) {
        list.setCommandText(tableOrSelect);
        list.eNotClrCT = true;
        PendingFormName() = QStringLiteral("F") + list.TableNameFind();
    } else {
        list.eTableName = tableOrSelect;
        PendingFormName() = tableOrSelect;
    }
    // Without a caption the title is the table or SELECT text followed by " Listesi".
    const QString title = caption.isEmpty() ? tableOrSelect + QStringLiteral(" Listesi") : caption;
    form->setWindowTitle(title);
    form->FormCreate();
    form->setCaptionText(title);
    return form;
}

int OpenTableForm(const QString& tableOrSelect, const QString& filter, const QString& caption)
{
    // The unique_ptr frees the form once exec returns.
    std::unique_ptr<TFStdDev> form(CreateTableForm(tableOrSelect, filter, caption));
    form->setModal(true);
    return form->exec();
}

TFStdDev* OpenFormByName(const QString& formName, int mode, bool keepRecordPage)
{
    PendingFormName() = upToFirstBlank(formName);
    OpenFormsBar(true);
    // An open form of that name is returned as it is, whatever mode was asked for.
    if (QWidget* open = formNamed(formName)) {
        bringToFront(*open);
        AddFormTab(*open);
        return static_cast<TFStdDev*>(open);
    }
    if (formRightsHook().rightsCheckOn()) {
        // With rights checking on, modes other than list and record are refused.
        const bool allowed = mode == ListMode ? formRightsHook().hasListRight(group(), formName)
            : mode == RecordMode ? formRightsHook().hasUpdateRight(group(), formName) || formRightsHook().hasSelectRight(group(), formName)
                                 : false;
        if (!allowed) {
            ShowInfo(formName + QStringLiteral(" Adlı Formu Açma Yetkiniz Yok"));
            return nullptr;
        }
    }
    const std::optional<FormSettings> row = ReadFormSettings(formName);
    // A form with no settings row opens nothing; instead the form-list editor opens modally on a
    // record filtered by this name, and null is returned.
    if (!row) {
        ShowInfo(Translated(QStringLiteral("Form Adını Tanımlamayı Unutmayınız! Form Adı : ")) + formName);
        OpenRegisteredForm(QStringLiteral("TFFormList"), RecordMode, true, QStringLiteral("FORMADI=") + QuotedSql(formName));
        return nullptr;
    }
    auto* form = new TFStdDev;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setObjectName(formName);
    PendingFormName().clear();
    data::TDDSet& list = form->listDataSet();
    if (FSDM)
        list.setConnection(&FSDM->DB);
    list.eTableName = row->tableName;
    list.eFilter = row->filter;
    list.eColumns = row->columns;
    list.eOrder = row->order;
    form->setWindowTitle(row->caption.isEmpty() ? formName : row->caption);
    // The absolute value is stored, so a new-record request (-1) sets open mode 1; the new record
    // itself is started below.
    form->setOpenMode(std::abs(mode));
    StdFormController::pickedValue().clear();
    const bool ready = TFStdDev::runGuarded([&] {
        form->FormCreate();
        if (keepRecordPage)
            form->controller().settings.keepRecordPage = true;
        if (mode == NewRecordMode) {
            list.eFilter = QStringLiteral("1=0");
            data::ReopenDataSet(list);
            list.insert();
        }
    });
    // A failed creation frees the form before it is ever shown.
    if (!ready) {
        delete form;
        return nullptr;
    }
    form->show();
    AddFormTab(*form);
    return form;
}

void OpenFormClass(const QString& formName, int mode)
{
    // A null CLASSNAME falls back to "T" plus the form name, e.g. form "FCari" gives "TFCari";
    // TFStdDev itself or an unregistered class goes to OpenFormByName instead.
    const QString className =
        SQLLookup(QStringLiteral("SELECT ISNULL(CLASSNAME,'T' + FORMADI)  FROM FORMLAR WHERE FORMADI = ") + QuotedSql(formName));
    if (!className.isEmpty() && className.compare(QLatin1String("TFStdDev"), Qt::CaseInsensitive) != 0
        && IsFormClassRegistered(className)) {
        // A registered class opens modally with no filter.
        OpenRegisteredForm(className, mode, true, QString());
        return;
    }
    OpenFormByName(formName, mode, false);
}

} // namespace kb::forms
