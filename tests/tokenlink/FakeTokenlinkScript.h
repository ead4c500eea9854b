#pragma once

#include <cstdint>

// What the fake token library answers; the test program owns it and the library
// reaches it through the two functions below, which the test program exports.
struct FakeTokenlinkScript
{
    const char* deviceList = "/dev/hidraw1\0\0";
    int deviceListSize = 14;
    int listResult = 0;
    bool openFails = false;
    intptr_t handle = 17; // what CSP_OpenDevice gives out
    int closeResult = 0;
    int serialResult = 0;
    const char* serial = "0102030405060708";
    int keyPairResult = 0;
    const char* privateKey = ""; // written whatever the result
    const char* publicKey = "";
    int importResult = 0;
    int encryptResult = 0;
    const char* ciphertext = "";
    int decryptResult = 0;
    const char* plaintext = "";
};

extern "C" {
// One journal entry: the folder of the library that made the call and the call.
void fakeTokenlinkJournal(const char* folder, const char* entry);
const FakeTokenlinkScript* fakeTokenlinkScript();
}
