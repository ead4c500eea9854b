#pragma once

// C API over the USB crypto token (vendor 0x0925, product 0x1234).
//
// Keys, hashes, signatures and data cross the API as NUL-terminated hexadecimal text,
// two digits per byte, high nibble first; the library writes upper-case digits. Each
// operation is one or more command exchanges of one 256-byte output report and one
// 256-byte input report.
//
// Order of use: CSP_GetDeviceList, CSP_OpenDevice with one of the listed paths, any
// number of operations on the handle, CSP_CloseDevice. Operations on one handle must
// not run at the same time.

#include <stddef.h>
#include <stdint.h>

#include "tokenlink_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CspDevice* CSP_HANDLE;
#define CSP_INVALID_HANDLE ((CSP_HANDLE)(intptr_t)-1)

// Result codes. One number means different things in different operations.
enum {
    CSP_OK = 0,
    CSP_CLOSE_FAILED = 1001, // CSP_CloseDevice: the handle is not open
    CSP_BAD_HANDLE = 8000,   // bad handle; missing device list; empty or odd command
    CSP_BAD_ARGUMENT = 8001, // bad argument; command not hex or longer than a report
    CSP_IO_FAILED = 8002,    // missing output buffer; report write or read failed or timed out
    CSP_BAD_HASH = 8003,     // CSP_Signature: hash missing or not 64 hex digits
    CSP_BAD_ANSWER = 8004,   // answer length outside 2..253 or too long for the output
    CSP_STATUS_ERROR = 8005  // the token's status word is not 90 00
};

// Sizes of the caller's buffers in bytes, terminating NUL included.
enum {
    CSP_DEVICE_LIST_SIZE = 1024, // paths that do not fit are left out of the list
    CSP_SERIAL_TEXT_SIZE = 17,
    CSP_PRIVATE_KEY_TEXT_SIZE = 65,
    CSP_PUBLIC_KEY_TEXT_SIZE = 129,
    CSP_SIGNATURE_TEXT_SIZE = 129,
    CSP_ANSWER_TEXT_SIZE = 513 // ciphertext, plaintext and digest outputs
};

enum {
    CSP_REPORT_SIZE = 256,
    CSP_MAX_COMMAND_BYTES = CSP_REPORT_SIZE - 2,
    CSP_READ_TIMEOUT_MS = 5000
};

TOKENLINK_EXPORT int CSP_GetDeviceList(int* count, int* usableCount, char* list);
TOKENLINK_EXPORT CSP_HANDLE CSP_OpenDevice(const char* devicePath);
TOKENLINK_EXPORT int CSP_CloseDevice(CSP_HANDLE handle);
TOKENLINK_EXPORT int CSP_GetDeviceSnr(CSP_HANDLE handle, char* serialOut);
TOKENLINK_EXPORT int CSP_GenerateKeyPair(CSP_HANDLE handle, char* privateKeyOut,
                                         char* publicKeyOut);
TOKENLINK_EXPORT int CSP_Signature(CSP_HANDLE handle, const char* hash, char* signatureOut);
TOKENLINK_EXPORT int CSP_Verify(CSP_HANDLE handle, const char* publicKey, const char* hash,
                                const char* signature);
TOKENLINK_EXPORT int CSP_ImportPrivateKey(CSP_HANDLE handle, const char* privateKey);
TOKENLINK_EXPORT int CSP_Encrypt(CSP_HANDLE handle, const char* publicKey, const char* plaintext,
                                 char* ciphertextOut);
TOKENLINK_EXPORT int CSP_Decrypt(CSP_HANDLE handle, const char* ciphertext, char* plaintextOut);
TOKENLINK_EXPORT int CSP_Digest(CSP_HANDLE handle, const char* data, char* digestOut);

// Self-test on the first token found: key pair, import, sign, verify, encrypt and
// decrypt, each step reported through the message sink. It overwrites the token's
// private key, so it runs only when the environment variable TOKENLINK_SELFTEST is
// "1"; otherwise it returns CSP_BAD_ARGUMENT without touching a device. Returns 0 or
// the code of the failing step, and closes the device it opened.
TOKENLINK_EXPORT int Test(void);

// Reaches the HID devices. Every function gets the table's context.
typedef void (*CspFoundDevice)(void* user, const char* path, unsigned short vendorId,
                               unsigned short productId);
typedef struct CspTransport
{
    void* context;
    // Reports each present HID device with these ids to found.
    void (*enumerate)(void* context, unsigned short vendorId, unsigned short productId,
                      CspFoundDevice found, void* user);
    // Opens a device for reading and writing; null when it cannot be opened.
    void* (*open)(void* context, const char* path);
    // Writes one whole output report (byte 0 the report id); 0 when every byte went out.
    int (*write)(void* context, void* device, const unsigned char* report, size_t length);
    // Reads one input report into report (byte 0 the report id): the number of bytes
    // read, 0 when nothing arrived within timeoutMs, -1 on error.
    int (*read)(void* context, void* device, unsigned char* report, size_t length, int timeoutMs);
    void (*close)(void* context, void* device);
} CspTransport;

// Installs the transport used by later CSP_GetDeviceList and CSP_OpenDevice calls
// (open handles keep theirs). Null restores the hidapi transport.
TOKENLINK_EXPORT void CSP_SetTransport(const CspTransport* transport);

// Receives the self-test's messages; null restores the default, which writes to stderr.
typedef void (*CspMessageSink)(void* user, const char* text);
TOKENLINK_EXPORT void CSP_SetMessageSink(CspMessageSink sink, void* user);

#ifdef __cplusplus
}
#endif
