/*
 * Parses ini text into a two-level map of sections and keys, each value kept in its own heap
 * string so that value() can hand out a pointer, which setValue later frees by replacing it.
 */
#include "IniStore.h"

#include <sstream>

namespace Cfgmill {

namespace {

std::string trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

} // namespace

void IniStore::parse(const std::string& text)
{
    // Drops a leading UTF-8 byte-order mark.
    std::istringstream lines(text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text);
    std::string line;
    std::string section;
    bool inSection = false;
    while (std::getline(lines, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            // A '[' line without ']' is skipped and the previous section stays current.
            if (close != std::string::npos) {
                section = trimmed(line.substr(1, close - 1));
                inSection = true;
            }
            continue;
        }
        const auto equals = line.find('=');
        // inSection drops keys before the first section header; the empty-named section from "[]"
        // still counts as one.
        if (!inSection || equals == std::string::npos)
            continue;
        const std::string key = trimmed(line.substr(0, equals));
        if (!key.empty())
            setValue(section, key, trimmed(line.substr(equals + 1)));
    }
}

const char* IniStore::value(const std::string& section, const std::string& key) const
{
    const auto s = m_sections.find(section);
    if (s == m_sections.end())
        return nullptr;
    const auto k = s->second.find(key);
    return k == s->second.end() ? nullptr : k->second->c_str();
}

void IniStore::setValue(const std::string& section, const std::string& key,
                        const std::string& value)
{
    // Replacing the unique_ptr frees the old text, so pointers that value() returned for this key
    // stop being valid.
    m_sections[section][key] = std::make_unique<std::string>(value);
}

void IniStore::remove(const std::string& section, const std::string& key)
{
    const auto s = m_sections.find(section);
    // The section itself stays even when emptied.
    if (s != m_sections.end())
        s->second.erase(key);
}

} // namespace Cfgmill
