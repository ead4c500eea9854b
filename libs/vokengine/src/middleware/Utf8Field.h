#pragma once

#include "vokengine_export.h"

#include <cstddef>

// Fills a fixed text field of a record the engine hands to the application (a terminal's
// name) from text a peer sent. The text is cut to what the field holds beside its
// terminating NUL, never inside a UTF-8 character, so the field always ends on a whole
// character.
class VOKENGINE_AUTOTEST_EXPORT Utf8Field
{
public:
    // How many leading bytes of text a field of size bytes keeps: all of it when it fits,
    // else at most size - 1, ending where a character begins. A null text keeps none.
    static std::size_t keptLength(const char* text, std::size_t size);

    // Copies the kept bytes of text into field and terminates it; field must hold size
    // bytes (size > 0).
    static void copy(char* field, std::size_t size, const char* text);

    template <std::size_t N> static void copy(char (&field)[N], const char* text)
    {
        copy(field, N, text);
    }
};
