/*
 * Builds the controls of the query report filter dialog. A title row holds its buttons, and a tab
 * widget has two pages: the first holds seven condition rows and the output options, the second
 * shows the report file. A button row sits below the tabs. The row arrays of the class are filled
 * here for indexes 0 to RowCount-1, and filter() reads the rows and options back into a
 * QueryReportFilter. The constructor calls connectActions() last, after every widget it connects
 * exists.
 */
#include "reports/TFFilitre.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kb {
namespace {

// Creates a widget of any type from the given constructor arguments and sets its object name. It
// has no parent until a layout places it.
template <typename Widget, typename... Args>
Widget* named(const QString& name, Args&&... args)
{
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(name);
    return widget;
}

// Auto-default is turned off so that focusing a button does not make it the one that Enter
// presses.
QPushButton* button(const QString& name, const QString& caption)
{
    auto* made = named<QPushButton>(name, caption);
    made->setAutoDefault(false);
    return made;
}

// The order matters: a radio button's index in this list is its id in OutputKinds, and that id is
// the kind number runReport uses. For example, 0 is "Ekran I" and 7 is "Fast Report3".
const QStringList kOutputKinds = {QStringLiteral("&1 Ekran I"),      QStringLiteral("&2 Ekran II"),
                                  QStringLiteral("&3 Excele Gönder"), QStringLiteral("&4 Dosyaya Ekle"),
                                  QStringLiteral("&5 Grafik Çiz"),    QStringLiteral("&6 XML Oluştur"),
                                  QStringLiteral("&7 Fast Report"),   QStringLiteral("&8 Fast Report3")};

} // namespace

TFFilitre::TFFilitre(const QString& fileName, QWidget* parent) : TFormML(parent), fileName_(fileName)
{
    setObjectName(QStringLiteral("FFilitre"));
    setWindowTitle(QStringLiteral("Sorgu"));
    PageControl = named<QTabWidget>(QStringLiteral("PageControl1"));
    TabRapor = named<QWidget>(QStringLiteral("TabRapor"));
    TabTasarim = named<QWidget>(QStringLiteral("TabTasarim"));
    PageControl->addTab(TabRapor, QStringLiteral("Rapor"));
    PageControl->addTab(TabTasarim, QStringLiteral("&Tasarım"));

    // The layout is not stored in a member. buildRows and buildOptions fetch it through
    // page->layout() and cast it to QVBoxLayout, so it must exist before they run and must stay
    // that type.
    new QVBoxLayout(TabRapor);
    auto* titlePanel = named<QWidget>(QStringLiteral("TitlePanel"));
    auto* title = new QHBoxLayout(titlePanel);
    title->setContentsMargins(0, 0, 0, 0);
    Panel1 = named<QLabel>(QStringLiteral("Panel1"), QStringLiteral("Alinacak Rapor Adi"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setAlignment(Qt::AlignCenter);
    QFont bold = Panel1->font();
    bold.setBold(true);
    Panel1->setFont(bold);
    BtnYetkiler = button(QStringLiteral("BtnYetkiler"), QStringLiteral("Yetkiler"));
    BtnGuncelle = button(QStringLiteral("BtnGuncelle"), QStringLiteral("Güncelle"));
    BtnUpload = button(QStringLiteral("BtnUpload"), QStringLiteral("&Upload"));
    // cb1 starts hidden; pageChanged shows it only on the design page.
    cb1 = named<QCheckBox>(QStringLiteral("cb1"), QStringLiteral("Satırları Kaydır"));
    cb1->hide();
    title->addWidget(Panel1, 1);
    title->addWidget(cb1);
    title->addWidget(BtnYetkiler);
    title->addWidget(BtnGuncelle);
    title->addWidget(BtnUpload);
    buildRows(TabRapor);
    buildOptions(TabRapor);
    buildDesignPage();

    Raporla = button(QStringLiteral("Raporla"), QStringLiteral("&Raporla"));
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("&Menüye Ekle"));
    BDizayn = button(QStringLiteral("BDizayn"), QStringLiteral("&Dizayn"));
    BDizayn->hide();
    Vazgec = button(QStringLiteral("Vazgec"), QStringLiteral("&Kapat"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Raporla);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BDizayn);
    buttons->addStretch();
    buttons->addWidget(Vazgec);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titlePanel);
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttons);
    resize(820, 560);
    // This call must stay last, because the connections read every button, including the row
    // arrays that buildRows fills.
    connectActions();
}

