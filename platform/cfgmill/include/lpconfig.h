#ifndef LPCONFIG_H
#define LPCONFIG_H

#include "cfgmill_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* An ini store read once from a file: "[section]" lines, "key=value" lines (the first
 * "=" splits; key and value are trimmed of spaces, tabs and carriage returns), comment
 * lines starting with "#" or ";", blank lines. Lines ending in CRLF or LF both work, a
 * UTF-8 byte-order mark is skipped, a later key repeats over an earlier one, lines
 * before the first section and lines that are neither are ignored. Sections and keys
 * are case-sensitive. Setters change the store in memory only; the file is never
 * written. A store is not locked: use one from one thread at a time. */
typedef struct _LpConfig LpConfig;

/* Reads filename into a new store. A missing or unreadable file (or NULL) gives an empty
 * store, so every get returns its default. NULL only when no memory is left. */
CFGMILL_EXPORT LpConfig* lp_config_new(const char* filename);

/* The value of key in section, or default_string when the key is missing (or any of
 * config, section, key is NULL). The text belongs to the store and stays valid until the
 * key is set again or the store is destroyed. */
CFGMILL_EXPORT const char* lp_config_get_string(LpConfig* config, const char* section,
                                                const char* key, const char* default_string);

/* The value as a decimal int (optional sign, "0x" hex also taken); default_value when the
 * key is missing, the text is not a whole number or it does not fit an int. */
CFGMILL_EXPORT int lp_config_get_int(LpConfig* config, const char* section, const char* key,
                                     int default_value);

/* Sets key in section (both made when missing). A NULL value removes the key. */
CFGMILL_EXPORT void lp_config_set_string(LpConfig* config, const char* section, const char* key,
                                         const char* value);
CFGMILL_EXPORT void lp_config_set_int(LpConfig* config, const char* section, const char* key,
                                      int value);

/* Frees the store and every text it handed out. NULL is fine. */
CFGMILL_EXPORT void lp_config_destroy(LpConfig* config);

#ifdef __cplusplus
}
#endif

#endif
