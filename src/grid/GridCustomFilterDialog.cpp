/*
 * Builds the custom filter dialog for one field: two lines of operator and value with an and/or
 * choice between them, a red note and OK/Cancel. Each line's combo box stores its FilterOperator
 * as int item data. condition turns a line into a CustomCondition, criterion hands both lines to
 * customFilterCriterion, and accept closes the dialog only once that yields a criterion. The field
 * and the texts are kept by reference, so they must outlive the dialog.
 */
#include "grid/GridCustomFilterDialog.h"

#include "data/dataset/Field.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kb::grid {

namespace {

// Pairs the text shown in a combo box with the operator stored as that entry's item data.
struct OperatorChoice {
    const char* text;
    FilterOperator op;
};

// The first entry of each line is "no condition" on the second line.
const OperatorChoice kChoices[] = {
    {"equals", FilterOperator::Equal},
    {"does not equal", FilterOperator::NotEqual},
    {"is less than", FilterOperator::Less},
    {"is less than or equal to", FilterOperator::LessEqual},
    {"is greater than", FilterOperator::Greater},
    {"is greater than or equal to", FilterOperator::GreaterEqual},
    {"like", FilterOperator::Like},
    {"not like", FilterOperator::NotLike},
    {"is blank", FilterOperator::IsNull},
    {"is not blank", FilterOperator::IsNotNull},
};

} // namespace

GridCustomFilterDialog::GridCustomFilterDialog(const data::Field& field, const QString& caption, const GridTexts& texts,
                                               QWidget* parent)
    : QDialog(parent), field_(field), texts_(texts)
{
    setObjectName(QStringLiteral("CustomFilterDialog"));
    setWindowTitle(texts.customFilterCaption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(texts.showRowsWhere, this));
    auto* column = new QLabel(caption, this);
    QFont bold = column->font();
    bold.setBold(true);
    column->setFont(bold);
    layout->addWidget(column);

    auto* lines = new QGridLayout;
    layout->addLayout(lines);
    first_ = addLine(QStringLiteral("First"));
    lines->addWidget(first_.op, 0, 0);
    lines->addWidget(first_.value, 0, 1);
    auto* joins = new QHBoxLayout;
    and_ = new QRadioButton(texts.andWord, this);
    and_->setObjectName(QStringLiteral("JoinAnd"));
    auto* orButton = new QRadioButton(texts.orWord, this);
    orButton->setObjectName(QStringLiteral("JoinOr"));
    // Only and_ is kept as a member: the join is And while it is checked and Or otherwise.
    and_->setChecked(true);
    joins->addWidget(and_);
    joins->addWidget(orButton);
    joins->addStretch();
    lines->addLayout(joins, 1, 0, 1, 2);
    second_ = addLine(QStringLiteral("Second"));
    // This blank entry, stored as -1, is how the second line says "no condition". condition reads
    // any negative data as none, and the entry starts selected, so a single condition is the
    // default.
    second_.op->insertItem(0, QString(), -1);
    second_.op->setCurrentIndex(0);
    lines->addWidget(second_.op, 2, 0);
    lines->addWidget(second_.value, 2, 1);

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("Note"));
    note_->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(note_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &GridCustomFilterDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &GridCustomFilterDialog::reject);
}

GridCustomFilterDialog::Line GridCustomFilterDialog::addLine(const QString& name)
{
    Line line{new QComboBox(this), new QLineEdit(this)};
    // Object names follow the line's prefix, giving FirstOperator, FirstValue, SecondOperator and
    // SecondValue.
    line.op->setObjectName(name + QStringLiteral("Operator"));
    line.value->setObjectName(name + QStringLiteral("Value"));
    for (const OperatorChoice& choice : kChoices)
        line.op->addItem(QString::fromLatin1(choice.text), int(choice.op));
    line.value->setMinimumWidth(160);
    return line;
}

std::optional<CustomCondition> GridCustomFilterDialog::condition(const Line& line) const
{
    const int op = line.op->currentData().toInt();
    if (op < 0)
        return std::nullopt;
    return CustomCondition{FilterOperator(op), line.value->text()};
}

std::optional<FilterCriterion> GridCustomFilterDialog::criterion() const
{
    const std::optional<CustomCondition> first = condition(first_);
    if (!first)
        return std::nullopt;
    // Nothing comes back when either used line has an empty value for an operator that needs one,
    // or a value that does not read as the field's kind.
    return customFilterCriterion(field_, *first, and_->isChecked() ? FilterBoolOperator::And : FilterBoolOperator::Or,
                                 condition(second_));
}

void GridCustomFilterDialog::accept()
{
    // Refusing keeps the dialog open with the note shown. The note is not cleared here, so it
    // stays up until OK succeeds and the dialog closes.
    if (!criterion()) {
        note_->setText(texts_.invalidValue);
        return;
    }
    QDialog::accept();
}

} // namespace kb::grid
