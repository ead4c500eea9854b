#ifndef TSK_THREAD_H
#define TSK_THREAD_H

#include "tinysak_export.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tsk_thread_s tsk_thread_handle_t;
typedef void* (*tsk_thread_run_f)(void* arg);

/* Starts run(arg) on a new thread. 0 on success (*handle set), -1 on failure. */
TINYSAK_EXPORT int tsk_thread_create(tsk_thread_handle_t** handle, tsk_thread_run_f run, void* arg);

/* Waits for the thread to end, frees the handle and sets *handle to NULL. 0 on success,
 * -1 for a NULL handle or when called from the thread itself. */
TINYSAK_EXPORT int tsk_thread_join(tsk_thread_handle_t** handle);

/* Sleeps the calling thread for ms milliseconds (real time, not the test clock). */
TINYSAK_EXPORT void tsk_thread_sleep(uint64_t ms);

/* Non-zero when the caller runs on the thread behind handle. */
TINYSAK_EXPORT int tsk_thread_is_current(const tsk_thread_handle_t* handle);

/* Test seam: the next count calls of tsk_thread_create fail as when the system has no
 * thread to give; 0 lets every call succeed again. */
TINYSAK_EXPORT void tsk_thread_fail_next_creates(int count);

#ifdef __cplusplus
}
#endif

#endif
