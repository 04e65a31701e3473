#pragma once

#include "script/HostObject.h"

#include <QStringList>
#include <functional>

namespace kb::script {

// TStrings as scripts use them, over a list of their own (TStringList.Create)
// or over what a program object holds (a memo's Lines, a combo box's Items, a
// query's SQL): Count, Text, CommaText, Delimiter, StrictDelimiter,
// DelimitedText, Sorted, Strings[i] and the default index, Names[i],
// Values[name], Add, Append, IndexOf, IndexOfName, Sort, Clear, Delete,
// Insert, Exchange, SaveToFile/LoadFromFile (files of the program folder
// only) and Free. Text ends each line with CR LF, as the files sites read do.
class StringsObject : public HostObject {
public:
    using Getter = std::function<QStringList()>;
    using Setter = std::function<void(const QStringList&)>;

    StringsObject(QString className, Getter get, Setter set);
    // A TStringList of its own.
    static std::shared_ptr<StringsObject> newList();

    QString className() const override { return className_; }
    std::optional<Value> property(const QString& name) override;
    bool setProperty(const QString& name, const Value& value) override;
    std::optional<Value> callMethod(const QString& name, const ValueList& args) override;
    std::optional<Value> indexedProperty(const QString& name, const ValueList& indices) override;
    bool setIndexedProperty(const QString& name, const ValueList& indices, const Value& value) override;

private:
    qsizetype position(const QStringList& lines, const Value& index) const;
    void store(QStringList lines);

    QString className_;
    Getter get_;
    Setter set_;
    QChar delimiter_ = QLatin1Char(',');
    bool strictDelimiter_ = false;
    bool sorted_ = false;
};

// The path of a file a script names, inside the program folder (relative
// names start there); throws HostError for any other place.
QString programFolderPath(const QString& name);

} // namespace kb::script
