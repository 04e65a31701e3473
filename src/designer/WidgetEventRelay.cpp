/*
 * Turns Qt events on one control into calls of script routines with Sender, Key and Shift
 * arguments. of() makes one relay per control, add() attaches routines per event kind, and
 * eventFilter runs every attached routine of the kind through the Run callback. Key routines may
 * change their Key argument. The relay then swallows the original key or sends a replacement,
 * which the retyping_ flag lets through untouched.
 */
#include "designer/WidgetEventRelay.h"

#include "script/QObjectAdapter.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace kb::designer {

namespace {

using script::Value;
using script::ValueList;

// Windows' virtual-key codes of the keys scripts test, and Qt's keys for them.
const std::pair<int, int> kVirtualKeys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},      {Qt::Key_Return, 13},  {Qt::Key_Enter, 13},
    {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},   {Qt::Key_PageUp, 33},  {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},      {Qt::Key_Home, 36},    {Qt::Key_Left, 37},    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},    {Qt::Key_Down, 40},    {Qt::Key_Insert, 45},  {Qt::Key_Delete, 46},
};

// Gives 0 for keys scripts do not see. Digits and letters have the same codes in both systems, and
// F1 to F12 map to 112 to 123, so F5 gives 116.
int virtualKey(int qtKey)
{
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 112 + (qtKey - Qt::Key_F1);
    for (const auto& [qt, vk] : kVirtualKeys)
        if (qt == qtKey)
            return vk;
    return 0;
}

// The reverse of virtualKey: for 13 the table lookup finds Qt::Key_Return first, so a routine
// setting Key to 13 produces Return.
int qtKeyOf(int vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk;
    if (vk >= 112 && vk <= 123)
        return Qt::Key_F1 + (vk - 112);
    for (const auto& [qt, virtualCode] : kVirtualKeys)
        if (virtualCode == vk)
            return qt;
    return 0;
}

// TShiftState as a set: ssShift, ssAlt, ssCtrl.
Value shiftState(Qt::KeyboardModifiers modifiers)
{
    ValueList state;
    if (modifiers & Qt::ShiftModifier)
        state.append(qint64(0));
    if (modifiers & Qt::AltModifier)
        state.append(qint64(1));
    if (modifiers & Qt::ControlModifier)
        state.append(qint64(2));
    return state;
}

// A change of focus inside the window, not the window losing or regaining it.
bool movesFocus(const QEvent& event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    // Excluded so that switching windows or opening a popup runs no OnEnter or OnExit.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

QWidget* dropDownOf(QWidget& control)
{
    // Only a combo box, or a date edit with a calendar popup, has a drop-down; the popup's window
    // is what gets hidden on close-up.
    if (auto* combo = qobject_cast<QComboBox*>(&control))
        return combo->view()->window();
    if (auto* date = qobject_cast<QDateTimeEdit*>(&control); date && date->calendarPopup())
        return date->calendarWidget()->window();
    return nullptr;
}

} // namespace

std::optional<WidgetEventRelay::Kind> WidgetEventRelay::kindOf(const QString& event, QWidget& control)
{
    static const std::pair<const char*, Kind> kinds[] = {
        {"OnClick", Kind::Click},       {"OnDblClick", Kind::DblClick}, {"OnEnter", Kind::Enter},
        {"OnExit", Kind::Exit},         {"OnKeyDown", Kind::KeyDown},   {"OnKeyUp", Kind::KeyUp},
        {"OnKeyPress", Kind::KeyPress}, {"OnCloseUp", Kind::CloseUp},
    };
    for (const auto& [name, kind] : kinds) {
        if (event.compare(QLatin1String(name), Qt::CaseInsensitive) != 0)
            continue;
        // OnCloseUp on a control without a drop-down counts as an event the control cannot raise.
        if (kind == Kind::CloseUp && !dropDownOf(control))
            return std::nullopt;
        return kind;
    }
    return std::nullopt;
}

WidgetEventRelay& WidgetEventRelay::of(QWidget& control, const Run& run)
{
    // A control has at most one relay, found among its direct children; if it exists, the run
    // passed in is ignored and the first one stays.
    if (auto* relay = control.findChild<WidgetEventRelay*>(QString(), Qt::FindDirectChildrenOnly))
        return *relay;
    return *new WidgetEventRelay(control, run);
}

WidgetEventRelay::WidgetEventRelay(QWidget& control, Run run) : QObject(&control), control_(control), run_(std::move(run))
{
    control.installEventFilter(this);
}

void WidgetEventRelay::add(Kind kind, const QString& routine)
{
    // Routines run in the order added, and a routine added twice runs twice.
    routines_[int(kind)].append(routine);
    if (kind == Kind::CloseUp && !popup_) {
        popup_ = dropDownOf(control_);
        if (popup_)
            popup_->installEventFilter(this);
    }
}

