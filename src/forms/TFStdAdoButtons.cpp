// The classic grid form's rows of buttons, which take the place of the
// standard form's bars: each button runs the standard action it names and
// follows its enabled state, under the classic caption and mnemonic.
#include "forms/TFStdAdo.h"

#include "core/UserError.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSource.h"
#include "grid/GridControl.h"
#include "grid/GridRowsView.h"
#include "grid/GridTableView.h"
#include "session/Messages.h"

#include <QAction>
#include <QBoxLayout>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

namespace kb::forms {
namespace {

// Each click runs through runGuarded. The row is the connection's context, so the handler goes
// away with the row.
QPushButton* commandButton(const QString& caption, const char* name, QWidget* row, const std::function<void()>& run)
{
    auto* button = new QPushButton(caption, row);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, row, [run] { TFStdDev::runGuarded(run); });
    row->layout()->addWidget(button);
    return button;
}

QPushButton* actionButton(QAction* action, const QString& caption, const char* name, QWidget* row)
{
    // The button copies the action's enabled state now and on every changed signal. A click
    // triggers the action, so any handler rewired on it (such as AYazdir's classic print) runs.
    QPushButton* button = commandButton(caption, name, row, [action] { action->trigger(); });
    button->setEnabled(action->isEnabled());
    QObject::connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    return button;
}

QWidget* buttonRow(const char* name, QWidget* page)
{
    auto* row = new QWidget(page);
    row->setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(2, 2, 2, 2);
    return row;
}

} // namespace

void TFStdAdo::buildButtonRows()
{
    // The bars' actions stay (menus, shortcuts, scripts reach them); only their bars go.
    BMBarSmlStd->hide();
    BMBarDBNav->hide();
    // The detail bar is looked up by name and hidden only if the detail page has one.
    if (auto* detailBar = TSD->findChild<QToolBar*>(QStringLiteral("BMBarDetay")))
        detailBar->hide();

    QWidget* list = buttonRow("PListButtons", TSG);
    actionButton(action(QStringLiteral("AEkle")), QStringLiteral("&Ekle"), "NewRec", list);
    actionButton(action(QStringLiteral("AYenile")), QStringLiteral("&Yenile"), "EditRec", list);
    actionButton(action(QStringLiteral("ASil")), QStringLiteral(" &Sil"), "DeleteRec", list);
    actionButton(action(QStringLiteral("ASec")), QStringLiteral(" Se&ç"), "SelectRec", list);
    actionButton(action(QStringLiteral("ACogalt")), QStringLiteral("Ç&oğalt"), "CloneRec", list);
    actionButton(action(QStringLiteral("AYazdir")), QStringLiteral("Ya&z"), "PrintRec", list);
    QAction* listAction = action(QStringLiteral("AListele"));
    QPushButton* report = actionButton(listAction, QStringLiteral("&Listele"), "Report", list);
    // The button carries the action's menu, so the report entries open from the button itself.
    report->setMenu(listAction->menu());
    actionButton(action(QStringLiteral("ADetay")), QStringLiteral("&Detay"), "BtnDetay", list);
    commandButton(QStringLiteral("&Filtrele"), "btnFilitrele", list, [this] { RefreshList(); });
    auto* tools = new QPushButton(QStringLiteral("&Araçlar"), list);
    tools->setObjectName(QStringLiteral("BtnAraclar"));
    tools->setAutoDefault(false);
    tools->setMenu(mnuAraclar);
    list->layout()->addWidget(tools);
    // The stretch pushes Kapat to the right end of the row.
    static_cast<QHBoxLayout*>(list->layout())->addStretch(1);
    actionButton(action(QStringLiteral("Kapat")), QStringLiteral("Kapa&t"), "BtnPost", list);
    // Index 0 puts the button row above the filter strip placed at index 1 earlier.
    static_cast<QBoxLayout*>(TSG->layout())->insertWidget(0, list);

    QWidget* record = buttonRow("PRecordButtons", TSR);
    actionButton(action(QStringLiteral("AKaydet")), QStringLiteral("&Kaydet"), "BtnKaydet", record);
    // Cancel is called on the controller directly, as there is no action to follow.
    commandButton(QStringLiteral("&Vazgeç"), "BtnVazgec", record, [this] { controller().Cancel(); });
    actionButton(action(QStringLiteral("mnuKaydetYeni")), QStringLiteral("Kaydet ve &Yeni"), "BitBtn10", record);
    commandButton(QStringLiteral("Kaydet ve Ya&zdır"), "KYaz", record, [this] {
        // AYazdir fires only if canSave() is false once Save() returns. An exception from Save
        // stops the print, and runGuarded catches it.
        controller().Save();
        if (!controller().canSave())
            action(QStringLiteral("AYazdir"))->trigger();
    });
    QPushButton* deleteRow = commandButton(QStringLiteral("Satır &Sil  "), "BitBtn22", record, [this] { deleteRecordGridRow(); });
    // Hidden at first, it is shown on a tab change only while the record grid is visible within
    // the record page.
    deleteRow->setVisible(false);
    connect(PC, &QTabWidget::currentChanged, deleteRow, [this, deleteRow] { deleteRow->setVisible(cxStdRGrid->isVisibleTo(TSR)); });
    static_cast<QHBoxLayout*>(record->layout())->addStretch(1);
    TSR->layout()->addWidget(record);

    QWidget* detail = buttonRow("PDetailButtons", TSD);
    actionButton(action(QStringLiteral("ADgeri")), QStringLiteral("&Kapat"), "BtnDKapat", detail);
    commandButton(QStringLiteral("&Ekle"), "BtnDEkle", detail, [this] { changeDetail(DetailChange::Insert); });
    commandButton(QStringLiteral("&Yenile"), "BtnDYenile", detail, [this] { changeDetail(DetailChange::Edit); });
    commandButton(QStringLiteral(" &Sil  "), "BtnDSil", detail, [this] { changeDetail(DetailChange::Delete); });
    commandButton(QStringLiteral("Ç&oğalt"), "BtnDCogalt", detail, [this] { changeDetail(DetailChange::Clone); });
    actionButton(action(QStringLiteral("ADYazdir")), QStringLiteral("Ya&zdır"), "BtnDYazdir", detail);
    actionButton(action(QStringLiteral("ADexcel")), QStringLiteral("&Excel"), "BtnDExcel", detail);
    // Two buttons of the row read "Yenile": the one that reads the list anew takes another letter.
    actionButton(action(QStringLiteral("ADYenile")), QStringLiteral("Ye&nile"), "BtnDOku", detail);
    static_cast<QHBoxLayout*>(detail->layout())->addStretch(1);
    // As on the list page, the detail buttons go above everything else on their page.
    static_cast<QBoxLayout*>(TSD->layout())->insertWidget(0, detail);
}

