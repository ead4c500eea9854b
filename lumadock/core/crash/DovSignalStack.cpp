#include "crash/DovSignalStack.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <new>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>

namespace {

std::atomic<bool> g_everyThread{false};

// The calling thread's alternate stack while this lives: one it had already, or a new one
// that is freed at the end, when no signal handler can be running on it.
class ThreadStack
{
public:
    ThreadStack()
    {
        stack_t current{};
        if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) {
            m_usable = true;
            return;
        }
        void* memory = ::mmap(nullptr, DovSignalStack::kSize, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return;
        stack_t stack{};
        stack.ss_sp = memory;
        stack.ss_size = DovSignalStack::kSize;
        if (::sigaltstack(&stack, nullptr) != 0) {
            ::munmap(memory, DovSignalStack::kSize);
            return;
        }
        m_memory = memory;
        m_usable = true;
    }

    ~ThreadStack()
    {
        if (!m_memory)
            return;
        stack_t current{};
        if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == m_memory) {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            ::sigaltstack(&off, nullptr);
        }
        ::munmap(m_memory, DovSignalStack::kSize);
    }

    ThreadStack(const ThreadStack&) = delete;
    ThreadStack& operator=(const ThreadStack&) = delete;

    bool usable() const { return m_usable; }

private:
    void* m_memory = nullptr;
    bool m_usable = false;
};

using StartRoutine = void* (*)(void*);
using CreateFunction = int (*)(pthread_t*, const pthread_attr_t*, StartRoutine, void*);

struct Start
{
    StartRoutine routine;
    void* argument;
};

// The stack goes when the routine returns, and also when the thread ends inside it
// (pthread_exit and cancellation unwind this frame).
void* startWithStack(void* raw)
{
    const Start start = *static_cast<Start*>(raw);
    delete static_cast<Start*>(raw);
    const ThreadStack stack;
    return start.routine(start.argument);
}

CreateFunction nextCreate()
{
    static const auto next = reinterpret_cast<CreateFunction>(::dlsym(RTLD_NEXT, "pthread_create"));
    return next;
}

} // namespace

bool DovSignalStack::install()
{
    // Kept to the end of the process, through its exit.
    static const ThreadStack* const installing = new ThreadStack;
    g_everyThread.store(true);
    return installing->usable();
}

// Every thread start of the process comes here: the program's definition is found before
// the C library's, by the program and by the libraries it loads.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              StartRoutine routine, void* argument)
{
    const CreateFunction next = nextCreate();
    if (!next)
        return EAGAIN;
    Start* start = g_everyThread.load() ? new (std::nothrow) Start{routine, argument} : nullptr;
    if (!start)
        return next(thread, attributes, routine, argument);
    const int result = next(thread, attributes, startWithStack, start);
    if (result != 0)
        delete start;
    return result;
}
