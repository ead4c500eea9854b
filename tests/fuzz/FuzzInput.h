#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Reads a fuzz input as a stream of small values; past the end every read gives zeros
// or empty text.
class FuzzInput
{
public:
    FuzzInput(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool atEnd() const { return m_pos >= m_size; }

    uint8_t byte() { return atEnd() ? 0 : m_data[m_pos++]; }

    int32_t integer()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | byte();
        return static_cast<int32_t>(value);
    }

    // Text of up to maxLength bytes, its length given by the next byte(s).
    std::string text(size_t maxLength = 255)
    {
        size_t length = byte();
        if (maxLength > 255 && length == 255)
            length += static_cast<size_t>(byte()) << 8;
        if (length > maxLength)
            length = maxLength;
        return bytes(length);
    }

    std::string bytes(size_t length)
    {
        if (length > m_size - std::min(m_pos, m_size))
            length = m_size - std::min(m_pos, m_size);
        std::string out(reinterpret_cast<const char*>(m_data + m_pos), length);
        m_pos += length;
        return out;
    }

    std::string rest() { return bytes(m_size); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// A broken invariant: say which and stop, so the fuzzer keeps the input.
#define FUZZ_CHECK(condition, what)                                                                \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "invariant broken: %s (%s) at %s:%d\n", what, #condition,         \
                         __FILE__, __LINE__);                                                      \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
