// The token library's answers. The input is text lines: the first names the operations
// in order (s serial, k key pair, g sign, v verify, i import key, e encrypt, d decrypt,
// h digest; in capitals they take their arguments from "a <text>" lines, else valid
// ones); every other line is the token's next answer: "t" (nothing within the time-out),
// "x" (a read error) or "<claimed length> <hex bytes>[ full]" (a short read unless
// "full"). Every result is a known code, every output stays inside its buffer and is
// terminated, a successful output is upper-case hex, and failed key generation leaves
// both keys empty.
#include "FuzzInput.h"
#include "Tokenlink.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

std::deque<std::string> g_answers;
std::deque<std::string> g_arguments;
int g_device = 0;

void enumerate(void*, unsigned short vendorId, unsigned short productId, CspFoundDevice found,
               void* user)
{
    found(user, "/dev/hidraw-fuzz", vendorId, productId);
}

void* open(void*, const char*)
{
    return &g_device;
}

int write(void*, void*, const unsigned char*, size_t length)
{
    return length == CSP_REPORT_SIZE ? 0 : -1;
}

int read(void*, void*, unsigned char* report, size_t length, int)
{
    if (g_answers.empty() || g_answers.front() == "t") {
        if (!g_answers.empty())
            g_answers.pop_front();
        return 0; // nothing within the time-out
    }
    const std::string line = g_answers.front();
    g_answers.pop_front();
    if (line == "x")
        return -1;
    std::istringstream words(line);
    long claimed = 0;
    std::string hex;
    std::string full;
    words >> claimed >> hex >> full;
    std::memset(report, 0, length);
    report[1] = uint8_t(claimed >> 8);
    report[2] = uint8_t(claimed);
    size_t used = 3;
    for (size_t i = 0; i + 1 < hex.size() && used < length; i += 2)
        report[used++] = uint8_t(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
    return full == "full" ? int(length) : int(used);
}

void close(void*, void*) { }

// A caller's buffer of exactly size bytes, so writing past it is caught. It starts as an
// empty text with filler behind, so an answer written without its terminator shows; a
// buffer the operation must always write starts with no terminator at all.
struct Output
{
    explicit Output(size_t size, bool mustBeWritten = false)
        : size(size)
        , bytes(new char[size])
    {
        std::memset(bytes.get(), 'x', size);
        if (!mustBeWritten)
            bytes[0] = '\0';
    }
    size_t size;
    std::unique_ptr<char[]> bytes;

    std::string text() const
    {
        FUZZ_CHECK(strnlen(bytes.get(), size) < size, "an output is terminated in its buffer");
        return bytes.get();
    }
};

void checkResult(int result, const Output* output = nullptr)
{
    static const std::set<int> codes = {CSP_OK,           CSP_CLOSE_FAILED, CSP_BAD_HANDLE,
                                        CSP_BAD_ARGUMENT, CSP_IO_FAILED,    CSP_BAD_HASH,
                                        CSP_BAD_ANSWER,   CSP_STATUS_ERROR};
    FUZZ_CHECK(codes.count(result) == 1, "a known result code");
    if (!output)
        return;
    const std::string text = output->text();
    if (result == CSP_OK)
        for (const char c : text)
            FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'), "a hex output");
}

// The next "a" line for an operation in capitals, else a valid argument of digits hex
// digits.
std::string argument(bool fromInput, size_t digits)
{
    if (!fromInput)
        return std::string(digits, 'A');
    if (g_arguments.empty())
        return {};
    const std::string text = g_arguments.front();
    g_arguments.pop_front();
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string operations;
    std::getline(lines, operations);
    g_answers.clear();
    g_arguments.clear();
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, 2, "a ") == 0)
            g_arguments.push_back(line.substr(2));
        else
            g_answers.push_back(line);
    }
    static const CspTransport transport = {nullptr, enumerate, open, write, read, close};
    CSP_SetTransport(&transport);

    int count = 0;
    int usable = 0;
    Output list(CSP_DEVICE_LIST_SIZE);
    checkResult(CSP_GetDeviceList(&count, &usable, list.bytes.get()));
    FUZZ_CHECK(list.text() == "/dev/hidraw-fuzz", "the device list holds the token");
    CSP_HANDLE handle = CSP_OpenDevice("/dev/hidraw-fuzz");
    FUZZ_CHECK(handle != CSP_INVALID_HANDLE && handle != nullptr, "the listed token opens");

    for (const char operation : operations.substr(0, 16)) {
        const bool given = std::isupper(static_cast<unsigned char>(operation));
        switch (std::tolower(static_cast<unsigned char>(operation))) {
        case 's': {
            Output serial(CSP_SERIAL_TEXT_SIZE);
            checkResult(CSP_GetDeviceSnr(handle, serial.bytes.get()), &serial);
            break;
        }
        case 'k': {
            Output privateKey(CSP_PRIVATE_KEY_TEXT_SIZE, true);
            Output publicKey(CSP_PUBLIC_KEY_TEXT_SIZE, true);
            const int result = CSP_GenerateKeyPair(handle, privateKey.bytes.get(),
                                                   publicKey.bytes.get());
            checkResult(result, &privateKey);
            checkResult(result, &publicKey);
            if (result != CSP_OK)
                FUZZ_CHECK(privateKey.text().empty() && publicKey.text().empty(),
                           "failed key generation leaves both keys empty");
            break;
        }
        case 'g': {
            Output signature(CSP_SIGNATURE_TEXT_SIZE);
            const std::string hash = argument(given, 64);
            checkResult(CSP_Signature(handle, hash.c_str(), signature.bytes.get()), &signature);
            break;
        }
        case 'v': {
            const std::string key = argument(given, 128);
            const std::string hash = argument(given, 64);
            const std::string signature = argument(given, 128);
            checkResult(CSP_Verify(handle, key.c_str(), hash.c_str(), signature.c_str()));
            break;
        }
        case 'i': {
            const std::string key = argument(given, 64);
            checkResult(CSP_ImportPrivateKey(handle, key.c_str()));
            break;
        }
        case 'e': {
            Output ciphertext(CSP_ANSWER_TEXT_SIZE);
            const std::string key = argument(given, 128);
            const std::string plaintext = argument(given, 64);
            checkResult(CSP_Encrypt(handle, key.c_str(), plaintext.c_str(), ciphertext.bytes.get()),
                        &ciphertext);
            break;
        }
        case 'd': {
            Output plaintext(CSP_ANSWER_TEXT_SIZE);
            const std::string ciphertext = argument(given, 196);
            checkResult(CSP_Decrypt(handle, ciphertext.c_str(), plaintext.bytes.get()), &plaintext);
            break;
        }
        case 'h': {
            Output digest(CSP_ANSWER_TEXT_SIZE);
            const std::string text = argument(given, 64);
            checkResult(CSP_Digest(handle, text.c_str(), digest.bytes.get()), &digest);
            break;
        }
        default:
            break;
        }
    }
    checkResult(CSP_CloseDevice(handle));
    FUZZ_CHECK(CSP_CloseDevice(handle) == CSP_CLOSE_FAILED, "a closed handle stays closed");
    return 0;
}
