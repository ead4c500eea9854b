/*
 * Converts between bytes and hex text: parsing accepts either letter case, while writing always
 * uses upper-case digits, two per byte, high nibble first.
 */
#include "HexText.h"

#include <cstring>

namespace {

const char kDigits[] = "0123456789ABCDEF";

// Value of one hex digit, or -1 for any other character so toBytes can reject it.
int nibble(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

bool HexText::toBytes(const std::string& text, std::vector<uint8_t>& bytes)
{
    // Cleared first, so a failed parse can leave behind the bytes decoded before the bad pair.
    bytes.clear();
    if (text.size() % 2 != 0)
        return false;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = nibble(text[i]);
        const int low = nibble(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<uint8_t>((high << 4) | low));
    }
    return true;
}

std::string HexText::fromBytes(const uint8_t* bytes, size_t count)
{
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

std::string HexText::byteCount(size_t count)
{
    // Keeps only the low 8 bits: 220 gives "DC", 300 gives "2C".
    const uint8_t byte = static_cast<uint8_t>(count);
    return fromBytes(&byte, 1);
}

size_t HexText::length(const char* text)
{
    return text ? std::strlen(text) : 0;
}
