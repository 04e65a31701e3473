/*
 * Builds the form for the CONFIG table on top of the standard form base. The list dataset is bound
 * to the session database when one exists. The grid and the record panel get the same five fields.
 * A label on Panel1 shows the connection's database name each time the form is shown, and the
 * parameter cache is cleared when the form closes.
 */
#include "forms/TFConfig.h"

#include "data/ParamCache.h"
#include "data/TDDSet.h"
#include "forms/RecordEditors.h"
#include "grid/GridTableView.h"
#include "session/TFSDM.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kb::forms {

TFConfig::TFConfig(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FConfig"));
    setWindowTitle(QStringLiteral("Konfigürasyon Tablosu"));
    data::TDDSet& list = listDataSet();
    // FSDM may be null; the list then gets no connection, and showEvent leaves the label
    // untouched.
    if (FSDM)
        list.setConnection(&FSDM->DB);
    list.eTableName = QStringLiteral("CONFIG");
    const std::vector<EditorField> fields = {{QStringLiteral("CONFIGID"), QStringLiteral("Config ID")},
                                             {QStringLiteral("PROGNAME"), QStringLiteral("Program Adı")},
                                             {QStringLiteral("SECTIONSTR"), QStringLiteral("Bölüm")},
                                             {QStringLiteral("KEYNAME"), QStringLiteral("Parametre Adı")},
                                             {QStringLiteral("VALUESTR"), QStringLiteral("Değeri")}};
    std::vector<grid::GridColumn> columns;
    // Builds one grid column per editor field, so the grid and the record panel show the same
    // fields, in the same order, with the same labels.
    for (const EditorField& field : fields)
        columns.push_back({field.fieldName, field.label});
    // Index 0 is the CONFIGID column because the field list starts with it; only that column gets
    // a fixed width.
    columns[0].width = 70;
    listView().setColumns(columns);
    FillRecordPanel(recordPanel(), dsDBG, fields);
    LDB = new QLabel(Panel1);
    LDB->setObjectName(QStringLiteral("LDB"));
    auto* layout = new QHBoxLayout(Panel1);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(LDB);
    Panel1->setVisible(true);
    connect(this, &TFStdDev::formClosed, this, [] { ParamCacheClear(); });
    // FormCreate runs after the table name, columns, record panel and label are set up.
    FormCreate();
}

void TFConfig::showEvent(QShowEvent* event)
{
    TFStdDev::showEvent(event);
    // The connection is checked at each show rather than at construction.
    if (listDataSet().connection())
        LDB->setText(listDataSet().connection()->defaultDatabaseName());
}

} // namespace kb::forms
