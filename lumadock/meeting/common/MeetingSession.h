#pragma once

#include "controller/DovControlTypes.h"

#include "TerminalInfo.h"
#include "VokPaasEnums.h"

#include <QMap>
#include <QObject>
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
// One session a controller, made on the first ask and owned by the controller, so that
// both windows hear the same one. GUI thread; every event is passed on at once, within
// the controller's emission.
class MeetingSession : public QObject
{
    Q_OBJECT

public:
    // The controller's session.
    static MeetingSession* of(DovControl* control);

    DovMeetingState* state() const;

signals:
    void terminalListChanged(const QMap<int, VokPaas::TerminalInfo>& terminals);
    void terminalJoined(const VokPaas::TerminalInfo& terminal);
    void terminalLeft(const VokPaas::TerminalInfo& terminal);
    void terminalStateChanged(int terminalId, VokPaas::eTerminalState state, const QVariant& value);
    // Another terminal asks to project.
    void projectRequested(const VokPaas::TerminalInfo& applicant);
    // This terminal left the meeting, or the meeting was ended.
    void meetingOver();
    // The meeting SDK failed: a lost conference, a failed leave or end, a refused command.
    void meetingError(VokPaas::eMeetingError error);
    // A request of the account service failed; the meeting goes on.
    void requestFailed(DovControlTypes::eDovError error);

private:
    explicit MeetingSession(DovControl* control);

    DovControl* m_control;
};
