#ifndef TINYSAK_H
#define TINYSAK_H

/* Lists, mutexes, threads, monotonic time, memory helpers and debug callbacks. */
#include "tsk_debug.h"
#include "tsk_list.h"
#include "tsk_memory.h"
#include "tsk_mutex.h"
#include "tsk_thread.h"
#include "tsk_time.h"

#endif
