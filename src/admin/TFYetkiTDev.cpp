#include "admin/TFYetkiTDev.h"

#include "admin/EditorMenu.h"
#include "admin/FormRightsRows.h"
#include "core/UserError.h"
#include "data/TDDSet.h"
#include "forms/TableForms.h"
#include "grid/GridTableView.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QAction>
#include <QMenu>

namespace kb::admin {

TFYetkiTDev::TFYetkiTDev(QWidget* parent) : TFStdDev(parent), caption_(forms::EditedRightsCaption())
{
    setObjectName(QStringLiteral("FYetkiTDev"));
    setWindowTitle(QStringLiteral("Yetki Tanımlama"));
    data::TDDSet& list = listDataSet();
    if (FSDM)
        list.setConnection(&FSDM->DB);
    list.eTableName = QStringLiteral("USERD");
    list.eOrder = QStringLiteral("KODU");
    std::vector<grid::GridColumn> columns = {{QStringLiteral("KODU"), QStringLiteral("Grup Kodu"), 90},
                                             {QStringLiteral("FORM"), QStringLiteral("Form"), 200}};
    for (const char* right : {"LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT", "YAZDIR", "RAPOR", "DETAY"})
        columns.push_back({QString::fromLatin1(right), QString(), 60});
    listView().setColumns(columns);
    Chain(list.onNewRecord, [this](data::DataSet& set) { set.fieldByName(QStringLiteral("FORM")).setValue(caption_); });

    QMenu* menu = AddEditorMenu(*this);
    AddEditorItem(*menu, "mnuGruplariEkle", QStringLiteral("Grupları Ekle"), [this] { addGroups(); });
    AddEditorItem(*menu, "mnuKullanicilariEkle", QStringLiteral("Kullanıcıları Ekle"), [this] { addUsers(); })->setVisible(false);
    AddEditorItem(*menu, "mnuTumYetkiVer", QStringLiteral("Kullanıcıya Tüm Yetkileri Ver"), [this] { grantRow(); });
    AddEditorItem(*menu, "mnuTumYetkiAl", QStringLiteral("Kullanıcıdan Tüm Yetkileri Al"), [this] { revokeRow(); });
    // The classic twin's entry to the user form; here it is hidden and does nothing.
    AddEditorItem(*menu, "mnuKullaniciTanimlari", QStringLiteral("Kullanıcı Tanımları Formu"), [] {})->setVisible(false);
    FormCreate();
    controller().listCaption = caption_ + QLatin1Char(' ') + Translated(QStringLiteral("Yetkileri"));
}

void TFYetkiTDev::addRows(const QString& question, long long (*add)(const QString&))
{
    if (!Confirm(question))
        return;
    add(caption_);
    data::ReopenDataSet(listDataSet());
    controller().refreshRecordCounter();
}

void TFYetkiTDev::addGroups()
{
    addRows(QStringLiteral("Listede Olmayan Gruplar Eklenecektir; Emin misiniz ?"), AddGroupsToForm);
}

void TFYetkiTDev::addUsers()
{
    addRows(QStringLiteral("Listede Olmayan Kullanıcılar Eklenecektir; Emin misiniz ?"), AddUsersToForm);
}

void TFYetkiTDev::grantRow()
{
    if (!SetCurrentRowRights(listDataSet(), true))
        throw UserError(Translated(QStringLiteral("Önce Grup ve Kullanıcıları Ekleyiniz...")));
}

void TFYetkiTDev::revokeRow()
{
    if (!SetCurrentRowRights(listDataSet(), false))
        throw UserError(Translated(QStringLiteral("Önce Grup ve Kullaıcıları Ekleyiniz...")));
}

} // namespace kb::admin
