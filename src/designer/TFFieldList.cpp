/*
 * Shows a tool window with one page per named data source among the form's children, each page
 * listing the fields of that source's data set when the set is active. Dragging a field produces
 * the design surface's field drag data for that source and field. refresh rebuilds every page from
 * nothing, and makeCaptions reports the checkbox.
 */
#include "designer/TFFieldList.h"

#include "designer/DesignSurface.h"

#include "data/dataset/DataSet.h"
#include "data/dataset/DataSource.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMimeData>
#include <QToolBox>
#include <QVBoxLayout>

namespace kb::designer {
namespace {

// The fields of one data source; a drag carries the source and field names.
class FieldListView : public QListWidget {
public:
    FieldListView(const QString& sourceName, QWidget* parent) : QListWidget(parent), sourceName_(sourceName)
    {
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragOnly);
    }

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        // Only the first dragged item is carried; with no items there is no drag data.
        if (items.isEmpty())
            return nullptr;
        return DesignSurface::fieldMimeData(sourceName_, items.first()->text());
    }

private:
    QString sourceName_;
};

} // namespace

TFFieldList::TFFieldList(QWidget& form, QWidget* parent) : QWidget(parent, Qt::Tool), form_(form)
{
    setObjectName(QStringLiteral("FieldList"));
    setWindowTitle(QStringLiteral("Alan Listesi"));
    Bar = new QToolBox(this);
    Bar->setObjectName(QStringLiteral("Bar"));
    chkCaptions = new QCheckBox(QStringLiteral("Başlıkları Oluştur"), this);
    chkCaptions->setObjectName(QStringLiteral("chkCaptions"));
    chkCaptions->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(chkCaptions);
    layout->addWidget(Bar, 1);
    resize(200, 360);
    refresh();
}

void TFFieldList::refresh()
{
    // QToolBox::removeItem does not delete the page widget, so each page is deleted here after it
    // is taken out.
    while (Bar->count() > 0) {
        QWidget* page = Bar->widget(0);
        Bar->removeItem(0);
        delete page;
    }
    for (data::DataSource* source : form_.findChildren<data::DataSource*>()) {
        // Sources without a name are skipped, since that name is what a drag carries.
        if (source->objectName().isEmpty())
            continue;
        auto* fields = new FieldListView(source->objectName(), Bar);
        fields->setObjectName(source->objectName());
        // A data set that is missing or inactive leaves an empty page.
        if (const data::DataSet* dataSet = source->dataSet(); dataSet && dataSet->active())
            for (int i = 0; i < dataSet->fieldCount(); ++i)
                fields->addItem(dataSet->field(i).fieldName());
        Bar->addItem(fields, source->objectName());
    }
}

bool TFFieldList::makeCaptions() const { return chkCaptions->isChecked(); }

} // namespace kb::designer
