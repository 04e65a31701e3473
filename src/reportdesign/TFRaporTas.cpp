// The designer window: its pages, bars, menus and what happens on show and close.
#include "reportdesign/TFRaporTas.h"

#include "core/UserInterface.h"
#include "data/ParameterStore.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "data/dataset/DataSource.h"
#include "grid/GridTableView.h"
#include "reportdesign/ReportDesigner.h"
#include "reportdesign/SqlBuilderView.h"
#include "reports/GridExport.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>

namespace kb::reports {

// A column ruler shown above the memo in the same font, so its marks line up with the memo's
// character columns.
const QString TFRaporTas::RulerText = QStringLiteral(
    ".........1.........2.........3.........4.........5.........6.........7.........8.........9.........100(A4).......110");

namespace {

// The table box lists the tables of the connection each time it drops down.
class TableBox : public QComboBox {
public:
    // The callback runs before each drop-down, so the list is refilled every time the user opens
    // it.
    TableBox(std::function<void()> beforePopup, QWidget* parent) : QComboBox(parent), beforePopup_(std::move(beforePopup)) {}
    void showPopup() override
    {
        beforePopup_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> beforePopup_;
};

} // namespace

TFRaporTas::TFRaporTas(QWidget* parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FRaporTas"));
    setWindowTitle(QStringLiteral("Rapor Tasarim "));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(1000, 700);
    // Two separate sources: source_ feeds the design page's grid, and dataPageSource_ feeds the
    // Data tab only while that tab is current.
    source_ = new data::DataSource(this);
    dataPageSource_ = new data::DataSource(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    buildDesignPage();
    buildWizardPage();
    auto* dataPage = new QWidget(PC);
    dataPage->setObjectName(QStringLiteral("tsData"));
    auto* dataLayout = new QVBoxLayout(dataPage);
    DataGrid = new grid::GridTableView(dataPage);
    DataGrid->setObjectName(QStringLiteral("DataGrid"));
    dataLayout->addWidget(DataGrid);
    PC->addTab(dataPage, QStringLiteral("Data"));
    // Tab order is design (0), SQL wizard (1), data (2), so index 2 binds the Data tab and any
    // other tab unbinds it.
    connect(PC, &QTabWidget::currentChanged, this, [this](int index) { bindDataPage(index == 2); });
    buildMenus();
    layout->addWidget(PC);
    // Enter belongs to the memo and the boxes, never to a button.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
}

TFRaporTas::~TFRaporTas()
{
    // Both sources are detached from their data sets before the window's members are destroyed.
    source_->setDataSet(nullptr);
    dataPageSource_->setDataSet(nullptr);
}

void TFRaporTas::buildDesignPage()
{
    auto* page = new QWidget(PC);
    page->setObjectName(QStringLiteral("tsTasarim"));
    auto* layout = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Tablo :"), page));
    // Filling goes through run, so a failure is shown as a message and the list still drops down.
    tableCB = new TableBox([this] { run(&TFRaporTas::fillTableBox); }, page);
    tableCB->setObjectName(QStringLiteral("tableCB"));
    tableCB->setEditable(true);
    tableCB->setMinimumContentsLength(20);
    // A typed table name is used as text and never added to the list.
    tableCB->setInsertPolicy(QComboBox::NoInsert);
    top->addWidget(tableCB);
    btnTabloYapisi = new QPushButton(QStringLiteral("Tablo Yapısı "), page);
    btnTabloYapisi->setObjectName(QStringLiteral("btnTabloYapisi"));
    btnAlanSec = new QPushButton(QStringLiteral("Alanları Seç"), page);
    btnAlanSec->setObjectName(QStringLiteral("btnAlanSec"));
    top->addWidget(btnTabloYapisi);
    top->addWidget(btnAlanSec);
    cb1 = new QCheckBox(QStringLiteral("Satırları Kaydır"), page);
    cb1->setObjectName(QStringLiteral("cb1"));
    top->addWidget(cb1);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("Başlık :"), page));
    EBaslik = new QLineEdit(page);
    EBaslik->setObjectName(QStringLiteral("EBaslik"));
    EBaslik->setMinimumWidth(220);
    top->addWidget(EBaslik);
    layout->addLayout(top);
    connect(btnTabloYapisi, &QPushButton::clicked, this, [this] { run(&TFRaporTas::showTableStructure); });
    connect(btnAlanSec, &QPushButton::clicked, this, [this] { run(&TFRaporTas::chooseFields); });
    connect(cb1, &QCheckBox::toggled, this, [this] { followWordWrap(); });
    // The filter watches the box's line edit, so eventFilter can catch Enter there.
    tableCB->lineEdit()->installEventFilter(this);

