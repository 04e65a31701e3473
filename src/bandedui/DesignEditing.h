#pragma once

#include "banded/DesignModel.h"

#include <QObject>

namespace kb::banded {

// An object of a design by its place: page, band (-1 for an object lying on
// the page) and index; a band alone when Object is -1.
struct ObjectRef {
    int page = -1;
    int band = -1;
    int object = -1;
    bool isObject() const { return page >= 0 && object >= 0; }
    bool isBand() const { return page >= 0 && band >= 0 && object < 0; }
    bool operator==(const ObjectRef&) const = default;
};

// The design the designer edits, its selection and its undo history. Every
// change records the design first (record()), so undo() steps back one change.
class DesignEditor : public QObject {
    Q_OBJECT
public:
    static constexpr double kGrid = 4;  // pixels; positions snap to it
    explicit DesignEditor(ReportDesign& design, QObject* parent = nullptr);

    ReportDesign& design() { return design_; }
    ReportObject* object(const ObjectRef& ref);
    Band* band(const ObjectRef& ref);

    const ObjectRef& selection() const { return selection_; }
    void select(const ObjectRef& ref);

    // Keeps the design as it is now for undo; call before changing it.
    void record();
    bool canUndo() const { return !history_.isEmpty(); }
    bool undo();
    // The design was replaced (loaded): no selection, no history.
    void reset();
    bool modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }
    // Tells the views that the design changed.
    void changed();

    static double snap(double value) { return qRound(value / kGrid) * kGrid; }
    void setRect(const ObjectRef& ref, const QRectF& rect);  // without recording
    // Adds an object to a band at Position (within the band); selected.
    ObjectRef addObject(int page, int band, ObjectKind kind, QPointF position, const QString& text = QString());
    void removeSelected();
    // A name of the design not in use yet: Prefix followed by a number.
    QString uniqueName(const QString& prefix);

signals:
    void designChanged();
    void selectionChanged();

private:
    ReportDesign& design_;
    ObjectRef selection_;
    QList<ReportDesign> history_;
    bool modified_ = false;
};

} // namespace kb::banded
