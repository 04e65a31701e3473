/*
 * A transparent overlay, sized to the designed root, that turns mouse, keyboard and drag-and-drop
 * input into edits of the controls beneath it. Designable controls are found by walking the root's
 * children, and the selection is kept as guarded pointers. Each mouse drag records start
 * geometries, so that on release only the controls that really moved or resized are reported.
 * Every edit goes through changed(), which repaints and emits controlsChanged, while selection
 * edits emit selectionChanged. Dropped fields are only parsed and emitted as fieldDropped for the
 * session to build. Filters on the root keep the overlay covering and above the controls, and an
 * application filter lets design keys beat shortcuts.
 */
#include "designer/DesignSurface.h"

#include "designer/DesignClasses.h"
#include "designer/LayoutReplay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QDropEvent>
#include <QPainter>
#include <climits>
#include <functional>

namespace kb::designer {
namespace {

// Shared by fieldMimeData and the drag handlers; the payload is the source name, a newline, then
// the field name.
const QString kFieldFormat = QStringLiteral("application/x-kartbas-design-field");

constexpr int kHandle = 6;

// Handles clockwise from the top left: corners and side middles.
QList<QRect> handlesOf(const QRect& r)
{
    // The index order, from 0 at the top left clockwise to 7 at the left middle, is what the
    // cursor table in mouseMoveEvent and the edge tests of a resize rely on. For r = QRect(10, 10,
    // 20, 10): left 7, right 27, top 7, bottom 17, cx 16, cy 11.
    const int h = kHandle;
    const int cx = r.center().x() - h / 2;
    const int cy = r.center().y() - h / 2;
    const int left = r.left() - h / 2;
    const int right = r.right() - h / 2 + 1;
    const int top = r.top() - h / 2;
    const int bottom = r.bottom() - h / 2 + 1;
    return {QRect(left, top, h, h),    QRect(cx, top, h, h),    QRect(right, top, h, h),    QRect(right, cy, h, h),
            QRect(right, bottom, h, h), QRect(cx, bottom, h, h), QRect(left, bottom, h, h), QRect(left, cy, h, h)};
}

// This size is used when a new control's rectangle is under 4 pixels in either dimension, as after
// a plain click in insert mode or a field drop.
QSize defaultSize(const QString& className)
{
    if (className == QLatin1String("TcxDBMemo") || className == QLatin1String("TDBMemo") || className == QLatin1String("TImage")
        || className == QLatin1String("TShape") || className == QLatin1String("TBevel"))
        return {185, 89};
    if (className == QLatin1String("TcxDBRadioGroup"))
        return {185, 105};
    if (className == QLatin1String("TSpeedButton"))
        return {23, 22};
    if (className == QLatin1String("TBitBtn"))
        return {75, 25};
    return {121, 21};
}

} // namespace

DesignSurface::DesignSurface(QWidget& form, QWidget& root) : QWidget(&root), form_(form), root_(root)
{
    // Marked so that isDesignable never treats the overlay as a control.
    MarkDesignerPart(*this);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    root_.installEventFilter(this);
    // The application filter sees ShortcutOverride events for the surface before shortcuts are
    // matched.
    qApp->installEventFilter(this);
    followRoot();
    show();
    setFocus();
}

DesignSurface::~DesignSurface() = default;

void DesignSurface::followRoot()
{
    // The surface starts at (0, 0) of the root and has its size, so the surface's mouse points are
    // root coordinates and compare directly with rectOf.
    setGeometry(root_.rect());
    raise();
}

bool DesignSurface::eventFilter(QObject* watched, QEvent* event)
{
    // The surface is the focused editor: its keys never reach the form's own
    // key handling or shortcuts (the form filters the application's keys
    // before this filter was installed, so this one runs first).
    if (watched == this && event->type() == QEvent::ShortcutOverride && isDesignKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    // A key handleKey leaves unhandled is delivered normally, and keyPressEvent then calls
    // handleKey once more before the base handler.
    if (watched == this && event->type() == QEvent::KeyPress)
        return handleKey(*static_cast<QKeyEvent*>(event));
    if (watched == &root_) {
        if (event->type() == QEvent::Resize)
            followRoot();
        else if (event->type() == QEvent::ChildAdded || event->type() == QEvent::LayoutRequest)
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

bool DesignSurface::isContainer(const QWidget& widget) const
{
    const QString cls = QString::fromLatin1(widget.metaObject()->className());
    // The class name must be exactly QFrame or QWidget, so subclasses such as QLabel are not
    // containers; any QGroupBox is one.
    return cls == QLatin1String("QFrame") || cls == QLatin1String("QWidget") || qobject_cast<const QGroupBox*>(&widget);
}

bool DesignSurface::isDesignable(const QWidget& widget) const
{
    if (&widget == this || &widget == &root_ || IsDesignerPart(widget) || widget.isWindow())
        return false;
    if (widget.objectName().isEmpty() || widget.objectName().startsWith(QLatin1String("qt_")))
        return false;
    const QWidget* parent = widget.parentWidget();
    if (!parent)
        return false;
    // Designable only when every ancestor up to the root is a designable container. A named editor
    // inside a named QFrame on the root qualifies; inside an unnamed QFrame it does not.
    return parent == &root_ || (isContainer(*parent) && isDesignable(*parent));
}

QList<QWidget*> DesignSurface::controls() const
{
    QList<QWidget*> all;
    // findChildren is recursive, so nested controls are included. Its order is the Tab order that
    // selectNext uses.
    for (QWidget* widget : root_.findChildren<QWidget*>())
        if (isDesignable(*widget))
            all.append(widget);
    return all;
}

QRect DesignSurface::rectOf(const QWidget& control) const
{
    return QRect(control.mapTo(&root_, QPoint(0, 0)), control.size());
}

QWidget* DesignSurface::controlAt(const QPoint& point) const
{
    // The deepest visible control under the point, the topmost among siblings.
    QWidget* found = nullptr;
    std::function<void(QWidget&)> visit = [&](QWidget& parent) {
        const QObjectList children = parent.children();
        // Children are scanned last to first, so the one stacked on top wins. A container is
        // returned itself when none of its children lies under the point.
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            auto* widget = qobject_cast<QWidget*>(*it);
            if (!widget || widget->isHidden() || !isDesignable(*widget) || !rectOf(*widget).contains(point))
                continue;
            found = widget;
            if (isContainer(*widget))
                visit(*widget);
            return;
        }
    };
    visit(root_);
    return found;
}

QWidget* DesignSurface::containerAt(const QPoint& point) const
{
    // Walks up from the control under the point, which may itself be the container, and falls back
    // to the root.
    for (QWidget* control = controlAt(point); control; control = control->parentWidget()) {
        if (control == &root_)
            break;
        if (isContainer(*control) && isDesignable(*control))
            return control;
    }
    return &root_;
}

QList<QWidget*> DesignSurface::selection() const
{
    QList<QWidget*> live;
    for (const QPointer<QWidget>& control : selection_)
        if (control)
            live.append(control);
    return live;
}

void DesignSurface::select(const QList<QWidget*>& controls)
{
    selection_.clear();
    // Null and non-designable entries are dropped.
    for (QWidget* control : controls)
        if (control && isDesignable(*control))
            selection_.append(control);
    update();
    emit selectionChanged();
}

void DesignSurface::setInsertClass(const QString& className)
{
    insertClass_ = className;
    setCursor(className.isEmpty() ? Qt::ArrowCursor : Qt::CrossCursor);
}

QWidget* DesignSurface::createControl(const QString& className, const QRect& place)
{
    // The container is chosen by the rectangle's top-left corner. A class CreateDesignControl does
    // not know yields null and nothing else changes.
    QWidget* parent = containerAt(place.topLeft());
    QWidget* control = CreateDesignControl(className, *parent);
    if (!control)
        return nullptr;
    control->setObjectName(NewComponentName(form_, className));
    // The place is in root coordinates and is mapped into the parent's. A zero size, as from
    // dropField, falls to the class default, e.g. 75 by 25 for "TBitBtn".
    QRect rect(parent->mapFrom(&root_, place.topLeft()), place.size());
    if (rect.width() < 4 || rect.height() < 4)
        rect.setSize(defaultSize(className));
    control->setGeometry(rect);
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(control->objectName());
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(control->objectName());
    control->show();
    // Raising again keeps the new control below the overlay.
    raise();
    changed({control});
    select(control);
    return control;
}

void DesignSurface::changed(const QList<QWidget*>& controls)
{
    update();
    // An empty list repaints but emits nothing, so the session sees no change.
    if (!controls.isEmpty())
        emit controlsChanged(controls);
}

int DesignSurface::handleAt(const QPoint& point) const
{
    const QList<QWidget*> selected = selection();
    // Handles exist only for exactly one unlocked selected control. Each is hit within one extra
    // pixel on every side.
    if (selected.size() != 1 || isLocked(*selected.first()))
        return -1;
    const QList<QRect> handles = handlesOf(rectOf(*selected.first()));
    for (int i = 0; i < handles.size(); ++i)
        if (handles.at(i).adjusted(-1, -1, 1, 1).contains(point))
            return i;
    return -1;
}

QList<QWidget*> DesignSurface::movable() const
{
    // Locked controls stay selectable but are left out of every move and resize.
    QList<QWidget*> list;
    for (QWidget* control : selection())
        if (!isLocked(*control))
            list.append(control);
    return list;
}

void DesignSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QList<QWidget*> selected = selection();
    for (QWidget* control : selected) {
        if (control->isHidden())
            continue;
        const bool locked = isLocked(*control);
        // Grey shows that the handles do not resize: either several controls are selected or the
        // control is locked. Locked controls get hollow boxes.
        const QColor colour = selected.size() > 1 || locked ? Qt::gray : Qt::black;
        for (const QRect& handle : handlesOf(rectOf(*control))) {
            if (locked) {
                painter.setPen(colour);
                painter.setBrush(Qt::white);
                painter.drawRect(handle.adjusted(0, 0, -1, -1));
            } else {
                painter.fillRect(handle, colour);
            }
        }
    }
    if (drag_ == Drag::Band || drag_ == Drag::Insert) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(band_.normalized());
    }
}

void DesignSurface::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    // The order below matters. Insert mode takes the press first, then a resize handle, then a
    // control, and only empty space starts a band.
    pressPoint_ = lastPoint_ = event->position().toPoint();
    startGeometry_.clear();
    if (!insertClass_.isEmpty()) {
        drag_ = Drag::Insert;
        band_ = QRect(pressPoint_, QSize(0, 0));
        return;
    }
    handle_ = handleAt(pressPoint_);
    if (handle_ >= 0) {
        drag_ = Drag::Resize;
        QWidget* control = selection().first();
        startGeometry_.insert(control, control->geometry());
        return;
    }
    QWidget* control = controlAt(pressPoint_);
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    if (control) {
        QList<QWidget*> selected = selection();
        // Shift toggles the control in the selection without starting any drag.
        if (shift) {
            if (selected.contains(control))
                selected.removeAll(control);
            else
                selected.append(control);
            select(selected);
            drag_ = Drag::None;
            return;
        }
        // Pressing an already selected control keeps the whole selection, so a group moves
        // together.
        if (!selected.contains(control))
            select(control);
        drag_ = Drag::Move;
        for (QWidget* moving : movable())
            startGeometry_.insert(moving, moving->geometry());
        return;
    }
    // The band selects only among children of the container under the press point.
    if (!shift)
        select(QList<QWidget*>{});
    drag_ = Drag::Band;
    bandContainer_ = containerAt(pressPoint_);
    band_ = QRect(pressPoint_, QSize(0, 0));
}

