#include "CallServerHarness.h"

#include "CallServer.h"
#include "StandInState.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>

namespace {

// Shorthand for the process-wide state; every caller below locks its mutex before touching any
// member.
StandInState& state()
{
    return StandInState::instance();
}

} // namespace

void CallServerHarness::reset()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().clear();
}

void CallServerHarness::observeRequests(RequestObserver observer)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().observer = std::move(observer);
}

void CallServerHarness::script(Op op, Reply reply, int delayMs, const std::string& reason)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    // Replaces any earlier script for op, so later requests of that op get this reply, delay and
    // reason.
    state().scripts[op] = StandInState::Script{reply, delayMs, reason};
}

void CallServerHarness::setChairDecision(ChairDecision decision)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().chairDecision = decision;
}

void CallServerHarness::setNextTerminalId(int id)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().model.nextId = id;
}

void CallServerHarness::addTerminal(const Terminal& terminal)
{
    // Ids below 1 are ignored, matching ConferenceModel::takeId, which never hands them out.
    if (terminal.id < 1)
        return;
    std::lock_guard<std::mutex> lock(state().mutex);
    ConferenceModel& model = state().model;
    // Checked before the store: a known id is overwritten without a notice, and only a new one is
    // announced.
    const bool isNew = !model.has(terminal.id);
    model.terminals[terminal.id] = terminal;
    CallServer* live = state().live;
    // With no live client, or before this terminal has joined, the change stays in the model only.
    if (!isNew || !live || !model.joined())
        return;
    const std::uint64_t confId = model.confId;
    const int ownId = model.ownId;
    // deliverText gives the sink its own copy of the text; terminal is captured by value because
    // the notice runs later on the client thread, after this lock is released.
    live->deliverText(terminal.text, [confId, ownId, terminal](CallServer::Sink& s, const char* t) {
        s.OnIndNewTerJoinConf(confId, ownId, t, terminal.id, terminal.muted, terminal.cameraOn);
    });
}

void CallServerHarness::removeTerminal(int id, const std::string& reason)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    ConferenceModel& model = state().model;
    // This terminal cannot be removed through the harness, and an unknown id sends nothing.
    if (!model.has(id) || id == model.ownId)
        return;
    // Also clears the chair or sharer when id held them; only the leave notice below is sent.
    model.removeTerminal(id);
    CallServer* live = state().live;
    if (!live || !model.joined())
        return;
    const std::uint64_t confId = model.confId;
    const int ownId = model.ownId;
    live->deliverText(reason, [confId, ownId, id](CallServer::Sink& s, const char* t) {
        s.OnIndTerLeaveConf(confId, ownId, t, id);
    });
}

void CallServerHarness::setChair(int id)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    ConferenceModel& model = state().model;
    // 0 clears the chair; an unknown id, or the current chair again, changes nothing and sends
    // nothing.
    if (model.chairId == id || (id != 0 && !model.has(id)))
        return;
    model.chairId = id;
    CallServer* live = state().live;
    if (!live || !model.joined())
        return;
    const std::uint64_t confId = model.confId;
    const int ownId = model.ownId;
    live->deliver(
        [confId, ownId, id](CallServer::Sink& s) { s.OnIndChairTransfer(confId, ownId, id); });
}

void CallServerHarness::remoteShareStart(int sharerId)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    ConferenceModel& model = state().model;
    if (!model.has(sharerId) || sharerId == model.ownId)
        return;
    // changeSharer updates the model and notifies, closing the previous sharer first, and expects
    // the state lock held as here; without a client only the model moves.
    if (state().live)
        state().live->changeSharer(sharerId);
    else
        model.sharerId = sharerId;
}

void CallServerHarness::remoteShareStop(int sharerId)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    ConferenceModel& model = state().model;
    // Only the current sharer's stop counts, and this terminal's own share cannot be stopped from
    // here.
    if (model.sharerId != sharerId || sharerId == model.ownId)
        return;
    if (state().live)
        state().live->changeSharer(0);
    else
        model.sharerId = 0;
}

void CallServerHarness::remoteShareRequest(int applicantId)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    ConferenceModel& model = state().model;
    CallServer* live = state().live;
    // Nothing is sent unless this terminal is the chair and the applicant is a known terminal.
    if (!live || !model.isChair() || !model.has(applicantId))
        return;
    const std::uint64_t confId = model.confId;
    const int ownId = model.ownId;
    live->deliver([confId, ownId, applicantId](CallServer::Sink& s) {
        s.OnReqAssistVideoProxy(confId, ownId, applicantId);
    });
}

