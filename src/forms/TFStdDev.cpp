#include "forms/TFStdDev.h"

#include "app/DatabaseSettings.h"
#include "app/Messages.h"
#include "app/TFSDM.h"
#include "core/IniFile.h"
#include "core/UserInterface.h"
#include "data/BranchChooser.h"
#include "data/Schema.h"
#include "data/SqlLiterals.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "data/dataset/DataSource.h"
#include "data/dataset/widgets/FieldBinding.h"
#include "forms/FormDesignCommands.h"
#include "forms/RecordEditors.h"
#include "forms/TableForms.h"
#include "grid/GridControl.h"
#include "grid/GridRowsView.h"
#include "grid/GridTableView.h"

#include <QAction>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kb::forms {
namespace {

QWidget* page(QTabWidget* pages, const char* name, const QString& title)
{
    auto* widget = new QWidget(pages);
    widget->setObjectName(QString::fromLatin1(name));
    pages->addTab(widget, title);
    return widget;
}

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
    // The datasets go with the children, after this window's own parts.
    disconnect(dsDBG, nullptr, this, nullptr);
    disconnect(dsDBD, nullptr, this, nullptr);
}

void TFStdDev::buildComponents()
{
    tDBG = new data::TDDSet(this);
    tDBG->setObjectName(QStringLiteral("tDBG"));
    dsDBG = new data::DataSource(this);
    dsDBG->setObjectName(QStringLiteral("dsDBG"));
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
    if (FSDM)
        DBG->setRowStyles(QColor(255, 255, 255), QColor(238, 243, 250));
    DBD->setDataSource(dsDBD);
    DBD->setColumnAutoWidth(true);

    connect(DBG, &grid::GridTableView::filterChanged, this, [this](const QString& condition) {
        controller_.gridFilterSql = condition;
        runGuarded([this] { RefreshList(); });
    });
    connect(DBG, &grid::GridTableView::sortChanged, this, [this](const QString& order) {
        runGuarded([this, order] {
            tDBG->eOrder = order.isEmpty() ? controller_.initialOrder : order;
            if (tDBG->active())
                data::ReopenDataSet(*tDBG);
            RefreshList();
        });
    });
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
    connect(dsDBG, &data::DataSource::recordChanged, this, [this](data::Field* field) {
        if (!field)
            controller_.refreshRecordCounter();
    });
    connect(PC, &QTabWidget::currentChanged, this, &TFStdDev::pageShown);
    connect(TabG, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            runGuarded([this, index] { controller_.tabChanged(TabG->tabText(index)); });
    });
}

QAction* TFStdDev::addAction(const char* name, const QString& caption, const QKeySequence& shortcut,
                             const std::function<void()>& handler)
{
    auto* act = new QAction(caption, StdActList);
    act->setObjectName(QString::fromLatin1(name));
    act->setShortcut(shortcut);
    act->setShortcutContext(Qt::WindowShortcut);
    QDialog::addAction(act);
    connect(act, &QAction::triggered, this, [handler] { runGuarded(handler); });
    return act;
}

QAction* TFStdDev::action(const QString& name) const { return StdActList->findChild<QAction*>(name); }

