/*
 * Implements ConferenceMirror. Each handler converts the conference SDK's terminal or state into
 * this SDK's types, writes it into the caller's MeetingInfo record, then returns the converted
 * value for the application. The anonymous helpers do the conversion. terminalFrom copies the
 * fields the record keeps, micStateOf maps unknown numbers to Muted, and projectingStateOf maps
 * them to None. Changes to one terminal read its entry, edit a copy and store it back through
 * addTerminal.
 */
#include "ConferenceMirror.h"

#include "VokLogManage.h"

namespace VokPaas {

namespace {

Vok::VokLogManage* logger()
{
    return Vok::VokLogManage::instance();
}

// Any value other than 0 or 2 becomes Muted; for example, both 1 and 7 yield eMicState_Muted.
eMicState micStateOf(int state)
{
    switch (state) {
    case eMicState_NoExist:
        return eMicState_NoExist;
    case eMicState_UnMuted:
        return eMicState_UnMuted;
    default:
        return eMicState_Muted;
    }
}

// The render view and the busy flag are not copied; busy is set only by changeTerminal.
TerminalInfo terminalFrom(const Vok::VokSdkTerminalInfo& sdk)
{
    TerminalInfo info;
    info.setTermId(sdk.termId());
    info.setNickName(sdk.nickName());
    info.setbMaster(sdk.isMaster());
    info.setbProjector(sdk.isProjector());
    info.setbHandUp(sdk.isHandUp());
    info.setCurrentTerminal(sdk.isCurrentTerminal());
    info.setPic(sdk.pic());
    info.setUId(sdk.uId());
    info.setSpeakLevel(sdk.speakLevel());
    info.setbCameraOn(sdk.isCameraOn());
    info.setMuteState(micStateOf(sdk.muteState()));
    return info;
}

// Only 1 and 2 pass through; 0, 3 or -1 all become None.
eProjectingState projectingStateOf(int state)
{
    if (state == eProjectingState_Projecting || state == eProjectingState_Paused)
        return eProjectingState(state);
    return eProjectingState_None;
}

} // namespace

ConferenceMirror::ConferenceMirror(MeetingInfo& meeting)
    : m_meeting(meeting)
{
}

QMap<int, TerminalInfo> ConferenceMirror::setTerminals(
    const QList<Vok::VokSdkTerminalInfo>& terminals)
{
    // When two terminals share an id, the later one in the list wins, since QMap::insert replaces.
    QMap<int, TerminalInfo> map;
    for (const Vok::VokSdkTerminalInfo& terminal : terminals)
        map.insert(terminal.termId(), terminalFrom(terminal));
    m_meeting.setTerminalMap(map);
    return map;
}

TerminalInfo ConferenceMirror::addTerminal(const Vok::VokSdkTerminalInfo& terminal)
{
    logger()->info(QStringLiteral("ConferenceMirror::addTerminal %1").arg(terminal.termId()));
    const TerminalInfo info = terminalFrom(terminal);
    m_meeting.addTerminal(info);
    return info;
}

TerminalInfo ConferenceMirror::removeTerminal(const Vok::VokSdkTerminalInfo& terminal)
{
    // Rebuilt from the conference's data rather than read from the record, so a terminal is
    // returned even if the record never held it.
    const TerminalInfo info = terminalFrom(terminal);
    m_meeting.removeTerminal(info);
    return info;
}

std::optional<ConferenceMirror::TerminalChange> ConferenceMirror::changeTerminal(
    int termId, Vok::VokSdk::eTerminalState state, const QVariant& value)
{
    if (termId < 1)
        return std::nullopt;
    // An update for a terminal that is not (or no longer) in the meeting is dropped.
    if (!m_meeting.terminalMap().contains(termId)) {
        logger()->info(
            QStringLiteral("ConferenceMirror::changeTerminal unknown terminal %1").arg(termId));
        return std::nullopt;
    }
    TerminalInfo info = m_meeting.terminalInfo(termId);
    QVariant forwarded = value;
    switch (state) {
    case Vok::VokSdk::eTerminalMic: {
        bool ok = false;
        const int mic = value.toInt(&ok);
        // For example, 1 is stored and forwarded as eMicState_Muted. A value of 5, or anything
        // that is not a number, leaves the mute state unchanged and forwards an empty QVariant.
        if (ok && mic >= eMicState_NoExist && mic <= eMicState_UnMuted) {
            info.setMuteState(eMicState(mic));
            forwarded = QVariant::fromValue(eMicState(mic));
        } else {
            forwarded = QVariant();
        }
        break;
    }
    case Vok::VokSdk::eTerminalSpeakLevel:
        info.setSpeakLevel(value.toInt());
        break;
    case Vok::VokSdk::eTerminalCamera:
        info.setbCameraOn(value.toBool());
        break;
    case Vok::VokSdk::eTerminalHandUp:
        info.setbHandUp(value.toBool());
        break;
    case Vok::VokSdk::eTerminalNickName:
        info.setNickName(value.toString());
        break;
    case Vok::VokSdk::eTerminalMaster:
        info.setbMaster(value.toBool());
        break;
    case Vok::VokSdk::eTerminalProjector:
        info.setbProjector(value.toBool());
        break;
    case Vok::VokSdk::eTerminalBusy:
        info.setBuzy(value.toBool());
        break;
    // An unhandled state, such as a picture change, stores the entry back unchanged and returns
    // the conference's raw state number with an empty value.
    default:
        forwarded = QVariant();
        break;
    }
    m_meeting.addTerminal(info);
    return TerminalChange{info.termId(), int(state), forwarded};
}

std::optional<ConferenceMirror::TerminalChange> ConferenceMirror::changeCurrentTerminal(
    eTerminalState state, bool value)
{
    const int id = m_meeting.currentTerminalId();
    if (id <= 0 || !m_meeting.terminalMap().contains(id))
        return std::nullopt;
    TerminalInfo info = m_meeting.terminalInfo(id);
    // Any state other than projector or camera updates the hand flag.
    if (state == eTerminalState_Projector)
        info.setbProjector(value);
    else if (state == eTerminalState_Camera)
        info.setbCameraOn(value);
    else
        info.setbHandUp(value);
    m_meeting.addTerminal(info);
    return TerminalChange{id, state, QVariant(value)};
}

void ConferenceMirror::setCurrentTerminal(int newId, int oldId)
{
    logger()->info(
        QStringLiteral("ConferenceMirror::setCurrentTerminal %1 %2").arg(newId).arg(oldId));
    // Only the new id is stored; oldId is used only in the log line, as in setMaster and
    // setProjector.
    m_meeting.setCurrentTerminalId(newId);
}

void ConferenceMirror::setMaster(int newId, int oldId)
{
    logger()->info(QStringLiteral("ConferenceMirror::setMaster %1 %2").arg(newId).arg(oldId));
    m_meeting.setMasterId(newId);
}

void ConferenceMirror::setProjector(int newId, int oldId)
{
    logger()->info(QStringLiteral("ConferenceMirror::setProjector %1 %2").arg(newId).arg(oldId));
    m_meeting.setProjectorId(newId);
}

void ConferenceMirror::setSpeaker(int newId)
{
    m_meeting.setCurrentSpeakerId(newId);
}

std::pair<eProjectingState, eProjectingState> ConferenceMirror::setProjectingState(
    Vok::VokSdk::eProjectingState now, Vok::VokSdk::eProjectingState before)
{
    logger()->info(QStringLiteral("ConferenceMirror::setProjectingState %1 %2")
                       .arg(int(now))
                       .arg(int(before)));
    // The record takes only the new state; the old one is converted solely for the caller.
    const eProjectingState mappedNow = projectingStateOf(now);
    m_meeting.setProjectingState(mappedNow);
    return {mappedNow, projectingStateOf(before)};
}

std::optional<TerminalInfo> ConferenceMirror::applyForShare(int termId)
{
    // An applicant missing from the record leaves the stored applicant id unchanged.
    if (!m_meeting.terminalMap().contains(termId))
        return std::nullopt;
    m_meeting.setApplyShareId(termId);
    logger()->info(QStringLiteral("ConferenceMirror::applyForShare %1").arg(termId));
    return m_meeting.terminalInfo(termId);
}

void ConferenceMirror::clear()
{
    // Roles, terminals and meeting state are reset. The speaker id, projecting state and applicant
    // id are not.
    m_meeting.setCurrentTerminalId(0);
    m_meeting.setProjectorId(0);
    m_meeting.setMasterId(0);
    m_meeting.setTerminalMap({});
    m_meeting.setCurrentMeetingState(eMeetingState_None);
}

} // namespace VokPaas
