#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace kb {

// The translation editor of one form, opened modally in list mode on the
// form's rows in the user's language (Filter); Georgian gets the editor that
// keeps the source column's font. Installed by the editors' subsystem.
using TranslationEditorOpener = std::function<void(QWidget& form, const QString& filter, bool georgian)>;
void setTranslationEditorOpener(TranslationEditorOpener opener);

// Opens the translation editor for the form (SQL Server only) and translates
// the form again afterwards. Until an editor is installed the user is told
// that it is not available.
void OpenTranslationEditor(QWidget* form);

} // namespace kb
