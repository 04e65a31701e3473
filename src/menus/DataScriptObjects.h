#pragma once

#include "script/QObjectAdapter.h"

namespace kb {
class TFSDM;
}

namespace kb::data {
class Connection;
class DataSet;
} // namespace kb::data

namespace kb::menus {

// Scripts see the program's datasets and connections through these, besides
// the common members of every object: a dataset's FieldByName, Fields[i],
// FieldValues, FieldCount, State, SQL, ParamByName, Locate, Refresh, navigation,
// editing and its "e" settings (the branch ones read-only); a field's Value and
// As... conversions; a
// connection's Execute and Connected, never its login tags. The statements run
// on the program's own connection, so they carry the logged-in user's tags
// and audit rows.
class DataSetAdapter : public script::QObjectAdapter {
public:
    explicit DataSetAdapter(data::DataSet* dataSet);
    std::optional<script::Value> property(const QString& name) override;
    std::optional<script::Value> callMethod(const QString& name, const script::ValueList& args) override;
    // Fields[i], and the default FieldValues['NAME'].
    std::optional<script::Value> indexedProperty(const QString& name, const script::ValueList& indices) override;
    bool setIndexedProperty(const QString& name, const script::ValueList& indices, const script::Value& value) override;

private:
    data::DataSet& dataSet() const;
    std::optional<script::Value> dataSetProperty(const QString& name);
    std::optional<script::Value> dataSetMethod(const QString& name, const script::ValueList& args);
    // The statement as lines (SQL.Text, SQL.Add).
    script::ObjectRef sqlLines();
};

class ConnectionAdapter : public script::QObjectAdapter {
public:
    explicit ConnectionAdapter(data::Connection* connection);
    std::optional<script::Value> property(const QString& name) override;
    std::optional<script::Value> callMethod(const QString& name, const script::ValueList& args) override;

private:
    data::Connection& connection() const;
};

// Registers the adapters above with the script engine (once per process), so
// that datasets and connections found on forms by name get them too.
void registerDataScriptObjects();

// "TFSDM": the connections, the shared queries, and the login state (read-only;
// never the password).
script::ObjectRef systemDataModuleObject(TFSDM& sdm);

} // namespace kb::menus
