// The card station's upper panel: the card tabs, options, buttons and the
// status filter, laid out left to right as the operator reads them.
#include "station/TFMain.h"

#include "grid/GridRowsView.h"
#include "grid/GridTableView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kb::station {

namespace {

// Returns the same pointer it was given, so creating, naming and assigning a widget fit in one
// expression.
template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = named(new QLabel(parent), name);
    // It shows the guest's data: never a text to translate.
    label->setProperty("Tag", 7);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // The minimum keeps an empty value label from collapsing before a guest is shown.
    label->setMinimumWidth(40);
    return label;
}

// A caption beside a value; named, so that the form's translation finds it.
QLabel* caption(const QString& text, QWidget* parent, const char* name)
{
    return named(new QLabel(text + QStringLiteral(" :"), parent), name);
}

} // namespace

// Lays out the panel in one horizontal row: the card tabs (stretch 3), the card-kind column, the
// options, the card buttons, the status box and the day-card button. The order of the addWidget
// calls below is the order on screen. setTabOrder depends on the widgets created here, so this
// must run first.
void TFMain::buildPanel()
{
    auto* layout = new QHBoxLayout(Panel1);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(8);
    Panel1->setMinimumHeight(89);
    Panel1->setFrameShape(QFrame::StyledPanel);

    PCKartYaz = named(new QTabWidget(Panel1), "PCKartYaz");
    TSOto = buildAutoTab();
    TSManual = buildManualTab();
    // Tab 0 is the automatic tab and tab 1 the manual one. Changing the tab is reported to
    // manualTabChanged.
    PCKartYaz->addTab(TSOto, QStringLiteral("OTO"));
    PCKartYaz->addTab(TSManual, QStringLiteral("MANUAL"));
    connect(PCKartYaz, &QTabWidget::currentChanged, this, &TFMain::manualTabChanged);
    layout->addWidget(PCKartYaz, 3);

    auto* kinds = new QVBoxLayout;
    cbMaster = named(new QCheckBox(QStringLiteral("Master"), Panel1), "cbMaster");
    cbKlima = named(new QCheckBox(QStringLiteral("Klima"), Panel1), "cbKlima");
    cbRack = named(new QCheckBox(QStringLiteral("Rack Halinde"), Panel1), "cbRack");
    // Master and Klima are created and named but hidden, so of the three only "Rack Halinde"
    // shows. Its toggles go to showRack.
    cbMaster->hide();
    cbKlima->hide();
    for (QCheckBox* box : {cbMaster, cbKlima, cbRack})
        kinds->addWidget(box);
    kinds->addStretch();
    connect(cbRack, &QCheckBox::toggled, this, &TFMain::showRack);
    layout->addLayout(kinds);

    layout->addWidget(buildOptions());
    layout->addWidget(buildCardButtons());
    layout->addWidget(buildStatusBox());

    btnGunlukKart = named(new QPushButton(QStringLiteral("Kart Oku ve Günlük Kart Oluştur"), Panel1), "btnGunlukKart");
    connect(btnGunlukKart, &QPushButton::clicked, this, &TFMain::ReadAndCreateDayCard);
    // The button keeps its own size and is centred vertically rather than stretched to the panel's
    // height.
    layout->addWidget(btnGunlukKart, 0, Qt::AlignVCenter);
    Panel1->setVisible(true);
}

