#pragma once

// Counts the heap allocations of every thread of the process (malloc, calloc, realloc,
// aligned allocations and operator new, which ends in malloc) while counting is on.
// Under a sanitizer it hooks the sanitizer's allocator; otherwise it stands in for the
// C library's allocation functions.
namespace AllocationCounter {

void start();
// Stops counting and returns the allocations since start().
long long stop();

// While one lives, the allocations of the thread that made it are not counted: for a
// benchmark's own threads that feed or watch the path being measured.
class IgnoreThisThread
{
public:
    IgnoreThisThread();
    ~IgnoreThisThread();
    IgnoreThisThread(const IgnoreThisThread&) = delete;
    IgnoreThisThread& operator=(const IgnoreThisThread&) = delete;

private:
    bool m_wasIgnored;
};

} // namespace AllocationCounter
