#pragma once

#include <QObject>

// A place for meeting controls shared by the meeting windows; it does nothing yet: its
// slots are empty and its signal is never emitted.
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
