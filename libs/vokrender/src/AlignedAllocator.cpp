#include "AlignedAllocator.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<uint64_t> g_allocations{0};
}

void* AlignedAllocator::Allocate(size_t size, size_t alignment)
{
    if (size == 0 || alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    // posix_memalign wants at least the size of a pointer; a finer alignment is met by it.
    const size_t effective = alignment < sizeof(void*) ? sizeof(void*) : alignment;
    void* memory = nullptr;
    if (posix_memalign(&memory, effective, size) != 0)
        return nullptr;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return memory;
}

void AlignedAllocator::Free(void* memory)
{
    std::free(memory);
}

uint64_t AlignedAllocator::AllocationCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}
