/*
 * A dialog that arranges the design tools around one DesignEditor bound to the host's design. It
 * holds a menu and toolbar, page tabs over a scrolling canvas, and a side splitter with the
 * property panel, the data tree and the variables. Page tabs list only non-data pages, each
 * carrying its design page index as tab data for the canvas. Saving, previewing and closing first
 * call applyPending so text typed in the property panel is not lost. Loading resets the editor's
 * history and rebuilds the tabs and data tree.
 */
#include "bandedui/ReportDesigner.h"

#include "banded/Fr3File.h"
#include "banded/TFFastReport3.h"
#include "bandedui/DataTree.h"
#include "bandedui/DesignCanvas.h"
#include "bandedui/DesignEditing.h"
#include "bandedui/PropertyPanel.h"
#include "bandedui/ReportPreview.h"
#include "bandedui/VariablesPanel.h"
#include "core/UserInterface.h"
#include "session/Messages.h"

#include <QAction>
#include <QFileInfo>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace kb::banded {
namespace {

const QString kFilter = QStringLiteral("FastReport (*.fr3 *.FR3)");

// Returns the first page that is not a data page, or 0 when every page is a data page or there are
// none.
int firstReportPage(const ReportDesign& design)
{
    for (int page = 0; page < design.pages.size(); ++page)
        if (!design.pages.at(page).dataPage)
            return page;
    return 0;
}

} // namespace