void TFStdDev::buildActions()
{
    StdFormController& c = controller_;
    const auto later = [](const QString& caption) { return [caption] { ShowNotYetAvailable(caption); }; };
    addAction("AEkle", QStringLiteral("&Ekle "), {}, [&c] { c.Insert(); });
    addAction("AYenile", QStringLiteral("&Yenile"), {}, [&c] { c.Edit(); });
    addAction("AGor", QStringLiteral("Gör"), {}, [&c] { c.View(); });
    addAction("ASil", QStringLiteral("&Sil"), {}, [&c] { c.Delete(); });
    addAction("ASec", QStringLiteral("Se&ç"), {}, [&c] { c.Select(); });
    addAction("ACogalt", QStringLiteral("Ç&oğalt"), {}, [&c] { c.Clone(); });
    addAction("ADetay", QStringLiteral("&Detay"), {}, [&c] { c.ShowDetail(); });
    addAction("AKaydet", QStringLiteral("&Kaydet"), {}, [&c] { c.Save(); });
    addAction("Kapat", QStringLiteral("Kapa&t"), {}, [this] {
        switch (currentPage()) {
        case FormPage::List:
            close();
            break;
        case FormPage::Record:
            controller_.Cancel();
            break;
        case FormPage::Detail:
            controller_.GoBack();
            break;
        }
    });
    addAction("AListele", QStringLiteral("&Listele"), {}, later(QStringLiteral("&Listele")));
    addAction("AYazdir", QStringLiteral("Ya&zdır"), {}, later(QStringLiteral("Ya&zdır")));
    addAction("AFilitre", QStringLiteral("&Filitrele"), {}, [this] {
        if (currentPage() == FormPage::Detail)
            data::ReopenDataSet(*TDBD);
        else
            RefreshList();
    });
    addAction("AOnceki", QStringLiteral("Önceki"), {}, [&c] { c.Prior(); });
    addAction("ASonraki", QStringLiteral("Sonraki"), {}, [&c] { c.Next(); });
    addAction("AIlkKayit", QStringLiteral("Ilk Kayit"), {}, [&c] { c.First(); });
    addAction("ASonKayit", QStringLiteral("Son Kayit"), {}, [&c] { c.Last(); });
    addAction("ADgeri", QStringLiteral("Geri"), {}, [&c] { c.GoBack(); });
    addAction("ADYenile", QStringLiteral("Yenile"), {}, [this] { data::ReopenDataSet(*TDBD); });
    addAction("ADYazdir", QStringLiteral("Yazdyr"), {}, later(QStringLiteral("Yazdyr")));
    addAction("ADexcel", QStringLiteral("Excel"), {}, later(QStringLiteral("Excel")));
    addAction("ATumunuSec", QStringLiteral("Tümünü Seç"), QKeySequence(QStringLiteral("Ctrl+A")), [this] { DBG->selectAll(); });
    addAction("ATumBirak", QStringLiteral("Tüm Seçimleri Kaldır"), {}, [this] { DBG->clearSelection(); });
    addAction("ACopyClip", QStringLiteral("Seçili Olanları Clipboarda Kopyala"), {}, [this] { copySelection(); });
    addAction("AOtoKolonGenis", QStringLiteral("Otomatik Kolon Genişliği Ver"), {}, [this] { DBG->bestFitAll(); });
    addAction("AEkranaSig", QStringLiteral("Tüm Kolonları Ekrana Sığdır"), {}, [this] { DBG->fitToScreen(); });
    addAction("AOtoEdit", QStringLiteral("Listeden Oto Edit"), {}, [this] { autoEditFromList(); });
    addAction("AGruplama", QStringLiteral("Gruplama"), {}, [this] { toggleGrouping(); });
    addAction("AAltBilgi", QStringLiteral("Liste Alt Bilgi"), {}, [this] { toggleListFooter(); });
    addAction("AGrupAltBilgi", QStringLiteral("Grup AltBilgi"), {},
              [this] { DBG->setGroupFootersVisible(!DBG->groupFootersVisible()); });
    addAction("AGFilitre", QStringLiteral("Ek Filitre"), {}, [this] {
        DBG->setFilterBoxMode(DBG->filterBoxMode() == grid::FilterBoxMode::Always ? grid::FilterBoxMode::WhenNotEmpty
                                                                                   : grid::FilterBoxMode::Always);
    });
    addAction("AKayitGecmisi", QStringLiteral("Kayıt Geçmişi"), {}, [this] { showRecordHistory(); });
    addAction("AKayitGecmisi2", QStringLiteral("Kayıt Geçmişi"), {}, [this] { showRecordHistory(); });
    addAction("AYetkiler", QStringLiteral("Form Yetki Tanımları"), {}, [this] { showFormRights(); });
    addAction("AYetkiler2", QStringLiteral("Form Yetki Tanımları"), {}, [this] { showFormRights(); });
    addAction("ARaporlama", QStringLiteral("Rapor Tasarım"), {}, [later] {
        if (formRightsHook().askOperationPassword(QStringLiteral("Rapor Tasarıma Giriş Şifresi")))
            later(QStringLiteral("Rapor Tasarım"))();
    });
    addAction("AExceleGonder", QStringLiteral("Listeyi Excel e Gonder"), {}, later(QStringLiteral("Listeyi Excel e Gonder")));
    addAction("AHTMLGonder", QStringLiteral("Listeyi HTML Gönder"), {}, later(QStringLiteral("Listeyi HTML Gönder")));
    addAction("AXMLGonder", QStringLiteral("Listeyi XML e Gönder"), {}, later(QStringLiteral("Listeyi XML e Gönder")));
    addAction("ATextGonder", QStringLiteral("Listeyi Text Olarak Gönder"), {},
              later(QStringLiteral("Listeyi Text Olarak Gönder")));
    addAction("AElExcel", QStringLiteral("Zenvaro Excele Aktarym"), {}, later(QStringLiteral("Zenvaro Excele Aktarym")));
    addAction("AShowSQL", QString(), {}, [this] { showSql(); })->setIconText(QStringLiteral("SQL"));
    addAction("AFormTasKaydet", QStringLiteral("Kolon Tasarımını Kaydet"), {}, [this] {
        if (ColumnLayoutSaveAllowed())
            saveColumnLayouts();
    });
    addAction("AFormTasAc", QStringLiteral("Form Tasarım Kaydını Göster"), {}, [this] { showFormDesignRow(); });
    addAction("AKolonTasSifirla", QStringLiteral("Kolon Tasarımını Orjinale Çevir"), {}, [this] { resetColumnLayouts(); });
    addAction("AFormSil", QStringLiteral("Form Tasarımını Orjinale Çevir"), {}, [this] { resetFormDesign(); });
    addAction("AZorunlu", QStringLiteral("Zorunlu Alanları Seç"), {}, [this] { chooseRequiredFields(); });
    addAction("AFormDizayn", QStringLiteral("Form Tasarımı Aktif"), {}, [this] { formDesignActive(); });
    addAction("ADilTablo", QStringLiteral("Language Conversion Table"), QKeySequence(QStringLiteral("Ctrl+Alt+L")),
              later(QStringLiteral("Language Conversion Table")));
    addAction("AEnglish", QStringLiteral("English"), QKeySequence(QStringLiteral("Ctrl+Alt+E")), [this] { translateInto(QStringLiteral("EN")); });
    addAction("ATurkish", QStringLiteral("Turkish"), QKeySequence(QStringLiteral("Ctrl+Alt+T")), [this] { translateInto(QStringLiteral("TR")); });
    addAction("AGerman", QStringLiteral("German"), QKeySequence(QStringLiteral("Ctrl+Alt+G")), [this] { translateInto(QStringLiteral("de")); });
    addAction("ARussian", QStringLiteral("Russian"), QKeySequence(QStringLiteral("Ctrl+Alt+R")), [this] { translateInto(QStringLiteral("ru")); });
    addAction("AMenuTasarim", QStringLiteral("Menu Olustur"), {}, later(QStringLiteral("Menu Olustur")));
    // Bar buttons without an action of the list.
    addAction("mnuKaydetYeni", QStringLiteral("Kaydet Yeni"), QKeySequence(QStringLiteral("Ctrl+K")), [this] {
        if (currentPage() == FormPage::Record)
            controller_.SaveAndNew();
    });
    addAction("mnuFormKapat", QStringLiteral("Form Kapat"), QKeySequence(QStringLiteral("Ctrl+F4")), [this] {
        if (currentPage() == FormPage::List)
            close();
    });
    addAction("mnuFormBoyut", QStringLiteral("Form Boyutlarını Kaydet"), {}, [this] { saveFormSize(); });
    addAction("mnuPaste", QStringLiteral("Clipboarddaki bilgileri yapıştır"), {}, [this] { pasteClipboard(); });
    addAction("mnuSonTarihIlk", QStringLiteral("Son Tarih = İlk Tarih"), {}, [this] { SDTP2->setDate(SDTP1->date()); });
    addAction("mnuIlkTarihSon", QStringLiteral("İlk Tarih = Son Tarih"), {}, [this] { SDTP1->setDate(SDTP2->date()); });
    for (const char* name : {"AGruplama", "AAltBilgi", "AGrupAltBilgi", "AGFilitre", "AOtoEdit"})
        action(QString::fromLatin1(name))->setCheckable(true);
    action(QStringLiteral("AGrupAltBilgi"))->setChecked(true);
}