void TFFilitre::buildRows(QWidget* page)
{
    // These are only the choices of the disabled condition box; filter() never reads that box.
    static const QStringList operators = {QStringLiteral("="), QStringLiteral(">"),  QStringLiteral(">="), QStringLiteral("<"),
                                          QStringLiteral("<="), QStringLiteral("<>"), QStringLiteral("LIKE")};
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Alan")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("İlk Değer")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Son Değer")), 0, 5);
    // Row i goes to grid row i + 1, under the header labels in row 0. Columns 0 to 7 hold the
    // field, condition, first value, its caption, copy button, last value, its caption and the
    // join buttons.
    for (int i = 0; i < RowCount; ++i) {
        const QString n = QString::number(i);
        auto* joins = named<QWidget>(QStringLiteral("RGBaglac") + n);
        auto* joinLayout = new QHBoxLayout(joins);
        joinLayout->setContentsMargins(0, 0, 0, 0);
        // The "Ve" button is not kept in a member; an unchecked "Veya" reads as "and" in filter().
        // Each row's pair sits in its own widget, so the two radio buttons exclude each other only
        // within that row.
        auto* both = named<QRadioButton>(QStringLiteral("RGBaglac%1Ve").arg(i), QStringLiteral("Ve"));
        both->setChecked(true);
        RGBaglacVeya[i] = named<QRadioButton>(QStringLiteral("RGBaglac%1Veya").arg(i), QStringLiteral("Veya"));
        joinLayout->addWidget(both);
        joinLayout->addWidget(RGBaglacVeya[i]);
        // The first row has nothing before it to join to, so its buttons are hidden, and filter()
        // never reports it as joined with "or".
        joins->setVisible(i > 0);
        TableCB[i] = named<QComboBox>(QStringLiteral("TableCB") + n);
        TableCB[i]->setMinimumWidth(140);
        KosulCB[i] = named<QComboBox>(QStringLiteral("KosulCB") + n);
        KosulCB[i]->addItems(operators);
        KosulCB[i]->setEnabled(false);  // the condition is always a range of first and last value
        KosulCB[i]->setFocusPolicy(Qt::NoFocus);
        EDeger[i] = named<QLineEdit>(QStringLiteral("EDeger") + n);
        EDegerAdi[i] = named<QLabel>(QStringLiteral("EDeger%1adi").arg(i));
        EDegerAdi[i]->setMinimumWidth(130);
        BtnCopy[i] = button(QStringLiteral("BtnCopy") + n, QStringLiteral(">"));
        BtnCopy[i]->setFixedWidth(28);
        BtnCopy[i]->setFocusPolicy(Qt::NoFocus);
        EDegerS[i] = named<QLineEdit>(QStringLiteral("Edeger%1s").arg(i));
        EDegerSAdi[i] = named<QLabel>(QStringLiteral("Edeger%1sadi").arg(i));
        EDegerSAdi[i]->setMinimumWidth(130);
        // The join buttons, condition box and copy button take no focus, so Tab moves only through
        // the field box and the two value boxes of each row.
        for (QWidget* radio : {static_cast<QWidget*>(both), static_cast<QWidget*>(RGBaglacVeya[i])})
            radio->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(TableCB[i], i + 1, 0);
        grid->addWidget(KosulCB[i], i + 1, 1);
        grid->addWidget(EDeger[i], i + 1, 2);
        grid->addWidget(EDegerAdi[i], i + 1, 3);
        grid->addWidget(BtnCopy[i], i + 1, 4);
        grid->addWidget(EDegerS[i], i + 1, 5);
        grid->addWidget(EDegerSAdi[i], i + 1, 6);
        grid->addWidget(joins, i + 1, 7);
        // Both value boxes pass their events to this dialog's eventFilter first.
        for (QLineEdit* box : {EDeger[i], EDegerS[i]})
            box->installEventFilter(this);
    }
    // Appends the grid to the page's vertical layout from the constructor; the cast relies on that
    // layout's type.
    static_cast<QVBoxLayout*>(page->layout())->addLayout(grid);
}

