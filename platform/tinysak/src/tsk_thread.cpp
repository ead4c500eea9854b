/*
 * Runs a C callback on a std::thread held behind a handle that join frees and nulls. Creation can
 * be made to fail on purpose a given number of times through tsk_thread_fail_next_creates.
 */
#include "tsk_thread.h"

#include <atomic>
#include <chrono>
#include <new>
#include <system_error>
#include <thread>

struct tsk_thread_s
{
    std::thread thread;
};

namespace {

std::atomic<int> g_failingCreates{0};

// True while a failure ordered by tsk_thread_fail_next_creates is left; uses it up.
bool takeOrderedFailure()
{
    // The compare-exchange loop takes one failure at a time even under concurrent creates: with 2
    // left, two callers each take one and a third creates normally.
    int left = g_failingCreates.load();
    while (left > 0) {
        if (g_failingCreates.compare_exchange_weak(left, left - 1))
            return true;
    }
    return false;
}

} // namespace

int tsk_thread_create(tsk_thread_handle_t** handle, tsk_thread_run_f run, void* arg)
{
    if (!handle || !run || takeOrderedFailure())
        return -1;
    auto* created = new (std::nothrow) tsk_thread_s;
    if (!created)
        return -1;
    try {
        created->thread = std::thread([run, arg] { run(arg); });
    } catch (const std::system_error&) {
        delete created;
        return -1;
    }
    *handle = created;
    return 0;
}

int tsk_thread_join(tsk_thread_handle_t** handle)
{
    // A thread cannot join itself, so that call gives -1 and leaves the handle as it is.
    if (!handle || !*handle || tsk_thread_is_current(*handle))
        return -1;
    if ((*handle)->thread.joinable())
        (*handle)->thread.join();
    delete *handle;
    *handle = nullptr;
    return 0;
}

void tsk_thread_sleep(uint64_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int tsk_thread_is_current(const tsk_thread_handle_t* handle)
{
    return handle && handle->thread.get_id() == std::this_thread::get_id();
}

void tsk_thread_fail_next_creates(int count)
{
    g_failingCreates = count > 0 ? count : 0;
}
