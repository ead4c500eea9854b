/*
 * Implements the C API: each operation finds its handle among the open devices, checks its
 * arguments' lengths, appends them to a fixed hex command prefix and runs the result through
 * TokenExchange, which also checks that the text is hex and fits a report. Listing and opening use
 * the transport installed at the time of the call, and an opened handle keeps its own copy.
 */
#include "Tokenlink.h"

#include "HexText.h"
#include "OpenDevices.h"
#include "TokenExchange.h"
#include "TokenPlatform.h"
#include "TokenSelfTest.h"

#include <cstring>
#include <string>

namespace {

const unsigned short kVendorId = 0x0925;
const unsigned short kProductId = 0x1234;

// A byte is two digits, so the private key is 32 bytes and the public key 64.
const size_t kPrivateKeyDigits = 64;
const size_t kPublicKeyDigits = 128;
const size_t kHashDigits = 64;
const size_t kSignatureDigits = 128;
const size_t kPublicKeyBytes = kPublicKeyDigits / 2;
// 312 digits are 156 bytes: the command is 5 + 64 + 156 = 225 bytes, within the 254 a report
// carries.
const size_t kMaxPlaintextDigits = 312;
const size_t kCiphertextDigitsLimit = 512;
const size_t kDigestBlockDigits = 128;

// Null and CSP_INVALID_HANDLE are refused before the lookup; any other unknown value is refused by
// find.
CspDevice* openDevice(CSP_HANDLE handle)
{
    if (!handle || handle == CSP_INVALID_HANDLE)
        return nullptr;
    return OpenDevices::instance().find(handle);
}

int exchange(CspDevice& device, const std::string& command, char* out, size_t outSize)
{
    return TokenExchange(device).run(command, out, outSize);
}

// Exchange whose answer text the caller does not want.
int exchange(CspDevice& device, const std::string& command)
{
    // 513 bytes hold the longest answer, 253 bytes or 506 digits, with its NUL.
    char answer[CSP_ANSWER_TEXT_SIZE];
    return exchange(device, command, answer, sizeof answer);
}

// One enumeration's state: used counts the list bytes filled before its closing NUL, count every
// matching device, usable those that could be opened.
struct DeviceListing
{
    CspTransport transport;
    char* list;
    size_t used;
    int count;
    int usable;
};

void listDevice(void* user, const char* path, unsigned short vendorId, unsigned short productId)
{
    DeviceListing& listing = *static_cast<DeviceListing*>(user);
    if (vendorId != kVendorId || productId != kProductId || !path || !*path)
        return;
    ++listing.count;
    const size_t length = std::strlen(path);
    // The path, its NUL and the list's closing NUL must fit.
    if (listing.used + length + 2 <= CSP_DEVICE_LIST_SIZE) {
        // For example, a first path of 20 characters needs 22 bytes: 21 are copied, used becomes
        // 21 and byte 21 closes the list.
        std::memcpy(listing.list + listing.used, path, length + 1);
        listing.used += length + 1;
        listing.list[listing.used] = '\0';
    }
    // Usable: nobody holds it open, so an open succeeds now.
    if (OpenDevices::instance().isOpen(path))
        return;
    const CspTransport& transport = listing.transport;
    // The trial open is closed at once; a path that fails it still counts and stays in the list.
    if (void* io = transport.open(transport.context, path)) {
        ++listing.usable;
        transport.close(transport.context, io);
    }
}

} // namespace