// Captions sit in column 0 and values in column 1, which takes the extra width. Row 0 places the
// room number with "Sıra No" and its value beside it through a nested layout. Column 2 holds the
// card number and the button that clears it.
QWidget* TFMain::buildAutoTab()
{
    auto* tab = named(new QWidget, "TSOto");
    auto* grid = new QGridLayout(tab);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    lblOdano = valueLabel(tab, "lblOdano");
    lblSira = valueLabel(tab, "lblSira");
    lblAdi = valueLabel(tab, "lblAdi");
    lblGelis = valueLabel(tab, "lblGelis");
    lblAyrilis = valueLabel(tab, "lblAyrilis");
    // The stay needs room for "dd.MM.yyyy / HH:mm" whatever the font.
    const int stayWidth = lblGelis->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 / 00:00")) + 8;
    lblGelis->setMinimumWidth(stayWidth);
    lblAyrilis->setMinimumWidth(stayWidth);
    auto* roomLine = new QHBoxLayout;
    roomLine->addWidget(lblOdano);
    roomLine->addWidget(caption(QStringLiteral("Sıra No"), tab, "lblSiraCaption"));
    roomLine->addWidget(lblSira, 1);
    grid->addWidget(caption(QStringLiteral("Oda No"), tab, "lblOdanoCaption"), 0, 0);
    grid->addLayout(roomLine, 0, 1);
    grid->addWidget(caption(QStringLiteral("Misafir Adı"), tab, "lblAdiCaption"), 1, 0);
    grid->addWidget(lblAdi, 1, 1);
    grid->addWidget(caption(QStringLiteral("Geliş"), tab, "lblGelisCaption"), 2, 0);
    grid->addWidget(lblGelis, 2, 1);
    grid->addWidget(caption(QStringLiteral("Ayrılış"), tab, "lblAyrilisCaption"), 3, 0);
    grid->addWidget(lblAyrilis, 3, 1);
    edtKartNo = named(new QLineEdit(tab), "edtKartNo");
    // Disabled, so the card number can be shown but not typed over.
    edtKartNo->setEnabled(false);
    edtKartNo->setMaximumWidth(120);
    grid->addWidget(caption(QStringLiteral("Kart No"), tab, "lblKartNoCaption"), 0, 2);
    grid->addWidget(edtKartNo, 1, 2);
    btnKartNoSil = named(new QPushButton(QStringLiteral("Kart No Sil"), tab), "btnKartNoSil");
    connect(btnKartNoSil, &QPushButton::clicked, this, &TFMain::ClearCardNumber);
    // The clear button spans rows 2 and 3 of column 2 and sticks to the top of that span.
    grid->addWidget(btnKartNoSil, 2, 2, 2, 1, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    return tab;
}

// The room edit starts at "01001" and both dates start at the current time, so arrival equals
// departure until the operator changes one of them.
QWidget* TFMain::buildManualTab()
{
    auto* tab = named(new QWidget, "TSManual");
    auto* grid = new QGridLayout(tab);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    edtOdano = named(new QLineEdit(QStringLiteral("01001"), tab), "edtOdano");
    edtOdano->setMaximumWidth(120);
    dtCin = named(new QDateTimeEdit(tab), "dtCin");
    dtCout = named(new QDateTimeEdit(tab), "dtCout");
    for (QDateTimeEdit* edit : {dtCin, dtCout}) {
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
        edit->setCalendarPopup(true);
        edit->setDateTime(QDateTime::currentDateTime());
    }
    grid->addWidget(named(new QLabel(QStringLiteral("Oda No"), tab), "lblManuelOdano"), 0, 0);
    grid->addWidget(edtOdano, 0, 1);
    grid->addWidget(named(new QLabel(QStringLiteral("Geliş Tarihi"), tab), "lblManuelGelis"), 1, 0);
    grid->addWidget(dtCin, 1, 1);
    grid->addWidget(named(new QLabel(QStringLiteral("Ayrılış Tarihi"), tab), "lblManuelAyrilis"), 2, 0);
    grid->addWidget(dtCout, 2, 1);
    // Stretching the empty column 2 pushes the fields to the left instead of widening them.
    grid->setColumnStretch(2, 1);
    return tab;
}

QWidget* TFMain::buildOptions()
{
    GBSecenekler = named(new QGroupBox(QStringLiteral("Seçenekler"), Panel1), "GBSecenekler");
    auto* grid = new QGridLayout(GBSecenekler);
    grid->setContentsMargins(6, 2, 6, 2);
    cbDeadBolt = named(new QCheckBox(QStringLiteral("DeadBolt"), GBSecenekler), "cbDeadBolt");
    cbPublicDoor = named(new QCheckBox(QStringLiteral("Public Door"), GBSecenekler), "cbPublicDoor");
    // The priority list has 11 entries, "0" to "10". setCurrentText selects the one whose text is
    // "5", which is index 5.
    cbOncelik = named(new QComboBox(GBSecenekler), "cbOncelik");
    for (int priority = 0; priority <= 10; ++priority)
        cbOncelik->addItem(QString::number(priority));
    cbOncelik->setCurrentText(QStringLiteral("5"));
    grid->addWidget(cbDeadBolt, 0, 0, 1, 2);
    grid->addWidget(cbPublicDoor, 1, 0, 1, 2);
    grid->addWidget(named(new QLabel(QStringLiteral("Öncelik"), GBSecenekler), "lblOncelik"), 2, 0);
    grid->addWidget(cbOncelik, 2, 1);
    return GBSecenekler;
}

// "Kart Yaz" fills two rows on the left, with a bold font 4 points larger and vertical expansion.
// "Kart Oku" and "Kart Sil" are stacked on the right.
QWidget* TFMain::buildCardButtons()
{
    auto* box = new QWidget(Panel1);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    btnKartYaz = named(new QPushButton(QStringLiteral("Kart Yaz"), box), "btnKartYaz");
    btnKartOku = named(new QPushButton(QStringLiteral("Kart Oku"), box), "btnKartOku");
    btnKartSil = named(new QPushButton(QStringLiteral("Kart Sil"), box), "btnKartSil");
    QFont large = btnKartYaz->font();
    large.setBold(true);
    large.setPointSize(large.pointSize() + 4);
    btnKartYaz->setFont(large);
    btnKartYaz->setMinimumSize(110, 48);
    btnKartYaz->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The card is written from the keyboard alone: F2 from anywhere, or the
    // default button from the panel.
    btnKartYaz->setDefault(true);
    btnKartYaz->setShortcut(QKeySequence(Qt::Key_F2));
    btnKartYaz->setToolTip(QStringLiteral("F2"));
    // F3 reads a card in the same way F2 writes one. "Kart Sil" has no shortcut.
    btnKartOku->setShortcut(QKeySequence(Qt::Key_F3));
    btnKartOku->setToolTip(QStringLiteral("F3"));
    grid->addWidget(btnKartYaz, 0, 0, 2, 1);
    grid->addWidget(btnKartOku, 0, 1);
    grid->addWidget(btnKartSil, 1, 1);
    connect(btnKartYaz, &QPushButton::clicked, this, &TFMain::WriteCard);
    connect(btnKartOku, &QPushButton::clicked, this, &TFMain::ReadCard);
    connect(btnKartSil, &QPushButton::clicked, this, &TFMain::EraseCard);
    return box;
}

// The reservations box starts checked and the stays box unchecked.
QWidget* TFMain::buildStatusBox()
{
    GBDurum = named(new QGroupBox(QStringLiteral("Rezervasyon Durumu"), Panel1), "GBDurum");
    auto* column = new QVBoxLayout(GBDurum);
    column->setContentsMargins(6, 2, 6, 2);
    cbRez = named(new QCheckBox(QStringLiteral("Rezervasyonlar"), GBDurum), "cbRez");
    cbRez->setChecked(true);
    cbKonaklayan = named(new QCheckBox(QStringLiteral("Konaklayanlar"), GBDurum), "cbKonaklayan");
    column->addWidget(cbRez);
    column->addWidget(cbKonaklayan);
    // A click, not a change made by the locate message, reopens the list.
    connect(cbRez, &QCheckBox::clicked, this, &TFMain::reopenList);
    connect(cbKonaklayan, &QCheckBox::clicked, this, &TFMain::reopenList);
    return GBDurum;
}

// Links the widgets in pairs, first to second, second to third and so on. The 16 widgets give 15
// setTabOrder calls, starting at the rows view of DBG and ending at the day-card button. Every
// widget must already exist, so this runs after buildPanel.
void TFMain::setTabOrder()
{
    QWidget* chain[] = {&DBG->rows(), btnKartYaz, btnKartOku, btnKartSil, PCKartYaz, edtOdano, dtCin, dtCout,
                        btnKartNoSil, cbRez, cbKonaklayan, cbRack, cbDeadBolt, cbPublicDoor, cbOncelik,
                        btnGunlukKart};
    for (size_t i = 1; i < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

} // namespace kb::station
