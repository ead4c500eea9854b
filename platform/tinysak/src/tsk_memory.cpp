/*
 * Thin wrappers over the C allocator: tsk_free clears the caller's pointer after freeing it, and
 * the string copies always end in a terminator.
 */
#include "tsk_memory.h"

#include <cstdlib>
#include <cstring>

void* tsk_calloc(size_t count, size_t size)
{
    return std::calloc(count, size);
}

void tsk_free(void** pointer)
{
    if (pointer) {
        std::free(*pointer);
        *pointer = nullptr;
    }
}

char* tsk_strdup(const char* text)
{
    return text ? tsk_strndup(text, std::strlen(text)) : nullptr;
}

char* tsk_strndup(const char* text, size_t max_length)
{
    if (!text)
        return nullptr;
    // strnlen stops at max_length, so tsk_strndup("abcdef", 3) copies "abc" plus a terminator into
    // 4 bytes.
    const size_t length = strnlen(text, max_length);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

void tsk_scribble(void* data, size_t size)
{
    if (data)
        std::memset(data, 0xDB, size);
}
