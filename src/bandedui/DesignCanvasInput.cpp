/*
 * Turns mouse, key and drop input into DesignEditor calls. A left press on the selected object's
 * resize handle starts a resize; otherwise the press selects whatever hit finds and starts a move
 * if that is an object, remembering the press point and the object's starting rect. Each move then
 * rebuilds the rect from that start, so snapping never accumulates, and the first real move
 * records one undo step for the whole drag; release ends it. Arrow keys, Delete and dropped fields
 * likewise record an undo step through the editor before changing the design.
 */
#include "bandedui/DesignCanvas.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace kb::banded {

void DesignCanvas::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    const ObjectRef& selected = editor_.selection();
    drag_ = Drag::None;
    dragRecorded_ = false;
    // The handle is tested before hit, so a press on it resizes even where another object lies on
    // top.
    if (selected.isObject() && resizeHandle(objectRect(selected)).contains(at)) {
        drag_ = Drag::Resize;
    } else {
        const ObjectRef ref = hit(at);
        editor_.select(ref);
        if (ref.isObject())
            drag_ = Drag::Move;
    }
    if (drag_ != Drag::None) {
        pressedAt_ = at;
        // Reached only with an object selected, either the one whose handle was pressed or the one
        // just hit.
        startRect_ = editor_.object(editor_.selection())->rect;
    }
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (drag_ == Drag::None || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF moved = event->position() - pressedAt_;
    if (!dragRecorded_) {
        // Movement under 2 pixels (Manhattan) is ignored, so a plain click neither adds an undo
        // step nor snaps the object.
        if (moved.manhattanLength() < 2)
            return;
        editor_.record();  // the whole drag is one step to undo
        dragRecorded_ = true;
    }
    QRectF rect = startRect_;
    if (drag_ == Drag::Move) {
        // The top-left corner follows the pointer from where the drag began and is snapped to the
        // grid; the size stays.
        rect.moveTo(DesignEditor::snap(startRect_.left() + moved.x()), DesignEditor::snap(startRect_.top() + moved.y()));
    } else {
        // Resizing keeps the top-left, snaps the dragged right and bottom edges, and clamps at
        // zero so dragging past the corner gives an empty rect instead of a negative one.
        rect.setWidth(std::max(0.0, DesignEditor::snap(startRect_.right() + moved.x()) - startRect_.left()));
        rect.setHeight(std::max(0.0, DesignEditor::snap(startRect_.bottom() + moved.y()) - startRect_.top()));
    }
    editor_.setRect(editor_.selection(), rect);
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent*)
{
    // setRect emits only designChanged, so the selection signal is sent once at the end for the
    // property panel.
    if (dragRecorded_)
        emit editor_.selectionChanged();  // the property panel shows the new place
    drag_ = Drag::None;
    dragRecorded_ = false;
}

void DesignCanvas::keyPressEvent(QKeyEvent* event)
{
    // Delete acts only when an object is selected; otherwise it falls through to the switch's
    // default and goes to QWidget.
    ReportObject* object = editor_.object(editor_.selection());
    if (object && event->key() == Qt::Key_Delete) {
        editor_.removeSelected();
        return;
    }
    QPointF step;
    switch (event->key()) {
    case Qt::Key_Left: step = {-1, 0}; break;
    case Qt::Key_Right: step = {1, 0}; break;
    case Qt::Key_Up: step = {0, -1}; break;
    case Qt::Key_Down: step = {0, 1}; break;
    default: QWidget::keyPressEvent(event); return;
    }
    if (!object) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Ctrl steps one pixel, otherwise one grid step; with Shift the step grows or shrinks the
    // size, e.g. Shift+Right widens by kGrid. Each key press is its own undo step.
    const double distance = (event->modifiers() & Qt::ControlModifier) ? 1 : DesignEditor::kGrid;
    step *= distance;
    editor_.record();
    QRectF rect = object->rect;
    if (event->modifiers() & Qt::ShiftModifier) {
        rect.setWidth(std::max(0.0, rect.width() + step.x()));
        rect.setHeight(std::max(0.0, rect.height() + step.y()));
    } else {
        rect.translate(step);
    }
    editor_.setRect(editor_.selection(), rect);
    emit editor_.selectionChanged();
}

bool DesignCanvas::focusNextPrevChild(bool next)
{
    QList<ObjectRef> objects;
    // value() yields an empty page when page_ is out of range, which leaves the list empty and
    // lets focus move on as usual.
    const DesignPage& page = editor_.design().pages.value(page_);
    // Tab order is every band's objects in band order, then the page-level objects.
    for (int b = 0; b < page.bands.size(); ++b)
        for (int o = 0; o < page.bands.at(b).objects.size(); ++o)
            objects.append({page_, b, o});
    for (int o = 0; o < page.objects.size(); ++o)
        objects.append({page_, -1, o});
    if (objects.isEmpty())
        return QWidget::focusNextPrevChild(next);
    const int count = int(objects.size());
    const int at = int(objects.indexOf(editor_.selection()));
    // Wraps around: with 3 objects and the first selected, Shift+Tab gives (0 + 2) % 3 = 2, the
    // last; with none selected, Tab takes the first and Shift+Tab the last.
    const int chosen = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    editor_.select(objects.at(chosen));
    return true;
}

void DesignCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(fieldMimeType()))
        event->acceptProposedAction();
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent* event)
{
    const ObjectRef target = hit(event->position());
    // A field may be dropped only inside a band, on its empty area or one of its objects;
    // page-level objects and the area outside bands refuse it.
    if (event->mimeData()->hasFormat(fieldMimeType()) && target.band >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignCanvas::dropEvent(QDropEvent* event)
{
    const QStringList field = QString::fromUtf8(event->mimeData()->data(fieldMimeType())).split(QLatin1Char('\n'));
    const ObjectRef target = hit(event->position());
    if (field.size() != 2 || target.band < 0) {
        event->ignore();
        return;
    }
    // The drop point is made relative to the band's corner, the way band objects store their
    // rects.
    const QPointF within = event->position() - bandRect(target.band).topLeft();
    editor_.addObject(page_, target.band, ObjectKind::Memo, within,
                      QStringLiteral("[%1.\"%2\"]").arg(field.at(0), field.at(1)));
    event->acceptProposedAction();
    setFocus();
}

} // namespace kb::banded
