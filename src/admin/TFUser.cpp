/*
 * Edits the user rows of the USER table on a grid with a record page; the list filter leaves the
 * group rows out. New rows get default flags and put the focus on the code. Before a post, the
 * code and group are brought to the login's form, the row is checked by CheckAccountRow, and the
 * password is rewritten through StoredPassword. A delete first removes the user's rights. The
 * record page binds its editors to dsDBG and fills its choices by query: groups from the group
 * rows, languages from the setup database, branches once, and stores again whenever the branch
 * codes change.
 */
#include "admin/TFUser.h"

#include "admin/EditorMenu.h"
#include "admin/RecordPage.h"
#include "admin/UserAccounts.h"
#include "data/BranchChooser.h"
#include "data/SqlFilters.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"
#include "data/TZenvaroDB.h"
#include "data/dataset/DataSource.h"
#include "data/dataset/widgets/FieldBinding.h"
#include "forms/TableForms.h"
#include "grid/GridTableView.h"
#include "session/Messages.h"
#include "session/TFSDM.h"
#include "users/UpperCaseInput.h"
#include "users/UserTable.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace kb::admin {
namespace {

// Returns the first column of every row of the query, in query order, or an empty list when the
// query cannot be opened; the connection is passed to OpenNewQuery as given.
QStringList codes(const QString& sql, data::TZenvaroDB* connection = nullptr)
{
    QStringList found;
    std::unique_ptr<data::TDDSet> rows;
    if (OpenNewQuery(rows, sql, connection))
        for (rows->first(); !rows->eof(); rows->next())
            found.append(rows->field(0).asString());
    return found;
}

QString text(const data::DataSet& set, const char* field) { return set.fieldByName(QString::fromLatin1(field)).asString(); }

} // namespace

TFUser::TFUser(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FUser"));
    setWindowTitle(QStringLiteral("Kullanıcı Tanımları"));
    data::TDDSet& list = listDataSet();
    if (FSDM)
        list.setConnection(&FSDM->DB);
    list.eTableName = QStringLiteral("USER");
    list.eFilter = QStringLiteral("(YGRUBU IS NULL OR YGRUBU=0)");
    list.eOrder = QStringLiteral("KODU");
    listView().setColumns({{QStringLiteral("KODU"), QStringLiteral("Kodu"), 90},
                           {QStringLiteral("ADI"), QStringLiteral("Adı"), 180},
                           {QStringLiteral("GOREVI"), QStringLiteral("Görevi"), 110},
                           {QStringLiteral("DEPT"), QStringLiteral("Departman"), 110},
                           {QStringLiteral("GRUBU"), QStringLiteral("Yetki Grubu"), 90},
                           {QStringLiteral("DIL"), QStringLiteral("Dil"), 50}});
    // A new row is a user, not a group, and starts with level 7, the same default AddUser writes.
    Chain(list.onNewRecord, [this](data::DataSet& set) {
        set.fieldByName(QStringLiteral("YGRUBU")).setValue(false);
        set.fieldByName(QStringLiteral("YETKISI")).setValue(7);
        // The focus moves after control returns to the event loop, once the new row is on the
        // page; tying the call to edtKODU drops it if that editor is gone.
        QTimer::singleShot(0, edtKODU, [this] { edtKODU->setFocus(); });
    });
    Chain(list.beforePost, [](data::DataSet& set) {
        // The code is trimmed and brought to the login's form; a null group stays null instead of
        // becoming text.
        set.fieldByName(QStringLiteral("KODU")).setValue(StoredCode(text(set, "KODU")));
        if (!set.fieldByName(QStringLiteral("GRUBU")).isNull())
            set.fieldByName(QStringLiteral("GRUBU")).setValue(StoredCode(text(set, "GRUBU")));
        // Users pass no level, so the level range is not checked here; the row's own USERID keeps
        // it from clashing with itself. A refusal throws before the password is rewritten.
        CheckAccountRow({text(set, "KODU"), text(set, "GRUBU"), std::nullopt, false,
                         set.fieldByName(QStringLiteral("USERID")).asInteger()});
        data::Field& password = set.fieldByName(QStringLiteral("SIFRESI"));
        password.setValue(StoredPassword(password.asString()));
    });
    Chain(list.beforeDelete, [](data::DataSet& set) { users::DeleteUserRights(set); });
    // Keeps the group name label in step with each row the list moves to.
    Chain(list.afterScroll, [this](data::DataSet&) { showGroupName(); });
    buildRecordPage();
    // The rows hold passwords and rights: not for paper.
    for (const char* name : {"AListele", "AYazdir", "AExceleGonder", "AHTMLGonder", "AXMLGonder", "ATextGonder", "AElExcel"})
        ReplaceAction(*this, QString::fromLatin1(name),
                      [] { ShowInfo(QStringLiteral("Güvenlik Açısından Bu Bilgiler Yazdırılamaz")); });
    FormCreate();
}

