#include "designer/LayoutReplay.h"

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
#include <QPushButton>
#include <QRegularExpression>
#include <functional>
#include <map>
#include <memory>

namespace kb::designer {
namespace {

using Factory = std::function<QWidget*(QWidget& parent)>;

QLineEdit* readOnlyLine(QWidget& parent)
{
    auto* line = new QLineEdit(&parent);
    line->setReadOnly(true);
    line->setFrame(false);
    return line;
}

QComboBox* choice(QWidget& parent, bool editable)
{
    auto* box = new QComboBox(&parent);
    box->setEditable(editable);
    return box;
}

// Each design class as the Qt control that behaves like it. The field
// classes are creatable too, but only as the fields of data sources.
const QHash<QString, Factory>& factories()
{
    static const QHash<QString, Factory> map{
        {QStringLiteral("TcxLabel"), [](QWidget& p) { return new QLabel(&p); }},
        {QStringLiteral("TcxDBLabel"), [](QWidget& p) { return readOnlyLine(p); }},
        {QStringLiteral("TcxDBTextEdit"), [](QWidget& p) { return new QLineEdit(&p); }},
        {QStringLiteral("TcxDBDateEdit"), [](QWidget& p) { return new QLineEdit(&p); }},
        {QStringLiteral("TcxDBMaskEdit"), [](QWidget& p) { return new QLineEdit(&p); }},
        {QStringLiteral("TcxDBCurrencyEdit"), [](QWidget& p) { return new QLineEdit(&p); }},
        {QStringLiteral("TcxDBMemo"), [](QWidget& p) { return new QPlainTextEdit(&p); }},
        {QStringLiteral("TcxDBCheckBox"), [](QWidget& p) { return new QCheckBox(&p); }},
        {QStringLiteral("TcxDBRadioGroup"), [](QWidget& p) { return choice(p, false); }},
        {QStringLiteral("TcxDBComboBox"), [](QWidget& p) { return choice(p, true); }},
        {QStringLiteral("TcxDBLookupComboBox"), [](QWidget& p) { return choice(p, false); }},
        {QStringLiteral("TSpeedButton"), [](QWidget& p) { return new QPushButton(&p); }},
        {QStringLiteral("TBitBtn"), [](QWidget& p) { return new QPushButton(&p); }},
    };
    return map;
}

const QStringList kFieldClasses{QStringLiteral("TStringField"), QStringLiteral("TIntegerField"), QStringLiteral("TFloatField"),
                                QStringLiteral("TBlobField"), QStringLiteral("TDateTimeField")};

QString text(const data::TDDSet& rows, const char* field) { return rows.fieldByName(QString::fromLatin1(field)).asString(); }
int number(const data::TDDSet& rows, const char* field) { return int(rows.fieldByName(QString::fromLatin1(field)).asInteger()); }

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
    void bind(QWidget& control, const LayoutRow& row);
    data::DataSet* listOf(const LayoutRow& row);
    void place(QWidget& control, const LayoutRow& row);

