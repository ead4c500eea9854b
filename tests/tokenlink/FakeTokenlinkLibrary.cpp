// A stand-in for the token library, loaded by file name like the real one. Every call
// and every load and unload is written to the test program's journal.

#include "FakeTokenlinkScript.h"
#include "Tokenlink.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Finds the file of the loaded library through dladdr on this very function and keeps everything
// before its last '/'. Returns an empty string when dladdr finds nothing.
std::string folder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&folder), &info) || !info.dli_fname)
        return std::string();
    const std::string file = info.dli_fname;
    return file.substr(0, file.rfind('/'));
}

void journal(const std::string& entry)
{
    // Tags every entry with the library's folder so the test program can tell which loaded copy
    // made the call.
    fakeTokenlinkJournal(folder().c_str(), entry.c_str());
}

std::string handleText(CSP_HANDLE handle)
{
    // Writes the handle as its integer value, for example 17 with the default script.
    return std::to_string(reinterpret_cast<intptr_t>(handle));
}

const FakeTokenlinkScript& script()
{
    // The script lives in the test program and is reached through its exported function; the
    // pointer is dereferenced without a check.
    return *fakeTokenlinkScript();
}

// A global object, so its constructor runs when the library is loaded and its destructor when it
// is unloaded, journaling "load" and "unload".
struct LoadJournal
{
    LoadJournal() { journal("load"); }
    ~LoadJournal() { journal("unload"); }
} loadJournal;

} // namespace

extern "C" {

int CSP_GetDeviceList(int* count, int* usableCount, char* list)
{
    journal("CSP_GetDeviceList");
    *count = 1;
    *usableCount = 1;
    std::memcpy(list, script().deviceList, script().deviceListSize);
    return script().listResult;
}

CSP_HANDLE CSP_OpenDevice(const char* devicePath)
{
    journal(std::string("CSP_OpenDevice ") + devicePath);
    if (script().openFails)
        return CSP_INVALID_HANDLE;
    return reinterpret_cast<CSP_HANDLE>(script().handle);
}

int CSP_CloseDevice(CSP_HANDLE handle)
{
    journal("CSP_CloseDevice " + handleText(handle));
    return script().closeResult;
}

int CSP_GetDeviceSnr(CSP_HANDLE handle, char* serialOut)
{
    journal("CSP_GetDeviceSnr " + handleText(handle));
    // The scripted text is copied out whatever result code follows.
    std::strcpy(serialOut, script().serial);
    return script().serialResult;
}

int CSP_GenerateKeyPair(CSP_HANDLE handle, char* privateKeyOut, char* publicKeyOut)
{
    journal("CSP_GenerateKeyPair " + handleText(handle));
    std::strcpy(privateKeyOut, script().privateKey);
    std::strcpy(publicKeyOut, script().publicKey);
    return script().keyPairResult;
}

int CSP_ImportPrivateKey(CSP_HANDLE handle, const char* privateKey)
{
    // Input arguments go into the journal so tests can check what the caller passed.
    journal("CSP_ImportPrivateKey " + handleText(handle) + " " + privateKey);
    return script().importResult;
}

int CSP_Encrypt(CSP_HANDLE handle, const char* publicKey, const char* plaintext,
                char* ciphertextOut)
{
    journal("CSP_Encrypt " + handleText(handle) + " " + publicKey + " " + plaintext);
    std::strcpy(ciphertextOut, script().ciphertext);
    return script().encryptResult;
}

int CSP_Decrypt(CSP_HANDLE handle, const char* ciphertext, char* plaintextOut)
{
    journal("CSP_Decrypt " + handleText(handle) + " " + ciphertext);
    std::strcpy(plaintextOut, script().plaintext);
    return script().decryptResult;
}

} // extern "C"