void TFStdDev::buildBars()
{
    BMBarCaption->addAction(action(QStringLiteral("AYetkiler2")));
    BMBarCaption->addAction(action(QStringLiteral("AKayitGecmisi2")));
    mnuFormCaption = new QLabel(BMBarCaption);
    mnuFormCaption->setObjectName(QStringLiteral("mnuFormCaption"));
    QFont bold = mnuFormCaption->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    mnuFormCaption->setFont(bold);
    mnuFormCaption->setContentsMargins(8, 0, 8, 0);
    BMBarCaption->addWidget(mnuFormCaption);
    auto* branchCaption = new QLabel(QStringLiteral("Sube :"), BMBarCaption);
    branchCaption->setContentsMargins(8, 0, 2, 0);
    BMBarCaption->addWidget(branchCaption);
    BESubeler = new QLineEdit(BMBarCaption);
    BESubeler->setObjectName(QStringLiteral("BESubeler"));
    BESubeler->setFixedWidth(109);
    BESubeler->setReadOnly(true);
    QAction* ellipsis = BESubeler->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    ellipsis->setObjectName(QStringLiteral("BESubelerButton"));
    connect(ellipsis, &QAction::triggered, this, [this] { runGuarded([this] { chooseBranches(); }); });
    BMBarCaption->addWidget(BESubeler);
    BMBarCaption->addAction(action(QStringLiteral("AShowSQL")));

    for (const char* name : {"AEkle", "AYenile", "AGor", "ASil", "", "ASec", "", "ACogalt", "ADetay", "", "AYazdir"})
        if (*name)
            BMBarSmlStd->addAction(action(QString::fromLatin1(name)));
        else
            BMBarSmlStd->addSeparator();
    mnuListe = new QMenu(this);
    mnuListe->setObjectName(QStringLiteral("mnuListe"));
    for (const char* name : {"AExceleGonder", "AHTMLGonder", "AXMLGonder", "ATextGonder", "AElExcel", "ARaporlama"})
        mnuListe->addAction(action(QString::fromLatin1(name)));
    QAction* list = action(QStringLiteral("AListele"));
    list->setMenu(mnuListe);
    BMBarSmlStd->addAction(list);
    mnuAraclar = new QMenu(QStringLiteral("&Araçlar"), this);
    mnuAraclar->setObjectName(QStringLiteral("mnuAraclar"));
    for (const char* name : {"AKayitGecmisi", "AYetkiler", "ARaporlama", "mnuKaydetYeni", "mnuFormKapat", "ATumunuSec",
                             "ATumBirak", "ACopyClip", "mnuPaste", "AFormTasAc", "AFormDizayn", "AZorunlu", "AFormSil",
                             "AKolonTasSifirla", "AOtoKolonGenis", "AEkranaSig", "AFormTasKaydet", "mnuFormBoyut",
                             "AOtoEdit"})
        mnuAraclar->addAction(action(QString::fromLatin1(name)));
    QMenu* language = mnuAraclar->addMenu(QStringLiteral("Dili Değiştir"));
    language->setObjectName(QStringLiteral("mnuDil"));
    for (const char* name : {"ADilTablo", "AEnglish", "ATurkish", "AGerman", "ARussian"})
        language->addAction(action(QString::fromLatin1(name)));
    mnuAraclar->addAction(action(QStringLiteral("AMenuTasarim")));
    auto* tools = new QToolButton(BMBarSmlStd);
    tools->setObjectName(QStringLiteral("mnuAraclarButton"));
    tools->setText(QStringLiteral("&Araçlar"));
    tools->setMenu(mnuAraclar);
    tools->setPopupMode(QToolButton::InstantPopup);
    BMBarSmlStd->addSeparator();
    BMBarSmlStd->addWidget(tools);
    BMBarSmlStd->addSeparator();
    BMBarSmlStd->addAction(action(QStringLiteral("AKaydet")));
    BMBarSmlStd->addAction(action(QStringLiteral("Kapat")));

    SDTP1 = new QDateEdit(PStdT);
    SDTP1->setObjectName(QStringLiteral("SDTP1"));
    SDTP2 = new QDateEdit(PStdT);
    SDTP2->setObjectName(QStringLiteral("SDTP2"));
    for (QDateEdit* edit : {SDTP1, SDTP2}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        edit->setSpecialValueText(QStringLiteral(" "));
        edit->setMinimumDate(QDate(1900, 1, 1));
    }
    PStdT->addWidget(new QLabel(QStringLiteral("İlk Tarih : "), PStdT));
    PStdT->addWidget(SDTP1);
    PStdT->addWidget(new QLabel(QStringLiteral("  Son Tarih : "), PStdT));
    PStdT->addWidget(SDTP2);
    PStdT->addAction(action(QStringLiteral("AFilitre")));
    PStdT->addAction(action(QStringLiteral("mnuSonTarihIlk")));
    PStdT->addAction(action(QStringLiteral("mnuIlkTarihSon")));
    // A box at its minimum date shows empty and holds no date.
    connect(SDTP1, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (date == SDTP1->minimumDate()) {
            controller_.firstDate.reset();
            return;
        }
        controller_.setFirstDate(date);
        if (controller_.lastDate && SDTP2->date() != *controller_.lastDate)
            SDTP2->setDate(*controller_.lastDate);
    });
    connect(SDTP2, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (date == SDTP2->minimumDate())
            controller_.lastDate.reset();
        else
            controller_.setLastDate(date);
    });

    auto* detailBar = new QToolBar(TSD);
    detailBar->setObjectName(QStringLiteral("BMBarDetay"));
    detailBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char* name : {"ADgeri", "ADYenile", "ADYazdir", "ADexcel"})
        detailBar->addAction(action(QString::fromLatin1(name)));
    static_cast<QVBoxLayout*>(TSD->layout())->insertWidget(0, detailBar);

    for (const char* name : {"AIlkKayit", "AOnceki"})
        BMBarDBNav->addAction(action(QString::fromLatin1(name)));
    mnuRecInfo = BMBarDBNav->addAction(QStringLiteral("0/0"));
    mnuRecInfo->setObjectName(QStringLiteral("mnuRecInfo"));
    for (const char* name : {"ASonraki", "ASonKayit", "", "AGruplama", "AGrupAltBilgi", "AAltBilgi", "AGFilitre"})
        if (*name)
            BMBarDBNav->addAction(action(QString::fromLatin1(name)));
        else
            BMBarDBNav->addSeparator();
}