Value WidgetEventRelay::sender() const
{
    return Value(script::ObjectRef(script::QObjectAdapter::wrap(&control_)));
}

void WidgetEventRelay::runAll(Kind kind, ValueList& arguments)
{
    // The routine may free nothing of the control (the script fence), but a
    // routine list changed by a reload is read afresh for each one.
    const QStringList routines = routines_.value(int(kind));
    for (const QString& routine : routines)
        run_(routine, arguments);
}

bool WidgetEventRelay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == popup_) {
        // After the drop-down's choice has reached the control, as its routine reads it.
        if (event->type() == QEvent::Hide)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    ValueList arguments{sender()};
                    runAll(Kind::CloseUp, arguments);
                },
                Qt::QueuedConnection);
        return false;
    }
    if (watched != &control_)
        return false;
    const auto simple = [&](Kind kind) {
        if (routines_.contains(int(kind))) {
            ValueList arguments{sender()};
            runAll(kind, arguments);
        }
        return false;
    };
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        // A left release outside the control, as after a press dragged away, is no click.
        if (mouse.button() == Qt::LeftButton && control_.rect().contains(mouse.position().toPoint()))
            return simple(Kind::Click);
        return false;
    }
    case QEvent::MouseButtonDblClick:
        return simple(Kind::DblClick);
    case QEvent::FocusIn:
        return movesFocus(*event) ? simple(Kind::Enter) : false;
    case QEvent::FocusOut:
        return movesFocus(*event) ? simple(Kind::Exit) : false;
    case QEvent::KeyPress: {
        if (retyping_)
            return false;
        auto& key = static_cast<QKeyEvent&>(*event);
        // When the key routines swallowed or replaced the key, the OnKeyPress routines do not run
        // for it.
        return keyDown(*watched, key, Kind::KeyDown) || keyPress(*watched, key);
    }
    case QEvent::KeyRelease:
        // Key routines can swallow the release too, by changing Key; no replacement is sent for
        // it.
        return !retyping_ && keyDown(*watched, static_cast<QKeyEvent&>(*event), Kind::KeyUp);
    default:
        return false;
    }
}

bool WidgetEventRelay::keyDown(QObject& watched, QKeyEvent& event, Kind kind)
{
    const int vk = virtualKey(event.key());
    if (!routines_.contains(int(kind)) || vk == 0)
        return false;
    ValueList arguments{sender(), qint64(vk), shiftState(event.modifiers())};
    runAll(kind, arguments);
    const qint64 changed = arguments[1].isNumber() ? arguments[1].toInteger() : 0;
    // Key left alone passes the event on. Any other value swallows it, and on KeyDown a known key
    // also sends a replacement: turning Tab (9) into 13 makes the control receive Return.
    if (changed == vk)
        return false;
    if (changed != 0 && kind == Kind::KeyDown && qtKeyOf(int(changed)) != 0)
        retype(watched, event, qtKeyOf(int(changed)), QString());
    return true;
}

bool WidgetEventRelay::keyPress(QObject& watched, QKeyEvent& event)
{
    if (!routines_.contains(int(Kind::KeyPress)) || event.text().isEmpty())
        return false;
    const QString typed = event.text().left(1);
    ValueList arguments{sender(), typed};
    runAll(Kind::KeyPress, arguments);
    // A Key that is no longer a string counts as cleared and swallows the character.
    const QString changed = arguments[1].type() == Value::Type::String ? arguments[1].toStringRef() : QString();
    if (changed == typed)
        return false;
    // Cleared, or set to the NUL character, only swallows. Otherwise the first character is
    // resent: 'a' as key 'A' with text "a", and carriage return, tab and backspace as their keys.
    if (!changed.isEmpty() && changed != QString(QChar(0))) {
        const QChar c = changed[0];
        const int key = c == QLatin1Char('\r') ? int(Qt::Key_Return)
                        : c == QLatin1Char('\t') ? int(Qt::Key_Tab)
                        : c == QLatin1Char('\b') ? int(Qt::Key_Backspace)
                                                 : int(c.toUpper().unicode());
        retype(watched, event, key, changed.left(1));
    }
    return true;
}

void WidgetEventRelay::retype(QObject& watched, const QKeyEvent& original, int key, const QString& text)
{
    QKeyEvent replacement(QEvent::KeyPress, key, original.modifiers(), text);
    retyping_ = true;
    // sendEvent delivers at once, so the flag is set exactly while the replacement is handled.
    QCoreApplication::sendEvent(&watched, &replacement);
    retyping_ = false;
}

} // namespace kb::designer
