/*
 * Rebuilds a form's designed layout from rows. ReadLayoutRows loads one form's FORMDETAY rows in
 * stored order, and ReplayLayout runs them through Replay in three passes. The first pass finds
 * each named control on the form or creates it there, then places it and binds its data. The
 * second pass moves each control under its named parent, and the third links tab order among
 * siblings. Binding settings are kept as dynamic properties on each control, which
 * BoundDataSourceName and LookupSettingsOf read back.
 */
#include "designer/LayoutReplay.h"

#include "designer/DesignClasses.h"

#include "data/SqlLiterals.h"
#include "data/TDDSet.h"
#include "data/TZenvaroDB.h"
#include "data/dataset/DataSetError.h"
#include "data/dataset/DataSource.h"
#include "data/dataset/widgets/FieldBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QAbstractButton>
#include <QRegularExpression>
#include <map>
#include <memory>

namespace kb::designer {
namespace {

// Property names under which bind stores a control's data settings; LookupSettingsOf and
// BoundDataSourceName read the same names.
constexpr char kDataSource[] = "kbDataSource";
constexpr char kListSource[] = "kbListSource";
constexpr char kListField[] = "kbListField";
constexpr char kKeyField[] = "kbKeyField";
constexpr char kListDataSet[] = "kbListDataSet";

// A field row of a data source: made with the control that shows it.
bool isFieldClass(const QString& className) { return IsCreatableClass(className) && !IsControlClass(className); }

QString text(const data::TDDSet& rows, const char* field) { return rows.fieldByName(QString::fromLatin1(field)).asString(); }
// The field's integer is narrowed to int.
int number(const data::TDDSet& rows, const char* field) { return int(rows.fieldByName(QString::fromLatin1(field)).asInteger()); }

// Declared ahead because Replay::create calls it.
void bind(QWidget& form, QWidget& control, const LayoutRow& row, data::TZenvaroDB* connection);

class Replay {
public:
    Replay(QWidget& form, data::TZenvaroDB* connection) : form_(form), connection_(connection) {}

    void placeAndBind(const LayoutRow& row);
    void parent(const LayoutRow& row);
    void orderTabs();
    QStringList problems;

private:
    QWidget* find(const QString& name) const { return name.isEmpty() ? nullptr : form_.findChild<QWidget*>(name); }
    QWidget* create(const LayoutRow& row);
    void place(QWidget& control, const LayoutRow& row);