void TFStdDev::FormCreate()
{
    if (created_)
        return;
    created_ = true;
    PC->setCurrentWidget(TSG);
    if (objectName().toUpper() == QLatin1String("FSTDDEV") && !PendingFormName().isEmpty()) {
        setObjectName(PendingFormName());
        PendingFormName().clear();
    }
    controller_.formName = objectName();
    controller_.caption = windowTitle();
    UpgradeFormTable();
    controller_.setDateRangeDefaults(dateRangeTag_, QDate::currentDate());
    controller_.listDataSet = qobject_cast<data::TDDSet*>(dsDBG->dataSet());
    if (controller_.listDataSet && !controller_.listDataSet->connection())
        controller_.listDataSet->setConnection(tDBG->connection());
    controller_.recordDataSet = RDBD->dataSource() ? RDBD->dataSource()->dataSet() : nullptr;
    controller_.detailDataSet = DBD->dataSource() ? qobject_cast<data::TDDSet*>(DBD->dataSource()->dataSet()) : nullptr;
    layoutFile_ = FormLayoutFile(objectName());
    controller_.tabFilterSql.clear();
    controller_.dateRangeSql.clear();
    controller_.initialFilter = tDBG->eFilter;
    controller_.initialOrder = tDBG->eOrder;
    FormRowDefaults defaults;
    defaults.formName = objectName();
    defaults.caption = windowTitle();
    defaults.designedMaximised = designedMaximised_ || windowState().testFlag(Qt::WindowMaximized);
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
    if (controller_.firstDate)
        SDTP1->setDate(*controller_.firstDate);
    else
        SDTP1->setDate(SDTP1->minimumDate());
    if (controller_.lastDate)
        SDTP2->setDate(*controller_.lastDate);
    else
        SDTP2->setDate(SDTP2->minimumDate());
    bindDetail();
    controller_.script.reset(formScriptFactory()(*this, controller_.settings.script));
    buildTabs();
}

