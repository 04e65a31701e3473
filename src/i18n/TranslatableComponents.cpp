/*
 * Collects the texts a form translator can replace by walking every descendant object of a form or
 * data module. Objects without a name, Qt's inner parts, "mnuRecInfo" and those whose "Tag" is 7
 * are skipped; for each one left, caption() reads its current caption and items() its list items,
 * which CommaText joins into one text. A dataset adds one entry per field with a display label of
 * its own instead. Any text without a letter is dropped. TranslatableComponents puts the form's
 * window title first, and DataModuleComponents reads no item lists.
 */
#include "i18n/TranslatableComponents.h"

#include "data/dataset/DataSet.h"
#include "data/dataset/Field.h"
#include "data/dataset/widgets/FieldBinding.h"

#include <QAbstractButton>
#include <algorithm>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

namespace kb {
namespace {

// The "Tag" value that keeps a component out of translation.
constexpr int kUntranslatedTag = 7;

bool leftOut(const QObject& component)
{
    // A missing "Tag" property converts to 0, so only a component tagged exactly 7 is excluded by
    // it.
    const QString name = component.objectName();
    // Qt names the inner parts of its widgets "qt_...": they are not the form's.
    return name.isEmpty() || name.startsWith(QLatin1String("qt_")) || name == QLatin1String("mnuRecInfo")
        || component.property("Tag").toInt() == kUntranslatedTag;
}

// The caption of a page of a tab widget; none for any other widget.
std::optional<QString> tabPageCaption(const QWidget& page)
{
    // A tab page's parent is the tab widget's inner QStackedWidget, whose parent is the
    // QTabWidget. Both casts must succeed, and indexOf also turns away a stacked widget that
    // belongs to something other than a tab widget.
    auto* stack = qobject_cast<QStackedWidget*>(page.parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (!tabs || tabs->indexOf(&page) < 0)
        return std::nullopt;
    return tabs->tabText(tabs->indexOf(&page));
}

// The caption the form translator sets, as the component shows it now.
std::optional<QString> caption(const QObject& component)
{
    // The order matters: buttons, group boxes and menus are all widgets, so each is matched before
    // the "caption" property and the tab-page fallback. A plain widget that is not a tab page
    // gives no caption.
    if (auto* label = qobject_cast<const QLabel*>(&component))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(&component))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(&component))
        return group->title();
    if (auto* action = qobject_cast<const QAction*>(&component))
        return action->text();
    if (auto* menu = qobject_cast<const QMenu*>(&component))
        return menu->title();
    if (component.metaObject()->indexOfProperty("caption") >= 0)
        return component.property("caption").toString();
    if (auto* widget = qobject_cast<const QWidget*>(&component))
        return tabPageCaption(*widget);
    return std::nullopt;
}

// A text with no letter in it ("...", ">>", "5") has nothing to translate.
bool hasWords(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// Buttons with names of their own carry their captions themselves.
bool anyUnnamed(const QList<QAbstractButton*>& buttons)
{
    return std::any_of(buttons.begin(), buttons.end(), [](const QAbstractButton* b) { return b->objectName().isEmpty(); });
}

QStringList buttonTexts(const QList<QAbstractButton*>& buttons)
{
    QStringList texts;
    for (const QAbstractButton* button : buttons)
        texts.append(button->text());
    return texts;
}

// The items the form translator sets, as the component shows them now.
std::optional<QString> items(const QObject& component)
{
    // Only a FieldBinding that is a direct child counts. An unbound combo box lists every item,
    // including empty ones.
    if (auto* combo = qobject_cast<const QComboBox*>(&component)) {
        // A combo box bound to a field lists values: translating them would change what is stored.
        if (combo->findChild<data::FieldBinding*>(QString(), Qt::FindDirectChildrenOnly))
            return std::nullopt;
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
        // For example, the items Single and Double room become the text Single,"Double room".
        return CommaText(texts);
    }
    if (auto* bar = qobject_cast<const QTabBar*>(&component)) {
        QStringList texts;
        for (int i = 0; i < bar->count(); ++i)
            texts.append(bar->tabText(i));
        return CommaText(texts);
    }
    // A group whose buttons all have names yields no list, because each of those buttons already
    // gives its own caption entry.
    if (auto* buttons = qobject_cast<const QButtonGroup*>(&component); buttons && anyUnnamed(buttons->buttons()))
        return CommaText(buttonTexts(buttons->buttons()));
    if (auto* group = qobject_cast<const QGroupBox*>(&component)) {
        // Only radio buttons directly inside the box count. With none, or with all of them named,
        // the box keeps only its title, which caption() gives.
        const QList<QRadioButton*> radios = group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
        const QList<QAbstractButton*> buttons(radios.begin(), radios.end());
        if (!buttons.isEmpty() && anyUnnamed(buttons))
            return CommaText(buttonTexts(buttons));
    }
    return std::nullopt;
}

void appendFields(const data::DataSet& dataSet, QList<TranslatableComponent>& found)
{
    // Field entries are named after the dataset, so an unnamed dataset contributes nothing.
    if (dataSet.objectName().isEmpty())
        return;
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        const data::Field& field = dataSet.field(i);
        // A field without a label of its own shows its name, not a text.
        if (field.displayLabel() != field.fieldName())
            found.append({dataSet.objectName() + field.fieldName(), field.displayLabel(), {}, false});
    }
}

QList<TranslatableComponent> components(QObject& root, bool withLists)
{
    QList<TranslatableComponent> found;
    // findChildren searches recursively, so nested widgets, actions and datasets of the whole tree
    // are all visited.
    for (QObject* component : root.findChildren<QObject*>()) {
        if (leftOut(*component))
            continue;
        // A dataset contributes its fields only; its own caption and items are never read.
        if (auto* dataSet = qobject_cast<data::DataSet*>(component)) {
            appendFields(*dataSet, found);
            continue;
        }
        // A list such as 1,2,3 has no letter and is dropped while the caption is still kept.
        // isList is true only when a list survives.
        std::optional<QString> list = withLists ? items(*component) : std::nullopt;
        if (list && !hasWords(*list))
            list.reset();
        QString text = caption(*component).value_or(QString());
        if (!hasWords(text))
            text.clear();
        // An entry for a list may carry an empty text. An object with neither a caption nor a list
        // gets no entry.
        if (list || !text.isEmpty())
            found.append({component->objectName(), text, list.value_or(QString()), list.has_value()});
    }
    return found;
}

} // namespace

