#pragma once

#include "controller/DovControlTypes.h"
#include "controller/DovReplyHandler.h"

#include "VokPaasEnums.h"

#include <QObject>
#include <QString>
#include <QTimer>

class ConfigManage;
class DovAccountSession;
class DovScreenRequests;
class DovSqlite;

// The conference state machine: starting the own screen's meeting and joining another's
// (after the login they wait for), the meeting report that makes the meeting open, leaving
// and ending with the end report and a guard time-out, and the meeting SDK's errors and
// open, exit and close events. A lost conference is told (signal_meetingError) before the
// meeting is over for this terminal (the exit or end signal), so that the windows still
// showing it can say why it ends. GUI thread.
class DovConferenceFlow : public QObject, public DovReplyHandler, public DovControlTypes
{
    Q_OBJECT

public:
    // All three must outlive the flow.
    DovConferenceFlow(DovAccountSession* session, DovScreenRequests* screens, ConfigManage* config,
                      QObject* parent = nullptr);

    // Where a watched screen is remembered; none without it. It must outlive the flow.
    void setScreenHistory(DovSqlite* sqlite);

    eConferenceState conferenceState() const;
    void updateConferenceState(eConferenceState state);
    // A start or join is under way.
    bool isOpening() const;

    bool startMeeting();
    bool joinConference(const QString& confId, const QString& confPwd);
    bool leaveConference();
    bool endConference();
    // The host ends the meeting for everyone; any other terminal only leaves it.
    bool endOrLeaveConference();
    void reportMeeting(const QString& startORjoin);
    // Only a meeting that was reported has an end to report.
    void reportConferenceEnd();
    void setCloseGuardInterval(int ms);

    // The meeting SDK's events. An error is passed on as signal_meetingError once the
    // state has taken it.
    void meetingError(VokPaas::eMeetingError error);
    void conferenceOpened();
    void conferenceExited();
    void conferenceClosed();

    // A screen lookup for the start or join under way failed: it goes back to where it
    // came from.
    void takeBackOpening();

    bool takeReply(RestfulConfig::eFuncType type, const DovReply& reply) override;
    void takeBack(RestfulConfig::eFuncType type) override;
    void reportRefusal(RestfulConfig::eFuncType type, const QString& code,
                       const QString& desc) override;

signals:
    void ConferenceStateChanged(DovControlTypes::eConferenceState state);
    void signal_openConferenceSuccessed();
    void signal_exitConferenceSuccessed();
    void signal_endConferenceSuccesed();
    void signal_meetingError(VokPaas::eMeetingError error);

private:
    enum OpenMode { eOpen_None = -1, eOpen_Start = 0, eOpen_Join = 1 };

    // Moves to the opening state, remembering where it came from.
    void beginOpening(OpenMode mode);
    // Opens the conference, or sends the login and waits for it first.
    void openOrWaitForLogin(OpenMode mode);
    void openAfterLogin();
    void dropOpenAfterLogin();
    void openPaasConference(OpenMode mode);
    void selectAudioDevice(bool microphone);
    // The meeting counts as open once the account service has it.
    void meetingReported(const DovReply& reply);

    // Leaving or ending: the state, the guard, the SDK's request.
    bool close(eConferenceState closing);
    // The meeting is over for this terminal: idle, and the exit signal (or the end signal
    // after an end of this terminal's).
    void completeClose();
    // Sends the end report of a reported meeting, whose answer completes the close;
    // completes it at once otherwise.
    void reportConferenceEndOrClose();
    void closeGuardExpired();
    // The conference was lost while this terminal was in it, or leaving or ending it.
    void conferenceLost();
    // The SDK has left the conference (event: its callback's name, for the log): the end
    // report follows, or the close completes.
    void conferenceLeft(const char* event);

    DovAccountSession* m_session;
    DovScreenRequests* m_screens;
    ConfigManage* m_config;
    DovSqlite* m_sqlite = nullptr;
    eConferenceState m_state = eConference_Idle;
    // The start or join that waits for a login answer.
    OpenMode m_openAfterLogin = eOpen_None;
    // Where a start or join came from, for a screen lookup that fails meanwhile.
    eConferenceState m_stateBeforeOpen = eConference_Idle;
    bool m_reportPending = false;
    bool m_endReportPending = false;
    QTimer m_closeGuard;
};