void TFStdDev::applyWindowSettings()
{
    const FormSettings& row = controller_.settings;
    if (row.windowState == 2) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    setWindowState(windowState() & ~Qt::WindowMaximized);
    resize(row.width > 100 ? row.width : width(), row.height > 100 ? row.height : height());
}

void TFStdDev::applyLabels()
{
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
    PC->tabBar()->setVisible(false);
    try {
        openListAtShow();
    } catch (...) {
        ui().setBusy(false);
        throw;
    }
    readColumnLayouts();
    removeUnusedPages();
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
    controller_.runScript(QStringLiteral("onFormAfterShow"));
}

void TFStdDev::openListAtShow()
{
    data::TDDSet* list = controller_.listDataSet;
    if (!list || list->active() || (list->commandText().isEmpty() && list->eTableName.isEmpty()))
        return;
    if (!list->eNotClrCT)
        list->setCommandText(QString());
    try {
        RefreshList();
    } catch (const std::exception& error) {
        const QString text = data::errorText(error);
        if (!text.contains(QLatin1String("Bağlantı ")) && !text.contains(QLatin1String("Connection")))
            throw;
        if (list->connection())
            list->connection()->close();
        try {
            RefreshList();
        } catch (const std::exception& again) {
            if (Confirm(QStringLiteral("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?") + QLatin1Char('\r')
                        + QStringLiteral("Hata Mesajı") + QStringLiteral(" : ") + data::errorText(again)
                        + QLatin1Char(' ') + list->objectName()))
                EnsureDataSetTable(*list);
        }
    }
}

