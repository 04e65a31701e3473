/*
 * Edits the screen and printer settings of the report outputs. Each box maps to a Setting, which
 * pairs a "Printer" station parameter key with the text the box shows while that parameter is
 * unset. load fills the boxes on every show. store, run by the save button, writes them back,
 * clears the parameter cache and refreshes any open report screen. The output kind buttons read
 * and write the session's ListOutputKind, and the font buttons work only while a report screen is
 * open.
 */
#include "reports/TFPrnSetup.h"

#include "data/ParamCache.h"
#include "data/ParameterStore.h"
#include "reports/TFCikti.h"
#include "session/TFSDM.h"
#include "i18n/NamedLabel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kb {
namespace {

// The station parameter section that holds every setting of this dialog.
const QString kPrinter = QStringLiteral("Printer");

// One box and the parameter it shows, with the default it shows when unset.
struct Setting {
    QString key;
    QString shownDefault;
};

// Key and shown default of each box; load and store both go through these.
const Setting kScreenFont{QStringLiteral("Ekran Çıktı Font Adı"), QStringLiteral("Courier New")};
const Setting kScreenSize{QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QStringLiteral("9")};
const Setting kWinLines{QStringLiteral("Windows Çıktısında Satır Sayısı"), QStringLiteral("75")};
const Setting kWinFont{QStringLiteral("Windows Çıktısındaki Font Adı"), QStringLiteral("Courier New")};
const Setting kWinSize{QStringLiteral("Windows Çıktısındaki Font Büyüklüğü"), QStringLiteral("8")};
const Setting kDosLines{QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("55")};
const Setting kDosCondensed{QStringLiteral("DOS Çıktı Dar Yazı Modu"), QStringLiteral("027015")};
const Setting kDosBold{QStringLiteral("DOS Çıktı Koyu Yazı Komutu"), QStringLiteral("027014")};

// The default comes back when the parameter is unset, so the box shows it.
QString read(const Setting& setting) { return GetStationParam(kPrinter, setting.key, setting.shownDefault); }

// Blank or all-space text leaves the stored value unchanged; anything else is stored trimmed, so "
// 9 " is stored as "9".
void storeFilled(const Setting& setting, const QString& text)
{
    if (!text.trimmed().isEmpty())
        SetStationParam(kPrinter, setting.key, text.trimmed());
}

// The boxes are editable, so values outside the list can be typed.
QComboBox* choices(const QString& name, const QList<int>& values)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(true);
    for (const int value : values)
        box->addItem(QString::number(value));
    return box;
}

QLineEdit* edit(const QString& name)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    return box;
}

// The range includes to when a step lands on it: steps(45, 85, 5) gives 45, 50, … 85, nine values.
QList<int> steps(int from, int to, int step)
{
    QList<int> values;
    for (int value = from; value <= to; value += step)
        values << value;
    return values;
}

} // namespace

TFPrnSetup::TFPrnSetup(QWidget* parent) : TFSimple(parent)
{
    setObjectName(QStringLiteral("FPrnSetup"));
    setWindowTitle(QStringLiteral("Ekran ve Yazici Ayarlari"));

    EkranFontName = edit(QStringLiteral("EkranFontName"));
    EkranFontSize = choices(QStringLiteral("EkranFontSize"), {7, 8, 9, 10, 11, 12, 14, 16});
    WinSatS = choices(QStringLiteral("WinSatS"), steps(45, 85, 5));
    WinFontName = edit(QStringLiteral("WinFontName"));
    WinFontSize = choices(QStringLiteral("WinFontSize"), {7, 8, 9, 10, 11, 12, 14, 16});
    DosSatS = choices(QStringLiteral("DosSatS"), {45, 47, 50, 52, 55, 57, 60});
    DosDar = edit(QStringLiteral("DosDar"));
    DosKoyu = edit(QStringLiteral("DosKoyu"));

    const auto fontRow = [this](QLineEdit* name, QComboBox* size, const QString& buttonName) {
        auto* button = new QPushButton(QStringLiteral("..."));
        button->setObjectName(buttonName);
        button->setAutoDefault(false);
        button->setMaximumWidth(32);
        // Each "..." button captures its own name and size boxes, so one helper serves the screen
        // row and the Windows row.
        connect(button, &QPushButton::clicked, this, [this, name, size] { chooseFontInto(name, size); });
        auto* row = new QHBoxLayout;
        row->addWidget(name, 1);
        row->addWidget(button);
        return row;
    };

    auto* screen = new QGroupBox(QStringLiteral("Ekran Ayarlari"));
    screen->setObjectName(QStringLiteral("grpEkran"));
    auto* screenLayout = new QFormLayout(screen);
    screenLayout->addRow(namedLabel(QStringLiteral("Font"), "lblEkranFont"), fontRow(EkranFontName, EkranFontSize, QStringLiteral("btnEkranFont")));
    screenLayout->addRow(namedLabel(QStringLiteral("Büyüklük"), "lblEkranFontSize"), EkranFontSize);

    auto* windows = new QGroupBox(QStringLiteral("Windows Yazici Çiktisi"));
    windows->setObjectName(QStringLiteral("grpWindows"));
    auto* windowsLayout = new QFormLayout(windows);
    windowsLayout->addRow(namedLabel(QStringLiteral("Satır Sayısı"), "lblWinSatS"), WinSatS);
    windowsLayout->addRow(namedLabel(QStringLiteral("Font"), "lblWinFont"), fontRow(WinFontName, WinFontSize, QStringLiteral("btnWinFont")));
    windowsLayout->addRow(namedLabel(QStringLiteral("Büyüklük"), "lblWinFontSize"), WinFontSize);

    auto* dos = new QGroupBox(QStringLiteral("Dos Yazici Çiktisi"));
    dos->setObjectName(QStringLiteral("grpDos"));
    auto* dosLayout = new QFormLayout(dos);
    dosLayout->addRow(namedLabel(QStringLiteral("Satır Sayısı"), "lblDosSatS"), DosSatS);
    dosLayout->addRow(namedLabel(QStringLiteral("Dar Yazı"), "lblDosDar"), DosDar);
    dosLayout->addRow(namedLabel(QStringLiteral("Koyu Yazı"), "lblDosKoyu"), DosKoyu);

    auto* kinds = new QGroupBox(QStringLiteral("Standart Çikti Türü"));
    kinds->setObjectName(QStringLiteral("StandartCiktiTuru"));
    StandartCiktiTuru = new QButtonGroup(this);
    auto* kindsLayout = new QHBoxLayout(kinds);
    int kind = 0;
    // Ids 0 to 3 follow caption order, matching the first four kinds of the output kind dialog.
    for (const char* caption : {"Ekran I", "Ekran II", "Excel", "Dosya"}) {
        auto* radio = new QRadioButton(QString::fromUtf8(caption));
        StandartCiktiTuru->addButton(radio, kind++);
        kindsLayout->addWidget(radio);
    }

    auto* layout = new QVBoxLayout(content);
    layout->addWidget(screen);
    layout->addWidget(windows);
    layout->addWidget(dos);
    layout->addWidget(kinds);

    connect(btnKaydet, &QPushButton::clicked, this, &TFPrnSetup::store);
}

