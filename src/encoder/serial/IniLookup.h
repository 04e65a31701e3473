#pragma once

#include <optional>
#include <string>

namespace kb::encoder {

// One value of a Windows-style ini file: section and key compared without regard
// to case, the value without surrounding blanks. Nothing when the file, the
// section or the key is missing.
std::optional<std::string> readIniValue(const std::string& path, const std::string& section, const std::string& key);

} // namespace kb::encoder
