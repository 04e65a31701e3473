#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kb {

// One stored translation of a form: a component's caption or, with a
// non-zero ItemList, the comma-separated captions of its items.
struct FormTranslationRow {
    QString compName;
    QString caption;      // the Turkish source
    QString translation;
    int itemList = 0;     // CTYPE
};

// The name a form's translations are stored under: upper case, the
// front-office family of forms sharing the rows of FONBUROR.
QString TranslationFormName(const QString& formName);
// The same for the translation editor, which keeps FONBURO3 apart.
QString EditorFormName(const QString& formName);

// The form's rows in Language; a standard data form also gets the rows all
// of them share ("FSTDDEV"), before its own, so that its own win.
// Throws the provider's error.
QList<FormTranslationRow> FormTranslationRows(const QString& formName, bool standardDataForm,
                                              const QString& language);

// The item captions of a list translation: the pieces between commas, as
// they stand.
QStringList SplitItemList(const QString& translation);

// The translation editor's filter: the rows of the form in the user's language.
QString TranslationEditorFilter(const QString& formName, const QString& language);

} // namespace kb
