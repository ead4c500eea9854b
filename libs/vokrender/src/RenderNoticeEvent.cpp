/*
 * Pools the storage of notice events: operator new claims a free slot of a fixed array through an
 * atomic flag, and operator delete frees a slot by its address. Both fall back to the global heap.
 */
#include "RenderNoticeEvent.h"

#include <atomic>
#include <cstdint>
#include <new>

namespace {

// Each widget has at most one notice of a kind waiting, and one more being delivered.
constexpr int kSlots = 32;

struct Slot
{
    alignas(std::max_align_t) unsigned char memory[sizeof(RenderNoticeEvent)];
};

Slot g_slots[kSlots];
std::atomic<bool> g_taken[kSlots];

} // namespace

RenderNoticeEvent::RenderNoticeEvent(QEvent::Type type)
    : QEvent(type)
{
}

RenderNoticeEvent::~RenderNoticeEvent() = default;

void* RenderNoticeEvent::operator new(std::size_t size)
{
    if (size <= sizeof(Slot)) {
        for (int i = 0; i < kSlots; ++i) {
            // The relaxed read skips taken slots cheaply; the exchange claims one so no two
            // threads get the same slot.
            if (!g_taken[i].load(std::memory_order_relaxed)
                && !g_taken[i].exchange(true, std::memory_order_acquire))
                return g_slots[i].memory;
        }
    }
    return ::operator new(size);
}

void RenderNoticeEvent::operator delete(void* memory) noexcept
{
    const auto at = reinterpret_cast<std::uintptr_t>(memory);
    const auto first = reinterpret_cast<std::uintptr_t>(&g_slots[0]);
    // Only pointers inside the array are slots; the offset divided by the slot size gives the
    // index.
    if (at >= first && at < first + sizeof(g_slots)) {
        g_taken[(at - first) / sizeof(Slot)].store(false, std::memory_order_release);
        return;
    }
    ::operator delete(memory);
}
