/*
 * Sets up a rights editor over USERD. PrepareRightsList points the list at the table, adds a
 * looked-up group name and fixes the grid columns. AddRightsEditorMenu adds the bulk actions; they
 * call the FormRightsRows writers, then reopen the list and refresh its record counter so the new
 * rows show.
 */
#include "admin/RightsEditorMenu.h"

#include "admin/EditorMenu.h"
#include "admin/FormRightsRows.h"
#include "core/UserError.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "forms/TFStdDev.h"
#include "forms/TableForms.h"
#include "grid/GridTableView.h"
#include "session/TFSDM.h"
#include "session/Messages.h"

#include <QAction>
#include <QMenu>

namespace kb::admin {
namespace {

void addRows(forms::TFStdDev& editor, const QString& caption, const QString& question, long long (*add)(const QString&))
{
    if (!Confirm(question))
        return;
    add(caption);
    // The bulk insert goes around the dataset, so the list has to be reopened to show the new
    // rows.
    data::ReopenDataSet(editor.listDataSet());
    editor.controller().refreshRecordCounter();
}

void setRowRights(forms::TFStdDev& editor, bool granted, const QString& emptyMessage)
{
    // An empty or closed list is reported with the given message instead of silently doing
    // nothing.
    if (!SetCurrentRowRights(editor.listDataSet(), granted))
        throw UserError(Translated(emptyMessage));
}

} // namespace

void PrepareRightsList(forms::TFStdDev& editor, const QString& caption)
{
    data::TDDSet& list = editor.listDataSet();
    if (FSDM)
        list.setConnection(&FSDM->DB);
    list.eTableName = QStringLiteral("USERD");
    list.eOrder = QStringLiteral("KODU");
    // The name of the group (or of the user) beside its code, looked up.
    auto* names = new data::TDDSet(&editor);
    names->setObjectName(QStringLiteral("qGrupAdlari"));
    if (FSDM)
        names->setConnection(&FSDM->DB);
    names->setCommandText(QStringLiteral("SELECT KODU, ADI FROM [USER]"));
    data::RunShowingErrors([names] { names->open(); });
    // A lookup field: each USERD row's KODU is looked up in qGrupAdlari's KODU and ADI is shown;
    // the field is not one of USERD's columns.
    data::Field& groupName = list.addField(QStringLiteral("GRUPADI"), db::FieldType::String, 50, data::FieldKind::Lookup);
    groupName.setDisplayLabel(QStringLiteral("Grup Adı"));
    groupName.lookupDataSet = names;
    groupName.keyField = QStringLiteral("KODU");
    groupName.lookupKeyField = QStringLiteral("KODU");
    groupName.lookupResultField = QStringLiteral("ADI");
    std::vector<grid::GridColumn> columns = {{QStringLiteral("KODU"), QStringLiteral("Grup Kodu"), 90},
                                             {QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı"), 140},
                                             {QStringLiteral("FORM"), QStringLiteral("Form"), 200}};
    // Nine 60-pixel right columns follow the three named ones, in the same order the row buttons
    // set them.
    for (const char* right : {"LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT", "YAZDIR", "RAPOR", "DETAY"})
        columns.push_back({QString::fromLatin1(right), QString(), 60});
    editor.listView().setColumns(columns);
    // Chaining keeps whatever the dataset already does for a new record, and then stamps this
    // editor's caption into FORM.
    Chain(list.onNewRecord, [caption](data::DataSet& set) { set.fieldByName(QStringLiteral("FORM")).setValue(caption); });
}

void AddRightsEditorMenu(forms::TFStdDev& editor, const QString& caption, bool classic)
{
    QMenu* menu = AddEditorMenu(editor);
    forms::TFStdDev* form = &editor;
    AddEditorItem(*menu, "mnuGruplariEkle", QStringLiteral("Grupları Ekle"), [form, caption] {
        addRows(*form, caption, QStringLiteral("Listede Olmayan Gruplar Eklenecektir; Emin misiniz ?"), AddGroupsToForm);
    });
    AddEditorItem(*menu, "mnuKullanicilariEkle", QStringLiteral("Kullanıcıları Ekle"), [form, caption] {
        // The users item is built but hidden, so only groups can be added from this menu.
        addRows(*form, caption, QStringLiteral("Listede Olmayan Kullanıcılar Eklenecektir; Emin misiniz ?"), AddUsersToForm);
    })->setVisible(false);
    // Both row items act on the current row and then step to the next.
    AddEditorItem(*menu, "mnuTumYetkiVer", QStringLiteral("Kullanıcıya Tüm Yetkileri Ver"),
                  [form] { setRowRights(*form, true, QStringLiteral("Önce Grup ve Kullanıcıları Ekleyiniz...")); });
    AddEditorItem(*menu, "mnuTumYetkiAl", QStringLiteral("Kullanıcıdan Tüm Yetkileri Al"),
                  [form] { setRowRights(*form, false, QStringLiteral("Önce Grup ve Kullaıcıları Ekleyiniz...")); });
    // The item is hidden outside the classic editor, and the handler does nothing there even if it
    // is triggered.
    AddEditorItem(*menu, "mnuKullaniciTanimlari", QStringLiteral("Kullanıcı Tanımları Formu"), [classic] {
        if (classic)
            forms::OpenRegisteredForm(QStringLiteral("TFUser"), forms::ListMode, true, QString());
    })->setVisible(classic);
}

} // namespace kb::admin
