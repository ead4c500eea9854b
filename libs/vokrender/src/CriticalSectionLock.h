#pragma once

#include <mutex>

// A re-entrant lock, safe from any thread. The same thread may enter it again while it
// holds it, as the renderers do when a channel operation calls another under the lock.
// Usable with std::lock_guard and std::unique_lock.
class CriticalSectionLock
{
public:
    CriticalSectionLock() = default;
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

    void lock();
    void unlock();

private:
    std::recursive_mutex m_mutex;
};
