#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Hexadecimal text, two digits per byte, high nibble first.
class HexText
{
public:
    // False when the text holds a character that is not a hex digit or an odd count.
    static bool toBytes(const std::string& text, std::vector<uint8_t>& bytes);
    // Upper-case digits.
    static std::string fromBytes(const uint8_t* bytes, size_t count);
    // "%0.2X": a byte count as two upper-case digits.
    static std::string byteCount(size_t count);
    // Length of a C text, 0 for null.
    static size_t length(const char* text);
};
