/*
 * Lets the user pick a subset of field names and put them in order, in a dialog with two lists.
 * The constructor splits the given names into a left list (those not already chosen) and a right
 * list (the chosen ones, in their given order). Six buttons and an event filter on both lists
 * drive three move helpers, which take items out of one list and add them to the other. chosen()
 * reads the right list from top to bottom as the result.
 */
#include "forms/TFKolonD.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace kb::forms {
namespace {

QListWidget* list(const QStringList& items, const char* name, QWidget* parent)
{
    auto* widget = new QListWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    // Extended selection lets Shift and Ctrl pick several rows, all of which moveSelected carries
    // across together.
    widget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    widget->addItems(items);
    // The first row becomes current without being selected. Enter or a button then still moves
    // something when nothing is selected, because moveSelected falls back to the current item.
    if (widget->count() > 0)
        widget->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    return widget;
}

QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With auto-default off, a focused mover button never becomes the dialog's default, so Enter
    // is left to the list filter and the Ok button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFKolonD::TFKolonD(const QStringList& available, const QStringList& chosen, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FKolonD"));
    setWindowTitle(QStringLiteral("Kolon Dizayn"));
    QStringList left;
    // The match ignores case: available {ADI, SOYADI} with chosen {adi} leaves only SOYADI on the
    // left, while the right list shows "adi" as given.
    for (const QString& field : available)
        if (!chosen.contains(field, Qt::CaseInsensitive))
            left << field;
    LBKaynak = list(left, "LBKaynak", this);
    LBHedef = list(chosen, "LBHedef", this);
    BEkle = button(QStringLiteral(">"), "BEkle", this);
    BTumEkle = button(QStringLiteral(">>"), "BTumEkle", this);
    BCikar = button(QStringLiteral("<"), "BCikar", this);
    BTumCikar = button(QStringLiteral("<<"), "BTumCikar", this);
    BYukari = button(QStringLiteral("Yukarı"), "BYukari", this);
    BAsagi = button(QStringLiteral("Aşağı"), "BAsagi", this);
    connect(BEkle, &QPushButton::clicked, this, [this] { moveSelected(*LBKaynak, *LBHedef); });
    connect(BTumEkle, &QPushButton::clicked, this, [this] { moveAll(*LBKaynak, *LBHedef); });
    connect(BCikar, &QPushButton::clicked, this, [this] { moveSelected(*LBHedef, *LBKaynak); });
    connect(BTumCikar, &QPushButton::clicked, this, [this] { moveAll(*LBHedef, *LBKaynak); });
    connect(BYukari, &QPushButton::clicked, this, [this] { moveChosen(-1); });
    connect(BAsagi, &QPushButton::clicked, this, [this] { moveChosen(1); });
    // Both lists are filtered so Enter, Delete and Ctrl+arrows act as movers before the list
    // widget handles them.
    LBKaynak->installEventFilter(this);
    LBHedef->installEventFilter(this);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {BEkle, BTumEkle, BCikar, BTumCikar, BYukari, BAsagi})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* lists = new QHBoxLayout;
    auto* leftSide = new QVBoxLayout;
    auto* sourceCaption = new QLabel(QStringLiteral("Alanlar"), this);
    sourceCaption->setObjectName(QStringLiteral("lblAlanlar"));
    leftSide->addWidget(sourceCaption);
    leftSide->addWidget(LBKaynak);
    auto* rightSide = new QVBoxLayout;
    auto* targetCaption = new QLabel(QStringLiteral("Formda Gözükecek Alanlar"), this);
    targetCaption->setObjectName(QStringLiteral("lblFormAlanlari"));
    rightSide->addWidget(targetCaption);
    rightSide->addWidget(LBHedef);
    lists->addLayout(leftSide);
    lists->addLayout(buttons);
    lists->addLayout(rightSide);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Tamam"));
    ok->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnTamam"));
    ok->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Vazgeç"));
    ok->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnVazgec"));
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ok, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(ok);
    resize(460, 360);
    LBKaynak->setFocus();
}

// The right list's row order is the result's order; it is empty when every name was moved back to
// the left.
QStringList TFKolonD::chosen() const
{
    QStringList fields;
    for (int row = 0; row < LBHedef->count(); ++row)
        fields << LBHedef->item(row)->text();
    return fields;
}

void TFKolonD::moveSelected(QListWidget& from, QListWidget& to)
{
    QList<QListWidgetItem*> items = from.selectedItems();
    // No selection but a current row means one item moves; with neither, nothing does.
    if (items.isEmpty() && from.currentItem())
        items << from.currentItem();
    // In the order they are listed, not the order they were selected.
    std::sort(items.begin(), items.end(), [&from](QListWidgetItem* a, QListWidgetItem* b) { return from.row(a) < from.row(b); });
    // The row is looked up again for each item because each takeItem shifts the rows below it.
    // Moved items are appended to the end of the target list.
    for (QListWidgetItem* item : items)
        to.addItem(from.takeItem(from.row(item)));
}

void TFKolonD::moveAll(QListWidget& from, QListWidget& to)
{
    // Taking row 0 until the list is empty keeps the source order, appended after whatever the
    // target already holds.
    while (from.count() > 0)
        to.addItem(from.takeItem(0));
}

void TFKolonD::moveChosen(int step)
{
    const int row = LBHedef->currentRow();
    const int target = row + step;
    // Out-of-range moves do nothing: row 0 with step -1 gives target -1, and row 2 of 3 with step
    // 1 gives target 3.
    if (row < 0 || target < 0 || target >= LBHedef->count())
        return;
    // After the take, the list is one shorter, so inserting at row+step swaps the item with its
    // neighbour.
    LBHedef->insertItem(target, LBHedef->takeItem(row));
    // The moved item stays current, so repeated presses keep moving the same field.
    LBHedef->setCurrentRow(target);
}

bool TFKolonD::eventFilter(QObject* watched, QEvent* event)
{
    // Non-key events and unhandled keys fall through to the base filter, so typing and plain
    // arrows behave as usual.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == LBKaynak && enter) {
        moveSelected(*LBKaynak, *LBHedef);
        return true;
    }
    if (watched == LBHedef && key->key() == Qt::Key_Delete) {
        moveSelected(*LBHedef, *LBKaynak);
        return true;
    }
    // Reordering by keyboard applies only to the right list, since the left list's order carries
    // no meaning here.
    if (watched == LBHedef && key->modifiers().testFlag(Qt::ControlModifier)
        && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
        moveChosen(key->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kb::forms
