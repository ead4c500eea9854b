#pragma once

#include "voksdk_export.h"
#include "VokSdk.h"
#include "VokSdkConferenceInfo.h"
#include "VokSdkTerminalInfo.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Vok {

// The meeting state of this terminal as the SDK keeps it. Not locked by itself: the
// facade guards the one it owns.
class VOKSDK_EXPORT VokSdkInfo
{
public:
    QString currentNickName() const { return m_currentNickName; }
    int currentUId() const { return m_currentUId; }
    int masterId() const { return m_masterId; }
    int applyShareId() const { return m_applyShareId; }
    int projectorId() const { return m_projectorId; }
    int currentTerminalId() const { return m_currentTerminalId; }
    int currentPaasUid() const { return m_currentPaasUid; }
    int speakerTerminalId() const { return m_speakerTerminalId; }
    QStringList audioCaptureDevices() const { return m_audioCaptureDevices; }
    QStringList audioOutputDevices() const { return m_audioOutputDevices; }
    QMap<int, VokSdkTerminalInfo> terminalMap() const { return m_terminalMap; }
    VokSdk::eProjectingState currentProjectingState() const { return m_currentProjectingState; }
    const VokSdkConferenceInfo& conferenceInfo() const { return m_conferenceInfo; }

    // Stores a terminal under its id, replacing an entry of that id.
    void terminalJoined(const VokSdkTerminalInfo& info);
    void terminalExit(int id);
    // A copy of the entry, or a default terminal when there is none.
    VokSdkTerminalInfo terminalInfo(int id) const;

    // Leaves the meeting: no current terminal, master or projector, no terminals. The
    // nick name, user ids, device lists and conference stay.
    void reset();
    void endMeeting() { reset(); }

protected:
    friend class VokSdk;
    friend class VokSdkPrivate;
    friend class VokSdkUnderlie;

    void setCurrentNickName(const QString& name) { m_currentNickName = name; }
    void setCurrentUId(int id) { m_currentUId = id; }
    void setConferenceInfo(const VokSdkConferenceInfo& info) { m_conferenceInfo = info; }
    void setAudioCaptureDevices(const QStringList& devices) { m_audioCaptureDevices = devices; }
    void setAudioOutputDevices(const QStringList& devices) { m_audioOutputDevices = devices; }
    void setProjectingState(VokSdk::eProjectingState state) { m_currentProjectingState = state; }
    void setSpeakerTerminal(int id) { m_speakerTerminalId = id; }
    void setCurrentPaasUid(int id);
    void setApplyShareId(int id);
    void setCurrentTerminal(int id);
    void setMaster(int id);
    void setProjector(int id);
    void setTerminalMap(const QMap<int, VokSdkTerminalInfo>& terminals);
    void setTerminalState(int id, VokSdk::eTerminalState state, const QVariant& value);

private:
    // Moves a role flag from the holder's entry to id's entry; false when unchanged.
    bool moveFlag(int& holder, int id, void (VokSdkTerminalInfo::*setFlag)(bool));

    QString m_currentNickName;
    int m_currentUId = 0;
    int m_masterId = 0;
    int m_applyShareId = 0;
    int m_projectorId = 0;
    int m_currentTerminalId = 0;
    int m_currentPaasUid = 0;
    int m_speakerTerminalId = 0;
    QStringList m_audioCaptureDevices;
    QStringList m_audioOutputDevices;
    QMap<int, VokSdkTerminalInfo> m_terminalMap;
    VokSdk::eProjectingState m_currentProjectingState = VokSdk::eNoProjecting;
    VokSdkConferenceInfo m_conferenceInfo;
};

} // namespace Vok
