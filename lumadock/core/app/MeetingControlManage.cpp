/*
 * Gives meeting windows slots to connect to; every slot body is empty, so connecting them changes
 * nothing.
 */
#include "app/MeetingControlManage.h"

MeetingControlManage::MeetingControlManage(QObject* parent)
    : QObject(parent)
{
}

void MeetingControlManage::slot_selfMute() { }

void MeetingControlManage::slot_meetingSet() { }

void MeetingControlManage::slot_allMute() { }

void MeetingControlManage::slot_leaveMeeting() { }

void MeetingControlManage::slot_terminalMute(int) { }

void MeetingControlManage::slot_removeTerminal(int) { }

void MeetingControlManage::slot_inviteJoin() { }
