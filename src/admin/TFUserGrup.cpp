/*
 * Edits the group rows of USER as the master, with each group's USERD rights rows as the detail.
 * The list keeps only group rows, marks new rows as groups, and checks each row through
 * CheckAccountRow before a post. The detail set follows the current group through its KODU
 * parameter, opens together with the list, and gives new rows the group's code. The record page
 * holds the code, name, level and module flags. The menu and the button add every module, or grant
 * and revoke all rights of the current detail row.
 */
#include "admin/TFUserGrup.h"

#include "admin/EditorMenu.h"
#include "admin/FormRightsRows.h"
#include "admin/RecordPage.h"
#include "admin/UserAccounts.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSource.h"
#include "grid/GridTableView.h"
#include "session/Messages.h"
#include "session/TFSDM.h"
#include "users/UserTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace kb::admin {
namespace {

// Makes a titled box with an empty horizontal layout, so addCheck can place the module checkboxes
// side by side.
QGroupBox* moduleBox(const QString& title, const char* name, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    new QHBoxLayout(box);
    return box;
}

} // namespace

TFUserGrup::TFUserGrup(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FUserGrup"));
    setWindowTitle(QStringLiteral("Grup Tanımları"));
    data::TDDSet& list = listDataSet();
    if (FSDM)
        list.setConnection(&FSDM->DB);
    list.eTableName = QStringLiteral("USER");
    // The code first: a picking opening hands back the first field.
    list.eColumns = QStringLiteral("KODU,USERID,ADI,YETKISI,YGRUBU,TICSET,SATINALMA,STOK,RAPORLAR,MUHASEBE,ONBURO,TORVEL,KVR,PERSONEL,POS");
    list.eFilter = QStringLiteral("YGRUBU<>0");
    list.eOrder = QStringLiteral("KODU");
    listView().setColumns({{QStringLiteral("KODU"), QStringLiteral("Grup Kodu"), 100},
                           {QStringLiteral("ADI"), QStringLiteral("Grup Adı"), 200},
                           {QStringLiteral("YETKISI"), QStringLiteral("Yetki Seviyesi"), 90}});
    // A row made here is always a group.
    Chain(list.onNewRecord, [](data::DataSet& set) { set.fieldByName(QStringLiteral("YGRUBU")).setValue(true); });
    Chain(list.beforePost, [](data::DataSet& set) {
        set.fieldByName(QStringLiteral("KODU")).setValue(StoredCode(set.fieldByName(QStringLiteral("KODU")).asString()));
        // A null level is passed as no level, which CheckAccountRow lets through; a level that is
        // set must lie in 0..7. Groups are checked with no parent group and with their own USERID.
        const data::Field& level = set.fieldByName(QStringLiteral("YETKISI"));
        CheckAccountRow({set.fieldByName(QStringLiteral("KODU")).asString(), QString(),
                         level.isNull() ? std::optional<int>() : std::optional<int>(int(level.asInteger())), true,
                         set.fieldByName(QStringLiteral("USERID")).asInteger()});
    });
    Chain(list.beforeDelete, [](data::DataSet& set) { users::DeleteUserRights(set); });

    // The group's rights rows.
    TDBD->setConnection(list.connection());
    TDBD->eTableName = QStringLiteral("USERD");
    TDBD->setMasterSource(dsDBG);
    TDBD->eFilter = QStringLiteral("KODU=:KODU");
    TDBD->eOrder = QStringLiteral("FORM");
    dsDBD->setDataSet(TDBD);
    // The form name comes first, then the nine right columns, each 60 wide with no caption of its
    // own.
    std::vector<grid::GridColumn> rightColumns = {{QStringLiteral("FORM"), QStringLiteral("Form"), 220}};
    for (const char* right : {"LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT", "YAZDIR", "RAPOR", "DETAY"})
        rightColumns.push_back({QString::fromLatin1(right), QString(), 60});
    detailView().setColumns(rightColumns);
    // The rows follow the group from the moment the groups are read.
    Chain(list.afterOpen, [this](data::DataSet&) {
        if (!TDBD->active())
            TDBD->open();
    });
    Chain(TDBD->onNewRecord, [this](data::DataSet& set) {
        // A new rights row belongs to the group shown, whose code is copied from the list.
        set.fieldByName(QStringLiteral("KODU")).setValue(listDataSet().fieldByName(QStringLiteral("KODU")).asString());
    });

    buildRecordPage();
    QMenu* menu = AddEditorMenu(*this);
    AddEditorItem(*menu, "mnuTumModulleriEkle", QStringLiteral("Tüm Modülleri Ekle"), [this] { addAllModules(); });
    AddEditorItem(*menu, "mnuSatirYetkiVer", QStringLiteral("Seçili Satıdaki Tüm  Yetkileri Ver"), [this] { grantRow(); });
    AddEditorItem(*menu, "mnuSatirYetkiKaldir", QStringLiteral("Seçili Satıdaki Tüm Yetkileri Kaldır"), [this] { revokeRow(); });
    FormCreate();
}

