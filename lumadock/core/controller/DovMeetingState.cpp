/*
 * Answers the meeting windows' questions about roles, terminals and the projection by reading the
 * SDK's meeting record at the moment of the call; the projector id is the one exception and is
 * kept here. follow() wires the controller's events into this object. A projector change stores
 * the new id in an atomic and then re-emits it. A move to the idle conference state resets the id
 * to 0. Host, speaker and projecting-state changes are forwarded signal to signal, so listeners
 * that connect after follow() hear them later than this object does.
 */
#include "controller/DovMeetingState.h"

#include "controller/DovControl.h"

#include "MeetingInfo.h"
#include "VokPaasSDK.h"

DovMeetingState::DovMeetingState(const VokPaas::VokPaasSDK* sdk, QObject* parent)
    : QObject(parent)
    , m_sdk(sdk)
{
}

// Every event is passed on, a repeated one too: the windows act on the news, whatever it
// changed.
void DovMeetingState::follow(const DovControl* control)
{
    using C = DovControl;
    // Goes through a slot rather than signal to signal, so that the atomic id is stored before
    // projectorChanged reaches anyone.
    connect(control, &C::signal_projectorChanged, this, &DovMeetingState::setProjector);
    connect(control, &C::ConferenceStateChanged, this, &DovMeetingState::conferenceStateChanged);
    // A signal-to-signal connection: the change is re-emitted with its arguments as they came,
    // repeated changes included.
    connect(control, &C::signal_masterChanged, this, &DovMeetingState::hostChanged);
    connect(control, &C::signal_speakerChanged, this, &DovMeetingState::speakerChanged);
    connect(control, &C::signal_projectingStateChanged, this,
            &DovMeetingState::projectingStateChanged);
}

int DovMeetingState::ownId() const
{
    return meeting().currentTerminalId();
}

int DovMeetingState::hostId() const
{
    return meeting().masterId();
}

int DovMeetingState::projectorId() const
{
    return m_projectorId.load();
}

int DovMeetingState::speakerId() const
{
    return meeting().currentSpeakerId();
}

VokPaas::eProjectingState DovMeetingState::projectingState() const
{
    return meeting().projectingState();
}

bool DovMeetingState::ownHosts() const
{
    return meeting().currentTerminalInfo().bMaster();
}

bool DovMeetingState::ownProjects() const
{
    const int own = ownId();
    // The own > 0 test keeps this false outside a meeting, where ownId() and projectorId() are
    // both 0 and would otherwise compare equal.
    return own > 0 && own == projectorId();
}

VokPaas::TerminalInfo DovMeetingState::terminal(int terminalId) const
{
    return meeting().terminalInfo(terminalId);
}

QMap<int, VokPaas::TerminalInfo> DovMeetingState::terminals() const
{
    return meeting().terminalMap();
}

void DovMeetingState::setProjector(int currentId, int previousId)
{
    // Stored before the emit, so a slot that calls projectorId() while handling the signal already
    // sees currentId.
    m_projectorId.store(currentId);
    emit projectorChanged(currentId, previousId);
}

void DovMeetingState::conferenceStateChanged(DovControlTypes::eConferenceState state)
{
    // Only the idle state clears the id, and it emits no projectorChanged; every other conference
    // state leaves the id as it was.
    if (state == DovControlTypes::eConference_Idle)
        m_projectorId.store(0);
}

const VokPaas::MeetingInfo& DovMeetingState::meeting() const
{
    return m_sdk->meetingInfo();
}
