#pragma once

namespace kb::langsent {

// Registers the translation editors TFLangSentD and TFLangSentD2 and makes
// them the ones OpenTranslationEditor opens (Ctrl+Alt+L, "Language
// Conversion Table"): modally, in list mode, on the rows of the form it was
// opened for.
void InstallTranslationEditors();

} // namespace kb::langsent
