#pragma once

#include <QString>

class QWidget;

namespace kb {

// The Georgian font ("Font" / "ka language Font Name", default "AcadNusx").
QString GeorgianFontName();

// Gives the form and every control and action on it the Georgian font. On the
// sentence editor "FLangSentD2" the source-language grid ("DBGEng") and its
// columns keep theirs.
void ApplyGeorgianFont(QWidget* form);

} // namespace kb