void DesignSurface::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (drag_ == Drag::None) {
        static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                                 Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        // The cursor indices follow handlesOf's order.
        const int handle = insertClass_.isEmpty() ? handleAt(point) : -1;
        setCursor(handle >= 0 ? shapes[handle] : (insertClass_.isEmpty() ? Qt::ArrowCursor : Qt::CrossCursor));
        return;
    }
    QPoint delta = point - pressPoint_;
    if (snapToGrid && (drag_ == Drag::Move || drag_ == Drag::Resize))
        delta = QPoint(delta.x() / kGrid * kGrid, delta.y() / kGrid * kGrid);
    switch (drag_) {
    case Drag::Move:
        // Each control moves to its start position plus the total delta rather than stepping, so
        // snapping applies to the whole drag.
        for (auto it = startGeometry_.cbegin(); it != startGeometry_.cend(); ++it)
            if (it.key())
                it.key()->move(it.value().topLeft() + delta);
        break;
    case Drag::Resize: {
        // A resize always has exactly one entry, inserted on the press. Each edge is clamped to
        // stay at least 4 pixels from the other. Starting from QRect(10, 10, 50, 20) and dragging
        // the left handle by +100 gives a left of 56 and a width of 4.
        QWidget* control = startGeometry_.firstKey();
        QRect r = startGeometry_.first();
        if (handle_ == 0 || handle_ == 6 || handle_ == 7)
            r.setLeft(qMin(r.left() + delta.x(), r.right() - 3));
        if (handle_ == 2 || handle_ == 3 || handle_ == 4)
            r.setRight(qMax(r.right() + delta.x(), r.left() + 3));
        if (handle_ == 0 || handle_ == 1 || handle_ == 2)
            r.setTop(qMin(r.top() + delta.y(), r.bottom() - 3));
        if (handle_ == 4 || handle_ == 5 || handle_ == 6)
            r.setBottom(qMax(r.bottom() + delta.y(), r.top() + 3));
        control->setGeometry(r);
        break;
    }
    case Drag::Band:
    case Drag::Insert:
        band_ = QRect(pressPoint_, point);
        break;
    case Drag::None:
        break;
    }
    lastPoint_ = point;
    update();
}

void DesignSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Drag drag = drag_;
    // The drag is cleared before the cases run, so the repaint after release draws no band.
    drag_ = Drag::None;
    switch (drag) {
    case Drag::Move:
    case Drag::Resize: {
        QList<QWidget*> moved;
        // Only real geometry differences are reported: a click without motion emits no change,
        // though selectionChanged still fires.
        for (auto it = startGeometry_.cbegin(); it != startGeometry_.cend(); ++it)
            if (it.key() && it.key()->geometry() != it.value())
                moved.append(it.key());
        changed(moved);
        emit selectionChanged();
        break;
    }
    case Drag::Band: {
        const QRect band = band_.normalized();
        // With Shift the band adds to the selection. A band of at most 2 pixels each way selects
        // nothing new, so a plain click on empty space leaves the selection cleared.
        QList<QWidget*> touched = event->modifiers().testFlag(Qt::ShiftModifier) ? selection() : QList<QWidget*>{};
        if (band.width() > 2 || band.height() > 2) {
            for (QWidget* control : controls())
                if (control->parentWidget() == bandContainer_ && !control->isHidden() && rectOf(*control).intersects(band)
                    && !touched.contains(control))
                    touched.append(control);
        }
        select(touched);
        break;
    }
    case Drag::Insert: {
        const QString className = insertClass_;
        // Insert mode ends before the control is made, so each insert places one control.
        setInsertClass(QString());
        createControl(className, band_.normalized());
        emit insertModeEnded();
        break;
    }
    case Drag::None:
        break;
    }
    startGeometry_.clear();
    update();
}

