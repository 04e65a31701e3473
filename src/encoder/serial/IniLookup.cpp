/*
 * Finds one key's value in an ini file by reading it line by line, tracking whether the current
 * line lies inside the wanted section, and returning the first matching key's trimmed value. Blank
 * lines and lines starting with ';' or '#' are skipped, while the helpers trim blanks, compare
 * names without case and drop a leading byte order mark.
 */
#include "encoder/serial/IniLookup.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace kb::encoder {

namespace {

std::string trimmed(const std::string& text)
{
    const auto isBlank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    // Searching backwards only as far as first means an all-blank text gives an empty string
    // instead of crossing the iterators.
    auto last = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(first), isBlank).base();
    return std::string(first, last);
}

bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    // The four-iterator form also compares lengths, so "Port" does not match "Ports".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

std::string withoutByteOrderMark(const std::string& line)
{
    return line.rfind("\xEF\xBB\xBF", 0) == 0 ? line.substr(3) : line;
}

} // namespace

std::optional<std::string> readIniValue(const std::string& path, const std::string& section, const std::string& key)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    bool inSection = false;
    std::string line;
    bool firstLine = true;
    while (std::getline(file, line)) {
        // Only the first line can carry the mark; left in place, it would stop a first "[Ports]"
        // from being read as a section header.
        if (firstLine)
            line = withoutByteOrderMark(line);
        firstLine = false;
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == ';' || text[0] == '#')
            continue;
        if (text.front() == '[' && text.back() == ']') {
            // A later header for another section ends the match, so a key of the same name there
            // is not returned.
            inSection = equalIgnoringCase(trimmed(text.substr(1, text.size() - 2)), section);
            continue;
        }
        const auto equals = text.find('=');
        // Lines without '=' are ignored, and the first match wins, so a duplicate key further down
        // is never read.
        if (inSection && equals != std::string::npos && equalIgnoringCase(trimmed(text.substr(0, equals)), key))
            return trimmed(text.substr(equals + 1));
    }
    return std::nullopt;
}

} // namespace kb::encoder