    QWidget& form_;
    data::TZenvaroDB* connection_;
    // Maps each placed control to its row. The row pointers point into the list ReplayLayout was
    // given, so they are valid only during that call.
    QHash<QWidget*, const LayoutRow*> placed_;
};

QWidget* Replay::create(const LayoutRow& row)
{
    // New controls start as direct children of the form. parent() moves them later, once every
    // control of the layout exists.
    QWidget* control = CreateDesignControl(row.className, form_);
    if (!control)
        throw data::DataSetError(QStringLiteral("Bilinmeyen sınıf: ") + row.className);
    control->setObjectName(row.objectName);
    bind(form_, *control, row, connection_);
    return control;
}

// Picks the list a look-up shows: first a data source named by listSourceName, then a data set
// made from listSql. Returns null when neither is set.
data::DataSet* listOf(QWidget& form, QWidget& control, const LayoutRow& row, data::TZenvaroDB* connection)
{
    if (auto* source = form.findChild<data::DataSource*>(row.listSourceName); source && !row.listSourceName.isEmpty())
        return source->dataSet();
    if (row.listSql.isEmpty())
        return nullptr;
    // Binding the same look-up again keeps the list it made.
    if (data::DataSet* made = LookupSettingsOf(control).list; made && made->commandText() == row.listSql)
        return made;
    // Only making a new list needs a connection. A missing one throws, and the caller records that
    // as a problem for the row.
    if (!connection)
        throw data::DataSetError(QStringLiteral("Connection not defined."));
    // The new data set and its data source are owned by the form and named by the naming rule, for
    // example "DDSet1" and "DataSource1". open() runs the SQL at once and may throw.
    auto* list = new data::TDDSet(&form);
    list->setObjectName(NewComponentName(form, QStringLiteral("TDDSet")));
    list->setConnection(connection);
    list->setCommandText(row.listSql);
    auto* source = new data::DataSource(&form);
    source->setObjectName(NewComponentName(form, QStringLiteral("TDataSource")));
    source->setDataSet(list);
    list->open();
    return list;
}

void bind(QWidget& form, QWidget& control, const LayoutRow& row, data::TZenvaroDB* connection)
{
    data::DataSource* source = row.dataSourceName.isEmpty() ? nullptr : form.findChild<data::DataSource*>(row.dataSourceName);
    // New settings replace the old binding and items; the source is kept
    // even while no field is chosen.
    qDeleteAll(control.findChildren<data::FieldBinding*>(Qt::FindDirectChildrenOnly));
    control.setProperty(kDataSource, row.dataSourceName);
    if (auto* box = qobject_cast<QComboBox*>(&control)) {
        // Items are cleared on every bind so that rebinding does not pile up old entries.
        box->clear();
        if (IsLookupClass(row.className)) {
            control.setProperty(kListSource, row.listSourceName);
            control.setProperty(kListField, row.listField);
            control.setProperty(kKeyField, row.keyField);
            data::DataSet* list = listOf(form, control, row, connection);
            control.setProperty(kListDataSet, QVariant::fromValue<QObject*>(list));
            // Items are filled only when the list is open and has both the list field and the key
            // field. The first item is empty with a null value and stands for no choice; each
            // further item shows the list field and carries the key field's value.
            if (list && list->active() && list->findField(row.listField) && list->findField(row.keyField)) {
                box->addItem(QString(), QVariant());
                for (list->first(); !list->eof(); list->next())
                    box->addItem(list->fieldByName(row.listField).asString(), list->fieldByName(row.keyField).value());
            }
            if (source && !row.fieldName.isEmpty())
                data::bindLookupField(box, source, row.fieldName);
            // A look-up returns here, so its choices text and the plain field binding below are
            // never applied.
            return;
        }
        // Other combo boxes get one item per non-blank line of choices.
        box->addItems(row.choices.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts));
    }
    // Without a found data source or a field name nothing is bound, though the source name stays
    // in kbDataSource.
    if (!source || row.fieldName.isEmpty())
        return;
    // Only line edits, plain-text edits, check boxes and combo boxes are bound; other control
    // classes stay unbound.
    if (auto* line = qobject_cast<QLineEdit*>(&control))
        data::bindField(line, source, row.fieldName);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(&control))
        data::bindField(memo, source, row.fieldName);
    else if (auto* check = qobject_cast<QCheckBox*>(&control))
        data::bindField(check, source, row.fieldName);
    else if (auto* box = qobject_cast<QComboBox*>(&control))
        data::bindField(box, source, row.fieldName);
}

void Replay::place(QWidget& control, const LayoutRow& row)
{
    control.setGeometry(row.left, row.top, row.width, row.height);
    control.setVisible(row.visible);
    // A caption is written only when non-empty, so a form's own control keeps its text when the
    // row has none.
    if (auto* label = qobject_cast<QLabel*>(&control); label && !row.caption.isEmpty())
        label->setText(row.caption);
    if (auto* button = qobject_cast<QAbstractButton*>(&control); button && !row.caption.isEmpty())
        button->setText(row.caption);
}

void Replay::placeAndBind(const LayoutRow& row)
{
    // Field-class rows create nothing in this pass.
    if (isFieldClass(row.className))
        return;
    if (row.objectName.isEmpty())
        throw data::DataSetError(QStringLiteral("Adı olmayan kontrol: ") + row.className);
    // A name found anywhere under the form reuses that control, so the form's own controls are
    // moved instead of duplicated.
    QWidget* control = find(row.objectName);
    if (!control)
        control = create(row);
    place(*control, row);
    placed_.insert(control, &row);
}

void Replay::parent(const LayoutRow& row)
{
    QWidget* control = find(row.objectName);
    // Rows whose control was never made, for example after a first-pass error, are skipped, and so
    // is the form itself.
    if (!control || control == &form_)
        return;
    QWidget* parent = find(row.parentName);
    // A control cannot go inside itself or one of its descendants. Such a row is reported and the
    // control goes onto the form.
    if (parent && (parent == control || control->isAncestorOf(parent))) {
        problems << row.objectName + QStringLiteral(": ") + row.parentName + QStringLiteral(" kendi içinde olamaz; form üzerine kondu.");
        parent = nullptr;
    }
    // An empty or unknown parent name also puts the control on the form.
    if (!parent)
        parent = &form_;
    if (control->parentWidget() != parent)
        control->setParent(parent);
    // A control keeps its place within the new parent; a new parent hides it.
    place(*control, row);
}

