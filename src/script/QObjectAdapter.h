#pragma once

#include "script/HostObject.h"

#include <QObject>
#include <QList>
#include <QPointer>
#include <functional>

namespace kb::script {

// What scripts may reach of an object beyond the common members below: a
// Delphi name and the Qt property or method it stands for. Nothing else of the
// object is offered, so a script cannot end its life (deleteLater) or change
// what the program relies on (the login identity of a connection).
struct ScriptMembers {
    struct Property {
        const char* name;
        const char* qtName;
        bool writable;
    };
    struct Method {
        const char* name;
        const char* qtName;
    };
    QList<Property> properties;
    QList<Method> methods;
};

// Offers a QObject to scripts: the members forms' scripts use, by their
// Delphi names, and its descendants by object name, so that
// "Form.edtOdano.Text := 'x'" sets the text of the child named edtOdano.
// Common members: Caption (text, title or window title), Text, ItemIndex
// (currentIndex), Hint (toolTip), Enabled, Visible, Checked, ReadOnly,
// MaxLength, Value, Date, Left/Top/Width/Height (geometry), and read-only
// Name, Count and Focused; the methods Clear, SetFocus, Show, Hide, Close,
// SelectAll and Repaint. An object deleted meanwhile gives a clear error
// instead of a crash.
class QObjectAdapter : public HostObject {
public:
    // own: the members of the object's kind, offered besides the common ones
    // (kept by the caller for the process).
    explicit QObjectAdapter(QObject* object, const ScriptMembers* own = nullptr);
    // Null for a null object. An adapter registered for the object's kind
    // (a dataset, a connection) is used when there is one.
    static std::shared_ptr<QObjectAdapter> wrap(QObject* object);

    // A richer adapter for some kinds of object; null for any other kind.
    using Factory = std::function<std::shared_ptr<QObjectAdapter>(QObject* object)>;
    // Registered once for the process, tried in order before the plain adapter.
    static void registerFactory(Factory factory);

    QObject* object() const { return object_; }

    QString className() const override;
    std::optional<Value> property(const QString& name) override;
    bool setProperty(const QString& name, const Value& value) override;
    std::optional<Value> callMethod(const QString& name, const ValueList& args) override;
    const void* identity() const override { return object_.data(); }

private:
    QObject& live() const;
    std::optional<QStringList> qtPropertiesFor(const QString& name, bool* writable) const;

    QPointer<QObject> object_;
    QString name_;
    const ScriptMembers* own_;
};

} // namespace kb::script
