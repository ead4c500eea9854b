/*
 * Copies the conference fields and turns the relay addresses into a C array for the engine. Copy
 * and assignment take only the fields, because the pointer array refers to the byte arrays of the
 * object that built it; each object builds its own through toStdRelayAddr.
 */
#include "VokSdkConferenceInfo.h"

#include "VokLogManage.h"

namespace Vok {

VokSdkConferenceInfo::VokSdkConferenceInfo(const VokSdkConferenceInfo& other)
    : m_relayAddr(other.m_relayAddr)
    , m_relayServer(other.m_relayServer)
    , m_pandPort(other.m_pandPort)
    , m_conferenceId(other.m_conferenceId)
    , m_name(other.m_name)
    , m_conferencePassword(other.m_conferencePassword)
    , m_isMuted(other.m_isMuted)
    , m_isCameraOn(other.m_isCameraOn)
{
}

VokSdkConferenceInfo& VokSdkConferenceInfo::operator=(const VokSdkConferenceInfo& other)
{
    if (this == &other)
        return *this;
    m_relayAddr = other.m_relayAddr;
    m_relayServer = other.m_relayServer;
    m_pandPort = other.m_pandPort;
    m_conferenceId = other.m_conferenceId;
    m_name = other.m_name;
    m_conferencePassword = other.m_conferencePassword;
    m_isMuted = other.m_isMuted;
    m_isCameraOn = other.m_isCameraOn;
    // Clearing here ends any array this object returned before.
    m_relayBytes.clear();
    m_relayPointers.clear();
    return *this;
}

const char** VokSdkConferenceInfo::toStdRelayAddr()
{
    // Each call drops the previous array first, so a caller can rely only on the latest one.
    m_relayBytes.clear();
    m_relayPointers.clear();
    if (m_relayAddr.isEmpty())
        return nullptr;
    for (const QString& address : qAsConst(m_relayAddr))
        m_relayBytes.append(address.toLocal8Bit());
    // Pointers are taken from the stored byte arrays, not from temporaries. With two addresses the
    // result holds two pointers and no terminator, so callers pass relayAddr().size() as the
    // count.
    for (const QByteArray& bytes : qAsConst(m_relayBytes))
        m_relayPointers.push_back(bytes.constData());
    VokLogManage::instance()->info(
        QStringLiteral("VokSdkConferenceInfo::toStdRelayAddr %1").arg(m_relayAddr.first()));
    return m_relayPointers.data();
}

} // namespace Vok
