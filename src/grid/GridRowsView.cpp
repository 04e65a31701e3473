/*
 * Draws and drives the grid's tree view. GridRowDelegate paints record cells the standard way. It
 * draws group rows as a bold caption band and footer rows as a shaded strip with right-aligned
 * totals, choosing by the model's RowKindRole. It also applies a column's edit mask to line
 * editors and turns a blank masked entry into an empty value. GridRowsView sets up header and view
 * behaviour, turns certain keys into its own signals, paints a placeholder when there are no rows,
 * and forwards context-menu requests as a signal.
 */
#include "grid/GridRowsView.h"

#include "grid/GridHeader.h"
#include "grid/GridModel.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>

namespace kb::grid {

namespace {

GridModel::RowKind kindOf(const QModelIndex& index)
{
    // An index without this role gives 0, which is RowKind::Record, the first enumerator.
    return GridModel::RowKind(index.data(GridModel::RowKindRole).toInt());
}

} // namespace

void GridRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridModel::RowKind kind = kindOf(index);
    if (kind == GridModel::RowKind::Record) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem look = option;
    // Fills look.text from the display role; the group and footer branches draw that text
    // themselves instead of using the style.
    initStyleOption(&look, index);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = option.palette;
    if (kind == GridModel::RowKind::Group) {
        painter->fillRect(option.rect, selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Button));
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::ButtonText));
        // Text is inset 4 pixels on each side.
        painter->drawText(option.rect.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, look.text);
        return;
    }
    painter->fillRect(option.rect, palette.color(QPalette::AlternateBase).darker(105));
    painter->setPen(palette.color(QPalette::Mid));
    painter->drawLine(option.rect.topLeft(), option.rect.topRight());
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(option.rect.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(look.text, Qt::ElideLeft, option.rect.width() - 8));
}

QWidget* GridRowDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    const QString mask = index.data(GridModel::EditMaskRole).toString();
    // A value longer than the mask (a date that also holds a time) is edited
    // unmasked: the mask would cut it.
    const bool fits = index.data(Qt::EditRole).toString().size() <= mask.section(QLatin1Char(';'), 0, 0).size();
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && !mask.isEmpty() && fits)
        line->setInputMask(mask);
    return editor;
}

void GridRowDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // A masked editor left blank holds only the mask's separators: the value is cleared.
    const auto* line = qobject_cast<QLineEdit*>(editor);
    // Text with no letter, digit or underscore holds only mask separators.
    if (line && !line->inputMask().isEmpty() && !line->text().contains(QRegularExpression(QStringLiteral("\\w")))) {
        // Writes an empty string instead of letting the base class store the separators.
        model->setData(index, QString(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

GridRowsView::GridRowsView(QWidget* parent) : QTreeView(parent), header_(new GridHeader(this))
{
    setHeader(header_);
    // Sorting happens on the server; the tree view would make the header unclickable and pin its first column.
    header_->setSectionsClickable(true);
    // Lets the user move the first column, which QTreeView keeps fixed by default.
    header_->setFirstSectionMovable(true);
    setItemDelegate(new GridRowDelegate(this));
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // With no edit triggers, the Enter handling below also skips editing until triggers are set
    // elsewhere.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    setItemsExpandable(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void GridRowsView::setNoRecordsText(const QString& text)
{
    noRecordsText_ = text;
    viewport()->update();
}

void GridRowsView::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is dropped, so keypad keys count as plain ones.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Ctrl+F is caught before the tree view sees it.
    if (event->key() == Qt::Key_F && modifiers == Qt::ControlModifier) {
        emit filterRowWanted();
        return;
    }
    const QModelIndex current = currentIndex();
    switch (event->key()) {
    case Qt::Key_Space:
        if (current.isValid() && (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier)) {
            // Space or Ctrl+Space toggles the current row's selection instead of the default
            // handling.
            selectionModel()->select(current, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Outside editing, Enter may start editing an editable cell and always emits enterPressed.
        // While editing, it goes to the tree view so the editor can commit.
        if (state() != EditingState) {
            if (editTriggers() != NoEditTriggers && current.isValid() && (current.flags() & Qt::ItemIsEditable))
                edit(current);
            emit enterPressed();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (state() != EditingState) {
            // Outside editing, Escape is ignored so the parent widget receives it.
            event->ignore();
            return;
        }
        break;
    default: break;
    }
    QTreeView::keyPressEvent(event);
}

void GridRowsView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    // The placeholder appears only when a model is set, it has no root rows, and the text is
    // non-empty.
    if (!model() || model()->rowCount() > 0 || noRecordsText_.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // A band starting 6 pixels from the top, one text line tall plus 6.
    const QRect line(0, 6, viewport()->width(), fontMetrics().height() + 6);
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, noRecordsText_);
}

// No menu is built here; the global position lets the receiver pop one up at screen coordinates.
void GridRowsView::contextMenuEvent(QContextMenuEvent* event) { emit contextMenuWanted(event->globalPos()); }

} // namespace kb::grid
