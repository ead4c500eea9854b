#ifndef CFGMILL_INISTORE_H
#define CFGMILL_INISTORE_H

#include <map>
#include <memory>
#include <string>

namespace Cfgmill {

// Sections of key/value texts, read from ini text. Values are held behind stable
// pointers, so the text handed out for a key stays put until that key is set again.
class IniStore
{
public:
    // Parses text (see lpconfig.h for the accepted form) into the store, keys repeated
    // later replacing earlier ones.
    void parse(const std::string& text);

    // The value's text, nullptr when the key is missing.
    const char* value(const std::string& section, const std::string& key) const;
    void setValue(const std::string& section, const std::string& key, const std::string& value);
    void remove(const std::string& section, const std::string& key);

private:
    std::map<std::string, std::map<std::string, std::unique_ptr<std::string>>> m_sections;
};

} // namespace Cfgmill

#endif
