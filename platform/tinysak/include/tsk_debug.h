#ifndef TSK_DEBUG_H
#define TSK_DEBUG_H

#include "tinysak_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Debug levels: a message goes out when the current level is at least its own. The
 * level starts at TSK_DEBUG_LEVEL_ERROR. */
enum {
    TSK_DEBUG_LEVEL_NONE = 0,
    TSK_DEBUG_LEVEL_FATAL = 1,
    TSK_DEBUG_LEVEL_ERROR = 2,
    TSK_DEBUG_LEVEL_WARN = 3,
    TSK_DEBUG_LEVEL_INFO = 4
};

/* Longest line handed to a callback, terminating NUL included; longer lines are cut. */
#define TSK_DEBUG_LINE_MAX 4096

/* Receives one finished line (prefix included, no added newline) and the argument given
 * to tsk_debug_set_arg_data. The line is valid only during the call. Callbacks may be
 * called from several threads at once. */
typedef void (*tsk_debug_f)(const void* arg, const char* line);

TINYSAK_EXPORT void tsk_debug_set_level(int level);
TINYSAK_EXPORT int tsk_debug_get_level(void);
TINYSAK_EXPORT void tsk_debug_set_arg_data(const void* arg);
TINYSAK_EXPORT void tsk_debug_set_info_cb(tsk_debug_f cb);
TINYSAK_EXPORT void tsk_debug_set_warn_cb(tsk_debug_f cb);
TINYSAK_EXPORT void tsk_debug_set_error_cb(tsk_debug_f cb);
TINYSAK_EXPORT void tsk_debug_set_fatal_cb(tsk_debug_f cb);

/* Formats "*INFO: " + message and hands it to the info callback, or to standard error
 * when none is installed; nothing happens below TSK_DEBUG_LEVEL_INFO. */
TINYSAK_EXPORT void tsk_debug_info(const char* format, ...) __attribute__((format(printf, 1, 2)));

/* The same with "**WARN: " and the warning callback, from TSK_DEBUG_LEVEL_WARN. */
TINYSAK_EXPORT void tsk_debug_warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

/* Formats "***ERROR: function: \"<function>()\" \nfile: \"<file>\" \nline: \"<line>\"
 * \nMSG: " + message for the error callback, from TSK_DEBUG_LEVEL_ERROR. */
TINYSAK_EXPORT void tsk_debug_error(const char* function, const char* file, unsigned line,
                                    const char* format, ...) __attribute__((format(printf, 4, 5)));

/* The same layout with "***FATAL: " for the fatal callback, from TSK_DEBUG_LEVEL_FATAL. */
TINYSAK_EXPORT void tsk_debug_fatal(const char* function, const char* file, unsigned line,
                                    const char* format, ...) __attribute__((format(printf, 4, 5)));

/* Restores the start-up level (TSK_DEBUG_LEVEL_ERROR) and removes every callback and
 * the argument (for tests). */
TINYSAK_EXPORT void tsk_debug_reset(void);

#ifdef __cplusplus
}
#endif

#endif
