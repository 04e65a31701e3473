/*
 * Shows and edits the properties of the design surface's selected controls in a two-column grid,
 * with one row per property and a live editor in the value cell. refresh() rebuilds the component
 * box and every row from the selection whenever the surface reports a change. The editors call
 * setValue(), which applies the value to the controls or to the session's event lines and then
 * queues another refresh. The refreshing_ flag is raised while rows are built, so editor signals
 * fired by setting initial values are not taken as edits. Name, caption, binding and event changes
 * go to one control; place, size and visibility go to every selected control.
 */
#include "designer/TFObjectInspector.h"

#include "designer/ControlDescription.h"
#include "designer/DesignClasses.h"
#include "designer/DesignDataSources.h"
#include "designer/DesignSession.h"
#include "designer/DesignSurface.h"
#include "designer/EventLines.h"
#include "designer/TFDebugForm.h"
#include "designer/LayoutReplay.h"
#include "designer/TZenvaroDesigner.h"
#include "designer/TfrmNewDataSource.h"
#include "designer/TfrmNewField.h"

#include "core/UserInterface.h"
#include "data/TZenvaroDB.h"
#include "data/dataset/DataSetError.h"
#include "data/dataset/DataSource.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kb::designer {
namespace {

// Only line edits, combo boxes, check boxes and classes whose design name contains "Memo" get the
// DataSource and DataField rows.
bool canBind(const QWidget& control)
{
    return qobject_cast<const QLineEdit*>(&control) || qobject_cast<const QComboBox*>(&control)
           || qobject_cast<const QCheckBox*>(&control) || DesignClassName(control).contains(QLatin1String("Memo"));
}

// Returns an empty list for a null or inactive dataset, because the loop condition checks both
// before each field is read.
QStringList fieldNamesOf(const data::DataSet* dataSet)
{
    QStringList names;
    for (int i = 0; dataSet && dataSet->active() && i < dataSet->fieldCount(); ++i)
        names << dataSet->field(i).fieldName();
    return names;
}

} // namespace

