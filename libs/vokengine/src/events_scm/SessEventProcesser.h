#pragma once

class VokEngineCore;
struct ScmEvent;

// Handles one call-signalling event on the engine worker (engine mutex held): updates
// the engine state, drives the media side and calls the callback table.
class SessEventProcesser
{
public:
    static void process(VokEngineCore& core, ScmEvent& event);

private:
    static bool requireInConf(VokEngineCore& core, const ScmEvent& event);
    static void leaveLateStack(VokEngineCore& core, const ScmEvent& event);
    static void onJoinAnswer(VokEngineCore& core, ScmEvent& event);
    static void leaveLateJoin(VokEngineCore& core, const ScmEvent& event);
    static void onTermList(VokEngineCore& core, ScmEvent& event);
    static void onNewTerm(VokEngineCore& core, ScmEvent& event);
    static void onTermLeave(VokEngineCore& core, ScmEvent& event);
    static void onStartSendVideo(VokEngineCore& core, ScmEvent& event);
    static void onP2PInfo(VokEngineCore& core, ScmEvent& event);
    static void onInConfNotice(VokEngineCore& core, ScmEvent& event);
};
