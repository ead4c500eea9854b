#pragma once

// The alternate signal stacks that the crash handler runs on, so that a thread that has
// used up its own stack still gets its report written.
//
// A thread gets one only by setting it itself. After install(), every thread that the
// program or one of its libraries starts (std::thread, QThread, tinySAK and plain pthreads
// all start through pthread_create, which this program wraps) sets one as it begins and
// frees it as it ends, however it ends; a thread that already has one, such as one a
// sanitizer runtime set, keeps its own.
class DovSignalStack
{
public:
    // Gives the calling thread a stack for the rest of the process, and every thread that
    // starts from now on its own; false when the calling thread's could not be set.
    static bool install();

    // The size of each stack, in bytes.
    static constexpr unsigned long kSize = 64 * 1024;
};
