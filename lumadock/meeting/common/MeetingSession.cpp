/*
 * Keeps one MeetingSession per controller as its direct child and re-emits the controller's
 * meeting signals under its own names. Errors are turned into a notice and an outcome: the notice
 * is emitted only when it is not empty, the raw error always follows, and then the outcome may add
 * conferenceLost or meetingOver.
 */
#include "MeetingSession.h"

#include "prompt/DovErrorText.h"

#include "controller/DovControl.h"

MeetingSession* MeetingSession::of(DovControl* control)
{
    // Searching only the direct children finds the session made for this controller, so every
    // caller shares one instance; a new session is parented to control and is destroyed with it.
    auto* session = control->findChild<MeetingSession*>(QString(), Qt::FindDirectChildrenOnly);
    return session ? session : new MeetingSession(control);
}

MeetingSession::MeetingSession(DovControl* control)
    : QObject(control)
    , m_control(control)
{
    using C = DovControl;
    using S = MeetingSession;
    // Direct connections pass each controller signal on at once, in the emitting thread, so
    // listeners see the signals in the order the controller sent them.
    const Qt::ConnectionType direct = Qt::DirectConnection;
    connect(control, &C::signal_terminalListChanged, this, &S::terminalListChanged, direct);
    connect(control, &C::signal_terminalJoined, this, &S::terminalJoined, direct);
    connect(control, &C::signal_terminalLeft, this, &S::terminalLeft, direct);
    connect(control, &C::signal_terminalStateChanged, this, &S::terminalStateChanged, direct);
    connect(control, &C::signal_applyShareRecieved, this, &S::projectRequested, direct);
    // A successful leave and a successful end both count as the meeting being over.
    connect(control, &C::signal_exitConferenceSuccessed, this, &S::meetingOver, direct);
    connect(control, &C::signal_endConferenceSuccesed, this, &S::meetingOver, direct);
    connect(control, &C::signal_meetingError, this, &S::passOnMeetingError, direct);
    connect(control, &C::signal_DovError, this, &S::passOnRequestFailure, direct);
}

DovMeetingState* MeetingSession::state() const
{
    return m_control->meetingState();
}

MeetingSession::eOutcome MeetingSession::outcomeOf(VokPaas::eMeetingError error)
{
    switch (error) {
    // Losing the signalling connection loses the conference; a failed leave or end still closes
    // the meeting for this terminal; any other error lets it go on.
    case VokPaas::eMeetingError_StackConnectError:
        return eOutcome_ConferenceLost;
    case VokPaas::eMeetingError_ExitMeetingError:
    case VokPaas::eMeetingError_CloseMeetingError:
        return eOutcome_Over;
    default:
        return eOutcome_GoesOn;
    }
}

// The overlay tells a failed leave at the desktop's corner, a failed end at its centre.
MeetingSession::Notice MeetingSession::noticeOf(VokPaas::eMeetingError error)
{
    // DovErrorText gives one text for the in-meeting window and another for the overlay.
    return {DovErrorText::meetingTip(error), DovErrorText::overlayTip(error),
            error == VokPaas::eMeetingError_ExitMeetingError};
}

// Only a network failure is told in a meeting, the overlay telling it at the desktop's
// corner; the other requests' failures concern the windows that sent them.
MeetingSession::Notice MeetingSession::noticeOf(DovControlTypes::eDovError error)
{
    if (error != DovControlTypes::eDovError_Network)
        return {QString(), QString(), false};
    const QString text = DovErrorText::ofDovError(error);
    return {text, text, true};
}

void MeetingSession::passOnMeetingError(VokPaas::eMeetingError error)
{
    const Notice notice = noticeOf(error);
    if (!notice.isEmpty())
        emit failureTold(notice);
    // For example, a failed close emits failureTold if its notice is not empty, then meetingError,
    // then meetingOver.
    emit meetingError(error);
    switch (outcomeOf(error)) {
    case eOutcome_ConferenceLost:
        emit conferenceLost();
        break;
    case eOutcome_Over:
        emit meetingOver();
        break;
    case eOutcome_GoesOn:
        break;
    }
}

void MeetingSession::passOnRequestFailure(DovControlTypes::eDovError error)
{
    const Notice notice = noticeOf(error);
    if (!notice.isEmpty())
        emit failureTold(notice);
    // requestFailed goes out for every error, whether or not it was told, so the window that sent
    // the request can react itself.
    emit requestFailed(error);
}
