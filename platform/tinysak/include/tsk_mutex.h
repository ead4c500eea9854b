#ifndef TSK_MUTEX_H
#define TSK_MUTEX_H

#include "tinysak_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A recursive mutex: the thread that holds it may lock it again (each lock needs its
 * unlock), so a callback run under a lock can call back into code that takes it. */
typedef struct tsk_mutex_s tsk_mutex_handle_t;

TINYSAK_EXPORT tsk_mutex_handle_t* tsk_mutex_create(void);
/* 0 on success, -1 for a NULL handle. */
TINYSAK_EXPORT int tsk_mutex_lock(tsk_mutex_handle_t* mutex);
TINYSAK_EXPORT int tsk_mutex_unlock(tsk_mutex_handle_t* mutex);
/* Destroys *mutex (must not be held) and sets it to NULL. */
TINYSAK_EXPORT void tsk_mutex_destroy(tsk_mutex_handle_t** mutex);

#ifdef __cplusplus
}
#endif

#endif