void TFStdDev::removeUnusedPages()
{
    if (controller_.settings.detailTable.isEmpty() && !DBD->dataSource()->dataSet())
        PC->setTabVisible(PC->indexOf(TSD), false);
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
    for (int i = 0; tDBG->active() && i < tDBG->fieldCount(); ++i) {
        const data::Field& field = tDBG->field(i);
        if (field.visible() && !field.isBlob())
            fields.push_back({field.fieldName(), field.displayLabel()});
    }
    FillRecordPanel(*PStdR, dsDBG, fields);
}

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

void TFStdDev::updateActions()
{
    const StdFormController& c = controller_;
    const auto enable = [this](const char* name, bool on) {
        if (QAction* act = action(QString::fromLatin1(name)))
            act->setEnabled(on);
    };
    enable("AEkle", c.canInsert());
    enable("AYenile", c.canEdit());
    enable("ASil", c.canDelete() && currentPage() != FormPage::Detail);
    enable("ASec", c.canSelect());
    enable("ACogalt", c.canClone());
    enable("ADetay", c.canShowDetail());
    enable("AKaydet", c.canSave());
    enable("AYazdir", c.rights.print);
    enable("AListele", c.rights.report);
}

void TFStdDev::setOpenMode(int mode) { controller_.openMode = mode; }

FormPage TFStdDev::currentPage() const
{
    QWidget* current = PC->currentWidget();
    return current == TSR ? FormPage::Record : current == TSD ? FormPage::Detail : FormPage::List;
}

