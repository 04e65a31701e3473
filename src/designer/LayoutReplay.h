#pragma once

#include "designer/DesignClasses.h"

#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace kb::data {
class DataSet;
class TZenvaroDB;
}

namespace kb::designer {

// One row of FORMDETAY: a control a site designed onto a form, or moved,
// resized or hid there.
struct LayoutRow {
    QString objectName;     // OBJEADI
    QString className;      // CLASSNAME
    QString parentName;     // PARENT
    int top = 0;            // UST
    int left = 0;           // SOL
    int height = 0;         // YUKSEKLIK
    int width = 0;          // GENISLIK
    bool visible = true;    // GORUNUR
    int tabOrder = 0;       // SIRALAMA
    QString fieldName;      // ALANADI
    QString dataSourceName; // TABLOADI
    QString choices;        // SECIMLISTESI, one item per line
    QString listField;      // LLISTEALANI
    QString keyField;       // LKEYALANI
    QString listSql;        // LTABLOSQL
    QString listSourceName; // LVERIKAYNAGI
    QString caption;        // CAPTION
};

// The rows of a form, in the order they were stored.
QList<LayoutRow> ReadLayoutRows(data::TZenvaroDB& connection, const QString& formName);

// The name of a new component: the class name without its leading "T" and
// the lowest number from 1 up that no component of the form uses yet.
QString NewComponentName(const QObject& form, const QString& className);

// Binds a control as the row says (its data source and field, a combo box's
// items, a look-up's list), replacing what it was bound to before. A look-up
// list given only by its SELECT is opened on the connection as a new dataset
// and data source of the form. Throws DataSetError when the list cannot open.
void ApplyDataSettings(QWidget& form, QWidget& control, const LayoutRow& row, data::TZenvaroDB* connection);

// The data source a control is bound to, or was given without a field yet.
QString BoundDataSourceName(const QWidget& control);

// What a look-up combo box was bound to: its list's data source, list and
// key fields, and the list dataset itself (null when it has none).
struct LookupSettings {
    QString listSourceName;
    QString listField;
    QString keyField;
    data::DataSet* list = nullptr;
};
LookupSettings LookupSettingsOf(const QWidget& control);

// Replays the rows on the form: a control the form lacks is made when its
// class is creatable and bound to its data source and field; every control
// named gets its place, size, visibility, caption and tab order; then its
// parent. A row that cannot be replayed is passed over and its problem is
// returned, one line per row; the rest of the layout still applies. The
// connection opens the look-up lists given by their SELECT.
QStringList ReplayLayout(QWidget& form, const QList<LayoutRow>& rows, data::TZenvaroDB* connection);

} // namespace kb::designer
