#pragma once

#include "voksdk_export.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace Vok {

// The conference to open: relay media controllers and servers, the media controller's
// packed address and port, the conference's number and password, and how to join.
class VOKSDK_EXPORT VokSdkConferenceInfo
{
public:
    VokSdkConferenceInfo() = default;
    // A copy takes the fields only, never the relay-address array of the source.
    VokSdkConferenceInfo(const VokSdkConferenceInfo& other);
    VokSdkConferenceInfo& operator=(const VokSdkConferenceInfo& other);
    ~VokSdkConferenceInfo() = default;

    QStringList relayAddr() const { return m_relayAddr; }
    QStringList relayServer() const { return m_relayServer; }
    quint64 pandPort() const { return m_pandPort; }
    quint64 conferenceId() const { return m_conferenceId; }
    QString name() const { return m_name; }
    QString conferencePassword() const { return m_conferencePassword; }
    bool isMuted() const { return m_isMuted; }
    bool isCameraOn() const { return m_isCameraOn; }

    void setRelayAddr(const QStringList& addresses) { m_relayAddr = addresses; }
    void setRelayServer(const QStringList& servers) { m_relayServer = servers; }
    void setPandPort(quint64 pandPort) { m_pandPort = pandPort; }
    void setConferenceId(quint64 id) { m_conferenceId = id; }
    void setTerminalName(const QString& name) { m_name = name; }
    void setConferencePwd(const QString& password) { m_conferencePassword = password; }
    void setMute(bool muted) { m_isMuted = muted; }
    void setCameraOn(bool on) { m_isCameraOn = on; }

protected:
    friend class VokSdk;
    friend class VokSdkUnderlie;

    // The relay addresses in the local 8-bit encoding as a C array owned by this
    // object, valid until the next call or the object's end; null when there are none.
    const char** toStdRelayAddr();

private:
    QStringList m_relayAddr;
    QStringList m_relayServer;
    quint64 m_pandPort = 0;
    quint64 m_conferenceId = 0;
    QString m_name;
    QString m_conferencePassword;
    bool m_isMuted = false;
    bool m_isCameraOn = false;
    QList<QByteArray> m_relayBytes;
    std::vector<const char*> m_relayPointers;
};

} // namespace Vok
