#include "MeetingSession.h"

#include "controller/DovControl.h"

MeetingSession* MeetingSession::of(DovControl* control)
{
    auto* session = control->findChild<MeetingSession*>(QString(), Qt::FindDirectChildrenOnly);
    return session ? session : new MeetingSession(control);
}

MeetingSession::MeetingSession(DovControl* control)
    : QObject(control)
    , m_control(control)
{
    using C = DovControl;
    using S = MeetingSession;
    const Qt::ConnectionType direct = Qt::DirectConnection;
    connect(control, &C::signal_terminalListChanged, this, &S::terminalListChanged, direct);
    connect(control, &C::signal_terminalJoined, this, &S::terminalJoined, direct);
    connect(control, &C::signal_terminalLeft, this, &S::terminalLeft, direct);
    connect(control, &C::signal_terminalStateChanged, this, &S::terminalStateChanged, direct);
    connect(control, &C::signal_applyShareRecieved, this, &S::projectRequested, direct);
    connect(control, &C::signal_exitConferenceSuccessed, this, &S::meetingOver, direct);
    connect(control, &C::signal_endConferenceSuccesed, this, &S::meetingOver, direct);
    connect(control, &C::signal_meetingError, this, &S::meetingError, direct);
    connect(control, &C::signal_DovError, this, &S::requestFailed, direct);
}

DovMeetingState* MeetingSession::state() const
{
    return m_control->meetingState();
}
