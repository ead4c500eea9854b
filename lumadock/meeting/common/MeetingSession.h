#pragma once

#include "controller/DovControlTypes.h"

#include "TerminalInfo.h"
#include "VokPaasEnums.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class DovControl;
class DovMeetingState;

// The meeting as both meeting windows hear it. The in-meeting window and the share overlay
// react to the same events of the controller: the participants and their states, another
// terminal's request to project, the meeting's end and its failures. The session hears
// them once, for both, and passes them on as the windows act on them; the roles and the
// terminals' records the windows read from its meeting state, whose role changes they
// follow.
//
// A failure it tells by what it means for the windows: the tip each window shows
// (DovErrorText's texts), then, for a meeting error, the error itself for what a window
// does of its own, and last the way the meeting goes: lost (the user is forced out) or
// over (a leave or end that failed ends it as if it had succeeded). A failed request of
// the account service never ends the meeting.
//
// One session a controller, made on the first ask and owned by the controller, so that
// both windows hear the same one. GUI thread; every event is passed on at once, within
// the controller's emission.
class MeetingSession : public QObject
{
    Q_OBJECT

public:
    // What a meeting error does to the meeting, as the windows see it.
    enum eOutcome {
        eOutcome_GoesOn,         // the meeting goes on
        eOutcome_ConferenceLost, // the windows give way to the home, the user forced out
        eOutcome_Over,           // the meeting is over for this terminal
    };

    // What the windows tell of a failure; an empty text tells nothing.
    struct Notice
    {
        QString meetingTip;   // the in-meeting window's, centred on it
        QString overlayTip;   // the share overlay's
        bool overlayInCorner; // the overlay's at the desktop's corner, else at its centre

        bool isEmpty() const { return meetingTip.isEmpty() && overlayTip.isEmpty(); }
    };

    // The controller's session.
    static MeetingSession* of(DovControl* control);

    static eOutcome outcomeOf(VokPaas::eMeetingError error);
    static Notice noticeOf(VokPaas::eMeetingError error);
    static Notice noticeOf(DovControlTypes::eDovError error);

    DovMeetingState* state() const;

signals:
    void terminalListChanged(const QMap<int, VokPaas::TerminalInfo>& terminals);
    void terminalJoined(const VokPaas::TerminalInfo& terminal);
    void terminalLeft(const VokPaas::TerminalInfo& terminal);
    void terminalStateChanged(int terminalId, VokPaas::eTerminalState state, const QVariant& value);
    // Another terminal asks to project.
    void projectRequested(const VokPaas::TerminalInfo& applicant);
    // A failure to tell the user, before anything else of it is passed on.
    void failureTold(const MeetingSession::Notice& notice);
    // The meeting SDK failed: a lost conference, a failed leave or end, a refused command.
    void meetingError(VokPaas::eMeetingError error);
    // A request of the account service failed; the meeting goes on.
    void requestFailed(DovControlTypes::eDovError error);
    // The conference is lost: each window in use hands over to the home, the user forced
    // out; the meeting is over after that.
    void conferenceLost();
    // This terminal left the meeting, the meeting was ended, or leaving or ending it
    // failed.
    void meetingOver();

private:
    explicit MeetingSession(DovControl* control);

    void passOnMeetingError(VokPaas::eMeetingError error);
    void passOnRequestFailure(DovControlTypes::eDovError error);

    DovControl* m_control;
};