TFObjectInspector::TFObjectInspector(DesignSession& session, QWidget* parent) : QWidget(parent, Qt::Tool), session_(session)
{
    setObjectName(QStringLiteral("ObjectInspector"));
    setWindowTitle(QStringLiteral("Object Inspector"));
    cbComponents = new QComboBox(this);
    cbComponents->setObjectName(QStringLiteral("cbComponents"));
    Grid = new QTableWidget(0, 2, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->verticalHeader()->hide();
    Grid->setSelectionMode(QAbstractItemView::NoSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(cbComponents);
    layout->addWidget(Grid, 1);
    resize(280, 420);
    // The whole grid is rebuilt on each selection change, so the rows always belong to the current
    // selection.
    connect(&session_.surface(), &DesignSurface::selectionChanged, this, &TFObjectInspector::refresh);
    // The entry's item data holds the control's object name. The control is looked up by that name
    // in the form and selected on the surface.
    connect(cbComponents, &QComboBox::activated, this, [this](int index) {
        if (auto* control = session_.form().findChild<QWidget*>(cbComponents->itemData(index).toString()))
            session_.surface().select(control);
    });
    refresh();
}

void TFObjectInspector::fillComponents()
{
    cbComponents->clear();
    const QList<QWidget*> selected = session_.surface().selection();
    for (QWidget* control : session_.surface().controls()) {
        cbComponents->addItem(control->objectName() + QStringLiteral(": ") + DesignClassName(*control), control->objectName());
        // The entry of the single selected control becomes current. With none or several selected,
        // the index is set to -1 below, so the box shows no entry.
        if (selected.size() == 1 && selected.first() == control)
            cbComponents->setCurrentIndex(cbComponents->count() - 1);
    }
    if (selected.size() != 1)
        cbComponents->setCurrentIndex(-1);
}

void TFObjectInspector::addRow(const QString& name, QWidget* editor)
{
    // Rows are appended, so they keep the order in which refresh() adds them, and propertyNames()
    // reports that order.
    const int row = Grid->rowCount();
    Grid->insertRow(row);
    auto* caption = new QTableWidgetItem(name);
    // Only enabled, so the caption cell can be neither selected nor edited.
    caption->setFlags(Qt::ItemIsEnabled);
    Grid->setItem(row, 0, caption);
    // The editor is named "prop" + property (e.g. "propLeft") so it can be found by name. The grid
    // takes it over through setCellWidget.
    editor->setObjectName(QStringLiteral("prop") + name);
    Grid->setCellWidget(row, 1, editor);
}

QWidget* TFObjectInspector::textEditor(const QString& name, const QString& value)
{
    auto* edit = new QLineEdit(value);
    connect(edit, &QLineEdit::editingFinished, this, [this, name, edit] {
        // editingFinished also fires when focus leaves an unchanged field. The modified flag
        // filters those cases out, and it is reset so the same text is not applied twice.
        if (!refreshing_ && edit->isModified()) {
            edit->setModified(false);
            setValue(name, edit->text());
        }
    });
    return edit;
}

QWidget* TFObjectInspector::numberEditor(const QString& name, int value)
{
    auto* spin = new QSpinBox;
    // The spin box clamps values to -5000..5000. With keyboard tracking off, typing "120" sends
    // one change when committed, rather than 1, 12 and then 120.
    spin->setRange(-5000, 5000);
    spin->setValue(value);
    spin->setKeyboardTracking(false);
    connect(spin, &QSpinBox::valueChanged, this, [this, name](int number) {
        if (!refreshing_)
            setValue(name, QString::number(number));
    });
    return spin;
}

QWidget* TFObjectInspector::choiceEditor(const QString& name, const QStringList& items, const QString& value, bool editable)
{
    auto* box = new QComboBox;
    box->setEditable(editable);
    box->addItems(items);
    box->setCurrentText(value);
    // A fixed list whose value is missing (e.g. a field the dataset no longer has) shows no
    // current item rather than the first one.
    if (!editable && box->findText(value) < 0)
        box->setCurrentIndex(-1);
    // textActivated fires on a choice by the user, not on the setCurrentText above, so building
    // the box sends no edit.
    connect(box, &QComboBox::textActivated, this, [this, name](const QString& text) {
        if (!refreshing_)
            setValue(name, text);
    });
    return box;
}

QStringList TFObjectInspector::propertyNames() const
{
    QStringList names;
    // Reads the caption items that addRow puts into column 0 of every row.
    for (int row = 0; row < Grid->rowCount(); ++row)
        names << Grid->item(row, 0)->text();
    return names;
}

void TFObjectInspector::refresh()
{
    // Raised first, because clearing rows and presetting the editors can emit signals that the
    // editor lambdas would otherwise apply as edits.
    refreshing_ = true;
    fillComponents();
    // Dropping all rows also disposes of the previous cell editors before the new ones are made.
    Grid->setRowCount(0);
    const QList<QWidget*> selected = session_.surface().selection();
    if (!selected.isEmpty()) {
        // With several controls selected, the first one's values fill the shared rows. An edit of
        // such a row then applies to all of them.
        QWidget& control = *selected.first();
        const ControlDescription d = DescribeControl(control);
        const LayoutRow& r = d.row;
        const bool single = selected.size() == 1;
        // Name is shown only for a single selection, because rename() refuses a name another
        // object already has.
        if (single)
            addRow(QStringLiteral("Name"), textEditor(QStringLiteral("Name"), r.objectName));
        addRow(QStringLiteral("Left"), numberEditor(QStringLiteral("Left"), r.left));
        addRow(QStringLiteral("Top"), numberEditor(QStringLiteral("Top"), r.top));
        addRow(QStringLiteral("Width"), numberEditor(QStringLiteral("Width"), r.width));
        addRow(QStringLiteral("Height"), numberEditor(QStringLiteral("Height"), r.height));
        auto* visible = new QCheckBox;
        visible->setChecked(r.visible);
        connect(visible, &QCheckBox::toggled, this, [this](bool on) {
            if (!refreshing_)
                setValue(QStringLiteral("Visible"), on ? QStringLiteral("True") : QStringLiteral("False"));
        });
        addRow(QStringLiteral("Visible"), visible);
        if (single && (qobject_cast<QLabel*>(&control) || qobject_cast<QAbstractButton*>(&control)))
            addRow(QStringLiteral("Caption"), textEditor(QStringLiteral("Caption"), r.caption));
        if (single && canBind(control)) {
            QStringList sources = DataSourceNames(session_.form());
            // The empty entry unbinds the control. kNewDataSource at the end makes bindingChanged
            // open the new-data-source dialog.
            sources.prepend(QString());
            sources.append(kNewDataSource);
            addRow(QStringLiteral("DataSource"), choiceEditor(QStringLiteral("DataSource"), sources, r.dataSourceName, false));
            auto* source = session_.form().findChild<data::DataSource*>(r.dataSourceName);
            // Fields are listed only when a source with a non-empty name exists. kNewField is
            // offered whenever the source exists, even when its dataset is inactive and the list
            // is otherwise empty.
            QStringList fields = fieldNamesOf(source && !r.dataSourceName.isEmpty() ? source->dataSet() : nullptr);
            if (source)
                fields.append(kNewField);
            addRow(QStringLiteral("DataField"), choiceEditor(QStringLiteral("DataField"), fields, r.fieldName, false));
        }
        if (single && IsComboClass(r.className))
            addRow(QStringLiteral("Items"), textEditor(QStringLiteral("Items"), r.choices.split(QStringLiteral("\r\n")).join(QLatin1Char(';'))));
        if (single && IsLookupClass(r.className)) {
            QStringList sources = DataSourceNames(session_.form());
            sources.prepend(QString());
            sources.append(kNewDataSource);
            addRow(QStringLiteral("ListSource"), choiceEditor(QStringLiteral("ListSource"), sources, r.listSourceName, false));
            const QStringList listFields = fieldNamesOf(LookupSettingsOf(control).list);
            // Editable, so a field name not in the list can be typed. The same holds for the key
            // field below.
            addRow(QStringLiteral("ListFieldNames"), choiceEditor(QStringLiteral("ListFieldNames"), listFields, r.listField, true));
            addRow(QStringLiteral("KeyFieldNames"), choiceEditor(QStringLiteral("KeyFieldNames"), listFields, r.keyField, true));
        }
        if (single) {
            // The events: the script's routines to choose from, or a name to type.
            QStringList routines = ScriptRoutineNames(session_.scriptWindow().scriptText());
            // The empty entry lets an event's binding be cleared. The boxes are editable, so a
            // routine name not in the script can also be typed.
            routines.prepend(QString());
            for (const QString& event : ControlEventNames(control))
                addRow(event, choiceEditor(event, routines, BoundRoutine(session_.scriptEvents, r.objectName, event), true));
        }
    }
    Grid->resizeRowsToContents();
    refreshing_ = false;
}

bool TFObjectInspector::rename(QWidget& control, const QString& name)
{
    // A name must start with a letter or underscore, followed only by letters, digits or
    // underscores. "edName1" passes; "1ed" and "ed name" are refused.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch()) {
        ui().showError(QStringLiteral("Geçersiz ad: ") + name);
        return false;
    }
    // Any other object in the form with that name blocks the rename. Giving a control its own name
    // passes.
    if (QObject* other = session_.form().findChild<QObject*>(name); other && other != &control) {
        ui().showError(QStringLiteral("Bu ad kullanılıyor: ") + name);
        return false;
    }
    // The row of the old name goes at the next save; the control is saved under its new name.
    session_.forgetRow(control.objectName());
    // The event lines are rewritten before setObjectName, while the control still holds its old
    // name for the lookup.
    session_.scriptEvents = WithComponentRenamed(session_.scriptEvents, control.objectName(), name);
    control.setObjectName(name);
    return true;
}

bool TFObjectInspector::bindingChanged(QWidget& control, const QString& property, QString value)
{
    // Null when the session has no designer or its connection is not a TZenvaroDB. Creating a data
    // source then fails with an error. ApplyDataSettings receives the same pointer.
    auto* connection = session_.designer() ? qobject_cast<data::TZenvaroDB*>(session_.designer()->Connection) : nullptr;
    // Starts from the control's current settings, so only the one property differs when they are
    // applied together.
    LayoutRow row = DescribeControl(control).row;
    try {
        if ((property == QLatin1String("DataSource") || property == QLatin1String("ListSource")) && value == kNewDataSource) {
            if (!connection)
                throw data::DataSetError(QStringLiteral("Connection not defined."));
            const std::optional<QString> select = TfrmNewDataSource::ask(this);
            if (!select)
                return false;
            // The new source's object name replaces the "<Yeni ...>" value, so the code below
            // binds to it like a source chosen from the list.
            value = CreateQueryDataSource(session_.form(), *connection, *select)->objectName();
        }
        if (property == QLatin1String("DataField") && value == kNewField) {
            auto* source = session_.form().findChild<data::DataSource*>(row.dataSourceName);
            // Nothing changes when the control has no bound source with a dataset to add a field
            // to.
            if (!source || !source->dataSet())
                return false;
            const std::optional<TfrmNewField::Answer> answer = TfrmNewField::ask(this);
            if (!answer)
                return false;
            AddNewField(*source->dataSet(), answer->name, answer->type);
            value = answer->name;
        }
        if (property == QLatin1String("DataSource")) {
            auto* source = session_.form().findChild<data::DataSource*>(value);
            row.dataSourceName = value;
            // A field the new source's dataset lacks is dropped, so switching to an empty or
            // unknown source name also clears the field.
            if (!source || !source->dataSet() || !source->dataSet()->findField(row.fieldName))
                row.fieldName.clear();
        } else if (property == QLatin1String("DataField")) {
            row.fieldName = value;
        } else if (property == QLatin1String("Items")) {
            // Empty parts are skipped, so "A;;B;" is stored as "A\r\nB".
            row.choices = value.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QStringLiteral("\r\n"));
        } else if (property == QLatin1String("ListSource")) {
            row.listSourceName = value;
            row.listSql.clear();
        } else if (property == QLatin1String("ListFieldNames")) {
            row.listField = value;
        } else if (property == QLatin1String("KeyFieldNames")) {
            row.keyField = value;
        }
        ApplyDataSettings(session_.form(), control, row, connection);
    } catch (const std::exception& error) {
        ui().showError(data::errorText(error));
        return false;
    }
    return true;
}

