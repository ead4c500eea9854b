/*
 * Runs the self-test only when TOKENLINK_SELFTEST is "1": it opens the first listed token, runs
 * its steps in order, stops at the first failure after reporting a message, and closes the device
 * whatever the outcome.
 */
#include "TokenSelfTest.h"

#include "TokenPlatform.h"

#include <cstdlib>
#include <cstring>

namespace {

// 64 hex digits, the length CSP_Signature and CSP_Verify require.
const char kTestHash[] = "0F1E2D3C4B5A69788796A5B4C3D2E1F00112233445566778899AABBCCDDEEFF0";
// 4 bytes, so CSP_Encrypt's count byte is 64 + 4 = 68.
const char kTestPlaintext[] = "11223344";

bool enabled()
{
    const char* value = std::getenv("TOKENLINK_SELFTEST");
    return value && std::strcmp(value, "1") == 0;
}

} // namespace

int TokenSelfTest::run()
{
    if (!enabled())
        return CSP_BAD_ARGUMENT;
    char list[CSP_DEVICE_LIST_SIZE] = {};
    int count = 0;
    int usable = 0;
    CSP_GetDeviceList(&count, &usable, list);
    // The first path ends at the list's first NUL; with no token the list is empty and the open
    // returns CSP_INVALID_HANDLE.
    CSP_HANDLE handle = CSP_OpenDevice(list);
    if (handle == CSP_INVALID_HANDLE)
        return fail("打开设备错误", CSP_BAD_HANDLE);
    const int result = runSteps(handle);
    CSP_CloseDevice(handle);
    return result;
}

int TokenSelfTest::runSteps(CSP_HANDLE handle)
{
    char serial[CSP_SERIAL_TEXT_SIZE];
    int result = CSP_GetDeviceSnr(handle, serial);
    if (result != CSP_OK)
        return fail("获取设备序列号错误", result);

    char privateKey[CSP_PRIVATE_KEY_TEXT_SIZE];
    char publicKey[CSP_PUBLIC_KEY_TEXT_SIZE];
    result = CSP_GenerateKeyPair(handle, privateKey, publicKey);
    if (result != CSP_OK)
        return fail("生成密钥对错误", result);
    result = CSP_ImportPrivateKey(handle, privateKey);
    // Wiped right after the import whether it succeeded or not, and shown only as "***" in the
    // message below.
    explicit_bzero(privateKey, sizeof privateKey);
    if (result != CSP_OK)
        return fail("导入私钥错误", result);

    char signature[CSP_SIGNATURE_TEXT_SIZE];
    result = CSP_Signature(handle, kTestHash, signature);
    if (result != CSP_OK)
        return fail("签名错误", result);
    TokenPlatform::instance().message(std::string("PrivateKey = *** \r\nPublicKey = ") + publicKey
                                      + " \r\nSignature = " + signature + "\r\n");

    result = CSP_Verify(handle, publicKey, kTestHash, signature);
    if (result != CSP_OK)
        return fail("签名验证错误", result);

    char ciphertext[CSP_ANSWER_TEXT_SIZE];
    result = CSP_Encrypt(handle, publicKey, kTestPlaintext, ciphertext);
    if (result != CSP_OK)
        return fail("加密错误", result);
    TokenPlatform::instance().message(ciphertext);

    char plaintext[CSP_ANSWER_TEXT_SIZE];
    // Decrypts the ciphertext from the step before; the resulting plaintext is only reported.
    result = CSP_Decrypt(handle, ciphertext, plaintext);
    if (result != CSP_OK)
        return fail("解密错误", result);
    TokenPlatform::instance().message(plaintext);
    return CSP_OK;
}

// Reports message through the sink and passes result through unchanged.
int TokenSelfTest::fail(const char* message, int result)
{
    TokenPlatform::instance().message(message);
    return result;
}
