/*
 * Stores a designed form in the database inside one transaction. It first deletes the FORMDETAY
 * rows of removed controls. It then writes one row per saved control found under each changed
 * widget, inserting or editing by form and object name. Finally it makes sure the form has a
 * FORMLAR row and updates that row's script, events and window state. IsSavedControl decides which
 * widgets get rows.
 */
#include "designer/DesignSaving.h"

#include "designer/ControlDescription.h"
#include "designer/DesignClasses.h"

#include "data/SqlLiterals.h"
#include "data/TDDSet.h"
#include "data/TZenvaroDB.h"

#include <QSet>
#include <QWidget>

namespace kb::designer {
namespace {

// Every statement for the form reuses this quoted WHERE clause.
QString formCondition(const QString& formName) { return QStringLiteral(" WHERE FORMADI=") + QuotedSql(formName); }

// seen keeps a control from being written twice when one changed widget lies inside another. The
// walk descends even into controls that are not saved themselves, so their children are still
// reached.
void collect(QWidget& control, const DesignChanges& changes, QList<QWidget*>& out, QSet<QWidget*>& seen)
{
    if (seen.contains(&control))
        return;
    seen.insert(&control);
    if (IsSavedControl(control, changes))
        out.append(&control);
    for (QWidget* child : control.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        collect(*child, changes, out, seen);
}

void writeRow(data::TZenvaroDB& connection, const QString& formName, const QWidget& control)
{
    const ControlDescription d = DescribeControl(control);
    const LayoutRow& r = d.row;
    data::TDDSet row;
    row.setConnection(&connection);
    row.setCommandText(QStringLiteral(
        "SELECT * FROM FORMDETAY WHERE FORMDETAY.FORMADI = :FORMADI AND FORMDETAY.OBJEADI = :OBJEADI"));
    row.setParamValue(QStringLiteral("FORMADI"), formName);
    row.setParamValue(QStringLiteral("OBJEADI"), r.objectName);
    row.open();
    // No row yet means an insert; otherwise the existing row is edited.
    if (row.isEmpty())
        row.insert();
    else
        row.edit();
    const auto set = [&row](const char* field, const QVariant& value) {
        row.fieldByName(QString::fromLatin1(field)).setValue(value);
    };
    set("CLASSNAME", r.className);
    set("PARENT", r.parentName);
    // Each nested value is written only when the value before it exists. On an edited row, skipped
    // fields keep whatever they held before.
    if (!r.fieldName.isEmpty()) {
        set("ALANADI", r.fieldName);
        if (!r.dataSourceName.isEmpty()) {
            set("TABLOADI", r.dataSourceName);
            if (!d.fieldClass.isEmpty()) {
                set("ALANTIPI", d.fieldClass);
                set("ALANUZUNLUK", d.fieldSize);
                set("ALANETIKETI", d.fieldLabel);
            }
        }
    }
    if (IsComboClass(r.className))
        set("SECIMLISTESI", r.choices);
    if (IsLookupClass(r.className)) {
        set("LLISTEALANI", r.listField);
        set("LKEYALANI", r.keyField);
        set("LVERIKAYNAGI", r.listSourceName);
        set("LTABLOSQL", r.listSql);
    }
    set("UST", r.top);
    set("SOL", r.left);
    set("YUKSEKLIK", r.height);
    set("GENISLIK", r.width);
    set("GORUNUR", r.visible);
    set("SIRALAMA", r.tabOrder);
    set("FORMADI", formName);
    set("OBJEADI", r.objectName);
    if (IsLabelClass(r.className))
        set("CAPTION", r.caption);
    row.post();
}

} // namespace

bool IsSavedControl(const QWidget& control, const DesignChanges& changes)
{
    // Unnamed widgets and Qt's own internal children, named "qt_...", get no row.
    if (control.objectName().isEmpty() || control.objectName().startsWith(QLatin1String("qt_")))
        return false;
    if (&control == changes.form || &control == changes.root || control.objectName() == QLatin1String("Panel3"))
        return false;
    if (IsDesignerPart(control))
        return false;
    const QWidget* parent = control.parentWidget();
    // PARENT stores the parent's name, so a control whose parent is missing or unnamed is not
    // saved.
    return parent && !parent->objectName().isEmpty();
}

void SaveDesign(data::TZenvaroDB& connection, const DesignChanges& changes)
{
    const QString condition = formCondition(changes.formName);
    // Every statement below runs inside this transaction, and commit is reached only when none of
    // them threw.
    data::Transaction transaction(connection);
    // An empty list is skipped, since "IN ()" is not valid SQL.
    if (!changes.deletedNames.isEmpty()) {
        QStringList quoted;
        for (const QString& name : changes.deletedNames)
            quoted << QuotedSql(name);
        connection.execute(QStringLiteral("DELETE FROM FORMDETAY") + condition + QStringLiteral(" AND OBJEADI IN (")
                           + quoted.join(QLatin1Char(',')) + QStringLiteral(") "));
    }
    QList<QWidget*> controls;
    QSet<QWidget*> seen;
    // A QPointer is null once its widget has been destroyed, and such entries are skipped.
    for (const QPointer<QWidget>& control : changes.changed)
        if (control)
            collect(*control, changes, controls, seen);
    for (QWidget* control : std::as_const(controls))
        writeRow(connection, changes.formName, *control);

    const auto exists = connection.execute(QStringLiteral("SELECT FORMADI FROM FORMLAR") + condition);
    // Without a cursor or a first row the form is new, so a FORMLAR row is inserted with
    // TASARIMAKTIF 1 and at most 50 characters of the window title.
    if (!exists.cursor || !exists.cursor->next())
        connection.execute(QStringLiteral("INSERT INTO FORMLAR (FORMADI, TASARIMAKTIF, CAPTION) VALUES (")
                           + QuotedSql(changes.formName) + QStringLiteral(", 1, ")
                           + QuotedSql(changes.form ? changes.form->windowTitle().left(50) : QString()) + QLatin1Char(')'));
    connection.execute(QStringLiteral("UPDATE FORMLAR SET FSCRIPT=") + QuotedSql(changes.script) + condition);
    connection.execute(QStringLiteral("UPDATE FORMLAR SET SCRIPTEVENTS=") + QuotedSql(changes.scriptEvents) + condition);
    // A maximised form stores only WSTATE=2 and leaves the stored size as it was. Otherwise the
    // size is written as well, and width 800 becomes "WIDTH=0800", which reads as the number 800.
    if (changes.maximised)
        connection.execute(QStringLiteral("UPDATE FORMLAR SET WSTATE=2") + condition);
    else
        connection.execute(QStringLiteral("UPDATE FORMLAR SET WSTATE=1,WIDTH=0") + QString::number(changes.size.width())
                           + QStringLiteral(",HEIGHT=0") + QString::number(changes.size.height()) + condition);
    transaction.commit();
}

} // namespace kb::designer
