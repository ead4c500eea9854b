#pragma once

#include <QObject>

// A place for meeting controls shared by the meeting windows. The windows work the meeting
// through the controller: these slots do nothing and the signal is never emitted.
class MeetingControlManage : public QObject
{
    Q_OBJECT

public:
    explicit MeetingControlManage(QObject* parent = nullptr);

signals:
    void signal_terminalMuteChanged(int termId, bool isMute);

public slots:
    void slot_selfMute();
    void slot_meetingSet();
    void slot_allMute();
    void slot_leaveMeeting();
    void slot_terminalMute(int termId);
    void slot_removeTerminal(int termId);
    void slot_inviteJoin();
};
