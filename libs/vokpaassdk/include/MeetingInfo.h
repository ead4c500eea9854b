#pragma once

#include "vokpaassdk_export.h"
#include "MeetingOptions.h"
#include "TerminalInfo.h"
#include "VokPaasEnums.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace VokPaas {

// One meeting: what the service returned for it, and the state of its terminals.
class VOKPAASSDK_EXPORT MeetingInfo
{
public:
    MeetingInfo();

    int applyShareId() const;
    void setApplyShareId(int id);
    int projectorId() const;
    void setProjectorId(int id);
    int masterId() const;
    void setMasterId(int id);
    int currentTerminalId() const;
    void setCurrentTerminalId(int id);
    int currentSpeakerId() const;
    void setCurrentSpeakerId(int id);
    eProjectingState projectingState() const;
    void setProjectingState(eProjectingState state);
    QString nickName() const;
    void setNickName(const QString& name);
    QString confId() const;
    void setConfId(const QString& id);
    QString confPwd() const;
    void setConfPwd(const QString& pwd);
    QString livePwd() const;
    void setLivePwd(const QString& pwd);
    QString subject() const;
    void setSubject(const QString& subject);
    QString startTime() const;
    void setStartTime(const QString& time);
    QString endTime() const;
    void setEndTime(const QString& time);
    QString mcAddr() const;
    void setMcAddr(const QString& addr);
    QStringList relaymcAddr() const;
    void setRelaymcAddr(const QStringList& addrs);
    QStringList relayServer() const;
    void setRelayServer(const QStringList& servers);
    MeetingOptions options() const;
    void setOptions(const MeetingOptions& options);
    eMeetingState currentMeetingState() const;
    void setCurrentMeetingState(eMeetingState state);

    int terminalCount() const;
    QMap<int, TerminalInfo> terminalMap() const;
    // In ascending terminal id.
    QList<TerminalInfo> terminalList() const;
    // A default record when the terminal is absent.
    TerminalInfo terminalInfo(int termId) const;
    TerminalInfo currentTerminalInfo() const;
    // Inserts or replaces the entry under the record's termId.
    void addTerminal(const TerminalInfo& info);
    void removeTerminal(const TerminalInfo& info);
    void removeTerminal(int termId);
    // Replaces the entry only when its termId is already present.
    void updateTerminalInfo(const TerminalInfo& info);
    // Replaces the map, then takes the projector, master and current terminal ids from the
    // flagged entries (the highest flagged id wins; an id nobody is flagged for is kept).
    void setTerminalMap(const QMap<int, TerminalInfo>& map);

private:
    int m_applyShareId = 0;
    int m_projectorId = 0;
    int m_masterId = 0;
    int m_currentTerminalId = 0;
    int m_currentSpeakerId = 0;
    eProjectingState m_projectingState = eProjectingState_None;
    QString m_nickName;
    QString m_confId;
    QString m_confPwd;
    QString m_livePwd;
    QString m_subject;
    QString m_startTime;
    QString m_endTime;
    QString m_mcAddr;
    QStringList m_relaymcAddr;
    QStringList m_relayServer;
    MeetingOptions m_options;
    QMap<int, TerminalInfo> m_terminalMap;
    eMeetingState m_currentMeetingState = eMeetingState_None;
};

} // namespace VokPaas
