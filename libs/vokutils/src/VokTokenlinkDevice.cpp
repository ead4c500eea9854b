/*
 * Works on one token through a session over the token library that copies of the Device share.
 * Each operation first checks that the session can be used, opening the token by its path when
 * needed. It then looks up the library function by name and calls it with the session handle.
 * Answers come back in zeroed buffers and are read as NUL-terminated UTF-8. Failures give false,
 * an empty string or, for the serial number, the last value read. makeKeyPair or setKeyPair fill
 * the key pair; encrypt uses the public key and importPriKey the private one.
 */
#include "VokTokenlink.h"

#include "Tessary.h"
#include "VokLogManage.h"
#include "VokTokenlinkSession.h"

namespace {

using GetDeviceSnr = int (*)(CSP_HANDLE, char*);
using GenerateKeyPair = int (*)(CSP_HANDLE, char*, char*);
using ImportPrivateKey = int (*)(CSP_HANDLE, const char*);
using Encrypt = int (*)(CSP_HANDLE, const char*, const char*, char*);
using Decrypt = int (*)(CSP_HANDLE, const char*, char*);

const int kAnswerBufferSize = 1024;
const int kKeyBufferSize = 256;
const int kPlaintextDigits = 16;
const int kDecryptedDigits = 32;
const int kTextBufferSize = 100;

void debug(const QString& text)
{
    Vok::VokLogManage::instance()->debug(text);
}

} // namespace

VokTokenlink::Device::Device()
    : Device(nullptr, QString())
{
}

// Each Device creates its own session over library. Copies of the Device share that session.
VokTokenlink::Device::Device(QLibrary* library, const QString& path)
    : m_session(QSharedPointer<VokTokenlinkSession>::create(library))
    , m_path(path)
{
}

void VokTokenlink::Device::setLibrary(QLibrary* library)
{
    m_session = QSharedPointer<VokTokenlinkSession>::create(library);
}

QString VokTokenlink::Device::name() const
{
    return m_path;
}

QPair<QString, QString> VokTokenlink::Device::getKeyPair() const
{
    return qMakePair(m_publicKey, m_privateKey);
}

void VokTokenlink::Device::setKeyPair(const QPair<QString, QString>& keyPair)
{
    m_publicKey = keyPair.first;
    m_privateKey = keyPair.second;
}

bool VokTokenlink::Device::isOperable()
{
    // A session in state 1 is used as it is. In any other state the token at m_path is opened
    // first, and a failed open makes the operation return its failure value.
    return m_session->hasLibrary() && !m_path.isEmpty() && (m_session->state() == 1 || open());
}

bool VokTokenlink::Device::open()
{
    return m_session->open(m_path);
}

bool VokTokenlink::Device::close()
{
    return m_session->close();
}

QString VokTokenlink::Device::seriaNumber()
{
    // When the token cannot be used, the last serial read is returned, which is empty until a read
    // succeeds. A failed read clears it.
    if (!isOperable())
        return m_serialNumber;
    const auto getDeviceSnr = m_session->resolve<GetDeviceSnr>("CSP_GetDeviceSnr");
    if (!getDeviceSnr)
        return m_serialNumber;
    QByteArray serial(kAnswerBufferSize, '\0');
    const bool read = getDeviceSnr(m_session->handle(), serial.data()) == 0;
    m_serialNumber = read ? QString::fromUtf8(serial.constData()) : QString();
    return m_serialNumber;
}

bool VokTokenlink::Device::makeKeyPair()
{
    if (!isOperable())
        return false;
    const auto generateKeyPair = m_session->resolve<GenerateKeyPair>("CSP_GenerateKeyPair");
    if (!generateKeyPair)
        return false;
    QByteArray privateKey(kKeyBufferSize, '\0');
    QByteArray publicKey(kKeyBufferSize, '\0');
    const int result = generateKeyPair(m_session->handle(), privateKey.data(), publicKey.data());
    if (result == 0) {
        m_privateKey = QString::fromUtf8(privateKey.constData());
        m_publicKey = QString::fromUtf8(publicKey.constData());
    } else {
        m_privateKey.clear();
        m_publicKey.clear();
    }
    // The private key bytes are wiped from the buffer once copied. The key stays in m_privateKey
    // for importPriKey.
    privateKey.fill('\0');
    return result == 0;
}

bool VokTokenlink::Device::importPriKey()
{
    if (!isOperable())
        return false;
    debug(QStringLiteral("VokTokenlink::Device::importPriKey usbkey state : %1")
              .arg(m_session->state()));
    // The key itself never reaches the log, whatever characters it holds.
    debug(QStringLiteral("VokTokenlink::Device::importPriKey privateKey=***"));
    const auto importPrivateKey = m_session->resolve<ImportPrivateKey>("CSP_ImportPrivateKey");
    // Imports whatever m_privateKey holds, as set by makeKeyPair or setKeyPair. A missing function
    // or a non-zero result gives false.
    return importPrivateKey
           && importPrivateKey(m_session->handle(), m_privateKey.toUtf8().constData()) == 0;
}

QString VokTokenlink::Device::encrypt(const QString& plaintextHex)
{
    // Only the length is checked here. The text goes to the token as UTF-8 together with the
    // stored public key, and the answer is read up to its first NUL.
    if (plaintextHex.size() != kPlaintextDigits || !isOperable())
        return QString();
    const auto encryptFunction = m_session->resolve<Encrypt>("CSP_Encrypt");
    if (!encryptFunction)
        return QString();
    QByteArray ciphertext(kAnswerBufferSize, '\0');
    if (encryptFunction(m_session->handle(), m_publicKey.toUtf8().constData(),
                        plaintextHex.toUtf8().constData(), ciphertext.data())
        != 0)
        return QString();
    return QString::fromUtf8(ciphertext.constData());
}

QString VokTokenlink::Device::decrypt(const QString& ciphertextHex)
{
    if (!isOperable())
        return QString();
    const auto decryptFunction = m_session->resolve<Decrypt>("CSP_Decrypt");
    if (!decryptFunction)
        return QString();
    QByteArray plaintextHex(kAnswerBufferSize, '\0');
    const int result = decryptFunction(m_session->handle(), ciphertextHex.toUtf8().constData(),
                                       plaintextHex.data());
    if (result != 0) {
        debug(QStringLiteral("VokTokenlink::Device::decrypt failed: %1").arg(result));
        return QString();
    }
    // The first 32 digits, zero bytes after a shorter plaintext.
    unsigned char text[kTextBufferSize] = {};
    int length = kTextBufferSize;
    // The conversion writes into the zeroed 100-byte text, so the string read below ends at the
    // first zero byte. A non-zero return gives an empty string.
    const int changed = ChangeSM2StringToHex(plaintextHex.constData(), kDecryptedDigits, text,
                                             length);
    debug(QStringLiteral("VokTokenlink::Device::decrypt priKey length: %1").arg(length));
    if (changed != 0)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}
