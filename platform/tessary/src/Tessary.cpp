/*
 * Decodes hex text two digits at a time into bytes and then a NUL, checking every digit and the
 * room needed first. Every failure goes through fail(), which leaves out holding an empty text.
 */
#include "Tessary.h"

namespace {

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int fail(unsigned char* out, int capacity, int& outLength)
{
    if (out && capacity > 0)
        out[0] = 0;
    outLength = 0;
    return -1;
}

} // namespace

int ChangeSM2StringToHex(const char* text, int length, unsigned char* out, int& outLength)
{
    // outLength is read as the capacity before anything overwrites it with the result.
    const int capacity = outLength;
    if (!text || !out || length < 0 || capacity <= 0)
        return fail(out, capacity, outLength);

    int digits = 0;
    while (digits < length && text[digits] != '\0')
        ++digits;
    // The NUL needs one extra byte, so 6 digits need a capacity of 4. A capacity of 3 fails here,
    // before any byte is written.
    if (digits % 2 != 0 || digits / 2 + 1 > capacity)
        return fail(out, capacity, outLength);

    for (int i = 0; i < digits; i += 2) {
        const int high = digitValue(text[i]);
        const int low = digitValue(text[i + 1]);
        // A bad digit found partway through still ends in fail(), even after some bytes were
        // stored.
        if (high < 0 || low < 0)
            return fail(out, capacity, outLength);
        out[i / 2] = static_cast<unsigned char>(high * 16 + low);
    }
    out[digits / 2] = 0;
    outLength = digits / 2;
    return 0;
}