    QWidget& form_;
    data::TZenvaroDB* connection_;
    QHash<QWidget*, const LayoutRow*> placed_;
};

QWidget* Replay::create(const LayoutRow& row)
{
    const Factory factory = factories().value(row.className);
    if (!factory)
        throw data::DataSetError(QStringLiteral("Bilinmeyen sınıf: ") + row.className);
    QWidget* control = factory(form_);
    control->setObjectName(row.objectName);
    bind(*control, row);
    return control;
}

data::DataSet* Replay::listOf(const LayoutRow& row)
{
    if (auto* source = form_.findChild<data::DataSource*>(row.listSourceName); source && !row.listSourceName.isEmpty())
        return source->dataSet();
    if (row.listSql.isEmpty())
        return nullptr;
    if (!connection_)
        throw data::DataSetError(QStringLiteral("Connection not defined."));
    auto* list = new data::TDDSet(&form_);
    list->setObjectName(NewComponentName(form_, QStringLiteral("TDDSet")));
    list->setConnection(connection_);
    list->setCommandText(row.listSql);
    auto* source = new data::DataSource(&form_);
    source->setObjectName(NewComponentName(form_, QStringLiteral("TDataSource")));
    source->setDataSet(list);
    list->open();
    return list;
}

void Replay::bind(QWidget& control, const LayoutRow& row)
{
    data::DataSource* source = row.dataSourceName.isEmpty() ? nullptr : form_.findChild<data::DataSource*>(row.dataSourceName);
    if (auto* box = qobject_cast<QComboBox*>(&control)) {
        if (row.className == QLatin1String("TcxDBLookupComboBox")) {
            if (data::DataSet* list = listOf(row); list && list->active()) {
                box->addItem(QString(), QVariant());
                for (list->first(); !list->eof(); list->next())
                    box->addItem(list->fieldByName(row.listField).asString(), list->fieldByName(row.keyField).value());
            }
            if (source && !row.fieldName.isEmpty())
                data::bindLookupField(box, source, row.fieldName);
            return;
        }
        box->addItems(row.choices.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts));
    }
    if (!source || row.fieldName.isEmpty())
        return;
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
    if (auto* label = qobject_cast<QLabel*>(&control); label && !row.caption.isEmpty())
        label->setText(row.caption);
    if (auto* button = qobject_cast<QPushButton*>(&control); button && !row.caption.isEmpty())
        button->setText(row.caption);
}

void Replay::placeAndBind(const LayoutRow& row)
{
    if (kFieldClasses.contains(row.className))
        return;  // a field row of a data source: made with the control that shows it
    if (row.objectName.isEmpty())
        throw data::DataSetError(QStringLiteral("Adı olmayan kontrol: ") + row.className);
    QWidget* control = find(row.objectName);
    if (!control)
        control = create(row);
    place(*control, row);
    placed_.insert(control, &row);
}

void Replay::parent(const LayoutRow& row)
{
    QWidget* control = find(row.objectName);
    if (!control || control == &form_)
        return;
    QWidget* parent = find(row.parentName);
    if (parent && (parent == control || control->isAncestorOf(parent))) {
        problems << row.objectName + QStringLiteral(": ") + row.parentName + QStringLiteral(" kendi içinde olamaz; form üzerine kondu.");
        parent = nullptr;
    }
    if (!parent)
        parent = &form_;
    if (control->parentWidget() != parent)
        control->setParent(parent);
    // A control keeps its place within the new parent; a new parent hides it.
    place(*control, row);
}

void Replay::orderTabs()
{
    std::map<std::pair<QWidget*, int>, QWidget*> byParent;
    for (auto it = placed_.cbegin(); it != placed_.cend(); ++it) {
        if (it.value()->tabOrder != 0 && it.key()->focusPolicy() != Qt::NoFocus)
            byParent[{it.key()->parentWidget(), it.value()->tabOrder}] = it.key();
    }
    QWidget* previous = nullptr;
    QWidget* previousParent = nullptr;
    for (const auto& [key, control] : byParent) {
        if (previous && previousParent == key.first)
            QWidget::setTabOrder(previous, control);
        previous = control;
        previousParent = key.first;
    }
}

} // namespace

bool IsCreatableClass(const QString& className) { return factories().contains(className) || kFieldClasses.contains(className); }

QString NewComponentName(const QObject& form, const QString& className)
{
    const QString base = className.startsWith(QLatin1Char('T')) ? className.mid(1) : className;
    for (int number = 1; number <= 32768; ++number) {
        const QString name = base + QString::number(number);
        if (!form.findChild<QObject*>(name))
            return name;
    }
    return base;
}

QList<LayoutRow> ReadLayoutRows(data::TZenvaroDB& connection, const QString& formName)
{
    data::TDDSet rows;
    rows.setConnection(&connection);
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
        try {
            replay.placeAndBind(row);
        } catch (const std::exception& error) {
            replay.problems << row.objectName + QStringLiteral(": ") + data::errorText(error);
        }
    }
    for (const LayoutRow& row : rows)
        replay.parent(row);
    replay.orderTabs();
    return replay.problems;
}

} // namespace kb::designer
