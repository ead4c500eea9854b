#ifndef TSK_LIST_H
#define TSK_LIST_H

#include "tinysak_export.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A FIFO list of items, each pointing at one caller-owned block. The list is not
 * locked: guard it with a tsk mutex where threads share it. */
typedef struct tsk_list_s tsk_list_t;

/* Called for each block when the list is cleared or destroyed; may be NULL. */
typedef void (*tsk_list_free_f)(void* data);

TINYSAK_EXPORT tsk_list_t* tsk_list_create(void);

/* Frees every item (and its block through free_data when given), then the list. */
TINYSAK_EXPORT void tsk_list_destroy(tsk_list_t** list, tsk_list_free_f free_data);

/* Appends a new item holding data. 0 on success, -1 for a NULL list or data or when
 * no memory is left (the block stays the caller's). */
TINYSAK_EXPORT int tsk_list_push_back_data(tsk_list_t* list, void* data);

/* Removes the first item and returns its block (now the caller's); NULL when empty. */
TINYSAK_EXPORT void* tsk_list_pop_front_data(tsk_list_t* list);

/* Removes the item holding data, looked for from the back; the block stays the caller's.
 * 0 when it was found, -1 otherwise. */
TINYSAK_EXPORT int tsk_list_remove_data(tsk_list_t* list, const void* data);

/* The first item's block without removing it; NULL when empty or no list. */
TINYSAK_EXPORT void* tsk_list_front_data(const tsk_list_t* list);

TINYSAK_EXPORT size_t tsk_list_count(const tsk_list_t* list);

/* Removes every item, freeing each block through free_data when given. */
TINYSAK_EXPORT void tsk_list_clear(tsk_list_t* list, tsk_list_free_f free_data);

#ifdef __cplusplus
}
#endif

#endif
