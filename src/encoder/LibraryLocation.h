#pragma once

#include <string>

namespace kb::encoder {

// The folder this library was loaded from, where its settings file lives; empty when unknown.
std::string libraryFolder();

} // namespace kb::encoder