extern "C" {

int CSP_GetDeviceList(int* count, int* usableCount, char* list)
{
    if (!count || !usableCount || !list)
        return CSP_BAD_HANDLE;
    // Two NULs are an empty list, which is what remains when no device is found.
    list[0] = '\0';
    list[1] = '\0';
    DeviceListing listing{TokenPlatform::instance().transport(), list, 0, 0, 0};
    listing.transport.enumerate(listing.transport.context, kVendorId, kProductId, listDevice,
                                &listing);
    *count = listing.count;
    *usableCount = listing.usable;
    return CSP_OK;
}

CSP_HANDLE CSP_OpenDevice(const char* devicePath)
{
    if (!devicePath || !*devicePath)
        return CSP_INVALID_HANDLE;
    CSP_HANDLE handle = OpenDevices::instance().open(TokenPlatform::instance().transport(),
                                                     devicePath);
    // Null means the path is already open or the transport could not open it.
    return handle ? handle : CSP_INVALID_HANDLE;
}

int CSP_CloseDevice(CSP_HANDLE handle)
{
    if (!handle || handle == CSP_INVALID_HANDLE)
        return CSP_CLOSE_FAILED;
    return OpenDevices::instance().close(handle) ? CSP_OK : CSP_CLOSE_FAILED;
}

int CSP_GetDeviceSnr(CSP_HANDLE handle, char* serialOut)
{
    CspDevice* device = openDevice(handle);
    if (!device)
        return CSP_BAD_HANDLE;
    if (!serialOut)
        return CSP_BAD_ARGUMENT;
    // 17 bytes take at most 16 digits; a longer answer leaves serialOut empty and returns
    // CSP_BAD_ANSWER.
    return exchange(*device, "8018000008", serialOut, CSP_SERIAL_TEXT_SIZE);
}

int CSP_GenerateKeyPair(CSP_HANDLE handle, char* privateKeyOut, char* publicKeyOut)
{
    CspDevice* device = openDevice(handle);
    if (!device)
        return CSP_BAD_HANDLE;
    if (!privateKeyOut || !publicKeyOut)
        return CSP_IO_FAILED;
    // Whatever happens, no answer text other than a whole key pair reaches the key fields.
    privateKeyOut[0] = '\0';
    publicKeyOut[0] = '\0';
    char answer[CSP_ANSWER_TEXT_SIZE];
    int result = exchange(*device, "8072000060", answer, sizeof answer);
    // A whole answer is 64 + 128 = 192 digits, private key first.
    if (result == CSP_OK && std::strlen(answer) != kPrivateKeyDigits + kPublicKeyDigits)
        result = CSP_BAD_ANSWER;
    if (result == CSP_OK) {
        std::memcpy(privateKeyOut, answer, kPrivateKeyDigits);
        privateKeyOut[kPrivateKeyDigits] = '\0';
        std::memcpy(publicKeyOut, answer + kPrivateKeyDigits, kPublicKeyDigits + 1);
    }
    // The stack copy of the private key is wiped on every way out.
    explicit_bzero(answer, sizeof answer);
    return result;
}

int CSP_Signature(CSP_HANDLE handle, const char* hash, char* signatureOut)
{
    CspDevice* device = openDevice(handle);
    if (!device)
        return CSP_BAD_HANDLE;
    if (!signatureOut)
        return CSP_IO_FAILED;
    if (HexText::length(hash) != kHashDigits)
        return CSP_BAD_HASH;
    // 5 prefix bytes, 32 hash bytes and one more make 38 bytes; a hash that is not hex gets
    // CSP_BAD_ARGUMENT from TokenExchange.
    return exchange(*device, "8074020020" + std::string(hash) + "40", signatureOut,
                    CSP_SIGNATURE_TEXT_SIZE);
}

int CSP_Verify(CSP_HANDLE handle, const char* publicKey, const char* hash, const char* signature)
{
    CspDevice* device = openDevice(handle);
    if (!device)
        return CSP_BAD_HANDLE;
    if (HexText::length(publicKey) != kPublicKeyDigits || HexText::length(hash) != kHashDigits
        || HexText::length(signature) != kSignatureDigits)
        return CSP_BAD_ARGUMENT;
    // The answer text is dropped, so a status word other than 90 00 shows only as
    // CSP_STATUS_ERROR.
    return exchange(*device, "80760200A0" + std::string(publicKey) + hash + signature);
}

int CSP_ImportPrivateKey(CSP_HANDLE handle, const char* privateKey)
{
    CspDevice* device = openDevice(handle);
    if (!device)
        return CSP_BAD_HANDLE;
    if (HexText::length(privateKey) != kPrivateKeyDigits)
        return CSP_BAD_ARGUMENT;
    return exchange(*device, "8009010020" + std::string(privateKey));
}

int CSP_Encrypt(CSP_HANDLE handle, const char* publicKey, const char* plaintext,
                char* ciphertextOut)
{
    CspDevice* device = openDevice(handle);
    if (!device)
        return CSP_BAD_HANDLE;
    const size_t digits = HexText::length(plaintext);
    if (!ciphertextOut || HexText::length(publicKey) != kPublicKeyDigits || digits == 0
        || digits % 2 != 0 || digits > kMaxPlaintextDigits)
        return CSP_BAD_ARGUMENT;
    // The count byte covers key and plaintext: 10 plaintext digits give 64 + 5 = 69, "45".
    const std::string command = "80780000" + HexText::byteCount(kPublicKeyBytes + digits / 2)
                                + publicKey + plaintext;
    char answer[CSP_ANSWER_TEXT_SIZE];
    const int result = exchange(*device, command, answer, sizeof answer);
    if (result == CSP_OK)
        std::memcpy(ciphertextOut, answer, std::strlen(answer) + 1);
    return result;
}

int CSP_Decrypt(CSP_HANDLE handle, const char* ciphertext, char* plaintextOut)
{
    CspDevice* device = openDevice(handle);
    if (!device)
        return CSP_BAD_HANDLE;
    if (!plaintextOut)
        return CSP_IO_FAILED;
    const size_t digits = HexText::length(ciphertext);
    if (!ciphertext || digits >= kCiphertextDigitsLimit)
        return CSP_BAD_ARGUMENT;
    // The command must fit a report, so more than 249 ciphertext bytes get CSP_BAD_ARGUMENT from
    // TokenExchange, and an odd digit count makes the whole command odd and gets CSP_BAD_HANDLE.
    return exchange(*device, "80790000" + HexText::byteCount(digits / 2) + ciphertext, plaintextOut,
                    CSP_ANSWER_TEXT_SIZE);
}

int CSP_Digest(CSP_HANDLE handle, const char* data, char* digestOut)
{
    CspDevice* device = openDevice(handle);
    if (!device)
        return CSP_BAD_HANDLE;
    const size_t digits = HexText::length(data);
    if (!digestOut || digits == 0 || digits % 2 != 0)
        return CSP_BAD_ARGUMENT;
    // Every exchange writes into digestOut, so only the last answer stays there.
    int result = exchange(*device, "807E000000", digestOut, CSP_ANSWER_TEXT_SIZE);
    size_t done = 0;
    // Full blocks of 128 digits go out one by one; done never passes digits, so digits - done
    // cannot wrap.
    for (; result == CSP_OK && digits - done >= kDigestBlockDigits; done += kDigestBlockDigits) {
        result = exchange(*device, "807E010040" + std::string(data + done, kDigestBlockDigits),
                          digestOut, CSP_ANSWER_TEXT_SIZE);
    }
    if (result != CSP_OK)
        return result;
    // For example, 300 digits send two blocks, then the last 44 digits with count 22, "16";
    // exactly 128 digits end with count "00" and no data.
    return exchange(*device, "807E0200" + HexText::byteCount((digits - done) / 2) + (data + done),
                    digestOut, CSP_ANSWER_TEXT_SIZE);
}

int Test(void)
{
    return TokenSelfTest().run();
}

void CSP_SetTransport(const CspTransport* transport)
{
    TokenPlatform::instance().setTransport(transport);
}

void CSP_SetMessageSink(CspMessageSink sink, void* user)
{
    TokenPlatform::instance().setMessageSink(sink, user);
}

} // extern "C"