void TFUser::buildRecordPage()
{
    RecordPage page(recordPanel(), dsDBG);
    edtKODU = page.addText(QStringLiteral("KODU"), QStringLiteral("Kodu"));
    users::forceUpperCase(edtKODU);
    edtSIFRESI = page.addText(QStringLiteral("SIFRESI"), QStringLiteral("Şifresi"));
    edtSIFRESI->setEchoMode(QLineEdit::Password);
    // Typed as the login types it, so the user can log in with it.
    users::forceUpperCase(edtSIFRESI);
    page.addText(QStringLiteral("GOREVI"), QStringLiteral("Görevi"));
    page.addText(QStringLiteral("ADI"), QStringLiteral("Adı"));
    page.addText(QStringLiteral("DEPT"), QStringLiteral("Departman"));
    // The languages are kept in the setup database, as the login reads them.
    page.addChoice(QStringLiteral("DIL"), QStringLiteral("Dil"),
                   codes(QStringLiteral("SELECT LANGCODE FROM LangCode ORDER BY LANGNAME"), FSDM ? &FSDM->DBSetup : nullptr), true);

    auto* groupRow = new QWidget(page.editors());
    auto* groupLayout = new QHBoxLayout(groupRow);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    cbGRUBU = new QComboBox(groupRow);
    cbGRUBU->setObjectName(QStringLiteral("cbGRUBU"));
    // Editable, so a code that is not listed can be typed; beforePost then refuses a code that is
    // not a group.
    cbGRUBU->setEditable(true);
    cbGRUBU->addItems(codes(QStringLiteral("SELECT KODU FROM [USER] WHERE YGRUBU<>0 ORDER BY KODU")));
    data::bindField(cbGRUBU, dsDBG, QStringLiteral("GRUBU"));
    // The name beside the choice follows every change of its text, whether typed or picked.
    connect(cbGRUBU, &QComboBox::currentTextChanged, this, [this] { showGroupName(); });
    lblGrupAdi = new QLabel(groupRow);
    lblGrupAdi->setObjectName(QStringLiteral("lblGrupAdi"));
    lblGrupAdi->setProperty("Tag", 7);  // the group's name: data, not a caption
    btnGrup = new QPushButton(QStringLiteral("Grup"), groupRow);
    btnGrup->setObjectName(QStringLiteral("btnGrup"));
    connect(btnGrup, &QPushButton::clicked, this, [this] { runGuarded([this] { openGroup(); }); });
    groupLayout->addWidget(cbGRUBU);
    groupLayout->addWidget(lblGrupAdi, 1);
    groupLayout->addWidget(btnGrup);
    groupRow->setObjectName(QStringLiteral("pnlGRUBU"));
    page.addRow(QStringLiteral("Yetki Grubu"), groupRow);

    auto* branchRow = new QWidget(page.editors());
    auto* branchLayout = new QHBoxLayout(branchRow);
    branchLayout->setContentsMargins(0, 0, 0, 0);
    edtSKODU = new QLineEdit(branchRow);
    edtSKODU->setObjectName(QStringLiteral("edtSKODU"));
    data::bindField(edtSKODU, dsDBG, QStringLiteral("SKODU"));
    btnSubeler = new QPushButton(QStringLiteral("..."), branchRow);
    btnSubeler->setObjectName(QStringLiteral("btnSubeler"));
    btnSubeler->setMaximumWidth(30);
    connect(btnSubeler, &QPushButton::clicked, this, [this] { runGuarded([this] { chooseUserBranches(); }); });
    branchLayout->addWidget(edtSKODU);
    branchLayout->addWidget(btnSubeler);
    branchRow->setObjectName(QStringLiteral("pnlSKODU"));
    page.addRow(QStringLiteral("Çalışabildiği Şubeler"), branchRow);
    cbSUBEID = lookupChoice("cbSUBEID", QStringLiteral("SUBEID"), page);
    // The default branch choice lists every branch once, each shown as its code and name.
    fillChoice(*cbSUBEID, QStringLiteral("SELECT SUBEID, SUBEKODU+' '+SUBEADI FROM SUBELER ORDER BY SUBEKODU"));
    page.addRow(QStringLiteral("Varsayılan Şube"), cbSUBEID);
    cbDEPOID = lookupChoice("cbDEPOID", QStringLiteral("DEPOID"), page);
    page.addRow(QStringLiteral("Depo"), cbDEPOID);
    // The stores offered are those of the branches the user works in.
    connect(edtSKODU, &QLineEdit::textChanged, this, [this] { runGuarded([this] { readStores(); }); });
    // The stores are filled once here, because textChanged fires only on later changes to the
    // branch codes.
    readStores();
}