void TFStdDev::showPage(FormPage target)
{
    QWidget* widget = target == FormPage::Record ? TSR : target == FormPage::Detail ? TSD : TSG;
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
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) {
        focusNextChild();
        focused->setFocus();
    }
}

void TFStdDev::setListAutoEdit(bool on) { dsDBG->setAutoEdit(on); }

void TFStdDev::setCaptionText(const QString& text) { mnuFormCaption->setText(text); }

void TFStdDev::setRecordCounter(const QString& text) { mnuRecInfo->setText(text); }

void TFStdDev::setStateText(const QString& text) { SBarPanel0->setText(text); }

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

bool TFStdDev::runGuarded(const std::function<void()>& operation)
{
    try {
        operation();
        return true;
    } catch (const data::SilentAbort&) {
    } catch (const std::exception& error) {
        ui().showError(data::errorText(error));
    }
    return false;
}

void TFStdDev::keyPressEvent(QKeyEvent* event)
{
    if (!keyPreview(*event))
        QDialog::keyPressEvent(event);
}

// The form sees the keys before its controls do.
bool TFStdDev::keyPreview(QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event.key();
    if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
        switch (controller_.escapeEffect()) {
        case EscapeEffect::CloseForm:
            close();
            break;
        case EscapeEffect::BackToList:
            showPage(FormPage::List);
            break;
        case EscapeEffect::Nothing:
            break;
        }
        return true;
    }
    if (mods == (Qt::ShiftModifier | Qt::ControlModifier) && (key == Qt::Key_F12 || key == Qt::Key_F11)) {
        ShowNotYetAvailable(key == Qt::Key_F12 ? QStringLiteral("Calc.Exe") : QStringLiteral("Rehber"));
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_Delete)
        return true;
    if (mods == Qt::ControlModifier && key == Qt::Key_Insert && currentPage() == FormPage::Record) {
        static const QStringList excluded = {QStringLiteral("FAdisyon"), QStringLiteral("FMuhFisi"), QStringLiteral("FStokFis"),
                                             QStringLiteral("FFaturaT"), QStringLiteral("FSiparis"), QStringLiteral("FUretimTalep")};
        if (!excluded.contains(objectName()))
            runGuarded([this] { controller_.SaveAndNew(); });
        return true;
    }
    if (mods == Qt::NoModifier && currentPage() == FormPage::List && (key == Qt::Key_Home || key == Qt::Key_End)) {
        runGuarded([this, key] { key == Qt::Key_Home ? controller_.First() : controller_.Last(); });
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (currentPage() == FormPage::List) {
            controller_.refreshRecordCounter();
            return false;
        }
        // Outside grids and memos Enter moves on to the next control.
        QWidget* focused = QApplication::focusWidget();
        if (qobject_cast<QLineEdit*>(focused) || qobject_cast<QAbstractSpinBox*>(focused)) {
            focusNextChild();
            return true;
        }
    }
    return false;
}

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
    RemoveFormTab(objectName());
    QDialog::done(result());
    event->accept();
}

bool TFStdDev::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched != this && watched->isWidgetType()
        && isAncestorOf(static_cast<QWidget*>(watched)))
        return keyPreview(*static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (auto* label = qobject_cast<QLabel*>(watched))
            formTranslationHook().editLabelTranslation(*label);
    }
    return QDialog::eventFilter(watched, event);
}

void TFStdDev::saveColumnLayouts()
{
    IniFile file(layoutFile_);
    file.load();
    for (grid::GridTableView* view : {DBG, DBD, RDBD})
        if (view->dataSource() && view->dataSource()->dataSet())
            view->saveLayout(file);
    if (!file.save())
        ShowWarning(layoutFile_);
}

void TFStdDev::readColumnLayouts()
{
    IniFile file(layoutFile_);
    const bool haveFile = QFile::exists(layoutFile_) && file.load();
    for (grid::GridTableView* view : {DBG, RDBD, DBD}) {
        if (!view->dataSource() || !view->dataSource()->dataSet())
            continue;
        if (haveFile)
            view->restoreLayout(file);
    }
}