ReportDesigner::ReportDesigner(TFFastReport3& host, QWidget* parent)
    : QDialog(parent), host_(host), editor_(new DesignEditor(host.fr, this))
{
    setObjectName(QStringLiteral("frxDesigner1"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(1200, 800);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* menuBar = new QMenuBar;
    layout->setMenuBar(menuBar);
    QMenu* file = menuBar->addMenu(QStringLiteral("&Dosya"));
    QMenu* edit = menuBar->addMenu(QStringLiteral("Dü&zen"));
    toolBar = new QToolBar;
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each action goes into its menu and onto the toolbar, with an object name so it can be looked
    // up by name.
    const auto action = [this](QMenu* menu, const QString& name, const QString& text, QKeySequence key, auto slot) {
        QAction* a = menu->addAction(text, this, slot);
        a->setObjectName(name);
        a->setShortcut(key);
        toolBar->addAction(a);
        return a;
    };
    action(file, QStringLiteral("actOpen"), QStringLiteral("&Aç..."), QKeySequence::Open, &ReportDesigner::load);
    action(file, QStringLiteral("actSave"), QStringLiteral("&Kaydet"), QKeySequence::Save, &ReportDesigner::save);
    action(file, QStringLiteral("actPreview"), QStringLiteral("Ö&nizleme"), QKeySequence(Qt::Key_F5), &ReportDesigner::showPreview);
    file->addSeparator();
    file->addAction(QStringLiteral("Ka&pat"), this, &ReportDesigner::reject);
    toolBar->addSeparator();
    action(edit, QStringLiteral("actUndo"), QStringLiteral("&Geri Al"), QKeySequence::Undo, [this] { editor_->undo(); });
    action(edit, QStringLiteral("actAddMemo"), QStringLiteral("&Memo Ekle"), QKeySequence(Qt::CTRL | Qt::Key_M), &ReportDesigner::addMemo);
    action(edit, QStringLiteral("actAddLine"), QStringLiteral("Çi&zgi Ekle"), QKeySequence(Qt::CTRL | Qt::Key_L), &ReportDesigner::addLine);
    action(edit, QStringLiteral("actDelete"), QStringLiteral("&Sil"), QKeySequence(), [this] { editor_->removeSelected(); });
    // The F4 and F2 actions only move focus between the property text and the canvas, so they stay
    // off the toolbar.
    QAction* toProperties = edit->addAction(QStringLiteral("Ö&zellikler"), this, [this] { properties->TextEdit->setFocus(); });
    toProperties->setShortcut(QKeySequence(Qt::Key_F4));
    QAction* toCanvas = edit->addAction(QStringLiteral("Say&fa"), this, [this] { canvas->setFocus(); });
    toCanvas->setShortcut(QKeySequence(Qt::Key_F2));
    layout->addWidget(toolBar);

    auto* splitter = new QSplitter;
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    PageTabs = new QTabBar;
    PageTabs->setObjectName(QStringLiteral("PageTabs"));
    leftLayout->addWidget(PageTabs);
    canvas = new DesignCanvas(*editor_);
    canvasArea = new QScrollArea;
    canvasArea->setObjectName(QStringLiteral("CanvasArea"));
    canvasArea->setWidget(canvas);
    canvasArea->setBackgroundRole(QPalette::Dark);
    leftLayout->addWidget(canvasArea, 1);
    splitter->addWidget(left);

    auto* side = new QSplitter(Qt::Vertical);
    properties = new PropertyPanel(*editor_);
    side->addWidget(properties);
    auto* tabs = new QTabWidget;
    dataTree = new DataTree(host_);
    variables = new VariablesPanel(*editor_);
    tabs->addTab(dataTree, QStringLiteral("Veri"));
    tabs->addTab(variables, QStringLiteral("Değişkenler"));
    side->addWidget(tabs);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({860, 340});
    layout->addWidget(splitter, 1);

    // The tab index and the page index differ once data pages are skipped: pages [data, report,
    // report] give tabs 0 and 1 holding pages 1 and 2. Clearing the tabs reports -1, which is
    // ignored.
    connect(PageTabs, &QTabBar::currentChanged, this, [this](int tab) {
        if (tab >= 0)
            canvas->setPage(PageTabs->tabData(tab).toInt());
    });
    // Refreshing the title on each design change makes it follow modified().
    connect(editor_, &DesignEditor::designChanged, this, &ReportDesigner::showTitle);
    refreshPages();
    canvas->setFocus();
}

ReportDesigner::~ReportDesigner() = default;

void ReportDesigner::refreshPages()
{
    // Signals are blocked while tabs are removed and added, so the canvas does not jump with each
    // one; the page is set once below.
    const QSignalBlocker block(PageTabs);
    while (PageTabs->count())
        PageTabs->removeTab(0);
    for (int page = 0; page < host_.fr.pages.size(); ++page) {
        if (host_.fr.pages.at(page).dataPage)
            continue;
        PageTabs->setTabData(PageTabs->addTab(host_.fr.pages.at(page).name), page);
    }
    // The canvas opens on the first report page, which is the page in tab 0 when there is one.
    canvas->setPage(firstReportPage(host_.fr));
    showTitle();
}

void ReportDesigner::showTitle()
{
    const QString name = host_.fileName.isEmpty() ? QStringLiteral("Yeni") : QFileInfo(host_.fileName).fileName();
    setWindowTitle(QStringLiteral("Rapor Dizaynı - ") + name + (editor_->modified() ? QStringLiteral(" *") : QString()));
}

bool ReportDesigner::save()
{
    properties->applyPending();
    if (host_.fileName.isEmpty()) {
        const QString path = ui().chooseSaveFile(QStringLiteral("Kaydet"), QString(), kFilter);
        if (path.isEmpty())
            return false;
        // A name without a suffix gets ".FR3": "invoice" becomes "invoice.FR3", while "a.fr3"
        // stays as it is.
        host_.fileName = QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".FR3") : path;
    }
    try {
        host_.saveToFile(host_.fileName);
    } catch (const DesignFileError& error) {
        ShowError(error.text());
        return false;
    }
    // The modified flag is cleared only after the file was written.
    editor_->setModified(false);
    showTitle();
    return true;
}

void ReportDesigner::load()
{
    // The open dialog starts in the folder of the current file, if there is one.
    const QString folder = host_.fileName.isEmpty() ? QString() : QFileInfo(host_.fileName).absolutePath();
    const QString path = ui().chooseOpenFile(QStringLiteral("Aç"), folder, kFilter);
    if (path.isEmpty())
        return;
    try {
        host_.loadFromFile(path);
    } catch (const DesignFileError& error) {
        ShowError(error.text());
        return;
    }
    // Only a successful load clears the selection and history, then rebuilds the tabs and data
    // tree for the new design.
    editor_->reset();
    refreshPages();
    dataTree->refresh();
}

void ReportDesigner::showPreview()
{
    properties->applyPending();
    // prepare() runs with the preview already on screen. If it is no longer visible afterwards,
    // the modal loop is skipped.
    ReportPreview preview(host_, this);
    preview.show();
    preview.prepare();
    if (preview.isVisible())
        preview.exec();
}

void ReportDesigner::addObject(ObjectKind kind)
{
    // Into the selected band, else the first data band, else the first band.
    ObjectRef target = editor_->selection();
    // value() gives an empty page for an index out of range, so the band search finds nothing and
    // no object is added.
    const DesignPage& page = host_.fr.pages.value(canvas->page());
    // The selection is used only when it lies on the shown page and names a band. An object lying
    // on the page (band -1) falls back to the default band.
    if (target.page != canvas->page() || target.band < 0) {
        target = {canvas->page(), page.bands.isEmpty() ? -1 : 0, -1};
        for (int b = 0; b < page.bands.size(); ++b)
            if (page.bands.at(b).kind == BandKind::MasterData) {
                target.band = b;
                break;
            }
    }
    if (target.band < 0)
        return;
    // The new object is placed at the band's top-left corner.
    editor_->addObject(target.page, target.band, kind, QPointF(0, 0));
    canvas->setFocus();
}

void ReportDesigner::addMemo() { addObject(ObjectKind::Memo); }
void ReportDesigner::addLine() { addObject(ObjectKind::Line); }

void ReportDesigner::reject()
{
    properties->applyPending();
    if (editor_->modified()) {
        const YesNoCancel answer = ui().askYesNoCancel(QStringLiteral("Dizayndaki değişiklikler kaydedilsin mi?"));
        // Cancel keeps the designer open, and so does Yes when the save fails; No closes it and
        // discards the changes.
        if (answer == YesNoCancel::Cancel || (answer == YesNoCancel::Yes && !save()))
            return;
    }
    QDialog::reject();
}

} // namespace kb::banded