    auto* splitter = new QSplitter(Qt::Vertical, page);
    auto* memoPanel = new QWidget(splitter);
    auto* memoLayout = new QVBoxLayout(memoPanel);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    memoLayout->setSpacing(0);
    Ruler = new QLabel(RulerText, memoPanel);
    Ruler->setObjectName(QStringLiteral("Ruler"));
    MM = new QPlainTextEdit(memoPanel);
    MM->setObjectName(QStringLiteral("MM"));
    // The memo starts unwrapped; the "Satırları Kaydır" box switches wrapping through
    // followWordWrap.
    MM->setLineWrapMode(QPlainTextEdit::NoWrap);
    MM->setContextMenuPolicy(Qt::CustomContextMenu);
    memoLayout->addWidget(Ruler);
    memoLayout->addWidget(MM);

    auto* gridPanel = new QWidget(splitter);
    auto* gridLayout = new QVBoxLayout(gridPanel);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    auto* gridBar = new QHBoxLayout;
    LKayit = new QLabel(QStringLiteral("Kayıt  : "), gridPanel);
    LKayit->setObjectName(QStringLiteral("LKayit"));
    cbOtoKolon = new QCheckBox(QStringLiteral("Oto.Kolon Genişliği"), gridPanel);
    cbOtoKolon->setObjectName(QStringLiteral("cbOtoKolon"));
    btnRefreshColumns = new QPushButton(QStringLiteral("Refresh Columns"), gridPanel);
    btnRefreshColumns->setObjectName(QStringLiteral("btnRefreshColumns"));
    gridBar->addWidget(LKayit);
    gridBar->addStretch();
    gridBar->addWidget(cbOtoKolon);
    gridBar->addWidget(btnRefreshColumns);
    gridLayout->addLayout(gridBar);
    cxStdGrid = new grid::GridTableView(gridPanel);
    cxStdGrid->setObjectName(QStringLiteral("cxStdGrid"));
    cxStdGrid->setDataSource(source_);
    gridLayout->addWidget(cxStdGrid);
    connect(cbOtoKolon, &QCheckBox::toggled, cxStdGrid, &grid::GridTableView::setColumnAutoWidth);
    // The columns are made anew from the result's fields.
    connect(btnRefreshColumns, &QPushButton::clicked, this, [this] {
        // Clearing the columns and unbinding before rebinding makes the grid take its columns from
        // the result's current fields.
        cxStdGrid->setColumns({});
        cxStdGrid->setDataSource(nullptr);
        cxStdGrid->setDataSource(source_);
    });
    layout->addWidget(splitter, 1);
    PC->addTab(page, QStringLiteral("Tasarım"));
}

void TFRaporTas::buildWizardPage()
{
    // Builder uses the session's database. A failure while listing tables is only reported, so the
    // window is still built with an empty wizard.
    Builder = new SqlBuilderView(FSDM->DB, PC);
    connect(Builder, &SqlBuilderView::sendToDesign, this, &TFRaporTas::sendWizardSqlToDesign);
    PC->addTab(Builder, QStringLiteral("SQL Sihirbazı"));
    try {
        Builder->refreshTables();
    } catch (const std::exception& error) {
        ShowError(data::errorText(error));
    }
}

// Every command becomes a window-wide shortcut action on the form itself, so its key works even
// when the action sits in no visible menu. Triggering runs the member function through run for
// uniform error handling.
QAction* TFRaporTas::addCommand(const char* name, const QString& caption, const QKeySequence& key, void (TFRaporTas::*command)())
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    QWidget::addAction(action);
    connect(action, &QAction::triggered, this, [this, command] { run(command); });
    return action;
}

