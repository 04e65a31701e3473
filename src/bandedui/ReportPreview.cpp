/*
 * Builds the preview dialog's widgets and drives its page navigation and zoom. The toolbar, menu,
 * page box, zoom box, shortcuts and the keys and wheel events caught by eventFilter all end in
 * setCurrentPage or the zoom methods. These update current_, zoomMode_ or fixedZoom_, pass the
 * result to the PageView through applyZoom, and then set the page box and zoom box to match with
 * their signals blocked. showStatus rewrites the status line last. pages_ is filled by prepare, so
 * until then navigation does nothing and zoom works on a default page size.
 */
#include "bandedui/ReportPreview.h"

#include "banded/TFFastReport3.h"
#include "bandedui/PageView.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace kb::banded {
namespace {

// Zoom steps in percent; they must stay ascending, because zoomIn and zoomOut search them in order
// and the zoom box lists them in this order.
const QList<int> kZoomSteps = {50, 75, 100, 125, 150, 200, 300, 400};
// Index of the first fixed step in the zoom box, used to map a step's position in kZoomSteps to a
// box index and back.
constexpr int kFixedZoomsFrom = 2;  // the first two entries of the zoom box fit the page

} // namespace

ReportPreview::ReportPreview(TFFastReport3& host, QWidget* parent) : QDialog(parent), host_(host)
{
    setObjectName(QStringLiteral("frxPreview"));
    // The title carries the report file's base name, so "Sales.rep" gives "Önizleme - Sales"; with
    // no file name the plain title is used.
    const QString name = QFileInfo(host.fileName).completeBaseName();
    setWindowTitle(name.isEmpty() ? QStringLiteral("Önizleme") : QStringLiteral("Önizleme - ") + name);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(900, 760);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // buildToolBar installs the menu bar on the dialog's layout, so it must run after the layout
    // above exists.
    buildToolBar();
    layout->addWidget(toolBar);

    pageView = new PageView;
    scrollArea = new QScrollArea;
    scrollArea->setObjectName(QStringLiteral("PageArea"));
    scrollArea->setWidget(pageView);
    scrollArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrollArea->setBackgroundRole(QPalette::Dark);
    scrollArea->setFocusPolicy(Qt::StrongFocus);
    // Keys are caught on the scroll area and wheel events on its viewport, because the viewport is
    // the widget that receives the wheel.
    scrollArea->installEventFilter(this);
    scrollArea->viewport()->installEventFilter(this);
    layout->addWidget(scrollArea, 1);
    buildStatus();
    // StatusText's parent is the row widget that buildStatus made, which holds the label, the
    // progress bar and the cancel button.
    layout->addWidget(StatusText->parentWidget());
    scrollArea->setFocus();
    showStatus();
}

