#include "admin/TFYetkiTDev.h"

#include "admin/EditorMenu.h"
#include "admin/RightsEditorMenu.h"
#include "data/TDDSet.h"
#include "forms/TableForms.h"
#include "grid/GridTableView.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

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
    AddRightsEditorMenu(*this, caption_, false);
    FormCreate();
    controller().listCaption = caption_ + QLatin1Char(' ') + Translated(QStringLiteral("Yetkileri"));
}

} // namespace kb::admin
