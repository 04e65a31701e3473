#pragma once

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;

namespace kb::designer {

// "Kontrol Özellikleri": the control class for a dropped field and whether a
// caption label is made (a drag from the field list with Ctrl held).
class TFFieldProperty : public QDialog {
    Q_OBJECT

public:
    TFFieldProperty(const QString& className, bool caption, QWidget* parent);

    struct Choice {
        QString className;
        bool caption = true;
    };
    // Nullopt when cancelled.
    static std::optional<Choice> choose(const QString& className, bool caption, QWidget* parent);

    QComboBox* cbClass = nullptr;
    QCheckBox* chkCaption = nullptr;
};

} // namespace kb::designer
