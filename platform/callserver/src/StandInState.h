#ifndef CALLSERVER_STANDINSTATE_H
#define CALLSERVER_STANDINSTATE_H

#include "CallServerHarness.h"
#include "ConferenceModel.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class CallServer;

// What the client and the harness share: the script, the journal of requests, the
// conference model and the live client. Every member is guarded by mutex.
struct StandInState
{
    struct Script
    {
        CallServerHarness::Reply reply = CallServerHarness::Reply::Default;
        int delayMs = 0;
        std::string reason;
    };

    static StandInState& instance();

    // Appends to the journal (and its file when there is one), tells the observer and
    // wakes waiters; returns the script for the request.
    Script receive(CallServerHarness::Request request);
    void clear();

    std::mutex mutex;
    std::condition_variable journalGrew;
    std::map<CallServerHarness::Op, Script> scripts;
    std::vector<CallServerHarness::Request> journal;
    CallServerHarness::RequestObserver observer;
    ConferenceModel model;
    CallServerHarness::ChairDecision chairDecision = CallServerHarness::ChairDecision::Agree;
    CallServer* live = nullptr;
    // Where each request is also written as a line; empty: nowhere.
    std::string journalPath;
};

#endif
