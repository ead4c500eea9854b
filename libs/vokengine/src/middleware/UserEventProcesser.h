#pragma once

class VokEngineCore;
struct UserEvent;

// Handles one queued API verb on the engine worker (engine mutex held): checks the
// engine status and turns the verb into call-signalling requests and media calls.
class UserEventProcesser
{
public:
    static void process(VokEngineCore& core, UserEvent& event);

private:
    static void initMC(VokEngineCore& core, UserEvent& event);
    static void unInitMC(VokEngineCore& core);
    static void joinConf(VokEngineCore& core, UserEvent& event);
    static void exitConf(VokEngineCore& core, UserEvent& event);
    static void dropNoticesOfTheConference(VokEngineCore& core);
    static void selectVideo(VokEngineCore& core, UserEvent& event);
    static void inConfVerb(VokEngineCore& core, UserEvent& event);
};
