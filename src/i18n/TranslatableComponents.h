#pragma once

#include <QList>
#include <QString>

class QObject;

namespace kb {

// One text of a form that its translation can replace: a caption or display
// label, and for a list (combo box, radio group, tab bar) its items.
struct TranslatableComponent {
    QString name;       // the component's name; the form's own name for its caption
    QString text;       // caption or display label; may be empty for a list
    QString items;      // the items joined with commas; empty for a plain caption
    bool isList = false;
};

// The texts of a form in component order, the form's caption first: every
// caption, display label and item list the form translator reads. Components
// without a name, Qt's inner parts ("qt_..."), "mnuRecInfo", components tagged 7 (dynamic property
// "Tag") are left out, and so is a text without a letter in it. A dataset's
// field with a display label of its own is named as the translator finds it:
// the dataset's name followed by the field's. Tab pages carry their tab's
// caption, so a tab widget has no entry; buttons named on their own carry
// theirs, so their group has no item list; a combo box bound to a field lists
// values, not texts, and has none either.
QList<TranslatableComponent> TranslatableComponents(QObject& form);

// The same for a data module: no caption of its own, no item lists.
QList<TranslatableComponent> DataModuleComponents(QObject& module);

// A list's items as a comma-delimited text: an item holding a blank, a comma
// or a quote is quoted, its quotes doubled.
QString CommaText(const QStringList& items);

} // namespace kb