void TFRaporTas::buildMenus()
{
    QAction* aNew = addCommand("AYeni", QStringLiteral("Yeni Rapora Basla"), {}, &TFRaporTas::newReport);
    QAction* f1 = addCommand("AF1", QStringLiteral("F1 Raporu Seç"), QKeySequence(Qt::Key_F1), &TFRaporTas::F1SelectReport);
    QAction* f2 = addCommand("AF2", QStringLiteral("F2 SQL Çalıştır"), QKeySequence(Qt::Key_F2), &TFRaporTas::F2RunSql);
    QAction* f3 = addCommand("AF3", QStringLiteral("F3 Şablonu Oluştur"), QKeySequence(Qt::Key_F3), &TFRaporTas::F3MakeTemplate);
    QAction* f4 = addCommand("AF4", QStringLiteral("F4 Raporu Göster"), QKeySequence(Qt::Key_F4), &TFRaporTas::F4ShowReport);
    QAction* f5 = addCommand("AF5", QStringLiteral("F5 Tasarımı Kaydet"), QKeySequence(Qt::Key_F5), &TFRaporTas::F5SaveDesign);
    // Kept as a member because it is checkable: its checked state survives after the menu closes.
    ListeDegisiklik = addCommand("AListeDegisiklik", QStringLiteral("Liste Değişiklik Yapılabilir"), {}, &TFRaporTas::toggleListEditing);
    ListeDegisiklik->setCheckable(true);
    QAction* aFont = addCommand("AFont", QStringLiteral("Font Degistir"), {}, &TFRaporTas::changeFont);
    QAction* aScreen = addCommand("AEkranda", QStringLiteral("Çiktilari Ekranda Göster"), {}, &TFRaporTas::showOutputsOnScreen);
    QAction* aDos = addCommand("ADos", QStringLiteral("Çiktilari DOS Modunda Yazdir"), {}, &TFRaporTas::printOutputsInDosMode);
    QAction* aXml = addCommand("AXml", QStringLiteral("XML Olarak Kaydet"), {}, &TFRaporTas::saveXml);
    // Close bypasses run and addCommand: it calls close(), so closeEvent's confirmation applies.
    auto* aClose = new QAction(QStringLiteral("Kapat"), this);
    aClose->setObjectName(QStringLiteral("AKapat"));
    connect(aClose, &QAction::triggered, this, &QWidget::close);

    auto* bar = new QMenuBar(this);
    QMenu* system = bar->addMenu(QStringLiteral("Sistem"));
    system->setObjectName(QStringLiteral("mnuSistem"));
    system->addActions({aNew, ListeDegisiklik, aFont, aScreen, aDos, aXml});
    system->addSeparator();
    system->addAction(aClose);
    // F1–F5 sit directly on the menu bar as top-level entries, next to the "Sistem" menu.
    bar->addActions({f1, f2, f3, f4, f5});
    layout()->setMenuBar(bar);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar"));
    tools->addActions({aNew, f1, f2, f4, f5, aClose});
    // buildMenus runs before the constructor adds PC, so this toolbar and then the button panel
    // sit above the pages.
    static_cast<QVBoxLayout*>(layout())->addWidget(tools);

    // The button panel of the result.
    auto* panel = new QToolBar(this);
    panel->setObjectName(QStringLiteral("ButtonPanel"));
    // Export actions call exportGrid with the format as an int and handle errors themselves: a
    // SilentAbort is dropped quietly, and other errors are shown.
    const auto exportAction = [this, panel](const char* name, const QString& caption, GridExportFormat format) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, format] {
            try {
                exportGrid(int(format));
            } catch (const data::SilentAbort&) {
            } catch (const std::exception& error) {
                ShowError(data::errorText(error));
            }
        });
        panel->addAction(action);
    };
    exportAction("AExcel", QStringLiteral("Listeyi Excel e Gonder"), GridExportFormat::Spreadsheet);
    exportAction("AHTML", QStringLiteral("Listeyi HTML Gönder"), GridExportFormat::Html);
    exportAction("AText", QStringLiteral("Listeyi Text Gönder"), GridExportFormat::Text);
    panel->addAction(addCommand("AZenvaroExcel", QStringLiteral("Zenvaro Excel"), {}, &TFRaporTas::exportZenvaroExcel));
    panel->addAction(addCommand("AYazdir", QStringLiteral("Yazdır"), {}, &TFRaporTas::printGrid));
    panel->addAction(addCommand("AOtoKolon", QStringLiteral("Otomatik Kolon Genişliği"), {}, &TFRaporTas::bestFitColumns));
    panel->addAction(addCommand("ATasKaydet", QStringLiteral("Tasarımı Kaydet"), {}, &TFRaporTas::saveGridDesign));
    panel->addAction(addCommand("ATasAc", QStringLiteral("Tasarımı Aç"), {}, &TFRaporTas::openGridDesign));
    // Shares F2RunSql with the F2 action, but has no key of its own.
    panel->addAction(addCommand("ASQL", QStringLiteral("SQL Çalıştır"), {}, &TFRaporTas::F2RunSql));
    static_cast<QVBoxLayout*>(layout())->addWidget(panel);

    memoMenu_ = new QMenu(this);
    memoMenu_->setObjectName(QStringLiteral("MemoMenu"));
    memoMenu_->addAction(addCommand("ASqlOlustur", QStringLiteral("SQL Olustur"), {}, &TFRaporTas::createSqlFromTable));
    // The same command as F3, offered again in the memo's right-click menu.
    memoMenu_->addAction(addCommand("ASablon", QStringLiteral("Rapor Sablonunu Hazirla"), {}, &TFRaporTas::F3MakeTemplate));
    memoMenu_->addAction(addCommand("ABirlestir", QStringLiteral("Seçili Satirlari Birlestir"), {}, &TFRaporTas::joinSelectedLines));
    memoMenu_->addAction(addCommand("ABuyukHarf", QStringLiteral("Seçili Satirlari Büyük Harfe Çevir"), {},
                                    &TFRaporTas::upperCaseSelectedLines));
    // The memo's custom context menu policy routes right clicks here, so the menu pops up at the
    // clicked point.
    connect(MM, &QPlainTextEdit::customContextMenuRequested, this,
            [this](const QPoint& point) { memoMenu_->popup(MM->mapToGlobal(point)); });
}

