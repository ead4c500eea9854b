/*
 * Holds the meeting's terminals by id, with the ids of this terminal, the master and the
 * projector, and keeps each record's role flags in step with those ids. Setters log only when a
 * value changes, and the class takes no lock of its own; VokSdkPrivate wraps its calls in the
 * read-write lock.
 */
#include "VokSdkInfo.h"

#include "VokLogManage.h"

namespace Vok {

namespace {

void log(const QString& text)
{
    VokLogManage::instance()->info(text);
}

} // namespace

void VokSdkInfo::terminalJoined(const VokSdkTerminalInfo& info)
{
    // A record with an id already in the map replaces the old one whole, role flags included; the
    // held role ids are not reapplied to it.
    m_terminalMap.insert(info.termId(), info);
}

void VokSdkInfo::terminalExit(int id)
{
    m_terminalMap.remove(id);
}

VokSdkTerminalInfo VokSdkInfo::terminalInfo(int id) const
{
    return m_terminalMap.value(id);
}

void VokSdkInfo::reset()
{
    // Going through the setters before clearing leaves every id at 0, so a later setMaster or
    // setProjector with a real id is never skipped as unchanged.
    setCurrentTerminal(0);
    setMaster(0);
    setProjector(0);
    m_terminalMap.clear();
}

void VokSdkInfo::setCurrentPaasUid(int id)
{
    if (id == m_currentPaasUid)
        return;
    m_currentPaasUid = id;
    log(QStringLiteral("VokSdkInfo::setCurrentPaasUid %1").arg(id));
}

void VokSdkInfo::setApplyShareId(int id)
{
    if (id == m_applyShareId)
        return;
    m_applyShareId = id;
    log(QStringLiteral("VokSdkInfo::setApplyShareId %1").arg(id));
}

void VokSdkInfo::setCurrentTerminal(int id)
{
    auto previous = m_terminalMap.find(m_currentTerminalId);
    if (previous != m_terminalMap.end())
        previous->setCurrentTerminal(false);
    auto current = m_terminalMap.find(id);
    if (current != m_terminalMap.end())
        current->setCurrentTerminal(true);
    m_currentTerminalId = id;
}

// Returns false and touches nothing when id already holds the role. Otherwise it sets the flag on
// id, clears it on the old holder, and stores id even when neither is in the map. Example: holder
// 5, id 7 sets 7, clears 5, and holder becomes 7.
bool VokSdkInfo::moveFlag(int& holder, int id, void (VokSdkTerminalInfo::*setFlag)(bool))
{
    if (id == holder)
        return false;
    auto current = m_terminalMap.find(id);
    if (current != m_terminalMap.end())
        ((*current).*setFlag)(true);
    auto previous = m_terminalMap.find(holder);
    if (previous != m_terminalMap.end())
        ((*previous).*setFlag)(false);
    holder = id;
    return true;
}

void VokSdkInfo::setMaster(int id)
{
    if (moveFlag(m_masterId, id, &VokSdkTerminalInfo::setMaster))
        log(QStringLiteral("VokSdkMeetingInfo::setMaster masterChanged %1").arg(id));
}

void VokSdkInfo::setProjector(int id)
{
    if (moveFlag(m_projectorId, id, &VokSdkTerminalInfo::setProjector))
        log(QStringLiteral("VokSdkMeetingInfo::setProjector projectorChanged %1").arg(id));
}

void VokSdkInfo::setTerminalMap(const QMap<int, VokSdkTerminalInfo>& terminals)
{
    // Replaces the map whole and keeps the incoming records' own flags; the held ids are not
    // applied to them.
    m_terminalMap = terminals;
    log(QStringLiteral("VokSdkMeetingInfo::setTerminalMap terminalListChanged %1")
            .arg(terminals.size()));
}

void VokSdkInfo::setTerminalState(int id, VokSdk::eTerminalState state, const QVariant& value)
{
    // An id not in the map is ignored.
    auto entry = m_terminalMap.find(id);
    if (entry != m_terminalMap.end())
        entry->setState(state, value);
}

} // namespace Vok
