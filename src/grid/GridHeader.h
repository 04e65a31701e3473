#pragma once

#include "grid/ColumnLook.h"
#include "grid/GridSort.h"

#include <QHeaderView>
#include <QPointer>
#include <functional>

class QLineEdit;

namespace kb::grid {

// What the column header shows of a column besides its caption.
struct HeaderColumnState {
    int sortPosition = -1;       // -1 unsorted
    bool descending = false;
    bool multiSort = false;      // several columns sort: the position is shown
    bool filtered = false;       // the column has a criterion in the filter
    QString filterRowText;       // what was typed in its filter-row cell
    bool filterRowTextInvalid = false;
    ColumnLook look;             // the caption's colours, weight and alignment
};

// The column header of a grid's table view: captions with sort arrows (and
// their order when several columns sort) and a drop-down filter button, and
// under them the filter row, a cell per column where typing filters. A header
// dragged downwards out of the header row goes to the group-by box.
class GridHeader : public QHeaderView {
    Q_OBJECT

public:
    static constexpr const char* kFieldMimeType = "application/x-kb-grid-field";

    explicit GridHeader(QWidget* parent = nullptr);

    void setColumnState(std::function<HeaderColumnState(int logical)> state) { columnState_ = std::move(state); }
    void setFilterRowVisible(bool visible);
    bool filterRowVisible() const { return filterRowVisible_; }
    void setFilterRowInfo(const QString& text);

    // Opens the filter-row cell of a column for typing.
    void editFilterCell(int logical);
    bool isEditingFilter() const;
    // The field name a section shows.
    QString fieldNameAt(int logical) const;

    QSize sizeHint() const override;

signals:
    void sortClicked(int logical, kb::grid::SortClick click);
    void filterButtonClicked(int logical, const QPoint& globalPosition);
    // The filter-row cell was left with this text (Enter, Tab, another click).
    void filterTextCommitted(int logical, const QString& text);
    // Esc or Down in the filter row: the rows take the focus back.
    void filterRowLeft();
    void contextMenuWanted(int logical, const QPoint& globalPosition);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int captionHeight() const;
    int filterRowHeight() const;
    QRect captionRect(int logical) const;
    QRect filterCellRect(int logical) const;
    QRect filterButtonRect(const QRect& caption) const;
    HeaderColumnState stateOf(int logical) const;
    bool anyFilterRowText() const;
    void commitFilterEdit();
    void moveFilterEdit(int step);
    void placeEditor();
    void onSectionClicked(int logical);
    void startGroupDrag();

    std::function<HeaderColumnState(int logical)> columnState_;
    bool filterRowVisible_ = true;
    QString filterRowInfo_;
    QLineEdit* editor_ = nullptr;
    int editedSection_ = -1;
    Qt::KeyboardModifiers releaseModifiers_;
    int pressedSection_ = -1;
    QPoint pressPosition_;
    bool ignoreClick_ = false;
};

} // namespace kb::grid
