/*
 * A dialog that lets the user pick and order one table's fields, then writes the resulting SELECT
 * into a string owned by the caller. On its first show it opens the caller's dataset on a no-row
 * probe of the table, filling the options list and the sort combo. Buttons and double-clicks move
 * items between the two lists, and the arrow buttons reorder the chosen ones. Aktar builds the
 * statement into that string and accepts; Kapat rejects and leaves the string untouched.
 */
#include "reportdesign/TFAlanSec.h"

#include "data/dataset/DataSet.h"
#include "reportdesign/DesignerRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kb::reports {
namespace {

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TFAlanSec::TFAlanSec(data::DataSet& query, const QString& table, QString& select, QWidget* parent)
    : TFormML(parent), query_(query), table_(table), select_(select)
{
    setObjectName(QStringLiteral("FAlanSec"));
    setWindowTitle(QStringLiteral("Alan Seçimi"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Alan Seçenekleri"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Seçilenler"), this), 0, 2);
    lbSecenekler = new QListWidget(this);
    lbSecenekler->setObjectName(QStringLiteral("lbSecenekler"));
    lbSecilenler = new QListWidget(this);
    lbSecilenler->setObjectName(QStringLiteral("lbSecilenler"));
    grid->addWidget(lbSecenekler, 1, 0);
    grid->addWidget(lbSecilenler, 1, 2);

    auto* moves = new QVBoxLayout;
    btnSec = button(QStringLiteral(">"), "btnSec", this);
    btnTumunuSec = button(QStringLiteral(">>"), "btnTumunuSec", this);
    btnCikar = button(QStringLiteral("<"), "btnCikar", this);
    btnTumunuCikar = button(QStringLiteral("<<"), "btnTumunuCikar", this);
    for (QPushButton* b : {btnSec, btnTumunuSec, btnCikar, btnTumunuCikar})
        moves->addWidget(b);
    moves->addStretch();
    grid->addLayout(moves, 1, 1);
    auto* order = new QVBoxLayout;
    btnYukari = button(QStringLiteral("^"), "btnYukari", this);
    btnAsagi = button(QStringLiteral("v"), "btnAsagi", this);
    order->addWidget(btnYukari);
    order->addWidget(btnAsagi);
    order->addStretch();
    grid->addLayout(order, 1, 3);

    cbTumAlanlar = new QCheckBox(QStringLiteral("Tüm Alanları Seç (*)"), this);
    cbTumAlanlar->setObjectName(QStringLiteral("cbTumAlanlar"));
    grid->addWidget(cbTumAlanlar, 2, 0);
    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(new QLabel(QStringLiteral("Sıralama :"), this));
    cbSiralama = new QComboBox(this);
    cbSiralama->setObjectName(QStringLiteral("cbSiralama"));
    orderRow->addWidget(cbSiralama, 1);
    grid->addLayout(orderRow, 2, 2);
    auto* buttons = new QHBoxLayout;
    btnAktar = button(QStringLiteral("&Aktar"), "btnAktar", this);
    btnKapat = button(QStringLiteral("&Kapat"), "btnKapat", this);
    buttons->addStretch();
    buttons->addWidget(btnAktar);
    buttons->addWidget(btnKapat);
    grid->addLayout(buttons, 3, 0, 1, 4);

    connect(btnSec, &QPushButton::clicked, this, [this] { move(*lbSecenekler, *lbSecilenler, false); });
    connect(btnTumunuSec, &QPushButton::clicked, this, [this] { move(*lbSecenekler, *lbSecilenler, true); });
    connect(btnCikar, &QPushButton::clicked, this, [this] { move(*lbSecilenler, *lbSecenekler, false); });
    connect(btnTumunuCikar, &QPushButton::clicked, this, [this] { move(*lbSecilenler, *lbSecenekler, true); });
    connect(lbSecenekler, &QListWidget::itemDoubleClicked, this, [this] { move(*lbSecenekler, *lbSecilenler, false); });
    connect(lbSecilenler, &QListWidget::itemDoubleClicked, this, [this] { move(*lbSecilenler, *lbSecenekler, false); });
    connect(btnYukari, &QPushButton::clicked, this, [this] { shift(-1); });
    connect(btnAsagi, &QPushButton::clicked, this, [this] { shift(1); });
    connect(btnAktar, &QPushButton::clicked, this, &TFAlanSec::transfer);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
}

void TFAlanSec::showEvent(QShowEvent* event)
{
    TFormML::showEvent(event);
    // Fields are read once, at the first show, so later shows keep whatever the user has moved.
    if (!listed_) {
        listed_ = true;
        listFields();
    }
}

void TFAlanSec::listFields()
{
    // The dataset is closed before its command text is replaced, and it is left open on this probe
    // afterwards.
    query_.close();
    query_.setCommandText(QStringLiteral("SELECT * FROM ") + BracketName(table_) + QStringLiteral(" WHERE 1=0"));
    query_.open();
    // The leading empty entry means no order field, and FieldChooserSelect then receives an empty
    // string.
    cbSiralama->addItem(QString());
    for (int i = 0; i < query_.fieldCount(); ++i) {
        lbSecenekler->addItem(query_.field(i).fieldName());
        cbSiralama->addItem(query_.field(i).fieldName());
    }
    // Selecting the first row lets ">" work at once without a click.
    lbSecenekler->setCurrentRow(0);
}

void TFAlanSec::move(QListWidget& from, QListWidget& to, bool all)
{
    if (all) {
        while (from.count() > 0)
            to.addItem(from.takeItem(0));
    } else if (from.currentRow() >= 0) {
        const int row = from.currentRow();
        to.addItem(from.takeItem(row));
        // The selection stays on the same row, or on the new last row when the bottom item was
        // taken. For example, with 3 items and row 2 taken, min(2, 1) gives 1; an emptied list
        // gets -1.
        from.setCurrentRow(std::min(row, from.count() - 1));
    }
    // The item just added, the last one in the target, becomes current.
    to.setCurrentRow(to.count() - 1);
}

void TFAlanSec::shift(int step)
{
    const int row = lbSecilenler->currentRow();
    const int target = row + step;
    // Nothing moves without a selection or past either end; for example, row 0 with step -1 gives
    // target -1 and returns.
    if (row < 0 || target < 0 || target >= lbSecilenler->count())
        return;
    // Although takeItem shortens the list first, inserting at target still lands the item exactly
    // one step away in either direction.
    lbSecilenler->insertItem(target, lbSecilenler->takeItem(row));
    lbSecilenler->setCurrentRow(target);
}

void TFAlanSec::transfer()
{
    QStringList fields;
    for (int i = 0; i < lbSecilenler->count(); ++i)
        fields << lbSecilenler->item(i)->text();
    // The order of the chosen list becomes the column order; with the all-fields box ticked,
    // FieldChooserSelect uses "*" instead.
    select_ = FieldChooserSelect(table_, fields, cbTumAlanlar->isChecked(), cbSiralama->currentText());
    accept();
}

} // namespace kb::reports