users::FormClass TFPrnSetup::formClass()
{
    // The class name and factory used to open this dialog by class.
    return {QStringLiteral("TFPrnSetup"), [] { return new TFPrnSetup; }};
}

void TFPrnSetup::showEvent(QShowEvent* event)
{
    // Loading before the base show means each showing starts from the stored parameters, dropping
    // edits left unsaved last time.
    load();
    TFSimple::showEvent(event);
}

void TFPrnSetup::load()
{
    EkranFontName->setText(read(kScreenFont));
    EkranFontSize->setCurrentText(read(kScreenSize));
    WinSatS->setCurrentText(read(kWinLines));
    WinFontName->setText(read(kWinFont));
    WinFontSize->setCurrentText(read(kWinSize));
    DosSatS->setCurrentText(read(kDosLines));
    DosDar->setText(read(kDosCondensed));
    DosKoyu->setText(read(kDosBold));
    // Without a session the id -1 matches no button; a kind above 3 also checks none.
    if (QAbstractButton* radio = StandartCiktiTuru->button(FSDM ? FSDM->ListOutputKind : -1))
        radio->setChecked(true);
}

void TFPrnSetup::store()
{
    storeFilled(kScreenFont, EkranFontName->text());
    storeFilled(kScreenSize, EkranFontSize->currentText());
    storeFilled(kWinLines, WinSatS->currentText());
    storeFilled(kWinFont, WinFontName->text());
    storeFilled(kWinSize, WinFontSize->currentText());
    storeFilled(kDosLines, DosSatS->currentText());
    // Unlike the other boxes, bold and condensed text is stored exactly as typed, blank included
    // and untrimmed.
    SetStationParam(kPrinter, kDosBold.key, DosKoyu->text());
    SetStationParam(kPrinter, kDosCondensed.key, DosDar->text());
    if (FSDM && StandartCiktiTuru->checkedId() >= 0)
        FSDM->ListOutputKind = StandartCiktiTuru->checkedId();
    // The cache is cleared before the screen refresh, so the refresh reads the new values.
    ParamCacheClear();
    if (TFCikti* screen = TFCikti::current())
        screen->refreshFromSettings();
}

void TFPrnSetup::chooseFontInto(QLineEdit* name, QComboBox* size)
{
    TFCikti* screen = TFCikti::current();
    // With no report screen open, the font button does nothing.
    if (!screen)
        return;
    QFont initial(name->text());
    // A size that is not a positive number starts the chooser at 9; for example "abc" gives 0 and
    // then 9.
    initial.setPointSize(size->currentText().toInt() > 0 ? size->currentText().toInt() : 9);
    // A cancelled chooser leaves both boxes unchanged.
    if (const std::optional<QFont> font = TFCikti::chooseFont(initial, this)) {
        name->setText(font->family());
        size->setCurrentText(QString::number(font->pointSize()));
    }
}

} // namespace kb
