/*
 * Keeps the editing state of a ReportDesign held by reference: the selection and an undo history
 * of whole-design copies. Changes follow one order: record() pushes a copy of the current design
 * and marks it modified, the design is changed, then designChanged and, when the selection moves,
 * selectionChanged are emitted. setRect leaves recording to its caller; addObject and
 * removeSelected record themselves. undo restores the latest copy, and reset drops the history and
 * selection without touching the design.
 */
#include "bandedui/DesignEditing.h"

#include <QSet>

namespace kb::banded {
namespace {

// Undo keeps this many steps; a design of many objects is copied each time.
constexpr int kMostUndoSteps = 100;

} // namespace

DesignEditor::DesignEditor(ReportDesign& design, QObject* parent) : QObject(parent), design_(design) {}

Band* DesignEditor::band(const ObjectRef& ref)
{
    // Page-level refs (band -1) give null here; object() handles them itself.
    if (ref.page < 0 || ref.page >= design_.pages.size() || ref.band < 0)
        return nullptr;
    QList<Band>& bands = design_.pages[ref.page].bands;
    return ref.band < bands.size() ? &bands[ref.band] : nullptr;
}

ReportObject* DesignEditor::object(const ObjectRef& ref)
{
    if (!ref.isObject() || ref.page >= design_.pages.size())
        return nullptr;
    QList<ReportObject>* objects = &design_.pages[ref.page].objects;
    if (ref.band >= 0) {
        Band* owner = band(ref);
        if (!owner)
            return nullptr;
        objects = &owner->objects;
    }
    return ref.object < objects->size() ? &(*objects)[ref.object] : nullptr;
}

void DesignEditor::select(const ObjectRef& ref)
{
    // No signal when the selection is unchanged, so selecting the same thing again repaints
    // nothing.
    if (ref == selection_)
        return;
    selection_ = ref;
    emit selectionChanged();
}

void DesignEditor::record()
{
    history_.append(design_);
    // With the cap, the 101st recorded step drops the oldest.
    if (history_.size() > kMostUndoSteps)
        history_.removeFirst();
    // Stays true even after undoing back to the start; only reset clears it.
    modified_ = true;
}

bool DesignEditor::undo()
{
    if (history_.isEmpty())
        return false;
    design_ = history_.takeLast();
    // The restored design may lack the selected object or band, so the selection is cleared
    // instead of pointing at nothing.
    if (!object(selection_) && !band(selection_))
        selection_ = {};
    emit designChanged();
    emit selectionChanged();
    return true;
}

void DesignEditor::reset()
{
    history_.clear();
    selection_ = {};
    modified_ = false;
    emit designChanged();
    emit selectionChanged();
}

void DesignEditor::changed() { emit designChanged(); }

void DesignEditor::setRect(const ObjectRef& ref, const QRectF& rect)
{
    if (ReportObject* o = object(ref)) {
        // No undo step is recorded here; callers record before their first change.
        o->rect = rect;
        emit designChanged();
    }
}

ObjectRef DesignEditor::addObject(int page, int bandIndex, ObjectKind kind, QPointF position, const QString& text)
{
    ObjectRef ref{page, bandIndex, -1};
    // A missing band returns an empty ref without recording anything.
    if (!band(ref))
        return {};
    // Pointers into the design are taken after it was recorded: the copy shares its parts until one changes.
    record();
    Band* owner = band(ref);
    ReportObject o;
    o.kind = kind;
    // Lines are named Line plus a number and every other kind Memo plus a number.
    o.name = uniqueName(kind == ObjectKind::Line ? QStringLiteral("Line") : QStringLiteral("Memo"));
    o.text = text;
    o.font.pointSize = 8;
    // The position is snapped and y is clamped at 0; a line starts 100 wide and 0 high, anything
    // else 100×16.
    const QPointF at(snap(position.x()), snap(std::max(0.0, position.y())));
    o.rect = kind == ObjectKind::Line ? QRectF(at, QSizeF(100, 0)) : QRectF(at, QSizeF(100, 16));
    o.wordWrap = false;
    owner->objects.append(o);
    ref.object = int(owner->objects.size()) - 1;
    selection_ = ref;
    emit designChanged();
    emit selectionChanged();
    return ref;
}

void DesignEditor::removeSelected()
{
    if (!object(selection_))
        return;
    record();
    // Safe to index after the object() check above: a band-level selection has an existing band.
    QList<ReportObject>& objects = selection_.band >= 0 ? band(selection_)->objects : design_.pages[selection_.page].objects;
    objects.removeAt(selection_.object);
    selection_ = {};
    emit designChanged();
    emit selectionChanged();
}

QString DesignEditor::uniqueName(const QString& prefix)
{
    // Names are compared lower-cased, band names included, so a band called "memo1" keeps Memo1
    // from being given out.
    QSet<QString> used;
    for (const DesignPage& page : std::as_const(design_.pages)) {
        for (const ReportObject& object : page.objects)
            used.insert(object.name.toLower());
        for (const Band& band : page.bands) {
            used.insert(band.name.toLower());
            for (const ReportObject& object : band.objects)
                used.insert(object.name.toLower());
        }
    }
    // Takes the first free number: with Memo1 and Memo3 in use, the prefix "Memo" gives Memo2.
    for (int number = 1;; ++number) {
        const QString name = prefix + QString::number(number);
        if (!used.contains(name.toLower()))
            return name;
    }
}

} // namespace kb::banded