void TFRaporTas::run(void (TFRaporTas::*command)())
{
    // A SilentAbort ends the command with no message. Any other error first clears the busy state,
    // so a failure never leaves the cursor busy, and then shows the error text.
    try {
        (this->*command)();
    } catch (const data::SilentAbort&) {
    } catch (const std::exception& error) {
        ui().setBusy(false);
        ShowError(data::errorText(error));
    }
}

void TFRaporTas::showEvent(QShowEvent* event)
{
    TFormML::showEvent(event);
    // Spontaneous shows (the system restoring the window) and repeated shows skip the setup. It
    // runs only when the window opens.
    if (event->spontaneous() || isOpen_)
        return;
    PC->setCurrentIndex(0);
    MM->setFocus();
    applyMemoFontFromParameters();
    // Reset so the next close asks for confirmation again.
    closing_ = false;
    isOpen_ = true;
    // The session's SQL trace is forced on while the designer is open. Its earlier value is saved
    // for hideEvent to restore.
    previousTrace_ = FSDM->SqlTraceOn;
    FSDM->SqlTraceOn = true;
    setReportDesignerOpen(true);
}

void TFRaporTas::closeEvent(QCloseEvent* event)
{
    // Only the first close asks. Once closing_ is set, later close and reject calls pass straight
    // through.
    if (!closing_ && !Confirm(QStringLiteral("Kapatılınca Kaydetmediğiniz Değişiklikler Kaybolacaktır  ; Emin misiniz ?"))) {
        event->ignore();
        return;
    }
    closing_ = true;
    TFormML::closeEvent(event);
}