void ReportPreview::buildToolBar()
{
    toolBar = new QToolBar;
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    auto* menuBar = new QMenuBar;
    QMenu* fileMenu = menuBar->addMenu(QStringLiteral("&Dosya"));
    QAction* print = fileMenu->addAction(QStringLiteral("&Yazdır..."), this, &ReportPreview::print);
    print->setObjectName(QStringLiteral("actPrint"));
    print->setShortcut(QKeySequence::Print);
    QMenu* exports = fileMenu->addMenu(QStringLiteral("&Dışa Aktar"));
    const QList<QPair<QString, ExportFormat>> formats = {
        {QStringLiteral("&PDF..."), ExportFormat::Pdf},   {QStringLiteral("P&NG..."), ExportFormat::Png},
        {QStringLiteral("&HTML..."), ExportFormat::Html}, {QStringLiteral("&CSV..."), ExportFormat::Csv},
        {QStringLiteral("&Metin..."), ExportFormat::Text}, {QStringLiteral("&Excel (xlsx)..."), ExportFormat::Xlsx}};
    // The pairs are added in list order, so the export submenu shows PDF first and Excel last.
    for (const auto& [caption, format] : formats)
        exports->addAction(caption, this, [this, format = format] { exportAs(format); });
    fileMenu->addSeparator();
    fileMenu->addAction(QStringLiteral("&Kapat"), this, &ReportPreview::reject);
    // Places the menu bar above the toolbar in the dialog's vertical layout rather than adding it
    // as an ordinary row.
    static_cast<QVBoxLayout*>(QDialog::layout())->setMenuBar(menuBar);

    toolBar->addAction(print);
    QAction* exportAction = toolBar->addAction(QStringLiteral("Dışa Aktar"));
    exportAction->setMenu(exports);
    toolBar->addSeparator();
    toolBar->addAction(QStringLiteral("|<"), this, [this] { setCurrentPage(0); })->setToolTip(QStringLiteral("İlk sayfa (Home)"));
    toolBar->addAction(QStringLiteral("<"), this, [this] { setCurrentPage(current_ - 1); })->setToolTip(QStringLiteral("Önceki sayfa (PgUp)"));
    PageBox = new QSpinBox;
    PageBox->setObjectName(QStringLiteral("PageBox"));
    PageBox->setRange(1, 1);
    // With keyboard tracking off, typing a number changes the page only when the entry is
    // committed, not at each digit.
    PageBox->setKeyboardTracking(false);
    // The box counts from 1 while pages count from 0; setCurrentPage clamps any value that is out
    // of range.
    connect(PageBox, &QSpinBox::valueChanged, this, [this](int page) { setCurrentPage(page - 1); });
    toolBar->addWidget(PageBox);
    toolBar->addAction(QStringLiteral(">"), this, [this] { setCurrentPage(current_ + 1); })->setToolTip(QStringLiteral("Sonraki sayfa (PgDn)"));
    toolBar->addAction(QStringLiteral(">|"), this, [this] { setCurrentPage(pageCount() - 1); })->setToolTip(QStringLiteral("Son sayfa (End)"));
    toolBar->addSeparator();

    ZoomBox = new QComboBox;
    ZoomBox->setObjectName(QStringLiteral("ZoomBox"));
    ZoomBox->addItem(QStringLiteral("Sayfa Genişliği"));
    ZoomBox->addItem(QStringLiteral("Tam Sayfa"));
    for (int step : kZoomSteps)
        ZoomBox->addItem(QStringLiteral("%1 %").arg(step), step);
    connect(ZoomBox, &QComboBox::activated, this, &ReportPreview::zoomChosen);
    toolBar->addWidget(ZoomBox);
    // The zoom and find actions belong to the dialog, not the toolbar, so their shortcuts work
    // anywhere in the window without a button.
    QAction* in = new QAction(this);
    in->setShortcuts(QKeySequence::ZoomIn);
    connect(in, &QAction::triggered, this, &ReportPreview::zoomIn);
    addAction(in);
    QAction* out = new QAction(this);
    out->setShortcuts(QKeySequence::ZoomOut);
    connect(out, &QAction::triggered, this, &ReportPreview::zoomOut);
    addAction(out);
    toolBar->addSeparator();

    FindText = new QLineEdit;
    FindText->setObjectName(QStringLiteral("FindText"));
    FindText->setPlaceholderText(QStringLiteral("Bul (Ctrl+F)"));
    FindText->setMaximumWidth(200);
    // Editing the search text drops the last hit: the next search starts again on the current page
    // instead of after the old match.
    connect(FindText, &QLineEdit::textEdited, this, [this] { hit_ = {current_, -1}; });
    connect(FindText, &QLineEdit::returnPressed, this, &ReportPreview::findNext);
    toolBar->addWidget(FindText);
    QAction* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] {
        FindText->setFocus();
        FindText->selectAll();
    });
    addAction(find);
    QAction* next = toolBar->addAction(QStringLiteral("Sonrakini Bul"), this, &ReportPreview::findNext);
    next->setObjectName(QStringLiteral("actFindNext"));
    next->setShortcut(QKeySequence(Qt::Key_F3));
    toolBar->addSeparator();
    toolBar->addAction(QStringLiteral("Kapat"), this, &ReportPreview::reject);
}