void TFStdDev::chooseBranches()
{
    BESubeler->setText(ChooseBranches(BESubeler->text()));
    controller_.branchValue = BESubeler->text();
    if (currentPage() == FormPage::Detail)
        data::ReopenDataSet(*TDBD);
    else
        RefreshList();
}

void TFStdDev::showRecordHistory()
{
    data::TDDSet* focusedSet = currentPage() == FormPage::Detail ? controller_.detailDataSet : controller_.listDataSet;
    if (!focusedSet || !focusedSet->active() || focusedSet->isEmpty() || focusedSet->fieldCount() == 0)
        return;
    const QString filter = QStringLiteral("KAYITNO=") + QuotedSql(focusedSet->field(0).asString())
        + QStringLiteral(" AND [TABLOADI]=") + QuotedSql(focusedSet->TableNameFind());
    OpenRegisteredForm(QStringLiteral("TFLog"), ListMode, true, filter);
}

void TFStdDev::showFormRights()
{
    if (!formRightsHook().askSystemPassword())
        return;
    const QString caption = windowTitle();
    OpenRegisteredForm(QStringLiteral("TFYetkiTDev"), ListMode, true,
                       QStringLiteral("(FORM=") + QuotedSql(caption) + QStringLiteral(" OR FORM=")
                           + QuotedSql(caption + QStringLiteral(" Menu")) + QLatin1Char(')'));
}

void TFStdDev::showSql() { ui().showMessage(controller_.sqlDisplayText()); }

void TFStdDev::copySelection()
{
    QStringList lines;
    const QStringList fields = visibleColumnFields();
    for (int record : DBG->selectedRecords()) {
        QStringList values;
        for (const QString& name : fields)
            if (const data::Field* field = tDBG->findField(name))
                values.append(field->displayTextOf(tDBG->valueAt(record, *field)));
        lines.append(values.join(QLatin1Char('\t')));
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void TFStdDev::pasteClipboard() { controller_.pasteFromClipboard(QApplication::clipboard()->text()); }

void TFStdDev::toggleGrouping()
{
    const bool on = !DBG->groupByBoxVisible();
    DBG->setGroupByBoxVisible(on);
    if (!on)
        DBG->clearGrouping();
    action(QStringLiteral("AGruplama"))->setChecked(on);
}

void TFStdDev::toggleListFooter()
{
    const bool on = !DBG->footerVisible();
    DBG->setFooterVisible(on);
    // The footer sums every row: the list is read whole while it shows.
    controller_.defaultTop = on ? QString() : controller_.settings.maxRecords;
    RefreshList();
    action(QStringLiteral("AAltBilgi"))->setChecked(on);
}

void TFStdDev::autoEditFromList()
{
    QAction* act = action(QStringLiteral("AOtoEdit"));
    DBG->setAutoEdit(act->isChecked());
    if (objectName() == QLatin1String("FUrun"))
        DBG->setEditingEnabled(act->isChecked());
}

void TFStdDev::saveFormSize() { SaveFormSize(objectName(), size()); }

void TFStdDev::resetColumnLayouts()
{
    QFile::remove(layoutFile_);
    readColumnLayouts();
}

void TFStdDev::resetFormDesign() { ResetFormDesign(objectName(), layoutFile_); }

void TFStdDev::showFormDesignRow()
{
    if (formRightsHook().askSystemPassword())
        OpenRegisteredForm(QStringLiteral("TFFormList"), RecordMode, true, QStringLiteral("FORMADI=") + QuotedSql(objectName()));
}

void TFStdDev::formDesignActive()
{
    if (FormDesignAllowed(controller_.settings.designActive))
        ShowNotYetAvailable(QStringLiteral("Form Tasarımı Aktif"));
}

void TFStdDev::chooseRequiredFields()
{
    if (!tDBG->active())
        return;
    if (const std::optional<QString> list = ChooseRequiredFields(objectName(), *tDBG))
        controller_.settings.requiredFields = *list;
}

void TFStdDev::translateInto(const QString& languageCode) { formTranslationHook().translateForm(*this, languageCode); }

} // namespace kb::forms
