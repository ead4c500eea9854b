#pragma once

#include "EngineEvent.h"
#include "VokEngine.h"

#include <string>
#include <vector>

enum UserEventId {
    kUserInitMC = 5001,
    kUserUnInitMC = 5002,
    kUserJoinConf = 5003,
    kUserExitConf = 5004,
    kUserConfTermList = 5005,
    kUserSelectVideo = 5006,
    kUserStartSendDualVideo = 5007,
    kUserStopSendDualVideo = 5008,
    kUserHandUp = 5009,
    kUserDropTerm = 5010,
    kUserMasterTransfer = 5011,
    kUserAudioRecMute = 5012,
    kUserAudioRecUnMute = 5013,
    kUserLockVideo = 5014,
    kUserUnLockVideo = 5015,
    kUserOpenCamera = 5016,
    kUserCloseCamera = 5017,
    kUserChairEndConf = 5018,
    kUserAddScreenLabel = 5019,
    kUserSendConfMessage = 5020,
    kUserRspDualVideoProxy = 5021,
    kUserMuteAudioAllTerm = 5022,
    kUserLockConf = 5023,
    kUserRunningStatus = 5024
};

// A queued C API verb with its copied arguments. Each verb fills the fields it uses.
struct UserEvent : EngineEvent
{
    explicit UserEvent(int32_t eventId)
        : EngineEvent(eventId)
    {
    }

    uint64_t confId = 0;
    int termId = 0;     // the verb's terminal (own, target or applicant side)
    int targetId = 0;   // a second terminal: the applicant, the status type
    int value = 0;      // a number: the status value, the user id
    bool flag = false;  // up, mute, lock, agree, muted
    bool flag2 = false; // camera on
    uint64_t ipAndPort = 0;
    VokWindowHandle wnd = 0;
    std::string text;     // reason, password, message or status text
    bool hasText = false; // false when the caller gave no text (sent on as null)
    std::string text2;    // nick name
    std::vector<std::string> relays;
    std::vector<_RVideoParam> videos;
    std::vector<int> targets;
    ScreenLableAttr label{};
};
