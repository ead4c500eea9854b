#ifndef TSK_MEMORY_H
#define TSK_MEMORY_H

#include "tinysak_export.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Zero-filled block; NULL when no memory is left. Free with tsk_free. */
TINYSAK_EXPORT void* tsk_calloc(size_t count, size_t size);

/* Frees *pointer (NULL is fine) and sets it to NULL. */
TINYSAK_EXPORT void tsk_free(void** pointer);

/* Copy of text, NULL for NULL or when no memory is left. Free with tsk_free. */
TINYSAK_EXPORT char* tsk_strdup(const char* text);

/* Copy of at most max_length bytes of text, always NUL-terminated. */
TINYSAK_EXPORT char* tsk_strndup(const char* text, size_t max_length);

/* Overwrites size bytes with a fixed pattern. Used on buffers handed to a callback once
 * the callback has returned, so a caller that kept a pointer reads garbage at once. */
TINYSAK_EXPORT void tsk_scribble(void* data, size_t size);

#ifdef __cplusplus
}
#endif

#endif