void TFUserGrup::buildRecordPage()
{
    RecordPage page(recordPanel(), dsDBG);
    page.addText(QStringLiteral("KODU"), QStringLiteral("Grup Kodu"));
    page.addText(QStringLiteral("ADI"), QStringLiteral("Grup Adı"));
    // The eight levels offered are the same 0..7 range that CheckAccountRow accepts.
    cbYETKISI = page.addChoice(QStringLiteral("YETKISI"), QStringLiteral("Yetki Seviyesi (1 Liste,2 Ekle,3 Yenile, 4 Sil)"),
                               {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")},
                               false);
    auto* groupFlag = new QWidget(page.editors());
    new QHBoxLayout(groupFlag);
    groupFlag->layout()->setContentsMargins(0, 0, 0, 0);
    QCheckBox* isGroup = page.addCheck(QStringLiteral("YGRUBU"), QStringLiteral("Yetki Grubudur"), *groupFlag);
    // The flag is shown but cannot be clicked or focused, so only the new-row handler sets it.
    isGroup->setAttribute(Qt::WA_TransparentForMouseEvents);
    isGroup->setFocusPolicy(Qt::NoFocus);
    page.addRow(groupFlag);
    QGroupBox* kvr = moduleBox(QStringLiteral("KVR Menü"), "GBKVRMenu", page.editors());
    page.addCheck(QStringLiteral("TICSET"), QStringLiteral("Ticari Set"), *kvr);
    page.addCheck(QStringLiteral("SATINALMA"), QStringLiteral("Satınalma"), *kvr);
    page.addCheck(QStringLiteral("STOK"), QStringLiteral("Stok"), *kvr);
    page.addCheck(QStringLiteral("RAPORLAR"), QStringLiteral("Raporlar"), *kvr);
    page.addCheck(QStringLiteral("MUHASEBE"), QStringLiteral("Muhasebe"), *kvr);
    page.addRow(kvr);
    QGroupBox* entries = moduleBox(QStringLiteral("Giriş İzinleri"), "GBGirisIzinleri", page.editors());
    page.addCheck(QStringLiteral("ONBURO"), QStringLiteral("OTEL"), *entries);
    page.addCheck(QStringLiteral("TORVEL"), QStringLiteral("TORVEL"), *entries);
    page.addCheck(QStringLiteral("KVR"), QStringLiteral("KVR"), *entries);
    page.addCheck(QStringLiteral("PERSONEL"), QStringLiteral("PERSONEL"), *entries);
    page.addCheck(QStringLiteral("POS"), QStringLiteral("POS"), *entries);
    page.addRow(entries);
    btnTumModuller = new QPushButton(QStringLiteral("Tüm Modülleri Ekle"), page.editors());
    btnTumModuller->setObjectName(QStringLiteral("btnTumModuller"));
    connect(btnTumModuller, &QPushButton::clicked, this, [this] { runGuarded([this] { addAllModules(); }); });
    page.addRow(btnTumModuller);
}

void TFUserGrup::addAllModules()
{
    data::TDDSet& list = listDataSet();
    if (!list.active() || list.isEmpty())
        return;
    // A pending edit is posted first, so AddAllModules works from the code and level stored for
    // the group.
    if (list.state() != data::DataSetState::Browse)
        list.post();
    AddAllModules(list.fieldByName(QStringLiteral("KODU")).asString(), int(list.fieldByName(QStringLiteral("YETKISI")).asInteger()));
    // The detail rows are reopened, only if they were open, to show the rows just added.
    if (TDBD->active())
        data::ReopenDataSet(*TDBD);
}

// Both turn every right of the current USERD row on or off through SetCurrentRowRights.
void TFUserGrup::grantRow() { SetCurrentRowRights(*TDBD, true); }

void TFUserGrup::revokeRow() { SetCurrentRowRights(*TDBD, false); }

} // namespace kb::admin
