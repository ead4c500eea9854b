#pragma once

// Counts the heap allocations of every thread of the process (malloc, calloc, realloc,
// aligned allocations and operator new, which ends in malloc) while counting is on.
// Under a sanitizer it hooks the sanitizer's allocator; otherwise it stands in for the
// C library's allocation functions.
namespace AllocationCounter {

void start();
// Stops counting and returns the allocations since start().
long long stop();

} // namespace AllocationCounter
