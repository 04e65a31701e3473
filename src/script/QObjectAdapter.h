#pragma once

#include "script/HostObject.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace kb::script {

// Offers any QObject to scripts: its Qt properties, its public slots and
// invokable methods, and its descendants by object name, so that
// "Form.edtOdano.Text := 'x'" sets the text of the child named edtOdano.
// Delphi names map to their Qt counterparts: Caption (text, title or window
// title), ItemIndex (currentIndex), Hint (toolTip), Name (objectName), and
// Left/Top/Width/Height (geometry). An object deleted meanwhile gives a clear
// error instead of a crash.
class QObjectAdapter : public HostObject {
public:
    explicit QObjectAdapter(QObject* object);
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

    QPointer<QObject> object_;
    QString name_;
};

} // namespace kb::script