void Replay::orderTabs()
{
    // std::map orders by parent pointer, then by tab number, so each parent's controls sit next to
    // each other in ascending order. Rows with tab number 0 and controls that take no focus are
    // left out.
    std::map<std::pair<QWidget*, int>, QWidget*> byParent;
    for (auto it = placed_.cbegin(); it != placed_.cend(); ++it) {
        if (it.value()->tabOrder != 0 && it.key()->focusPolicy() != Qt::NoFocus)
            byParent[{it.key()->parentWidget(), it.value()->tabOrder}] = it.key();
    }
    QWidget* previous = nullptr;
    QWidget* previousParent = nullptr;
    for (const auto& [key, control] : byParent) {
        // Links are made only between controls of the same parent. For tab numbers 3, 1 and 2
        // under one parent, the chain is 1→2→3.
        if (previous && previousParent == key.first)
            QWidget::setTabOrder(previous, control);
        previous = control;
        previousParent = key.first;
    }
}

} // namespace

void ApplyDataSettings(QWidget& form, QWidget& control, const LayoutRow& row, data::TZenvaroDB* connection)
{
    bind(form, control, row, connection);
}

QString NewComponentName(const QObject& form, const QString& className)
{
    // A leading "T" is dropped and the first free number is appended. "TDDSet" gives "DDSet1", or
    // "DDSet2" when that name is already taken anywhere under the form. After 32768 taken names
    // the bare base is returned.
    const QString base = className.startsWith(QLatin1Char('T')) ? className.mid(1) : className;
    for (int number = 1; number <= 32768; ++number) {
        const QString name = base + QString::number(number);
        if (!form.findChild<QObject*>(name))
            return name;
    }
    return base;
}

QString BoundDataSourceName(const QWidget& control)
{
    // A live binding's data source wins. Otherwise the name that bind stored is used, which is
    // kept even when no field is bound.
    if (const auto* binding = control.findChild<data::FieldBinding*>(QString(), Qt::FindDirectChildrenOnly);
        binding && binding->dataSource())
        return binding->dataSource()->objectName();
    return control.property(kDataSource).toString();
}

LookupSettings LookupSettingsOf(const QWidget& control)
{
    LookupSettings settings;
    settings.listSourceName = control.property(kListSource).toString();
    settings.listField = control.property(kListField).toString();
    settings.keyField = control.property(kKeyField).toString();
    // Returns null when no list was stored or the stored object is not a data set.
    settings.list = qobject_cast<data::DataSet*>(control.property(kListDataSet).value<QObject*>());
    return settings;
}

QList<LayoutRow> ReadLayoutRows(data::TZenvaroDB& connection, const QString& formName)
{
    data::TDDSet rows;
    rows.setConnection(&connection);
    // The form name is quoted as an SQL literal. Ordering by FORMDETAYID replays the rows in their
    // stored order.
    rows.setCommandText(QStringLiteral("SELECT * FROM FORMDETAY WHERE FORMDETAY.FORMADI = ") + QuotedSql(formName)
                        + QStringLiteral(" ORDER BY FORMDETAYID"));
    rows.open();
    QList<LayoutRow> layout;
    for (rows.first(); !rows.eof(); rows.next()) {
        LayoutRow row;
        row.objectName = text(rows, "OBJEADI");
        row.className = text(rows, "CLASSNAME");
        row.parentName = text(rows, "PARENT");
        row.top = number(rows, "UST");
        row.left = number(rows, "SOL");
        row.height = number(rows, "YUKSEKLIK");
        row.width = number(rows, "GENISLIK");
        // A null GORUNUR counts as visible.
        row.visible = rows.fieldByName(QStringLiteral("GORUNUR")).isNull() || rows.fieldByName(QStringLiteral("GORUNUR")).asBoolean();
        row.tabOrder = number(rows, "SIRALAMA");
        row.fieldName = text(rows, "ALANADI");
        row.dataSourceName = text(rows, "TABLOADI");
        row.choices = text(rows, "SECIMLISTESI");
        row.listField = text(rows, "LLISTEALANI");
        row.keyField = text(rows, "LKEYALANI");
        row.listSql = text(rows, "LTABLOSQL");
        row.listSourceName = text(rows, "LVERIKAYNAGI");
        row.caption = text(rows, "CAPTION");
        layout.append(row);
    }
    return layout;
}

QStringList ReplayLayout(QWidget& form, const QList<LayoutRow>& rows, data::TZenvaroDB* connection)
{
    Replay replay(form, connection);
    for (const LayoutRow& row : rows) {
        // Each row has its own try, so one bad row is reported and the rest still replay.
        try {
            replay.placeAndBind(row);
        } catch (const std::exception& error) {
            replay.problems << row.objectName + QStringLiteral(": ") + data::errorText(error);
        }
    }
    // Parenting runs only after every row has been placed, so a parent listed after its child
    // already exists.
    for (const LayoutRow& row : rows)
        replay.parent(row);
    replay.orderTabs();
    return replay.problems;
}

} // namespace kb::designer