bool CallServerHarness::chairAnswersShare(bool agree, const std::string& reason)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    CallServer* live = state().live;
    // False when no share request of this terminal is waiting for the chair, so a test can tell
    // that no answer was given.
    if (!live || !state().model.ownShareHeld)
        return false;
    live->answerShare(agree, reason);
    return true;
}

bool CallServerHarness::inject(Notice notice, int delayMs)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    // False with no live client, otherwise whatever deliver reports.
    return state().live && state().live->deliver(std::move(notice), delayMs);
}

std::vector<CallServerHarness::Request> CallServerHarness::journal()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    // Returned as a copy, so the caller can read it after the lock is released.
    return state().journal;
}

int CallServerHarness::requestCount(Op op)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    const auto& journal = state().journal;
    return static_cast<int>(std::count_if(journal.begin(), journal.end(),
                                          [op](const Request& r) { return r.op == op; }));
}

bool CallServerHarness::waitForRequest(Op op, int count, int timeoutMs, Request* last)
{
    // A unique_lock because wait_for releases the mutex while waiting; StandInState::receive
    // notifies journalGrew for each request.
    std::unique_lock<std::mutex> lock(state().mutex);
    const Request* found = nullptr;
    const bool enough = state().journalGrew.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] {
            // Recounts from the start on each wake-up; found ends on the latest match, e.g. count
            // 2 with three matching requests leaves found on the third.
            int seen = 0;
            for (const Request& request : state().journal) {
                if (request.op == op) {
                    ++seen;
                    found = &request;
                }
            }
            return seen >= count;
        });
    if (enough && last)
        *last = *found;
    return enough;
}

bool CallServerHarness::waitIdle(int timeoutMs)
{
    // Held by a shared_ptr so the promise outlives this call when the timeout expires before the
    // client thread runs the notice.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> delivered = done->get_future();
    if (!inject([done](ICALLSERVER::ICallServerInfoSink&) { done->set_value(); }))
        return false;
    // Ready only once the client thread has run the injected notice; false on timeout.
    return delivered.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready;
}

std::vector<CallServerHarness::Terminal> CallServerHarness::terminals()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    std::vector<Terminal> result;
    for (const auto& entry : state().model.terminals)
        result.push_back(entry.second);
    return result;
}

int CallServerHarness::ownId()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().model.ownId;
}

int CallServerHarness::chairId()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().model.chairId;
}

int CallServerHarness::sharerId()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().model.sharerId;
}

bool CallServerHarness::conferenceLocked()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().model.locked;
}

bool CallServerHarness::hasClient()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().live != nullptr;
}

std::thread::id CallServerHarness::callbackThread()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    // A default-constructed id when no client is live.
    return state().live ? state().live->threadId() : std::thread::id();
}

const char* CallServerHarness::opName(Op op)
{
    static const char* const names[] = {"InitStack",
                                        "FiniStack",
                                        "ReqJoinConf",
                                        "ReqExitConf",
                                        "ReqConfTermList",
                                        "ReqSendAssistVideo",
                                        "IndHandUp",
                                        "IndOpenCamera",
                                        "IndCloseCamera",
                                        "IndSendAssistVideoOn",
                                        "IndSendAssistVideoOff",
                                        "IndSendAssistVideoRelease",
                                        "ReqChairEndConf",
                                        "ReqDropTerm",
                                        "ReqChairTransfer",
                                        "ReqLockVideo",
                                        "ReqUnLockVideo",
                                        "ReqTerMute",
                                        "ReqCancelTerMute",
                                        "ReqSelectVideo",
                                        "ReservedOperation21",
                                        "ReqChangeName",
                                        "ReqSendTextMsg",
                                        "IndSendAssistVideoLabel",
                                        "IndHeartBeat",
                                        "ReservedOperation26",
                                        "IndP2PInfoToMC",
                                        "RspAssistVideoProxy",
                                        "ReqMuteAll",
                                        "ReqLockConf",
                                        "IndRunningStatus",
                                        "NetworkChanged"};
    // Op values start at 1 for InitStack, so index 0 is the first name; a value outside the 32
    // names gives "?".
    const int index = static_cast<int>(op) - 1;
    return index >= 0 && index < 32 ? names[index] : "?";
}
