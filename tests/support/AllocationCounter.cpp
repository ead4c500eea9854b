/*
 * Counts allocation calls from all threads between start() and stop(). Each allocation entry
 * reaches counted(), which adds one only while counting is on and the calling thread is not
 * ignored. With ASan or TSan the sanitizer's malloc hook calls it. Otherwise this file defines
 * malloc, calloc, realloc and the aligned allocators and forwards them to glibc's __libc_
 * functions. Frees are never counted.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long long> g_allocations{0};
// Plain, zero-initialised thread storage: reading it never allocates.
thread_local bool t_ignored = false;

void counted()
{
    if (g_counting.load(std::memory_order_relaxed) && !t_ignored)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

// The sanitizer runtimes' hook interface (their headers are not always installed).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            size_t),
                                                         void (*freeHook)(const volatile void*));

namespace {

void onMalloc(const volatile void*, size_t)
{
    counted();
}

void onFree(const volatile void*) { }

struct Hooks
{
    Hooks() { __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree); }
};

} // namespace

void AllocationCounter::start()
{
    // A function-local static installs the hooks once, on the first start(), with thread-safe
    // initialisation.
    static Hooks hooks;
    g_allocations = 0;
    g_counting = true;
}

#else

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size)
{
    counted();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    counted();
    return __libc_calloc(count, size);
}

void* realloc(void* memory, size_t size)
{
    counted();
    return __libc_realloc(memory, size);
}

void* memalign(size_t alignment, size_t size)
{
    counted();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    counted();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** memory, size_t alignment, size_t size)
{
    // Invalid alignments fail before counting, so they add nothing: 24 is a multiple of 8 but not
    // a power of two, and 4 is a power of two but below sizeof(void*) on a 64-bit build.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return 22; // EINVAL
    counted();
    *memory = __libc_memalign(alignment, size);
    return *memory || size == 0 ? 0 : 12; // ENOMEM
}
}

void AllocationCounter::start()
{
    g_allocations = 0;
    g_counting = true;
}

#endif

long long AllocationCounter::stop()
{
    // Counting goes off before the read, so an allocation racing with stop() may or may not be in
    // the result.
    g_counting = false;
    return g_allocations.load();
}

AllocationCounter::IgnoreThisThread::IgnoreThisThread()
    : m_wasIgnored(t_ignored)
{
    // Keeping the earlier flag lets guards nest: an inner guard's destructor leaves an outer
    // guard's ignore in force.
    t_ignored = true;
}

AllocationCounter::IgnoreThisThread::~IgnoreThisThread()
{
    t_ignored = m_wasIgnored;
}
