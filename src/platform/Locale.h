#pragma once

namespace kb::platform {

// True when the system's language is Turkish (Linux: the locale of the
// environment; Windows: the user's default UI language).
bool systemLanguageIsTurkish();

} // namespace kb::platform