void TFRaporTas::hideEvent(QHideEvent* event)
{
    TFormML::hideEvent(event);
    // Mirrors showEvent: only a non-spontaneous hide of an open designer closes the result query,
    // restores the trace setting and marks the designer closed.
    if (event->spontaneous() || !isOpen_)
        return;
    isOpen_ = false;
    if (q_)
        q_->close();
    FSDM->SqlTraceOn = previousTrace_;
    setReportDesignerOpen(false);
}

bool TFRaporTas::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the table box makes the SQL of its table; the box does not pass the key on.
    if (watched == tableCB->lineEdit() && event->type() == QEvent::KeyPress) {
        // Other keys, and events of other objects, go on to the base filter.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            run(&TFRaporTas::createSqlFromTable);
            // Returning true consumes the key, so the combo box does not also act on Enter.
            return true;
        }
    }
    return TFormML::eventFilter(watched, event);
}

void TFRaporTas::reject()
{
    // Escape and other rejects go through close() while closing_ is unset, so unsaved changes are
    // confirmed first. With closing_ set, the dialog is rejected directly.
    if (closing_)
        TFormML::reject();
    else
        close();
}

QStringList TFRaporTas::memoLines() const
{
    // Splitting an empty memo gives one empty string. That case is returned as no lines.
    QStringList lines = MM->toPlainText().split(QLatin1Char('\n'));
    if (lines.size() == 1 && lines.first().isEmpty())
        return {};
    return lines;
}

void TFRaporTas::setMemoLines(const QStringList& lines) { MM->setPlainText(lines.join(QLatin1Char('\n'))); }

void TFRaporTas::addMemoLine(const QString& line)
{
    // An empty memo takes the line as its whole text; otherwise the line is appended as a new last
    // line.
    if (MM->document()->isEmpty())
        MM->setPlainText(line);
    else
        MM->appendPlainText(line);
}

void TFRaporTas::applyMemoFontFromParameters()
{
    // The font name and size come from the station's "Printer" parameters, with Courier and 9 as
    // defaults.
    QFont font(GetStationParam(QStringLiteral("Printer"), QStringLiteral("Ekran Çıktı Font Adı"), QStringLiteral("Courier")));
    bool isNumber = false;
    const int size =
        GetStationParam(QStringLiteral("Printer"), QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QStringLiteral("9")).toInt(&isNumber);
    // A size that is not a number or is not positive falls back to 9. For example, "abc" or "0"
    // gives 9, and "12" gives 12.
    font.setPointSize(isNumber && size > 0 ? size : 9);
    // The TypeWriter hint asks for a fixed-width fallback when the named font is missing. Ruler
    // gets the same font so its marks keep matching the memo's columns.
    font.setStyleHint(QFont::TypeWriter);
    MM->setFont(font);
    Ruler->setFont(font);
}

void TFRaporTas::followWordWrap()
{
    MM->setLineWrapMode(cb1->isChecked() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TFRaporTas::bindDataPage(bool bound)
{
    // Called with true only while the Data tab is current. q_ may be null, in which case the grid
    // gets a source with no data set.
    dataPageSource_->setDataSet(bound ? q_.get() : nullptr);
    DataGrid->setDataSource(bound ? dataPageSource_ : nullptr);
}

void TFRaporTas::sendWizardSqlToDesign(const QString& sql)
{
    QStringList lines = memoLines();
    // The wizard's SQL goes first, above the existing lines. For example, memo lines "a", "b"
    // become sql, "a", "b". The window then switches to the design tab.
    lines.prepend(sql);
    setMemoLines(lines);
    PC->setCurrentIndex(0);
}

} // namespace kb::reports
