/*
 * Wraps a recursive mutex behind a C handle, so a thread that holds it may lock it again, owing
 * one unlock per lock; a null handle makes lock and unlock return -1.
 */
#include "tsk_mutex.h"

#include <mutex>
#include <new>

struct tsk_mutex_s
{
    std::recursive_mutex mutex;
};

tsk_mutex_handle_t* tsk_mutex_create(void)
{
    return new (std::nothrow) tsk_mutex_s;
}

int tsk_mutex_lock(tsk_mutex_handle_t* mutex)
{
    if (!mutex)
        return -1;
    mutex->mutex.lock();
    return 0;
}

int tsk_mutex_unlock(tsk_mutex_handle_t* mutex)
{
    if (!mutex)
        return -1;
    mutex->mutex.unlock();
    return 0;
}

void tsk_mutex_destroy(tsk_mutex_handle_t** mutex)
{
    if (!mutex)
        return;
    delete *mutex;
    *mutex = nullptr;
}
