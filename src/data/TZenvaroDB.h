#pragma once

#include "data/dataset/Connection.h"

namespace kb::data {

// The framework's connection: an ADO-style connection with the logged-in
// user's tags, which the datasets on it read for their audit rows and branch
// stamping.
class TZenvaroDB : public Connection {
    Q_OBJECT
    Q_PROPERTY(QString eUserCode MEMBER eUserCode)
    Q_PROPERTY(QString eUserLang MEMBER eUserLang)
    Q_PROPERTY(QString eSUBEID MEMBER eSUBEID)

public:
    explicit TZenvaroDB(QObject* parent = nullptr);
    ~TZenvaroDB() override;

    // While not empty, datasets on this connection write audit rows; its first
    // 15 characters are the user of those rows.
    QString eUserCode;
    QString eUserLang;
    // Branch id of the logged-in user; empty when the user has none.
    QString eSUBEID;

    // The connection a dataset without one takes (the system data module's DB);
    // null until one is set. A connection that is destroyed stops being the default.
    static TZenvaroDB* defaultConnection();
    static void setDefaultConnection(TZenvaroDB* connection);
};

} // namespace kb::data
