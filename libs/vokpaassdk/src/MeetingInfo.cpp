/*
 * Holds the state of one meeting: the ids of the terminals in the projector, master, current and
 * speaker roles, the conference credentials and addresses, the options and state, and a map of
 * terminals keyed by terminal id. The getters and setters store values as given, with no checks.
 * Only setTerminalMap derives anything: it sets the projector, master and current ids from the
 * flags of the terminals it receives. Every terminal accessor reads that one map, so lookups, list
 * order and count all follow its ascending keys.
 */
#include "MeetingInfo.h"

namespace VokPaas {

MeetingInfo::MeetingInfo() = default;

int MeetingInfo::applyShareId() const
{
    return m_applyShareId;
}
void MeetingInfo::setApplyShareId(int id)
{
    m_applyShareId = id;
}
int MeetingInfo::projectorId() const
{
    return m_projectorId;
}
void MeetingInfo::setProjectorId(int id)
{
    m_projectorId = id;
}
int MeetingInfo::masterId() const
{
    return m_masterId;
}
void MeetingInfo::setMasterId(int id)
{
    m_masterId = id;
}
int MeetingInfo::currentTerminalId() const
{
    return m_currentTerminalId;
}
void MeetingInfo::setCurrentTerminalId(int id)
{
    m_currentTerminalId = id;
}
int MeetingInfo::currentSpeakerId() const
{
    return m_currentSpeakerId;
}
void MeetingInfo::setCurrentSpeakerId(int id)
{
    m_currentSpeakerId = id;
}
eProjectingState MeetingInfo::projectingState() const
{
    return m_projectingState;
}
void MeetingInfo::setProjectingState(eProjectingState state)
{
    m_projectingState = state;
}
QString MeetingInfo::nickName() const
{
    return m_nickName;
}
void MeetingInfo::setNickName(const QString& name)
{
    m_nickName = name;
}
QString MeetingInfo::confId() const
{
    return m_confId;
}
void MeetingInfo::setConfId(const QString& id)
{
    m_confId = id;
}
QString MeetingInfo::confPwd() const
{
    return m_confPwd;
}
void MeetingInfo::setConfPwd(const QString& pwd)
{
    m_confPwd = pwd;
}
QString MeetingInfo::livePwd() const
{
    return m_livePwd;
}
void MeetingInfo::setLivePwd(const QString& pwd)
{
    m_livePwd = pwd;
}
QString MeetingInfo::subject() const
{
    return m_subject;
}
void MeetingInfo::setSubject(const QString& subject)
{
    m_subject = subject;
}
QString MeetingInfo::startTime() const
{
    return m_startTime;
}
void MeetingInfo::setStartTime(const QString& time)
{
    m_startTime = time;
}
QString MeetingInfo::endTime() const
{
    return m_endTime;
}
void MeetingInfo::setEndTime(const QString& time)
{
    m_endTime = time;
}
QString MeetingInfo::mcAddr() const
{
    return m_mcAddr;
}
void MeetingInfo::setMcAddr(const QString& addr)
{
    m_mcAddr = addr;
}
QStringList MeetingInfo::relaymcAddr() const
{
    return m_relaymcAddr;
}
void MeetingInfo::setRelaymcAddr(const QStringList& addrs)
{
    m_relaymcAddr = addrs;
}
QStringList MeetingInfo::relayServer() const
{
    return m_relayServer;
}
void MeetingInfo::setRelayServer(const QStringList& servers)
{
    m_relayServer = servers;
}
MeetingOptions MeetingInfo::options() const
{
    return m_options;
}
void MeetingInfo::setOptions(const MeetingOptions& options)
{
    m_options = options;
}
eMeetingState MeetingInfo::currentMeetingState() const
{
    return m_currentMeetingState;
}
void MeetingInfo::setCurrentMeetingState(eMeetingState state)
{
    m_currentMeetingState = state;
}

int MeetingInfo::terminalCount() const
{
    // Counts distinct terminal ids, since addTerminal replaces an entry that has the same id.
    return m_terminalMap.size();
}
QMap<int, TerminalInfo> MeetingInfo::terminalMap() const
{
    return m_terminalMap;
}
QList<TerminalInfo> MeetingInfo::terminalList() const
{
    // Values come out in ascending termId order, the map's key order.
    return m_terminalMap.values();
}
TerminalInfo MeetingInfo::terminalInfo(int termId) const
{
    // An unknown termId gives a default-constructed TerminalInfo, not an error.
    return m_terminalMap.value(termId);
}
TerminalInfo MeetingInfo::currentTerminalInfo() const
{
    // Only as current as m_currentTerminalId. If that id is not in the map, this gives a default
    // TerminalInfo.
    return terminalInfo(m_currentTerminalId);
}

void MeetingInfo::addTerminal(const TerminalInfo& info)
{
    // An entry with the same termId is overwritten, so a terminal is never held twice.
    m_terminalMap.insert(info.termId(), info);
}

void MeetingInfo::removeTerminal(const TerminalInfo& info)
{
    // Only the terminal id is used; the rest of info is ignored.
    removeTerminal(info.termId());
}

void MeetingInfo::removeTerminal(int termId)
{
    m_terminalMap.remove(termId);
}

void MeetingInfo::updateTerminalInfo(const TerminalInfo& info)
{
    // A termId that is not in the map is ignored, unlike addTerminal, which would insert it.
    auto it = m_terminalMap.find(info.termId());
    if (it != m_terminalMap.end())
        *it = info;
}

void MeetingInfo::setTerminalMap(const QMap<int, TerminalInfo>& map)
{
    // Replaces every terminal. The role ids below change only when some terminal carries the flag,
    // so with no flagged terminal they keep their earlier values.
    m_terminalMap = map;
    // The loop runs in ascending termId order, so if several terminals carry the same flag, the
    // highest id wins.
    for (const TerminalInfo& info : m_terminalMap) {
        if (info.bProjector())
            m_projectorId = info.termId();
        if (info.bMaster())
            m_masterId = info.termId();
        if (info.bCurrentTerminal())
            m_currentTerminalId = info.termId();
    }
}

} // namespace VokPaas