void TFFilitre::buildOptions(QWidget* page)
{
    EkWhereGroup = named<QGroupBox>(QStringLiteral("EkWhereGroup"), QStringLiteral("Ek Koşullar"));
    EkWhereGroup->installEventFilter(this);
    EkWhere = named<QLineEdit>(QStringLiteral("EkWhere"));
    auto* extra = new QVBoxLayout(EkWhereGroup);
    extra->addWidget(EkWhere);
    extra->addWidget(new QLabel(QStringLiteral("Örnek : AND KODU LIKE 'AHMET*' AND YASI>21")));

    OrderByEdit = named<QComboBox>(QStringLiteral("OrderByEdit"));
    OrderByEdit->setEditable(true);
    // The box is editable so a sort can be typed, while NoInsert keeps typed text out of the list.
    OrderByEdit->setInsertPolicy(QComboBox::NoInsert);
    GruplaE = named<QComboBox>(QStringLiteral("GruplaE"));
    ESS = named<QLineEdit>(QStringLiteral("ESS"));
    ESS->setMaximumWidth(60);
    auto* sortLabel = new QLabel(QStringLiteral("Göre &Sırala"));
    sortLabel->setBuddy(OrderByEdit);
    auto* groupLabel = new QLabel(QStringLiteral("Göre Grupla"));
    groupLabel->setBuddy(GruplaE);
    auto* linesLabel = new QLabel(QStringLiteral("Sayfadaki Satır Sayısı"));
    linesLabel->setBuddy(ESS);
    auto* choices = new QGridLayout;
    choices->addWidget(OrderByEdit, 0, 0);
    choices->addWidget(sortLabel, 0, 1);
    choices->addWidget(GruplaE, 1, 0);
    choices->addWidget(groupLabel, 1, 1);
    choices->addWidget(ESS, 2, 0);
    choices->addWidget(linesLabel, 2, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(EkWhereGroup);
    left->addLayout(choices);
    left->addStretch();

    RGCiktiTuru = named<QGroupBox>(QStringLiteral("RGCiktiTuru"), QStringLiteral("Çıktı Şekli"));
    OutputKinds = new QButtonGroup(this);
    auto* kinds = new QGridLayout(RGCiktiTuru);
    // The eight kinds fill a 4 by 2 grid, top to bottom and then across. For example, id 5 ("&6
    // XML Oluştur") lands at row 5 % 4 = 1, column 5 / 4 = 1.
    for (int i = 0; i < kOutputKinds.size(); ++i) {
        auto* kind = named<QRadioButton>(QStringLiteral("RGCiktiTuru%1").arg(i), kOutputKinds[i]);
        // No button is checked here. checkedId() then gives -1, which runReport clamps to 0.
        OutputKinds->addButton(kind, i);
        kinds->addWidget(kind, i % 4, i / 4);
    }
    auto* options = new QHBoxLayout;
    options->addLayout(left, 1);
    options->addWidget(RGCiktiTuru);
    static_cast<QVBoxLayout*>(page->layout())->addLayout(options);
}

void TFFilitre::buildDesignPage()
{
    auto* page = new QVBoxLayout(TabTasarim);
    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Dosya Adi :")));
    NRaporAdi = named<QLabel>(QStringLiteral("NRaporAdi"));
    NRaporAdi->setTextInteractionFlags(Qt::TextSelectableByMouse);
    name->addWidget(NRaporAdi, 1);
    page->addLayout(name);
    MMTasarim = named<QPlainTextEdit>(QStringLiteral("MMTasarim"));
    MMTasarim->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The report file uses a fixed-pitch font; the TypeWriter hint picks another monospace family
    // where Courier New is missing.
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    MMTasarim->setFont(fixed);
    // The design editor's events also pass through the dialog's filter.
    MMTasarim->installEventFilter(this);
    page->addWidget(MMTasarim, 1);
}

reports::QueryReportFilter TFFilitre::filter() const
{
    // There is one entry per row, in row order, even when the field and both values are empty.
    // Trimming drops spaces around a value but not inside it.
    reports::QueryReportFilter chosen;
    for (int i = 0; i < RowCount; ++i)
        chosen.rows.append({TableCB[i]->currentText(), EDeger[i]->text().trimmed(), EDegerS[i]->text().trimmed(),
                            i > 0 && RGBaglacVeya[i]->isChecked()});
    // The extra condition and the two combo box texts are passed as typed, without trimming.
    chosen.extraCondition = EkWhere->text();
    chosen.groupField = GruplaE->currentText();
    chosen.sortField = OrderByEdit->currentText();
    return chosen;
}

} // namespace kb
