#ifndef TSK_TIME_H
#define TSK_TIME_H

#include "tinysak_export.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Monotonic time in milliseconds since an arbitrary start; never goes back. */
TINYSAK_EXPORT uint64_t tsk_time_now_ms(void);

/* tsk_time_now_ms() / 1000. */
TINYSAK_EXPORT uint64_t tsk_time_now_s(void);

/* Clock source. A test installs its own so time-driven code (heartbeats, polls) can be
 * driven without sleeping; NULL restores the system's monotonic clock. The clock may be
 * read from any thread. */
typedef uint64_t (*tsk_time_clock_f)(void* context);
TINYSAK_EXPORT void tsk_time_set_clock(tsk_time_clock_f clock, void* context);

/* A ready-made manual clock for tests: after tsk_time_use_manual_clock(start_ms) the
 * time stands still until tsk_time_advance_ms moves it. tsk_time_set_clock(NULL, NULL)
 * goes back to the system clock. */
TINYSAK_EXPORT void tsk_time_use_manual_clock(uint64_t start_ms);
TINYSAK_EXPORT void tsk_time_advance_ms(uint64_t ms);

#ifdef __cplusplus
}
#endif

#endif
