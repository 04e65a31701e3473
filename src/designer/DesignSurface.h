#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QMimeData;

namespace kb::data {
class TZenvaroDB;
}

namespace kb::designer {

// The designed area in design mode: a transparent layer over the root that
// takes every mouse and key event, so the controls under it are selected,
// moved and resized instead of acting. It draws the selection handles.
//
// Mouse: a click selects (Shift+click adds or removes), a drag moves the
// selection, a drag on a handle resizes, a drag on empty ground draws a band
// that selects what it touches; in insert mode a click or drag makes a control
// of the chosen class. Keys: Ctrl+arrows move by a pixel (with Shift by the
// grid), Shift+arrows resize, arrows select the nearest control that way,
// Tab walks the controls, Delete, Ctrl+C/X/V, Esc selects the parent.
// The split into files: DesignSurface.cpp (mouse, keys, drawing),
// DesignSurfaceCommands.cpp (align, size, lock, delete, clipboard, tab order).
class DesignSurface : public QWidget {
    Q_OBJECT

public:
    enum class Align { Lefts, Rights, Tops, Bottoms, HorizontalCenters, VerticalCenters, CenterInParentH, CenterInParentV };
    enum class Size { WidthToSmallest, WidthToLargest, HeightToSmallest, HeightToLargest };
    static constexpr int kGrid = 8;

    DesignSurface(QWidget& form, QWidget& root);
    ~DesignSurface() override;

    QWidget& form() const { return form_; }
    QWidget& root() const { return root_; }

    // The controls that can be designed: named children of the root and of
    // the containers on it, the deepest first at any point.
    QList<QWidget*> controls() const;
    bool isDesignable(const QWidget& widget) const;
    QList<QWidget*> selection() const;
    void select(const QList<QWidget*>& controls);
    void select(QWidget* control) { select(control ? QList<QWidget*>{control} : QList<QWidget*>{}); }

    // Insert mode for a design class; empty: back to selecting.
    void setInsertClass(const QString& className);
    QString insertClass() const { return insertClass_; }
    // Makes a control of the class at the place (in the root's coordinates),
    // named by the naming rule, inside the container there; null for a class
    // that is not a control class.
    QWidget* createControl(const QString& className, const QRect& place);

    bool snapToGrid = false;

    // What a drag from the field list carries, and how the surface reads it.
    static QMimeData* fieldMimeData(const QString& sourceName, const QString& fieldName);

    // Commands over the selection (DesignSurfaceCommands.cpp).
    void align(Align kind);
    void resizeSelection(Size kind);
    void alignToGrid();
    void toggleLock();
    static bool isLocked(const QWidget& control);
    void deleteSelection();
    void copySelection();
    void cutSelection();
    void paste();
    // The named, focusable controls sharing the first selected control's parent, in tab order.
    QList<QWidget*> tabOrderOfSelection() const;
    void setTabOrder(const QList<QWidget*>& order);

    // Pasted controls are bound on it (a look-up list given by its SELECT opens there).
    data::TZenvaroDB* connection = nullptr;

signals:
    void selectionChanged();
    // Controls added, moved, resized or otherwise changed.
    void controlsChanged(const QList<QWidget*>& controls);
    // Names of controls that were deleted (and their named controls inside).
    void controlsDeleted(const QStringList& names);
    // Insert mode ended (a control was made, or Esc).
    void insertModeEnded();
    // A field of the field list was dropped at the point (Ctrl held: ask first).
    void fieldDropped(const QString& sourceName, const QString& fieldName, const QPoint& at, bool askProperties);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    enum class Drag { None, Move, Resize, Band, Insert };

    static bool isDesignKey(const QKeyEvent& event);
    // True when the key was a design key and was handled.
    bool handleKey(QKeyEvent& event);

    QRect rectOf(const QWidget& control) const;
    QWidget* controlAt(const QPoint& point) const;
    QWidget* containerAt(const QPoint& point) const;
    bool isContainer(const QWidget& widget) const;
    // Handle 0..7 of the single selected control at the point; -1 when none.
    int handleAt(const QPoint& point) const;
    QList<QWidget*> movable() const;
    void moveSelection(const QPoint& delta);
    void resizeSelectionBy(const QPoint& delta);
    void selectNearest(int key);
    void selectNext(bool forward);
    void selectParent();
    void followRoot();
    void changed(const QList<QWidget*>& controls);

    QWidget& form_;
    QWidget& root_;
    QList<QPointer<QWidget>> selection_;
    QString insertClass_;

    Drag drag_ = Drag::None;
    QPoint pressPoint_;
    QPoint lastPoint_;
    int handle_ = -1;
    QMap<QWidget*, QRect> startGeometry_;
    QRect band_;
    QPointer<QWidget> bandContainer_;
};

} // namespace kb::designer
