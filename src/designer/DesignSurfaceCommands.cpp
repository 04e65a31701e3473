// The commands of design mode over the selected controls.
#include "designer/DesignSurface.h"

#include "designer/ControlDescription.h"
#include "designer/DesignClasses.h"
#include "designer/LayoutReplay.h"

#include "core/UserInterface.h"
#include "data/dataset/DataSetError.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMimeData>
#include <algorithm>

namespace kb::designer {
namespace {

// Dynamic property that marks a control as locked. The align, size, grid and delete commands skip
// any control that has it set to true.
constexpr char kLocked[] = "kbLocked";
// MIME type under which copied rows go to the clipboard. Paste ignores clipboard content without
// it, so plain text copied elsewhere is never pasted as controls.
const QString kClipboardFormat = QStringLiteral("application/x-kartbas-design-controls");

// Writes a layout row as a JSON object with short keys. fromJson reads the same keys back, so a
// key renamed here needs the same change there. The row's tab order is not written.
QJsonObject toJson(const LayoutRow& r)
{
    return {{QStringLiteral("name"), r.objectName},      {QStringLiteral("class"), r.className},
            {QStringLiteral("parent"), r.parentName},    {QStringLiteral("left"), r.left},
            {QStringLiteral("top"), r.top},              {QStringLiteral("width"), r.width},
            {QStringLiteral("height"), r.height},        {QStringLiteral("visible"), r.visible},
            {QStringLiteral("field"), r.fieldName},      {QStringLiteral("source"), r.dataSourceName},
            {QStringLiteral("choices"), r.choices},      {QStringLiteral("listField"), r.listField},
            {QStringLiteral("keyField"), r.keyField},    {QStringLiteral("listSql"), r.listSql},
            {QStringLiteral("listSource"), r.listSourceName}, {QStringLiteral("caption"), r.caption}};
}

// A missing key becomes an empty string or zero. The exception is "visible", which defaults to
// true, so a row without it pastes as a shown control.
LayoutRow fromJson(const QJsonObject& o)
{
    LayoutRow r;
    r.objectName = o.value(QStringLiteral("name")).toString();
    r.className = o.value(QStringLiteral("class")).toString();
    r.parentName = o.value(QStringLiteral("parent")).toString();
    r.left = o.value(QStringLiteral("left")).toInt();
    r.top = o.value(QStringLiteral("top")).toInt();
    r.width = o.value(QStringLiteral("width")).toInt();
    r.height = o.value(QStringLiteral("height")).toInt();
    r.visible = o.value(QStringLiteral("visible")).toBool(true);
    r.fieldName = o.value(QStringLiteral("field")).toString();
    r.dataSourceName = o.value(QStringLiteral("source")).toString();
    r.choices = o.value(QStringLiteral("choices")).toString();
    r.listField = o.value(QStringLiteral("listField")).toString();
    r.keyField = o.value(QStringLiteral("keyField")).toString();
    r.listSql = o.value(QStringLiteral("listSql")).toString();
    r.listSourceName = o.value(QStringLiteral("listSource")).toString();
    r.caption = o.value(QStringLiteral("caption")).toString();
    return r;
}

// A control the designer or a replayed layout made; the form's own controls are only hidden.
bool madeByDesign(const QWidget& control) { return !control.property("kbDesignClass").toString().isEmpty(); }

} // namespace

// An unset property reads as false, so a control that was never locked counts as unlocked.
bool DesignSurface::isLocked(const QWidget& control) { return control.property(kLocked).toBool(); }

void DesignSurface::toggleLock()
{
    const QList<QWidget*> selected = selection();
    // Locks every selected control when any of them is unlocked, and unlocks only when all are
    // locked. With one locked and one free control, both end up locked. An empty selection changes
    // nothing but still repaints and signals.
    const bool lock = std::any_of(selected.cbegin(), selected.cend(), [](QWidget* c) { return !isLocked(*c); });
    for (QWidget* control : selected)
        control->setProperty(kLocked, lock);
    update();
    emit selectionChanged();
}

void DesignSurface::align(Align kind)
{
    const QList<QWidget*> selected = selection();
    if (selected.isEmpty())
        return;
    // The first selected control is the anchor the others line up with. It still sets the target
    // when it is locked itself.
    const QRect anchor = selected.first()->geometry();
    QList<QWidget*> moved;
    for (QWidget* control : selected) {
        if (isLocked(*control))
            continue;
        QRect r = control->geometry();
        // The parent's own rectangle, with origin zero; only the two center-in-parent kinds use
        // it.
        const QRect parent = control->parentWidget()->rect();
        switch (kind) {
        case Align::Lefts: r.moveLeft(anchor.left()); break;
        case Align::Rights: r.moveRight(anchor.right()); break;
        case Align::Tops: r.moveTop(anchor.top()); break;
        case Align::Bottoms: r.moveBottom(anchor.bottom()); break;
        // Example: an anchor at left 10 and 100 wide has center x (10+109)/2 = 59, so a control 40
        // wide moves to left 39.
        case Align::HorizontalCenters: r.moveLeft(anchor.center().x() - r.width() / 2); break;
        case Align::VerticalCenters: r.moveTop(anchor.center().y() - r.height() / 2); break;
        // Example: with a parent 300 wide, a control 100 wide moves to left (300-100)/2 = 100.
        case Align::CenterInParentH: r.moveLeft((parent.width() - r.width()) / 2); break;
        case Align::CenterInParentV: r.moveTop((parent.height() - r.height()) / 2); break;
        }
        // Only controls whose geometry really changed are reported, so changed may receive an
        // empty list.
        if (r != control->geometry()) {
            control->setGeometry(r);
            moved.append(control);
        }
    }
    changed(moved);
    emit selectionChanged();
}

void DesignSurface::resizeSelection(Size kind)
{
    const QList<QWidget*> selected = selection();
    // With fewer than two selected controls there is nothing to compare.
    if (selected.size() < 2)
        return;
    // The extremes are taken over every selected control, locked ones included, so a locked
    // control can set the size without being resized. Example: widths 50, 80 and 65 with
    // WidthToSmallest give 50.
    int width = selected.first()->width();
    int height = selected.first()->height();
    for (QWidget* control : selected) {
        width = kind == Size::WidthToSmallest ? qMin(width, control->width()) : qMax(width, control->width());
        height = kind == Size::HeightToSmallest ? qMin(height, control->height()) : qMax(height, control->height());
    }
    QList<QWidget*> sized;
    for (QWidget* control : selected) {
        if (isLocked(*control))
            continue;
        // Only the dimension named by the kind changes; the other one keeps the control's own
        // value.
        const bool widths = kind == Size::WidthToSmallest || kind == Size::WidthToLargest;
        const QSize size = widths ? QSize(width, control->height()) : QSize(control->width(), height);
        if (size != control->size()) {
            control->resize(size);
            sized.append(control);
        }
    }
    changed(sized);
    emit selectionChanged();
}

void DesignSurface::alignToGrid()
{
    QList<QWidget*> moved;
    for (QWidget* control : selection()) {
        if (isLocked(*control))
            continue;
        const QPoint p = control->pos();
        // Rounds each coordinate to the nearest multiple of kGrid: 13 gives (13+4)/8*8 = 16, 11
        // gives 8, and the halfway value 12 gives 16.
        const QPoint snapped((p.x() + kGrid / 2) / kGrid * kGrid, (p.y() + kGrid / 2) / kGrid * kGrid);
        if (snapped != p) {
            control->move(snapped);
            moved.append(control);
        }
    }
    changed(moved);
    emit selectionChanged();
}

void DesignSurface::deleteSelection()
{
    QStringList names;
    QList<QWidget*> hidden;
    for (QWidget* control : selection()) {
        if (isLocked(*control))
            continue;
        if (!madeByDesign(*control)) {
            // A control of the form itself comes back with the form: it is hidden instead.
            control->hide();
            hidden.append(control);
            continue;
        }
        // Names are gathered for the control and for every designable control inside it, because
        // deleteLater removes the inner ones with it.
        names << control->objectName();
        for (QWidget* inner : control->findChildren<QWidget*>())
            if (isDesignable(*inner))
                names << inner->objectName();
        // deleteLater defers destruction until control returns to the event loop, so the
        // selection's pointers stay usable during this loop. hide takes the control off screen at
        // once.
        control->deleteLater();
        control->hide();
    }
    // The selection is cleared before anything is reported. Only hidden controls go to changed;
    // deleted ones are reported by name, and only when there are any.
    select(QList<QWidget*>{});
    changed(hidden);
    if (!names.isEmpty())
        emit controlsDeleted(names);
}

void DesignSurface::copySelection()
{
    QJsonArray rows;
    QStringList names;
    for (QWidget* control : selection()) {
        // Each control is described as a LayoutRow, the same row shape a stored layout is read
        // into.
        rows.append(toJson(DescribeControl(*control).row));
        names << control->objectName();
    }
    // With nothing selected the clipboard is left as it was.
    if (rows.isEmpty())
        return;
    auto* data = new QMimeData;
    data->setData(kClipboardFormat, QJsonDocument(rows).toJson(QJsonDocument::Compact));
    // A plain-text alternative, with the control names one per line, for targets that do not read
    // the private format.
    data->setText(names.join(QLatin1Char('\n')));
    QApplication::clipboard()->setMimeData(data);
}

void DesignSurface::cutSelection()
{
    // Copy must come first, because delete clears the selection and schedules the controls for
    // deletion. Locked controls are copied but, since delete skips them, they stay on the form.
    copySelection();
    deleteSelection();
}

void DesignSurface::paste()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(kClipboardFormat))
        return;
    // Unreadable JSON yields an empty array, so nothing is pasted.
    const QJsonArray rows = QJsonDocument::fromJson(data->data(kClipboardFormat)).array();
    // Into the selected container, else where the copies came from, else the root.
    const QList<QWidget*> selected = selection();
    // A container becomes the target only when it is the single selected control.
    QWidget* target = selected.size() == 1 && isContainer(*selected.first()) ? selected.first() : nullptr;
    QList<QWidget*> made;
    QStringList problems;
    for (const QJsonValue& value : rows) {
        LayoutRow row = fromJson(value.toObject());
        // Rows whose class is not a control class, such as field rows, are skipped.
        if (!IsControlClass(row.className))
            continue;
        QWidget* parent = target;
        if (!parent) {
            // Without a target, each copy goes back to the parent its row names, as long as that
            // parent still exists and is the root or a designable control; otherwise it goes to
            // the root.
            auto* original = form_.findChild<QWidget*>(row.parentName);
            parent = original && (original == &root_ || isDesignable(*original)) ? original : &root_;
        }
        QWidget* control = CreateDesignControl(row.className, *parent);
        // Each pasted control gets a fresh name from the naming rule. The row takes that name too,
        // so data settings and error text use it.
        control->setObjectName(NewComponentName(form_, row.className));
        row.objectName = control->objectName();
        // The copy is shifted by one grid step (8 pixels) right and down from its copied position,
        // so it does not sit exactly on its original.
        control->setGeometry(row.left + kGrid, row.top + kGrid, row.width, row.height);
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(row.caption);
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(row.caption);
        // A failing data binding is recorded but does not stop the paste; the control is still
        // shown and selected.
        try {
            ApplyDataSettings(form_, *control, row, connection);
        } catch (const std::exception& error) {
            problems << row.objectName + QStringLiteral(": ") + data::errorText(error);
        }
        control->show();
        made.append(control);
    }
    // raise() restacks the surface above its sibling widgets after the new controls are shown.
    raise();
    changed(made);
    select(made);
    // All binding failures are shown together, one per line, after the pasted controls are
    // selected.
    if (!problems.isEmpty())
        ui().showError(problems.join(QLatin1Char('\n')));
}

QList<QWidget*> DesignSurface::tabOrderOfSelection() const
{
    const QList<QWidget*> selected = selection();
    // With nothing selected, the root's direct controls are listed. Otherwise the list holds all
    // controls sharing the first selected control's parent, whether selected or not.
    QWidget* parent = selected.isEmpty() ? &root_ : selected.first()->parentWidget();
    QList<QWidget*> order;
    for (QWidget* control : controls())
        if (control->parentWidget() == parent && control->focusPolicy() != Qt::NoFocus)
            order.append(control);
    // stable_sort keeps the order given by controls() for controls with the same TabPosition.
    std::stable_sort(order.begin(), order.end(),
                     [](QWidget* a, QWidget* b) { return TabPosition(*a) < TabPosition(*b); });
    return order;
}

void DesignSurface::setTabOrder(const QList<QWidget*>& order)
{
    // Links each control to the next: for A, B, C it sets A→B and B→C. With fewer than two
    // controls nothing is linked, but changed is still emitted.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    changed(order);
}

} // namespace kb::designer