void DesignSurface::moveSelection(const QPoint& delta)
{
    // Locked controls are skipped. selectionChanged fires even when nothing could move.
    const QList<QWidget*> moving = movable();
    for (QWidget* control : moving)
        control->move(control->pos() + delta);
    changed(moving);
    emit selectionChanged();
}

void DesignSurface::resizeSelectionBy(const QPoint& delta)
{
    const QList<QWidget*> sizing = movable();
    for (QWidget* control : sizing)
        control->resize(qMax(4, control->width() + delta.x()), qMax(4, control->height() + delta.y()));
    changed(sizing);
    emit selectionChanged();
}

void DesignSurface::selectNearest(int key)
{
    const QList<QWidget*> selected = selection();
    const QList<QWidget*> all = controls();
    if (selected.isEmpty()) {
        if (!all.isEmpty())
            select(all.first());
        return;
    }
    const QPoint from = rectOf(*selected.first()).center();
    QWidget* best = nullptr;
    int bestDistance = INT_MAX;
    for (QWidget* control : all) {
        if (control == selected.first() || control->isHidden())
            continue;
        const QPoint d = rectOf(*control).center() - from;
        // A candidate counts only within 45 degrees of the key's direction. From a centre of (100,
        // 100), one at (60, 120) is ahead for Left: d is (-40, 20), and its distance is 60.
        const bool ahead = (key == Qt::Key_Left && d.x() < 0 && qAbs(d.y()) <= -d.x())
                           || (key == Qt::Key_Right && d.x() > 0 && qAbs(d.y()) <= d.x())
                           || (key == Qt::Key_Up && d.y() < 0 && qAbs(d.x()) <= -d.y())
                           || (key == Qt::Key_Down && d.y() > 0 && qAbs(d.x()) <= d.y());
        if (ahead && d.manhattanLength() < bestDistance) {
            best = control;
            bestDistance = d.manhattanLength();
        }
    }
    if (best)
        select(best);
}

