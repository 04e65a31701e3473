/*
 * Applies stored translations to a live form. TranslateForm checks the session, applies the
 * Georgian font for "ka", and reads rows only on SQL Server. It hands each row in query order to
 * applyRow, so later rows, which are the form's own, overwrite shared ones. applyRow sends a row
 * to the form's title, to a component's caption or its items, or to a dataset field's display
 * label when no object has the name. A row with an empty translation only resets an empty grid's
 * hint texts.
 */
#include "i18n/FormTranslator.h"

#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetError.h"
#include "grid/GridTableView.h"
#include "i18n/FormTranslationRows.h"
#include "i18n/GeorgianFont.h"
#include "i18n/SentenceStore.h"
#include "session/TFSDM.h"

#include <QAbstractButton>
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
#include <QWidget>

namespace kb {
namespace {

// Object name of the menu item that repeats the caption on standard data forms.
const QString kFormCaptionItem = QStringLiteral("mnuFormCaption");

// A page of a tab widget: its caption is the tab's text.
bool setTabPageCaption(QWidget* page, const QString& caption)
{
    // A QTabWidget keeps its pages in an internal QStackedWidget, so a page's parent is the stack
    // and the stack's parent is the tab widget.
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (!tabs || tabs->indexOf(page) < 0)
        return false;
    tabs->setTabText(tabs->indexOf(page), caption);
    return true;
}

void setCaption(QObject* component, const QString& caption)
{
    // The specific widget types come first; any object with a "caption" property comes next. The
    // last fallback treats a plain widget as a possible tab page; other widgets are left
    // unchanged.
    if (auto* label = qobject_cast<QLabel*>(component))
        label->setText(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(component))
        button->setText(caption);
    else if (auto* group = qobject_cast<QGroupBox*>(component))
        group->setTitle(caption);
    else if (auto* action = qobject_cast<QAction*>(component))
        action->setText(caption);
    else if (auto* menu = qobject_cast<QMenu*>(component))
        menu->setTitle(caption);
    else if (component->metaObject()->indexOfProperty("caption") >= 0)
        component->setProperty("caption", caption);
    else if (auto* widget = qobject_cast<QWidget*>(component))
        setTabPageCaption(widget, caption);
}

template <typename SetItem>
void setPieces(const QStringList& pieces, int itemCount, SetItem setItem)
{
    // Extra pieces are ignored and missing ones leave items as they are: three items and "A,B"
    // rename only the first two.
    for (int i = 0; i < itemCount && i < pieces.size(); ++i)
        setItem(i, pieces.at(i));
}

// The radio buttons of a radio group: a group box holding radio buttons.
QList<QRadioButton*> radioItems(QGroupBox* group)
{
    // Only direct children are taken, in child order, so radio buttons inside nested boxes are not
    // counted.
    return group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
}

void setItems(QObject* component, const QStringList& pieces)
{
    if (auto* combo = qobject_cast<QComboBox*>(component)) {
        // The selection is saved before the items are renamed and restored afterwards.
        const int selected = combo->currentIndex();
        setPieces(pieces, combo->count(), [combo](int i, const QString& text) { combo->setItemText(i, text); });
        combo->setCurrentIndex(selected);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(component)) {
        setPieces(pieces, tabs->count(), [tabs](int i, const QString& text) { tabs->setTabText(i, text); });
    } else if (auto* bar = qobject_cast<QTabBar*>(component)) {
        setPieces(pieces, bar->count(), [bar](int i, const QString& text) { bar->setTabText(i, text); });
    } else if (auto* buttons = qobject_cast<QButtonGroup*>(component)) {
        const QList<QAbstractButton*> items = buttons->buttons();
        setPieces(pieces, int(items.size()), [&items](int i, const QString& text) { items.at(i)->setText(text); });
    } else if (auto* group = qobject_cast<QGroupBox*>(component)) {
        const QList<QRadioButton*> items = radioItems(group);
        setPieces(pieces, int(items.size()), [&items](int i, const QString& text) { items.at(i)->setText(text); });
    }
}

void setGridHints(grid::GridTableView* view)
{
    // Copies the texts, changes two, and writes all back, so the others keep their values.
    grid::GridTexts texts = view->texts();
    texts.filterRowInfo = QLatin1Char('<') + TranslateSentence(QStringLiteral("Filtrelemek için burayi kullaniniz"))
                        + QLatin1Char('>');
    texts.noRecords = QLatin1Char('<') + TranslateSentence(QStringLiteral("Listelenecek Kayıt Yok")) + QLatin1Char('>');
    view->setTexts(texts);
}

// A dataset's field, named like its component: the dataset's name followed
// by the field's ("tDBGODANO").
data::Field* namedField(QWidget* form, const QString& compName)
{
    for (data::DataSet* dataSet : form->findChildren<data::DataSet*>()) {
        const QString prefix = dataSet->objectName();
        // E.g. dataset "tDBGODA" and name "tDBGODANO" look up field "NO". The name must be longer
        // than the prefix, so an empty field name is never looked up. The first dataset holding
        // the field wins.
        if (!prefix.isEmpty() && compName.size() > prefix.size() && compName.startsWith(prefix))
            if (data::Field* field = dataSet->findField(compName.mid(prefix.size())))
                return field;
    }
    return nullptr;
}

void setFormCaption(QWidget* form, const QString& caption)
{
    // An empty translation leaves the current title.
    if (caption.isEmpty())
        return;
    form->setWindowTitle(caption);
    if (IsStandardDataForm(form))
        if (QObject* item = form->findChild<QObject*>(kFormCaptionItem))
            setCaption(item, caption);
}

void applyRow(QWidget* form, const FormTranslationRow& row)
{
    // A row without a component name would match the first unnamed object.
    if (row.compName.isEmpty())
        return;
    // A row named like the form itself carries the form's caption.
    if (row.compName == form->objectName()) {
        setFormCaption(form, row.translation);
        return;
    }
    QObject* component = form->findChild<QObject*>(row.compName);
    if (!component) {
        // A field's display label takes only caption rows with text.
        if (data::Field* field = namedField(form, row.compName); field && !row.translation.isEmpty() && !row.itemList)
            field->setDisplayLabel(row.translation);
        return;
    }
    // An empty translation changes only grid views, whose hint texts come from TranslateSentence;
    // other components keep their text.
    if (row.translation.isEmpty()) {
        if (auto* view = qobject_cast<grid::GridTableView*>(component))
            setGridHints(view);
    } else if (row.itemList) {
        setItems(component, SplitItemList(row.translation));
    } else {
        setCaption(component, row.translation);
    }
}

} // namespace

bool IsStandardDataForm(const QWidget* form)
{
    // Walks the meta-object chain, matching the class name bare or inside any namespace.
    for (const QMetaObject* meta = form->metaObject(); meta; meta = meta->superClass()) {
        const QString name = QString::fromLatin1(meta->className());
        if (name == QLatin1String("TFStdDev") || name.endsWith(QLatin1String("::TFStdDev")))
            return true;
    }
    return false;
}

void TranslateForm(QWidget* form, const QString& language)
{
    if (!form || !FSDM || !FSDM->TranslationOn)
        return;
    // The Georgian font is applied even where rows are not read below.
    if (FSDM->LanguageCode == QLatin1String("ka"))
        ApplyGeorgianFont(form);
    if (!FSDM->IsSqlServer)
        return;
    QList<FormTranslationRow> rows;
    try {
        // On failure no row has been applied yet, so the form keeps its texts and only the font
        // may have changed.
        rows = FormTranslationRows(form->objectName(), IsStandardDataForm(form), language);
    } catch (const std::exception& error) {
        ReportStoreError(data::errorText(error));
        return;
    }
    for (const FormTranslationRow& row : rows)
        applyRow(form, row);
}

} // namespace kb