QComboBox* TFUser::lookupChoice(const char* name, const QString& fieldName, RecordPage& page)
{
    auto* choice = new QComboBox(page.editors());
    choice->setObjectName(QString::fromLatin1(name));
    // Wide enough for a branch's code and name before any is listed.
    choice->setMinimumContentsLength(28);
    data::bindLookupField(choice, dsDBG, fieldName);
    return choice;
}

void TFUser::fillChoice(QComboBox& choice, const QString& sql)
{
    // Clearing first lets readStores refill the same choice without duplicate entries.
    choice.clear();
    // A blank first entry with a null value gives a row that has no value an entry to show.
    choice.addItem(QString(), QVariant());
    std::unique_ptr<data::TDDSet> rows;
    // When the query cannot be opened, only the blank entry is left.
    if (!OpenNewQuery(rows, sql))
        return;
    for (rows->first(); !rows->eof(); rows->next())
        choice.addItem(rows->field(1).asString(), rows->field(0).value());
}

void TFUser::readStores()
{
    // The stores are limited by the SQL that SubeFilterSql builds from the branch codes as typed.
    fillChoice(*cbDEPOID, QStringLiteral("SELECT DEPOID, DEPOADI FROM DEPO WHERE") + SubeFilterSql(edtSKODU->text())
                              + QStringLiteral("ORDER BY DEPOADI"));
}

void TFUser::showGroupName()
{
    const QString group = cbGRUBU->currentText().trimmed();
    // An empty group clears the label. Otherwise the label shows the ADI of the row with that
    // code, and only group rows can match.
    lblGrupAdi->setText(group.isEmpty() ? QString()
                                        : SQLLookup(QStringLiteral("SELECT ADI FROM [USER] WHERE YGRUBU<>0 AND KODU=") + QuotedSql(group)));
}

void TFUser::openGroup()
{
    data::TDDSet& list = listDataSet();
    if (!list.active() || list.isEmpty())
        return;
    const QString group = text(list, "GRUBU").trimmed();
    // A user who has a group opens that group in TFUserGrup's record mode, filtered to its code.
    if (!group.isEmpty()) {
        forms::OpenRegisteredForm(QStringLiteral("TFUserGrup"), forms::RecordMode, true, QStringLiteral("KODU=") + QuotedSql(group));
        return;
    }
    // A user without a group picks one; any result other than a pick leaves the row alone.
    if (forms::SelectRegisteredForm(QStringLiteral("TFUserGrup"), QString()) != forms::kPickedResult)
        return;
    // Browse is turned into edit only when needed, so a row already being edited or inserted keeps
    // its state.
    if (list.state() == data::DataSetState::Browse)
        list.edit();
    // The picked value is the group's code, because TFUserGrup lists KODU as its first column.
    list.fieldByName(QStringLiteral("GRUBU")).setValue(forms::StdFormController::pickedValue());
}

void TFUser::chooseUserBranches()
{
    data::TDDSet& list = listDataSet();
    if (!list.active())
        return;
    const QString chosen = ChooseBranches(text(list, "SKODU"), QStringLiteral("SELECT SUBEKODU+' '+SUBEADI FROM SUBELER "));
    // An unchanged choice returns before edit, so closing the chooser without a change does not
    // leave the row in edit.
    if (chosen == text(list, "SKODU"))
        return;
    if (list.state() == data::DataSetState::Browse)
        list.edit();
    list.fieldByName(QStringLiteral("SKODU")).setValue(chosen);
}

} // namespace kb::admin
