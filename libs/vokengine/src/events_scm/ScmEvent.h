/*
 * Numbers the call-signalling events (4001 to 4033) and defines the queued record that carries one
 * of them: whether the request succeeded, the conference id, up to five integer arguments, and the
 * text, addresses, member list or label that some events need. SessEventProcesser switches on the
 * id and reads only the fields that event fills; the rest keep their zero or empty defaults.
 */
#pragma once

#include "EngineEvent.h"
#include "MediaRecord.h"
#include "VokEngine.h"

#include <string>
#include <vector>

enum ScmEventId {
    kScmInitStack = 4001,
    kScmFiniStack = 4002,
    kScmNetStatus = 4003,
    kScmRspJoinConf = 4004,
    kScmRspConfTermList = 4005,
    kScmRspSendAssistantVideo = 4006,
    kScmNewTerJoinConf = 4007,
    kScmTerLeaveConf = 4008,
    kScmNotifyTerHandUp = 4009,
    kScmChairEndConf = 4010,
    kScmChairTransfer = 4011,
    kScmTerMute = 4012,
    kScmCancelTerMute = 4013,
    kScmChangeName = 4014,
    kScmAssistVideoOn = 4015,
    kScmAssistVideoOff = 4016,
    kScmTersCloseCamera = 4017,
    kScmTersOpenCamera = 4018,
    kScmChairLock = 4019,
    kScmChairUnLock = 4020,
    kScmStartSendVideo = 4021,
    kScmStopSendVideo = 4022,
    kScmSendLimits = 4023,
    kScmReOpenMediaPort = 4024,
    kScmTerStartP2P = 4025,
    kScmTerStopP2P = 4026,
    kScmP2PInfoToTer = 4027,
    kScmTextMsgToTers = 4028,
    kScmSendAssistVideolabel = 4029,
    kScmAssistVideolabelClear = 4030,
    kScmReqAssistVideoProxy = 4031,
    kScmTerMuteAll = 4032,
    kScmTermStatusToTerm = 4033
};

// A call-signalling notice or answer with its copied arguments.
struct ScmEvent : EngineEvent
{
    explicit ScmEvent(int32_t eventId)
        : EngineEvent(eventId)
    {
    }

    // Stays false unless the answer reports success; SessEventProcesser treats false as a refusal
    // or failure.
    bool ok = false;
    uint64_t confId = 0;
    int a = 0; // the notice's arguments after the conference id, in order
    int b = 0;
    int c = 0;
    int d = 0;
    int e = 0;
    std::string text;
    std::string address; // media processor address
    // Passed whole, with address, to core.setRemoteAddresses on a join grant or a media port
    // reopen.
    int ports[10] = {};  // a_rtp, a_rtcp, v_rtp, v_rtcp, v2.., v3.., d_rtp, d_rtcp
    std::vector<_VokTermInfo> terms;
    EngineNetAddr mapped;
    std::vector<EngineNetAddr> locals;
    ScreenLableAttr label{};
};
