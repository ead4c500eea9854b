#pragma once

#include "vokrender_export.h"

#include <cstddef>
#include <cstdint>

// Aligned heap memory for pixel buffers. Every successful allocation is counted, so a
// test can show that a steady video stream allocates nothing per frame.
class VOKRENDER_AUTOTEST_EXPORT AlignedAllocator
{
public:
    static constexpr size_t kBufferAlignment = 64;

    // Null when size or alignment is 0, or the alignment is not a power of two.
    static void* Allocate(size_t size, size_t alignment = kBufferAlignment);
    static void Free(void* memory);

    static uint64_t AllocationCount();
};
