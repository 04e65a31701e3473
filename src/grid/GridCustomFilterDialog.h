#pragma once

#include "grid/GridFilterInput.h"
#include "grid/GridTexts.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kb::data {
class Field;
}

namespace kb::grid {

// The custom filter of a column: one or two conditions (an operator and a
// value each) joined by and / or. OK is refused, with a note, while a value
// does not suit the column.
class GridCustomFilterDialog : public QDialog {
    Q_OBJECT

public:
    GridCustomFilterDialog(const data::Field& field, const QString& caption, const GridTexts& texts,
                           QWidget* parent = nullptr);

    // The criterion the dialog holds now; nothing while it is incomplete.
    std::optional<FilterCriterion> criterion() const;

    void accept() override;

private:
    struct Line {
        QComboBox* op;
        QLineEdit* value;
    };
    Line addLine(const QString& name);
    std::optional<CustomCondition> condition(const Line& line) const;

    const data::Field& field_;
    const GridTexts& texts_;
    Line first_{};
    Line second_{};
    QRadioButton* and_ = nullptr;
    QLabel* note_ = nullptr;
};

} // namespace kb::grid
