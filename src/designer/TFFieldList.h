#pragma once

#include <QWidget>

class QCheckBox;
class QToolBox;

namespace kb::designer {

// The field list: one group per data source of the form (captioned with the
// source's name) listing its fields. A field dragged onto the designed area
// becomes an editor for its type; "Başlıkları Oluştur" adds a caption label.
class TFFieldList : public QWidget {
    Q_OBJECT

public:
    TFFieldList(QWidget& form, QWidget* parent);

    // Reads the form's data sources and their fields again.
    void refresh();
    bool makeCaptions() const;

    QToolBox* Bar = nullptr;
    QCheckBox* chkCaptions = nullptr;

private:
    QWidget& form_;
};

} // namespace kb::designer
