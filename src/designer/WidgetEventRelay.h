#pragma once

#include "script/Value.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

namespace kb::designer {

// Carries the Qt events of one control to script routines: clicks of
// controls that are no buttons, double clicks, focus in and out, keys, and
// the closing of a drop-down. The control owns it.
class WidgetEventRelay : public QObject {
    Q_OBJECT

public:
    enum class Kind { Click, DblClick, Enter, Exit, KeyDown, KeyUp, KeyPress, CloseUp };
    // Runs a routine with the event's arguments (var ones come back changed).
    using Run = std::function<void(const QString& routine, script::ValueList& arguments)>;

    // nullopt when the event is none of these (or the control cannot raise it).
    static std::optional<Kind> kindOf(const QString& event, QWidget& control);
    // The relay of the control, made on first use.
    static WidgetEventRelay& of(QWidget& control, const Run& run);

    void add(Kind kind, const QString& routine);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WidgetEventRelay(QWidget& control, Run run);
    script::Value sender() const;
    bool keyDown(QObject& watched, QKeyEvent& event, Kind kind);
    bool keyPress(QObject& watched, QKeyEvent& event);
    void retype(QObject& watched, const QKeyEvent& original, int key, const QString& text);
    void runAll(Kind kind, script::ValueList& arguments);

    QWidget& control_;
    Run run_;
    QHash<int, QStringList> routines_;
    QPointer<QWidget> popup_;
    bool retyping_ = false;
};

} // namespace kb::designer