// "Satır Sil" on the record page removes the current row of the record grid.
void TFStdAdo::deleteRecordGridRow()
{
    data::DataSet* rows = RDBD->dataSource() ? RDBD->dataSource()->dataSet() : nullptr;
    // Nothing happens without an open, non-empty record grid, or when the remove right is refused.
    if (!rows || !rows->active() || rows->isEmpty() || controller().refused(controller().rights.remove))
        return;
    // The count reads "1" because only the current row is removed.
    if (!Confirm(QStringLiteral("1 ") + Translated(QStringLiteral("Adet Seçili Kayıt Silinecektir. Emin misiniz ? "))))
        return;
    rows->deleteRecord();
}

// The detail page's own buttons work on the detail rows in their grid, with
// the form's rights; a read-only detail grid takes no change.
void TFStdAdo::changeDetail(DetailChange change)
{
    data::TDDSet* rows = controller().detailDataSet;
    if (!rows || !rows->active())
        return;
    const FormRights& rights = controller().rights;
    // Each change is checked against its own right; Clone falls to the last branch.
    const bool allowed = change == DetailChange::Insert ? rights.insert
                       : change == DetailChange::Edit   ? rights.edit
                       : change == DetailChange::Delete ? rights.remove
                                                        : rights.clone;
    if (controller().refused(allowed))
        return;
    // Rights come first, then a read-only grid or data set stops every change with a notice.
    if (!DBD->editingEnabled() || rows->readOnly()) {
        ShowInfo(QStringLiteral("Sadece Okuma Modu Aktif"));
        return;
    }
    switch (change) {
    case DetailChange::Insert:
        rows->insert();
        break;
    case DetailChange::Edit:
        // Edit and Clone on no rows raise an error, while Delete returns quietly.
        if (rows->isEmpty())
            throw UserError(Translated(QStringLiteral("Kayıt Yok!")));
        rows->edit();
        break;
    case DetailChange::Delete:
        if (rows->isEmpty())
            return;
        if (Confirm(QStringLiteral("1 ") + Translated(QStringLiteral("Adet Seçili Kayıt Silinecektir. Emin misiniz ? "))))
            rows->deleteRecord();
        // Delete returns here, so focus moves back to the grid only after an insert, edit or
        // clone.
        return;
    case DetailChange::Clone:
        if (rows->isEmpty())
            throw UserError(Translated(QStringLiteral("Kayıt Yok!")));
        InsertCopyOfCurrent(*rows);
        break;
    }
    DBD->rows().setFocus();
}

} // namespace kb::forms
