/*
 * Gives scripts extra properties on Qt widgets: Items on combo and list boxes, Lines on plain and
 * rich text editors, and ColCount, RowCount and Cells on table widgets.
 * registerWidgetScriptObjects adds, once, a factory that gives these five widget types a
 * WidgetAdapter. Each Items or Lines read returns a StringsObject whose getter and setter work on
 * the widget through a QPointer.
 */
#include "designer/WidgetScriptObjects.h"

#include "script/HostError.h"
#include "script/QObjectAdapter.h"
#include "script/StringList.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextEdit>

namespace kb::designer {

namespace {

using script::HostError;
using script::ObjectRef;
using script::StringsObject;
using script::Value;
using script::ValueList;

// Property names match without regard to case, so "items" and "ITEMS" both find Items.
bool is(const QString& name, const char* expected)
{
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

template <typename Widget>
Widget& live(const QPointer<Widget>& widget)
{
    // A script can keep the strings object after the widget is deleted; the QPointer then reads
    // null and the access raises a HostError.
    if (!widget)
        throw HostError(QStringLiteral("The control no longer exists"));
    return *widget;
}

// Changing the items keeps the selection where it was and raises no OnChange,
// as a list's Items do.
ObjectRef comboItems(QComboBox* combo)
{
    QPointer<QComboBox> owner(combo);
    return std::make_shared<StringsObject>(
        QStringLiteral("TStrings"),
        [owner] {
            QStringList items;
            for (int i = 0; i < live(owner).count(); ++i)
                items.append(owner->itemText(i));
            return items;
        },
        [owner](const QStringList& items) {
            QComboBox& box = live(owner);
            const QSignalBlocker quiet(box);
            const int selected = box.currentIndex();
            box.clear();
            box.addItems(items);
            // The old index survives only if still in range: index 3 with two new items gives -1,
            // no selection.
            box.setCurrentIndex(selected < box.count() ? selected : -1);
        });
}

ObjectRef listItems(QListWidget* list)
{
    QPointer<QListWidget> owner(list);
    return std::make_shared<StringsObject>(
        QStringLiteral("TStrings"),
        [owner] {
            QStringList items;
            for (int i = 0; i < live(owner).count(); ++i)
                items.append(owner->item(i)->text());
            return items;
        },
        [owner](const QStringList& items) {
            QListWidget& box = live(owner);
            const QSignalBlocker quiet(box);
            const int selected = box.currentRow();
            box.clear();
            box.addItems(items);
            // Same rule for the list: a current row of 5 with ten new items stays at 5.
            box.setCurrentRow(selected < box.count() ? selected : -1);
        });
}

template <typename Editor>
ObjectRef memoLines(Editor* editor)
{
    QPointer<Editor> owner(editor);
    return std::make_shared<StringsObject>(
        QStringLiteral("TStrings"),
        [owner] {
            const QString text = live(owner).toPlainText();
            // Empty text gives an empty list, not one empty line; otherwise lines split at '\n',
            // so "a\nb" gives two lines.
            return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
        },
        [owner](const QStringList& lines) { live(owner).setPlainText(lines.join(QLatin1Char('\n'))); });
}

class WidgetAdapter final : public script::QObjectAdapter {
public:
    using QObjectAdapter::QObjectAdapter;

    std::optional<Value> property(const QString& name) override
    {
        QObject* widget = object();
        if (is(name, "Items")) {
            if (auto* combo = qobject_cast<QComboBox*>(widget))
                return Value(comboItems(combo));
            if (auto* list = qobject_cast<QListWidget*>(widget))
                return Value(listItems(list));
        }
        if (is(name, "Lines")) {
            if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
                return Value(memoLines(memo));
            if (auto* memo = qobject_cast<QTextEdit*>(widget))
                return Value(memoLines(memo));
        }
        if (auto* grid = qobject_cast<QTableWidget*>(widget)) {
            if (is(name, "ColCount"))
                return Value(grid->columnCount());
            if (is(name, "RowCount"))
                return Value(grid->rowCount());
        }
        // Names not handled here, and every name on other widget kinds, go to the plain QObject
        // adapter.
        return QObjectAdapter::property(name);
    }

    bool setProperty(const QString& name, const Value& value) override
    {
        if (auto* grid = qobject_cast<QTableWidget*>(object())) {
            if (is(name, "ColCount") || is(name, "RowCount")) {
                const qint64 count = value.toInteger();
                // Counts outside 0 to 100000 are refused: RowCount := 200000 raises a HostError
                // and leaves the grid unchanged.
                if (count < 0 || count > 100000)
                    throw HostError(QStringLiteral("%1 cannot be %2").arg(name).arg(count));
                is(name, "ColCount") ? grid->setColumnCount(int(count)) : grid->setRowCount(int(count));
                return true;
            }
        }
        return QObjectAdapter::setProperty(name, value);
    }

    std::optional<Value> indexedProperty(const QString& name, const ValueList& indices) override
    {
        auto* grid = qobject_cast<QTableWidget*>(object());
        // Only Cells with exactly two indices is handled here; anything else goes to the base
        // adapter.
        if (!grid || !is(name, "Cells") || indices.size() != 2)
            return QObjectAdapter::indexedProperty(name, indices);
        // A cell that has no item reads as blank text, not as an error.
        const QTableWidgetItem* item = grid->item(row(*grid, indices), column(*grid, indices));
        return Value(item ? item->text() : QString());
    }

    bool setIndexedProperty(const QString& name, const ValueList& indices, const Value& value) override
    {
        auto* grid = qobject_cast<QTableWidget*>(object());
        if (!grid || !is(name, "Cells") || indices.size() != 2)
            return QObjectAdapter::setIndexedProperty(name, indices, value);
        const int r = row(*grid, indices), c = column(*grid, indices);
        // Non-string values are converted through QVariant, so the number 42 is stored as the text
        // "42".
        const QString text = value.type() == Value::Type::String ? value.toStringRef() : value.toVariant().toString();
        // A cell without an item gets a new one, which the grid takes ownership of.
        if (QTableWidgetItem* item = grid->item(r, c))
            item->setText(text);
        else
            grid->setItem(r, c, new QTableWidgetItem(text));
        return true;
    }

private:
    // Cells[Column, Row], from 0, inside the grid.
    static int column(const QTableWidget& grid, const ValueList& indices)
    {
        // The first index is the column and the second the row: Cells[2, 0] is column 2 of the
        // first row.
        const qint64 c = indices[0].toInteger();
        // Out-of-range indices raise a HostError naming the grid's size, e.g. column 5 in a grid
        // of 5 columns.
        if (c < 0 || c >= grid.columnCount())
            throw HostError(QStringLiteral("Grid column %1 out of range (%2 columns)").arg(c).arg(grid.columnCount()));
        return int(c);
    }
    static int row(const QTableWidget& grid, const ValueList& indices)
    {
        const qint64 r = indices[1].toInteger();
        if (r < 0 || r >= grid.rowCount())
            throw HostError(QStringLiteral("Grid row %1 out of range (%2 rows)").arg(r).arg(grid.rowCount()));
        return int(r);
    }
};

} // namespace

void registerWidgetScriptObjects()
{
    // The static initializer runs once per process, thread-safely, so repeated calls register the
    // factory only once.
    static const bool registered = [] {
        script::QObjectAdapter::registerFactory([](QObject* object) -> std::shared_ptr<script::QObjectAdapter> {
            if (qobject_cast<QComboBox*>(object) || qobject_cast<QListWidget*>(object)
                || qobject_cast<QPlainTextEdit*>(object) || qobject_cast<QTextEdit*>(object)
                || qobject_cast<QTableWidget*>(object))
                return std::make_shared<WidgetAdapter>(object);
            // Other objects get no WidgetAdapter from this factory.
            return nullptr;
        });
        return true;
    }();
    (void)registered;
}

} // namespace kb::designer
