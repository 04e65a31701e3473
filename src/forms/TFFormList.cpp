/*
 * Builds the list-and-record form over the FORMLAR table and registers the framework's two forms
 * with a class-name factory. The constructor points the inherited list data set at the session's
 * database when there is a session, then sets the table and its order. It describes all 28 record
 * fields once: the first nine become the list grid's columns, and all of them go to the record
 * panel. FormCreate runs only after that setup is in place.
 */
#include "forms/TFFormList.h"

#include "data/TDDSet.h"
#include "forms/RecordEditors.h"
#include "forms/TFConfig.h"
#include "forms/TableForms.h"
#include "grid/GridTableView.h"
#include "session/TFSDM.h"

namespace kb::forms {

TFFormList::TFFormList(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FFormList"));
    setWindowTitle(QStringLiteral("Form Listesi"));
    data::TDDSet& list = listDataSet();
    // With no session, the connection is left as it was, but the table, order, columns and panel
    // are still set.
    if (FSDM)
        list.setConnection(&FSDM->DB);
    list.eTableName = QStringLiteral("FORMLAR");
    list.eOrder = QStringLiteral("FORMADI");
    const std::vector<EditorField> fields = {
        {QStringLiteral("FORMADI"), QStringLiteral("Form Adı")},
        {QStringLiteral("CAPTION"), QStringLiteral("Başlık")},
        {QStringLiteral("WSTATE"), QStringLiteral("Pencere (2: Tam Ekran)")},
        {QStringLiteral("WIDTH"), QStringLiteral("Genişlik")},
        {QStringLiteral("HEIGHT"), QStringLiteral("Yükseklik")},
        {QStringLiteral("MAXKAYIT"), QStringLiteral("Liste Kayıt Sayısı")},
        {QStringLiteral("LBASLIK"), QStringLiteral("Liste Başlığı")},
        {QStringLiteral("KBASLIK"), QStringLiteral("Kayıt Başlığı")},
        {QStringLiteral("DBASLIK"), QStringLiteral("Detay Başlığı")},
        {QStringLiteral("LGIRIS"), QStringLiteral("Listeden Giriş")},
        {QStringLiteral("DGIRIS"), QStringLiteral("Detaydan Giriş")},
        {QStringLiteral("TARIHALANI"), QStringLiteral("Tarih Alanı")},
        {QStringLiteral("TABALAN"), QStringLiteral("Tab Alanı")},
        {QStringLiteral("TABGENISLIK"), QStringLiteral("Tab Genişliği")},
        {QStringLiteral("TABSQL"), QStringLiteral("Tab SQL")},
        {QStringLiteral("TABS"), QStringLiteral("Sabit Tablar")},
        {QStringLiteral("ETIKETLER"), QStringLiteral("Etiketler")},
        {QStringLiteral("ZORUNLUALAN"), QStringLiteral("Zorunlu Alanlar")},
        {QStringLiteral("ETABLENAME"), QStringLiteral("Tablo")},
        {QStringLiteral("EFILTER"), QStringLiteral("Filtre")},
        {QStringLiteral("ECOLUMNS"), QStringLiteral("Kolonlar")},
        {QStringLiteral("EORDER"), QStringLiteral("Sıralama")},
        {QStringLiteral("DETAYTABLO"), QStringLiteral("Detay Tablosu")},
        {QStringLiteral("DETAYKEY"), QStringLiteral("Detay Alanı")},
        {QStringLiteral("MASTERKEY"), QStringLiteral("Ana Alan")},
        {QStringLiteral("KAYITSAYFASIAKTIF"), QStringLiteral("Kayıt Sayfası Aktif")},
        {QStringLiteral("TASARIMAKTIF"), QStringLiteral("Tasarım Aktif")},
        {QStringLiteral("CLASSNAME"), QStringLiteral("Form Sınıfı")},
    };
    std::vector<grid::GridColumn> columns;
    // The fixed 9 takes FORMADI through DBASLIK, so the list shows the name, caption, window state
    // and size, row limit and headings. Reordering the vector changes the columns, and the vector
    // must keep at least nine entries or the index runs past its end.
    for (size_t i = 0; i < 9; ++i)
        columns.push_back({fields[i].fieldName, fields[i].label});
    listView().setColumns(columns);
    FillRecordPanel(recordPanel(), dsDBG, fields);
    // Called last, so it sees the table, order, columns and record panel already configured.
    FormCreate();
}

void RegisterFrameworkForms()
{
    // Each call of a lambda builds a fresh parentless form, so each request gets its own window
    // object.
    RegisterFormClass(QStringLiteral("TFConfig"), [] { return new TFConfig; });
    RegisterFormClass(QStringLiteral("TFFormList"), [] { return new TFFormList; });
}

} // namespace kb::forms
