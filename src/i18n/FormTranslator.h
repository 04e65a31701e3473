#pragma once

#include <QString>

class QWidget;

namespace kb {

// Translates a shown form from the sentence store while translation is on:
// the form's caption, its components' captions (found by object name), the
// items of its lists and tabs, the texts of its empty grid views; a standard
// data form also takes the rows every such form shares. In Georgian the
// form's controls get the configured Georgian font first. A failing store
// goes to ReportError and leaves the form as it is.
void TranslateForm(QWidget* form, const QString& language);

// A standard data form: one derived from TFStdDev.
bool IsStandardDataForm(const QWidget* form);

} // namespace kb
