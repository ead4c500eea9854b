#include "Utf8Field.h"

#include <cstring>

namespace {

// The longest UTF-8 character has three continuation bytes after its lead byte.
constexpr int kMaxContinuationBytes = 3;

bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

std::size_t Utf8Field::keptLength(const char* text, std::size_t size)
{
    if (text == nullptr || size == 0)
        return 0;
    const std::size_t length = strnlen(text, size);
    if (length < size)
        return length;
    // text[cut] is the first byte left out: when it continues a character, the whole
    // character is left out. A longer run of continuation bytes is no character at all and
    // is cut where the field ends.
    std::size_t cut = size - 1;
    for (int step = 0; step < kMaxContinuationBytes && cut > 0 && isContinuationByte(text[cut]);
         ++step)
        --cut;
    return isContinuationByte(text[cut]) ? size - 1 : cut;
}

void Utf8Field::copy(char* field, std::size_t size, const char* text)
{
    if (size == 0)
        return;
    const std::size_t kept = keptLength(text, size);
    if (kept > 0)
        std::memcpy(field, text, kept);
    field[kept] = '\0';
}
