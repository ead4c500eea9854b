/*
 * Gives C callers an INI configuration held in an IniStore. lp_config_new reads the whole file at
 * once and parses it, string lookups fall back to the caller's default, and the integer reader
 * parses the stored text strictly. A missing or unreadable file, or a null filename, yields an
 * empty configuration rather than a failure; only an allocation failure returns null.
 */
#include "lpconfig.h"

#include "IniStore.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

struct _LpConfig
{
    Cfgmill::IniStore store;
};

LpConfig* lp_config_new(const char* filename)
{
    // Allocation failure returns null to the C caller instead of throwing across the C interface.
    auto* config = new (std::nothrow) _LpConfig;
    if (!config || !filename)
        return config;
    std::ifstream file(filename, std::ios::binary);
    if (file) {
        std::ostringstream text;
        text << file.rdbuf();
        config->store.parse(text.str());
    }
    return config;
}

const char* lp_config_get_string(LpConfig* config, const char* section, const char* key,
                                 const char* default_string)
{
    if (!config || !section || !key)
        return default_string;
    const char* value = config->store.value(section, key);
    return value ? value : default_string;
}

int lp_config_get_int(LpConfig* config, const char* section, const char* key, int default_value)
{
    // Example: "-0x1F" gives negative, hex, digits "1F", value 31 and result -31; "+", "0x" or
    // "12a" leave no digit run reaching the end and return the default.
    const char* text = lp_config_get_string(config, section, key, nullptr);
    if (!text || !*text)
        return default_value;
    const bool negative = text[0] == '-';
    const char* digits = (text[0] == '-' || text[0] == '+') ? text + 1 : text;
    const bool hex = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (hex)
        digits += 2;
    // Only digits may follow: strtoll alone would take leading blanks, a second sign and,
    // in base 16, a second "0x".
    const char* end = digits;
    while (hex ? std::isxdigit(static_cast<unsigned char>(*end))
               : std::isdigit(static_cast<unsigned char>(*end)))
        ++end;
    if (end == digits || *end != '\0')
        return default_value;
    errno = 0;
    long long value = std::strtoll(digits, nullptr, hex ? 16 : 10);
    if (errno != 0)
        return default_value;
    // Negating after parsing the magnitude lets "-2147483648" reach INT_MIN, since 2147483648 fits
    // in long long before the range check.
    if (negative)
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        return default_value;
    return static_cast<int>(value);
}

void lp_config_set_string(LpConfig* config, const char* section, const char* key, const char* value)
{
    if (!config || !section || !key)
        return;
    // A null value deletes the key rather than storing an empty string.
    if (value)
        config->store.setValue(section, key, value);
    else
        config->store.remove(section, key);
}

void lp_config_set_int(LpConfig* config, const char* section, const char* key, int value)
{
    lp_config_set_string(config, section, key, std::to_string(value).c_str());
}

void lp_config_destroy(LpConfig* config)
{
    delete config;
}