bool TFObjectInspector::setValue(const QString& property, const QString& value)
{
    const QList<QWidget*> selected = session_.surface().selection();
    if (selected.isEmpty())
        return false;
    bool done = true;
    if (property == QLatin1String("Name")) {
        // Renaming needs exactly one control. A refused name has already shown its reason in
        // rename().
        done = selected.size() == 1 && rename(*selected.first(), value);
    } else if (property == QLatin1String("Caption")) {
        // The caption goes to the first selected control only, and only if it is a label or a
        // button. Any other control is left unchanged, yet done stays true.
        if (auto* label = qobject_cast<QLabel*>(selected.first()))
            label->setText(value);
        else if (auto* button = qobject_cast<QAbstractButton*>(selected.first()))
            button->setText(value);
    } else if (property == QLatin1String("Visible")) {
        for (QWidget* control : selected)
            control->setVisible(value == QLatin1String("True"));
    } else if (QStringList{QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"), QStringLiteral("Height")}.contains(property)) {
        const int number = value.toInt();
        for (QWidget* control : selected) {
            // Locked controls keep their place and size.
            if (DesignSurface::isLocked(*control))
                continue;
            QRect r = control->geometry();
            if (property == QLatin1String("Left"))
                r.moveLeft(number);
            else if (property == QLatin1String("Top"))
                r.moveTop(number);
            else if (property == QLatin1String("Width"))
                r.setWidth(qMax(4, number));
            else
                r.setHeight(qMax(4, number));
            control->setGeometry(r);
        }
    } else if (property.startsWith(QLatin1String("On"))) {
        // Properties starting with "On" are events. Only an event the single selected control
        // actually has is written into the event lines.
        done = selected.size() == 1 && ControlEventNames(*selected.first()).contains(property);
        if (done)
            session_.scriptEvents = WithEventBinding(session_.scriptEvents, selected.first()->objectName(), property, value);
    } else {
        // DataSource, DataField, Items, ListSource, ListFieldNames and KeyFieldNames go through
        // bindingChanged, for a single control only.
        done = selected.size() == 1 && bindingChanged(*selected.first(), property, value);
    }
    // Only an accepted value marks the controls changed, but the surface is repainted either way.
    if (done)
        session_.markChanged(selected);
    session_.surface().update();
    // The editors show what the controls now hold (a refused value goes back).
    QMetaObject::invokeMethod(this, &TFObjectInspector::refresh, Qt::QueuedConnection);
    return done;
}

} // namespace kb::designer
