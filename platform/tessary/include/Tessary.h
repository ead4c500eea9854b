#pragma once

#include "tessary_export.h"

// Turns hexadecimal text into the bytes it spells and ends them with a NUL, so a
// hex-coded plaintext becomes readable text again.
//
// text:      hex digits, upper or lower case; a NUL inside the first length
//            characters ends the text early (the rest is padding)
// length:    number of characters of text to look at
// out:       receives the bytes followed by a NUL
// outLength: on entry the size of out in bytes; on return the number of bytes
//            written before the NUL
//
// Returns 0, or -1 when an argument is missing, the text holds a character that is
// not a hex digit or an odd number of digits, or out cannot hold the bytes and the
// NUL. On failure out holds an empty text (when it has room for one) and outLength is 0.
TESSARY_EXPORT int ChangeSM2StringToHex(const char* text, int length, unsigned char* out,
                                        int& outLength);