QList<TranslatableComponent> TranslatableComponents(QObject& form)
{
    QList<TranslatableComponent> found;
    // The window title is added only for a widget form that has a name and a title with at least
    // one letter. It always comes before the components.
    if (auto* widget = qobject_cast<QWidget*>(&form); widget && !form.objectName().isEmpty() && hasWords(widget->windowTitle()))
        found.append({form.objectName(), widget->windowTitle(), {}, false});
    found.append(components(form, true));
    return found;
}

// With withLists false, only captions and dataset fields are gathered.
QList<TranslatableComponent> DataModuleComponents(QObject& module) { return components(module, false); }

QString CommaText(const QStringList& items)
{
    QStringList quoted;
    for (const QString& item : items) {
        // For example, an item reading He said "hi" becomes "He said ""hi""". An empty item
        // becomes "" so that it keeps its place, and an empty list gives an empty text.
        const bool needsQuotes = item.isEmpty() || item.contains(QLatin1Char(' ')) || item.contains(QLatin1Char(','))
                              || item.contains(QLatin1Char('"'));
        quoted.append(needsQuotes ? QLatin1Char('"') + QString(item).replace(QLatin1Char('"'), QStringLiteral("\"\""))
                                        + QLatin1Char('"')
                                  : item);
    }
    return quoted.join(QLatin1Char(','));
}

} // namespace kb
