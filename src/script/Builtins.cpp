/*
 * Finds a script routine by name, ignoring case. The first call builds one static hash over the
 * five group tables, keyed by lowercased name, and its values point into the tables' own entries.
 */
#include "script/Builtins.h"

#include <QHash>

namespace kb::script::detail {

const Builtin* findBuiltin(const QString& name)
{
    static const QHash<QString, const Builtin*> byName = [] {
        QHash<QString, const Builtin*> table;
        for (const BuiltinTable group : {textBuiltins(), numberBuiltins(), dateBuiltins(), miscBuiltins(), libraryBuiltins()}) {
            for (int i = 0; i < group.count; ++i)
                table.insert(QString::fromLatin1(group.entries[i].name).toLower(), &group.entries[i]);
        }
        return table;
    }();
    return byName.value(name.toLower(), nullptr);
}

} // namespace kb::script::detail
