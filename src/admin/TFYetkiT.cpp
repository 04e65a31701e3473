/*
 * Sets up the classic grid form over the USERD rows of the form being edited, with that form's
 * caption in a header label and the rights menu in its classic mode. A click on a cell flips that
 * yes/no right in the clicked row and in every selected row, one row at a time.
 */
#include "admin/TFYetkiT.h"

#include "admin/RightsEditorMenu.h"
#include "data/TDDSet.h"
#include "forms/TableForms.h"
#include "grid/GridHeader.h"
#include "grid/GridRowsView.h"
#include "grid/GridTableView.h"
#include "session/Messages.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kb::admin {

TFYetkiT::TFYetkiT(QWidget* parent) : TFStdAdo(parent), caption_(forms::EditedRightsCaption())
{
    setObjectName(QStringLiteral("FYetkiT"));
    setWindowTitle(QStringLiteral("Yetki Tanımlama"));
    PrepareRightsList(*this, caption_);
    LFormAdi = new QLabel(caption_, Panel1);
    LFormAdi->setObjectName(QStringLiteral("LFormAdi"));
    auto* header = new QHBoxLayout(Panel1);
    header->setContentsMargins(6, 2, 6, 2);
    header->addWidget(LFormAdi);
    Panel1->setVisible(true);
    connect(&listView().rows(), &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const QStringList fields = visibleColumnFields();
        // The clicked model column is turned into its visual position, which indexes the visible
        // fields; a position outside them is ignored.
        const int column = listView().header().visualIndex(index.column());
        if (column >= 0 && column < fields.size())
            runGuarded([this, field = fields.at(column)] { toggleRight(field); });
    });
    AddRightsEditorMenu(*this, caption_, true);
    FormCreate();
    controller().listCaption = caption_ + Translated(QStringLiteral(" Yetkileri"));
}

void TFYetkiT::toggleRight(const QString& fieldName)
{
    data::TDDSet& list = listDataSet();
    const data::Field* field = list.findField(fieldName);
    if (!list.active() || list.isEmpty() || !field || field->dataType() != db::FieldType::Boolean)
        return;
    QList<int> rows = listView().selectedRecords();
    // recNo counts from 1 and the selected rows from 0. For example, a click on recNo 4 is row 3,
    // and with rows {0,1} selected the list becomes {3,0,1}.
    const int clicked = list.recNo() - 1;
    if (!rows.contains(clicked))
        rows.prepend(clicked);
    for (int row : rows) {
        try {
            // Each row is flipped from its own value, so a mixed selection is inverted row by row
            // rather than set to one value; the list ends on the last row handled.
            list.setRecNo(row + 1);
            const bool granted = list.fieldByName(fieldName).asBoolean();
            list.edit();
            list.fieldByName(fieldName).setValue(!granted);
            list.post();
        } catch (const std::exception&) {
            // A row that cannot be written keeps its right; the others go on.
            if (list.state() != data::DataSetState::Browse)
                list.cancel();
        }
    }
}

} // namespace kb::admin