void DesignSurface::selectNext(bool forward)
{
    const QList<QWidget*> all = controls();
    if (all.isEmpty())
        return;
    const QList<QWidget*> selected = selection();
    const qsizetype at = selected.isEmpty() ? -1 : all.indexOf(selected.first());
    // Backward adds size - 1 modulo size, so with 5 controls, going back from index 0 gives 4. A
    // selection not found among the controls starts at 0.
    const qsizetype next = at < 0 ? 0 : (at + (forward ? 1 : all.size() - 1)) % all.size();
    select(all.at(next));
}

void DesignSurface::selectParent()
{
    const QList<QWidget*> selected = selection();
    if (selected.isEmpty())
        return;
    QWidget* parent = selected.first()->parentWidget();
    // A control lying directly on the root gets null rather than the root, which is never
    // selectable.
    select(parent && parent != &root_ ? parent : nullptr);
}

void DesignSurface::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(*event))
        QWidget::keyPressEvent(event);
}

bool DesignSurface::isDesignKey(const QKeyEvent& event)
{
    const int key = event.key();
    // These must be the keys handleKey consumes; otherwise a form shortcut could take them before
    // the surface sees the key press.
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Delete
           || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape || key == Qt::Key_Return
           || key == Qt::Key_Enter || event.matches(QKeySequence::Copy) || event.matches(QKeySequence::Cut)
           || event.matches(QKeySequence::Paste);
}

bool DesignSurface::handleKey(QKeyEvent& keyEvent)
{
    QKeyEvent* event = &keyEvent;
    // Only Shift and Ctrl are considered. Ctrl+Shift moves by one grid step, Ctrl moves by one
    // pixel, Shift resizes by one pixel, and no modifier moves the selection to a neighbour.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow) {
        const QPoint unit(key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0, key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0);
        if (mods == (Qt::ControlModifier | Qt::ShiftModifier))
            moveSelection(unit * kGrid);
        else if (mods == Qt::ControlModifier)
            moveSelection(unit);
        else if (mods == Qt::ShiftModifier)
            resizeSelectionBy(unit);
        else
            selectNearest(key);
        return true;
    }
    if (event->matches(QKeySequence::Copy))
        copySelection();
    else if (event->matches(QKeySequence::Cut))
        cutSelection();
    else if (event->matches(QKeySequence::Paste))
        paste();
    else if (key == Qt::Key_Delete)
        deleteSelection();
    else if (key == Qt::Key_Tab)
        selectNext(true);
    else if (key == Qt::Key_Backtab)
        selectNext(false);
    else if (key == Qt::Key_Escape) {
        if (!insertClass_.isEmpty()) {
            setInsertClass(QString());
            emit insertModeEnded();
        } else {
            selectParent();
        }
    } else if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    return true;
}

} // namespace kb::designer

namespace kb::designer {

QMimeData* DesignSurface::fieldMimeData(const QString& sourceName, const QString& fieldName)
{
    // The caller takes ownership of the new object, as a drag does.
    auto* data = new QMimeData;
    data->setData(kFieldFormat, (sourceName + QLatin1Char('\n') + fieldName).toUtf8());
    data->setText(fieldName);
    return data;
}

void DesignSurface::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(kFieldFormat))
        event->acceptProposedAction();
}

void DesignSurface::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(kFieldFormat))
        event->acceptProposedAction();
}

void DesignSurface::dropEvent(QDropEvent* event)
{
    const QStringList parts = QString::fromUtf8(event->mimeData()->data(kFieldFormat)).split(QLatin1Char('\n'));
    // A payload that does not split into exactly two parts is left unaccepted.
    if (parts.size() != 2)
        return;
    event->acceptProposedAction();
    // Holding Ctrl at the drop asks the session to show the properties dialog.
    emit fieldDropped(parts.at(0), parts.at(1), event->position().toPoint(),
                      event->modifiers().testFlag(Qt::ControlModifier));
}

} // namespace kb::designer