void ReportPreview::buildStatus()
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 2, 6, 2);
    StatusText = new QLabel;
    StatusText->setObjectName(QStringLiteral("StatusText"));
    row->addWidget(StatusText, 1);
    Progress = new QProgressBar;
    Progress->setObjectName(QStringLiteral("Progress"));
    // A range of 0 to 0 makes the bar a busy indicator, since the page total is not known while
    // the report is prepared.
    Progress->setRange(0, 0);
    Progress->setMaximumWidth(220);
    Progress->hide();
    row->addWidget(Progress);
    btnCancel = new QPushButton(QStringLiteral("İptal"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->hide();
    connect(btnCancel, &QPushButton::clicked, this, &ReportPreview::cancelPreparation);
    row->addWidget(btnCancel);
}

// Shows the page at index, clamped to the valid range; it does nothing while there are no pages.
void ReportPreview::setCurrentPage(int index)
{
    if (pages_.isEmpty())
        return;
    index = std::clamp(index, 0, pageCount() - 1);
    // The view scrolls back to the top only when the page actually changes, or when the page view
    // still has an empty size hint and no page has been laid out yet.
    const bool changed = index != current_ || pageView->sizeHint().isEmpty();
    current_ = index;
    pageView->setPage(&pages_.at(current_));
    applyZoom();
    if (changed)
        scrollArea->verticalScrollBar()->setValue(0);
    // Blocks valueChanged so that setting the box does not call setCurrentPage again.
    const QSignalBlocker block(PageBox);
    PageBox->setValue(current_ + 1);
    showStatus();
}

// Fit modes are computed from the viewport less a 24-pixel margin, clamped to between 0.1 and 4.0.
// For example, an 818-pixel-wide viewport and a 794-wide page give 794 / 794 = 1.0 in FitWidth.
// WholePage takes the smaller of the width and height ratios.
double ReportPreview::zoom() const
{
    const QSizeF page = pages_.isEmpty() ? QSizeF(794, 1123) : pages_.at(current_).size;
    const QSize area = scrollArea->viewport()->size() - QSize(24, 24);
    switch (zoomMode_) {
    case ZoomMode::FitWidth:
        return std::clamp(area.width() / page.width(), 0.1, 4.0);
    case ZoomMode::WholePage:
        return std::clamp(std::min(area.width() / page.width(), area.height() / page.height()), 0.1, 4.0);
    case ZoomMode::Fixed:
        break;
    }
    return fixedZoom_;
}

// Percent distances pick the closest step, and ties go to the lower step because min_element keeps
// the first: 0.6 gives 60, so 50 is chosen; 1.75 sits 25 from both 150 and 200, so 150 is chosen.
// Any call switches to Fixed mode.
void ReportPreview::setZoom(double factor)
{
    // The zoom box offers the steps only: the nearest one is taken.
    const int percent = qRound(factor * 100);
    fixedZoom_ = *std::min_element(kZoomSteps.begin(), kZoomSteps.end(),
                                   [percent](int a, int b) { return std::abs(a - percent) < std::abs(b - percent); }) / 100.0;
    zoomMode_ = ZoomMode::Fixed;
    applyZoom();
}

void ReportPreview::setZoomMode(ZoomMode mode)
{
    zoomMode_ = mode;
    applyZoom();
}

// Moves to the first step above the current zoom, even in a fit mode: a fit zoom of 0.87 rounds to
// 87 and goes to 100. At 400 or above it stays at 400.
void ReportPreview::zoomIn()
{
    const int now = qRound(zoom() * 100);
    const auto step = std::find_if(kZoomSteps.begin(), kZoomSteps.end(), [now](int s) { return s > now; });
    setZoom((step == kZoomSteps.end() ? kZoomSteps.last() : *step) / 100.0);
}

// Moves to the largest step below the current zoom; at 50 or below it stays at 50.
void ReportPreview::zoomOut()
{
    const int now = qRound(zoom() * 100);
    const auto step = std::find_if(kZoomSteps.rbegin(), kZoomSteps.rend(), [now](int s) { return s < now; });
    setZoom((step == kZoomSteps.rend() ? kZoomSteps.first() : *step) / 100.0);
}

// Box entries 0 and 1 are the fit modes; each later entry carries its percent as item data.
void ReportPreview::zoomChosen(int index)
{
    if (index == 0)
        setZoomMode(ZoomMode::FitWidth);
    else if (index == 1)
        setZoomMode(ZoomMode::WholePage);
    else
        setZoom(ZoomBox->itemData(index).toInt() / 100.0);
}

// fixedZoom_ is always one of the steps, because setZoom rounds to one and its default is 1, so
// indexOf finds it: 150 % is step 4, which is box index 6.
void ReportPreview::applyZoom()
{
    pageView->setZoom(zoom());
    const QSignalBlocker block(ZoomBox);
    if (zoomMode_ == ZoomMode::FitWidth)
        ZoomBox->setCurrentIndex(0);
    else if (zoomMode_ == ZoomMode::WholePage)
        ZoomBox->setCurrentIndex(1);
    else
        ZoomBox->setCurrentIndex(kFixedZoomsFrom + int(kZoomSteps.indexOf(qRound(fixedZoom_ * 100))));
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Fit zooms depend on the viewport size, so they are recomputed on resize; a fixed zoom does
    // not change.
    if (zoomMode_ != ZoomMode::Fixed)
        applyZoom();
}

// Returns true when the key was handled. Keys with Ctrl or Alt are left to the scroll area and the
// shortcuts.
bool ReportPreview::navigationKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key) {
    case Qt::Key_PageDown: setCurrentPage(current_ + 1); return true;
    case Qt::Key_PageUp: setCurrentPage(current_ - 1); return true;
    case Qt::Key_Home: setCurrentPage(0); return true;
    case Qt::Key_End: setCurrentPage(pageCount() - 1); return true;
    case Qt::Key_Plus: zoomIn(); return true;
    case Qt::Key_Minus: zoomOut(); return true;
    default: return false;
    }
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scrollArea && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (navigationKey(key->key(), key->modifiers()))
            return true;
    }
    if (watched == scrollArea->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (wheel->angleDelta().y() > 0)
                zoomIn();
            else if (wheel->angleDelta().y() < 0)
                zoomOut();
            // A Ctrl+wheel event is consumed even when it has no vertical motion, so the page does
            // not scroll while Ctrl is held.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::showStatus()
{
    // While preparing, prepare writes its own progress text, so this text would overwrite it.
    if (preparing_)
        return;
    QStringList parts;
    // An empty report shows "0 / 0" rather than page 1.
    parts << QStringLiteral("Sayfa %1 / %2").arg(pages_.isEmpty() ? 0 : current_ + 1).arg(pageCount());
    if (cancelled_)
        parts << QStringLiteral("Hazırlama durduruldu: rapor eksik");
    const QStringList notes = host_.warnings + host_.problems;
    if (!notes.isEmpty())
        parts << notes.first() + (notes.size() > 1 ? QStringLiteral(" (+%1)").arg(notes.size() - 1) : QString());
    StatusText->setText(parts.join(QStringLiteral("   ")));
    StatusText->setToolTip(notes.join(QLatin1Char('\n')));
}

} // namespace kb::banded
