#include "CriticalSectionLock.h"

// Recursive mutex: the holding thread may re-enter; match each lock with an unlock.
void CriticalSectionLock::lock()
{
    m_mutex.lock();
}

void CriticalSectionLock::unlock()
{
    m_mutex.unlock();
}
