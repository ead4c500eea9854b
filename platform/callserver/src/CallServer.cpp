/*
 * Answers the client's call-server requests from a shared in-process conference model. Each
 * request is first recorded through m_state.receive, and the Script it returns (Refuse, Drop, Fail
 * or Default) decides the return value and whether the model changes. Model reads and writes
 * happen under m_state.mutex. Sink callbacks are queued on m_thread through deliver, with an
 * optional delay, so the client hears them later and not inside its own call. InitStack has to
 * come first: it loads the peer settings from the base directory, may start polling an orders
 * file, and raises stackUp so that ReqJoinConf can succeed.
 */
#include "CallServer.h"

#include "tsk_memory.h"

#include <utility>
#include <vector>

using ICALLSERVER::ICallServerInfoSink;
using ICALLSERVER::MediaPorts;
using ICALLSERVER::NetAddr;
using ICALLSERVER::TermEntry;

namespace {

// Address reported in every successful join answer; each delivery copies it into a local string so
// the copy can be scribbled after the callback.
constexpr const char* kMediaProcessor = "127.0.0.1";
// Ten ports returned with every successful join; a failed join answers with a value-initialised
// MediaPorts instead.
constexpr MediaPorts kMediaPorts = {20000, 20001, 20002, 20003, 20004,
                                    20005, 20006, 20007, 20008, 20009};
// Delay between reads of the orders file; followOrders re-posts itself with this delay for as long
// as m_thread runs tasks.
constexpr int kOrdersPollMs = 100;

// Maps a null C string to an empty std::string, so requests can record absent arguments without
// dereferencing null.
std::string text(const char* value)
{
    return value ? std::string(value) : std::string();
}

} // namespace

// Registers this instance as the live client of the object returned by StandInState::instance()
// and lowers stackUp, so a join is rejected until InitStack succeeds. A later instance overwrites
// live, and this one then stops touching the model in stop.
CallServer::CallServer(Sink* sink)
    : m_sink(sink)
    , m_state(StandInState::instance())
{
    std::lock_guard<std::mutex> lock(m_state.mutex);
    m_state.live = this;
    m_state.model.stackUp = false;
}

// Runs the same teardown as an explicit stop; the model part happens at most once because stop
// clears live on its first run.
CallServer::~CallServer()
{
    stop();
}

void CallServer::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_state.mutex);
        // Only the instance still registered as live updates the model, so an instance that a
        // newer constructor replaced leaves the newer one's conference alone.
        if (m_state.live == this) {
            // This terminal goes with its client: stack down, out of the conference.
            m_state.live = nullptr;
            ConferenceModel& model = m_state.model;
            model.stackUp = false;
            if (model.joined())
                model.removeTerminal(model.ownId);
            model.ownId = 0;
        }
    }
    // The thread is stopped after the lock is released, because queued tasks (the term list, the
    // peer join) take m_state.mutex themselves.
    m_thread.stop();
}

// Queues notice on m_thread after delayMs with the sink pointer copied into the task; the result
// is whatever post reports.
bool CallServer::deliver(Notice notice, int delayMs)
{
    Sink* sink = m_sink;
    return m_thread.post([sink, notice = std::move(notice)] { notice(*sink); }, delayMs);
}

// For callbacks that take a C string: the task owns value, passes its c_str, then overwrites it
// with tsk_scribble once the callback returns, so a sink must copy any text it wants to keep.
bool CallServer::deliverText(std::string value, std::function<void(Sink&, const char*)> notice,
                             int delayMs)
{
    return deliver(
        [value, notice = std::move(notice)](Sink& sink) mutable {
            notice(sink, value.c_str());
            tsk_scribble(value.data(), value.size());
        },
        delayMs);
}

// Packs the operation, conference and arguments into a harness request tagged with the calling
// thread, and returns the Script the state answers with. Every caller holds m_state.mutex around
// this call.
CallServer::Script CallServer::receive(Op op, std::uint64_t confId,
                                       std::initializer_list<long long> ints,
                                       std::initializer_list<std::string> texts)
{
    CallServerHarness::Request request;
    request.op = op;
    request.confId = confId;
    request.ints = ints;
    request.texts = texts;
    request.callerThread = std::this_thread::get_id();
    return m_state.receive(std::move(request));
}

// Shared path for notices that touch no model state: the result is 1 only when the script does not
// refuse and termId is a member of confId, and nothing is sent to the sink.
int CallServer::toOthers(Op op, std::uint64_t confId, int termId,
                         std::initializer_list<long long> ints,
                         std::initializer_list<std::string> texts)
{
    std::lock_guard<std::mutex> lock(m_state.mutex);
    const Script script = receive(op, confId, ints, texts);
    return script.reply != Reply::Refuse && m_state.model.inConference(confId, termId) ? 1 : 0;
}

// Shared path for boolean terminal flags, with flag naming the field to change. The notice is sent
// only on a Default reply that actually changes the value.
int CallServer::flagChange(Op op, std::uint64_t confId, int ownId, int targetId, bool chairOnly,
                           bool CallServerHarness::Terminal::*flag, bool value, Notice notice)
{
    std::lock_guard<std::mutex> lock(m_state.mutex);
    ConferenceModel& model = m_state.model;
    const Script script = receive(op, confId, {ownId, targetId, value});
    // Example: a non-chair with ownId 3 calling ReqTerMute on target 5 fails here, since 5 differs
    // from 3 and isChair is false; muting target 3 passes because chairOnly is false.
    const bool allowed = (targetId == ownId && !chairOnly) || model.isChair();
    if (script.reply == Reply::Refuse || !model.inConference(confId, ownId) || !model.has(targetId)
        || !allowed)
        return 0;
    // Drop and Fail accept the call but leave both the model and the sink untouched.
    if (script.reply != Reply::Default)
        return 1;
    bool& current = model.terminals[targetId].*flag;
    // Setting a value a terminal already has returns 1 without a notice.
    if (current != value) {
        current = value;
        deliver(std::move(notice), script.delayMs);
    }
    return 1;
}

// Moves the shared stream to sharerId, where 0 means none. The model changes even when not joined,
// but notices go out only while joined. An off for the previous sharer is posted before the on for
// the new one, both with the same delay. Callers hold m_state.mutex.
void CallServer::changeSharer(int sharerId, int delayMs)
{
    ConferenceModel& model = m_state.model;
    const int previous = model.sharerId;
    if (previous == sharerId)
        return;
    model.sharerId = sharerId;
    if (!model.joined())
        return;
    const std::uint64_t confId = model.confId;
    const int ownId = model.ownId;
    if (previous != 0)
        deliver([=](Sink& s) { s.OnIndAssistVideoOff(confId, ownId, previous); }, delayMs);
    if (sharerId != 0)
        deliver([=](Sink& s) { s.OnIndAssistVideoOn(confId, ownId, sharerId); }, delayMs);
}

// Closes a pending share request by clearing ownShareHeld and answers the client with ok and
// reason.
void CallServer::answerShare(bool ok, const std::string& reason, int delayMs)
{
    ConferenceModel& model = m_state.model;
    model.ownShareHeld = false;
    // A granted share takes the stream from the terminal that sends it: that one stops
    // before the answer comes.
    if (ok && model.sharerId != 0 && model.sharerId != model.ownId)
        changeSharer(0, delayMs);
    const std::uint64_t confId = model.confId;
    const int ownId = model.ownId;
    deliverText(
        reason, [=](Sink& s, const char* t) { s.OnRspSendAssistantVideo(ok, confId, ownId, t); },
        delayMs);
}

// When the peer is enabled, queues its entry after peer.delayMs. The task checks again under the
// lock that this terminal is still joined and the peer is absent, so a leave, or a peer that is
// already present, prevents the entry.
void CallServer::simulatedPeerJoins()
{
    if (!m_peer.enabled)
        return;
    // The task gets a copy of m_peer, so a later InitStack that reloads m_peer does not alter an
    // entry already queued.
    const SimulatedPeer peer = m_peer;
    deliver(
        [this, peer](Sink& sink) {
            std::uint64_t confId;
            int ownId;
            {
                std::lock_guard<std::mutex> lock(m_state.mutex);
                ConferenceModel& model = m_state.model;
                if (!model.joined() || model.has(peer.id))
                    return;
                CallServerHarness::Terminal terminal;
                terminal.id = peer.id;
                terminal.text = peer.name;
                model.terminals[peer.id] = terminal;
                confId = model.confId;
                ownId = model.ownId;
                // A projecting peer becomes sharer directly in the model; the OnIndAssistVideoOn
                // below is the only notice of it.
                if (peer.project)
                    model.sharerId = peer.id;
            }
            // The sink is called outside the lock, with a local copy of the name that is scribbled
            // once the callback returns.
            std::string name = peer.name;
            sink.OnIndNewTerJoinConf(confId, ownId, name.c_str(), peer.id, false, false);
            tsk_scribble(name.data(), name.size());
            if (peer.project)
                sink.OnIndAssistVideoOn(confId, ownId, peer.id);
        },
        peer.delayMs);
}

// Drains the orders PeerOrders has read and turns each into a harness action for the peer:
// "share", "unshare" and "chair" by verb, and any other verb as a mark built from the order's
// numbers.
void CallServer::followOrders()
{
    for (const PeerOrders::Order& order : m_orders->take()) {
        if (order.verb == "share")
            CallServerHarness::remoteShareStart(m_peer.id);
        else if (order.verb == "unshare")
            CallServerHarness::remoteShareStop(m_peer.id);
        else if (order.verb == "chair")
            CallServerHarness::setChair(m_peer.id);
        else
            peerMarks(order.numbers);
    }
    // Re-arms the poll; InitStack starts the loop once, when an orders path is configured.
    m_thread.post([this] { followOrders(); }, kOrdersPollMs);
}

// Sends the peer's mark only while joined and the peer is in the model. m must hold at least
// eleven numbers, used as indices 0 to 10, and [=] copies the vector into the task.
void CallServer::peerMarks(const std::vector<int>& m)
{
    std::lock_guard<std::mutex> lock(m_state.mutex);
    const ConferenceModel& model = m_state.model;
    if (!model.joined() || !model.has(m_peer.id))
        return;
    const std::uint64_t confId = model.confId;
    const int ownId = model.ownId;
    const int peerId = m_peer.id;
    deliver([=](Sink& s) {
        s.OnIndSendAssistVideolabel(confId, ownId, peerId, m[0], m[1], m[2], m[3], m[4], m[5], m[6],
                                    m[7], m[8], m[9], m[10]);
    });
}

// Records the request before any argument check, so even a rejected call reaches the script; null
// relay entries are recorded as empty texts.
int CallServer::InitStack(int userId, const char* const* relayList, int relayCount,
                          std::uint64_t ipAndPort, const char* baseDir)
{
    std::lock_guard<std::mutex> lock(m_state.mutex);
    CallServerHarness::Request request;
    request.op = Op::InitStack;
    request.ints = {userId, relayCount, static_cast<long long>(ipAndPort)};
    for (int i = 0; relayList && i < relayCount; ++i)
        request.texts.push_back(text(relayList[i]));
    request.texts.push_back(text(baseDir));
    request.callerThread = std::this_thread::get_id();
    const Script script = m_state.receive(std::move(request));
    // Returns 0 on refusal, a null list or a count below 1, and the loop below also rejects a list
    // with any null entry; none of these cases loads peer settings.
    if (script.reply == Reply::Refuse || !relayList || relayCount < 1)
        return 0;
    for (int i = 0; i < relayCount; ++i) {
        if (!relayList[i])
            return 0;
    }
    // Peer settings and the journal path are reloaded from baseDir on every accepted InitStack.
    m_peer = SimulatedPeer::fromIni(text(baseDir));
    m_state.journalPath = m_peer.journalPath;
    // The orders reader and its poll loop are created once per instance, so a later InitStack with
    // another orders path keeps the first reader.
    if (!m_orders && !m_peer.ordersPath.empty()) {
        m_orders = std::make_unique<PeerOrders>(m_peer.ordersPath);
        m_thread.post([this] { followOrders(); });
    }
    // Drop accepts the call but sends no OnInitStack and leaves stackUp unchanged.
    if (script.reply == Reply::Drop)
        return 1;
    // Fail reports OnInitStack(false) and keeps the stack down; only Default raises stackUp.
    const bool ok = script.reply == Reply::Default;
    m_state.model.stackUp = ok;
    deliver([ok](Sink& s) { s.OnInitStack(ok); }, script.delayMs);
    return 1;
}

// Unless the script refuses, lowers the stack and removes this terminal from the conference
// without any sink notice, even on a Drop or Fail reply.
int CallServer::FiniStack(int type)
{
    std::lock_guard<std::mutex> lock(m_state.mutex);
    const Script script = receive(Op::FiniStack, 0, {type});
    if (script.reply == Reply::Refuse)
        return 0;
    ConferenceModel& model = m_state.model;
    model.stackUp = false;
    if (model.joined()) {
        model.removeTerminal(model.ownId);
        model.ownId = 0;
    }
    return 1;
}

int CallServer::ReqJoinConf(std::uint64_t confId, const char* password, const char* nickName,
                            const char* userId, bool muted, bool cameraOn)
{
    std::lock_guard<std::mutex> lock(m_state.mutex);
    ConferenceModel& model = m_state.model;
    const Script script = receive(Op::ReqJoinConf, confId, {muted, cameraOn},
                                  {text(password), text(nickName), text(userId)});
    // Rejected when refused, before a successful InitStack, or while a conference is already
    // joined.
    if (script.reply == Reply::Refuse || !model.stackUp || model.joined())
        return 0;
    if (script.reply == Reply::Drop)
        return 1;
    // enter is called before the failure checks, so a Fail reply or a locked conference still goes
    // through it.
    model.enter(confId);
    // A failed join is answered with terminal id -1 and an empty address; the reason is the
    // script's on Fail and a fixed text when the conference is locked.
    if (script.reply == Reply::Fail || model.locked) {
        const std::string reason = script.reply == Reply::Fail ? script.reason
                                                               : "conference is locked";
        deliverText(
            reason,
            [confId](Sink& s, const char* t) {
                s.OnRspJoinConf(false, confId, -1, "", MediaPorts{}, t);
            },
            script.delayMs);
        return 1;
    }
    const int id = model.takeId();
    CallServerHarness::Terminal own;
    own.id = id;
    // The conference lists a terminal under the name it joined with: the client's
    // "uid:nickname:picture", or a bare nickname.
    own.text = text(nickName);
    own.muted = muted;
    own.cameraOn = cameraOn;
    model.terminals[id] = own;
    model.ownId = id;
    // The first terminal to join becomes chair, and so does any joiner whose recorded chair is no
    // longer in the model.
    if (model.chairId == 0 || !model.has(model.chairId))
        model.chairId = id;
    deliver(
        [confId, id](Sink& s) {
            std::string address = kMediaProcessor;
            s.OnRspJoinConf(true, confId, id, address.c_str(), kMediaPorts, "");
            tsk_scribble(address.data(), address.size());
        },
        script.delayMs);
    // Called after this terminal is in the model, since the queued peer task requires joined().
    simulatedPeerJoins();
    return 1;
}

// Only a Default reply removes the terminal and clears ownId and any held share request; no leave
// notice is sent to the sink.
int CallServer::ReqExitConf(std::uint64_t confId, int termId, const char* reason)
{
    std::lock_guard<std::mutex> lock(m_state.mutex);
    ConferenceModel& model = m_state.model;
    const Script script = receive(Op::ReqExitConf, confId, {termId}, {text(reason)});
    if (script.reply == Reply::Refuse || !model.inConference(confId, termId))
        return 0;
    if (script.reply == Reply::Default) {
        model.removeTerminal(termId);
        model.ownId = 0;
        model.ownShareHeld = false;
    }
    return 1;
}

int CallServer::ReqConfTermList(std::uint64_t confId, int ownId)
{
    std::lock_guard<std::mutex> lock(m_state.mutex);
    ConferenceModel& model = m_state.model;
    const Script script = receive(Op::ReqConfTermList, confId, {ownId});
    if (script.reply == Reply::Refuse || !model.inConference(confId, ownId))
        return 0;
    if (script.reply == Reply::Drop)
        return 1;
    const bool ok = script.reply == Reply::Default;
    // The list is the conference as it stands when the answer leaves, as a server sends it:
    // a change made meanwhile (a terminal that joined) comes before it, never after it.
    deliverText(
        script.reason,
        [this, ok, confId, ownId](Sink& s, const char* t) {
            // The model is read again under the lock when the task runs, so the list reflects the
            // conference at delivery time. A non-ok answer carries an empty list but still reports
            // chair, sharer and lock state.
            std::vector<CallServerHarness::Terminal> terminals;
            int chairId = 0;
            int sharerId = 0;
            int locked = 0;
            {
                std::lock_guard<std::mutex> lock(m_state.mutex);
                const ConferenceModel& model = m_state.model;
                if (ok) {
                    for (const auto& entry : model.terminals)
                        terminals.push_back(entry.second);
                }
                chairId = model.chairId;
                sharerId = model.sharerId;
                locked = model.locked ? 1 : 0;
            }
            // Each TermEntry points into the copied terminals, which therefore outlive the
            // callback and are scribbled only after it.
            std::vector<TermEntry> list;
            for (const auto& terminal : terminals)
                list.push_back({terminal.id, terminal.text.c_str(), terminal.muted,
                                terminal.cameraOn, terminal.handUp});
            s.OnRspConfTermList(ok, confId, ownId, chairId, sharerId, locked, list.data(),
                                static_cast<int>(list.size()), t);
            for (auto& terminal : terminals)
                tsk_scribble(terminal.text.data(), terminal.text.size());
            tsk_scribble(list.data(), list.size() * sizeof(TermEntry));
        },
        script.delayMs);
    return 1;
}

int CallServer::ReqSendAssistVideo(std::uint64_t confId, int ownId)
{
    std::lock_guard<std::mutex> lock(m_state.mutex);
    ConferenceModel& model = m_state.model;
    const Script script = receive(Op::ReqSendAssistVideo, confId, {ownId});
    if (script.reply == Reply::Refuse || !model.inConference(confId, ownId))
        return 0;
    if (script.reply == Reply::Drop)
        return 1;
    // The chair's own request is granted at once. For others, chairDecision decides: Hold parks
    // the request in ownShareHeld with no answer yet, Agree grants it, and anything else refuses
    // with a fixed reason.
    if (script.reply == Reply::Fail)
        answerShare(false, script.reason, script.delayMs);
    else if (model.isChair())
        answerShare(true, {}, script.delayMs);
    else if (m_state.chairDecision == CallServerHarness::ChairDecision::Hold)
        model.ownShareHeld = true;
    else if (m_state.chairDecision == CallServerHarness::ChairDecision::Agree)
        answerShare(true, {}, script.delayMs);
    else
        answerShare(false, "the chair refused", script.delayMs);
    return 1;
}

int CallServer::IndHandUp(std::uint64_t confId, int ownId, bool up)
{
    // Acts on the caller's own terminal, and with chairOnly false any member may raise or lower
    // its hand.
    return flagChange(Op::IndHandUp, confId, ownId, ownId, false,
                      &CallServerHarness::Terminal::handUp, up,
                      [=](Sink& s) { s.OnIndNotifyTerHandUp(confId, ownId, ownId, up); });
}

int CallServer::IndOpenCamera(std::uint64_t confId, int ownId)
{
    // Camera changes affect only the caller's terminal and need no chair rights.
    return flagChange(Op::IndOpenCamera, confId, ownId, ownId, false,
                      &CallServerHarness::Terminal::cameraOn, true,
                      [=](Sink& s) { s.OnIndTersOpenCamera(confId, ownId, ownId); });
}

int CallServer::IndCloseCamera(std::uint64_t confId, int ownId)
{
    return flagChange(Op::IndCloseCamera, confId, ownId, ownId, false,
                      &CallServerHarness::Terminal::cameraOn, false,
                      [=](Sink& s) { s.OnIndTersCloseCamera(confId, ownId, ownId); });
}

int CallServer::IndSendAssistVideoOn(std::uint64_t confId, int ownId)
{
    return ownShare(Op::IndSendAssistVideoOn, confId, ownId, true);
}

int CallServer::IndSendAssistVideoOff(std::uint64_t confId, int ownId)
{
    return ownShare(Op::IndSendAssistVideoOff, confId, ownId, false);
}

int CallServer::IndSendAssistVideoRelease(std::uint64_t confId, int ownId)
{
    return ownShare(Op::IndSendAssistVideoRelease, confId, ownId, false);
}

// On Default, On makes the caller the sharer, while Off and Release clear the sharer only when the
// caller holds it, so they do not stop another terminal's stream.
int CallServer::ownShare(Op op, std::uint64_t confId, int ownId, bool sending)
{
    std::lock_guard<std::mutex> lock(m_state.mutex);
    const Script script = receive(op, confId, {ownId});
    if (script.reply == Reply::Refuse || !m_state.model.inConference(confId, ownId))
        return 0;
    if (script.reply == Reply::Default && sending)
        changeSharer(ownId, script.delayMs);
    else if (script.reply == Reply::Default && m_state.model.sharerId == ownId)
        changeSharer(0, script.delayMs);
    return 1;
}

int CallServer::ReqChairEndConf(std::uint64_t confId, int termId)
{
    std::lock_guard<std::mutex> lock(m_state.mutex);
    ConferenceModel& model = m_state.model;
    const Script script = receive(Op::ReqChairEndConf, confId, {termId});
    if (script.reply == Reply::Refuse || !model.inConference(confId, termId) || !model.isChair())
        return 0;
    // Only the chair can end the conference. Every other terminal is removed without leave
    // notices, and the sharer is kept only when it is the caller.
    if (script.reply == Reply::Default) {
        // The others are sent away; this terminal leaves with its own exit request.
        CallServerHarness::Terminal own = model.terminals[termId];
        model.terminals.clear();
        model.terminals[termId] = own;
        if (model.sharerId != termId)
            model.sharerId = 0;
    }
    return 1;
}

int CallServer::ReqDropTerm(std::uint64_t confId, int ownId, int targetId)
{
    std::lock_guard<std::mutex> lock(m_state.mutex);
    ConferenceModel& model = m_state.model;
    const Script script = receive(Op::ReqDropTerm, confId, {ownId, targetId});
    // Only the chair may drop, never itself, and only a terminal that is present.
    if (script.reply == Reply::Refuse || !model.inConference(confId, ownId) || !model.isChair()
        || !model.has(targetId) || targetId == ownId)
        return 0;
    if (script.reply == Reply::Default) {
        model.removeTerminal(targetId);
        // The leave notice names ownId as the receiver and gives a fixed reason; it is sent only
        // on a Default reply.
        deliverText(
            "dropped by the chair",
            [=](Sink& s, const char* t) { s.OnIndTerLeaveConf(confId, ownId, t, targetId); },
            script.delayMs);
    }
    return 1;
}

int CallServer::ReqChairTransfer(std::uint64_t confId, int ownId, int targetId)
{
    std::lock_guard<std::mutex> lock(m_state.mutex);
    ConferenceModel& model = m_state.model;
    const Script script = receive(Op::ReqChairTransfer, confId, {ownId, targetId});
    if (script.reply == Reply::Refuse || !model.inConference(confId, ownId) || !model.isChair()
        || !model.has(targetId))
        return 0;
    // Transferring to the current chair, which includes the caller itself, returns 1 with no
    // notice.
    if (script.reply == Reply::Default && targetId != model.chairId) {
        model.chairId = targetId;
        deliver([=](Sink& s) { s.OnIndChairTransfer(confId, ownId, targetId); }, script.delayMs);
    }
    return 1;
}

int CallServer::ReqLockVideo(std::uint64_t confId, int ownId, int targetId)
{
    // With chairOnly true, locking any terminal's video, the caller's own included, requires the
    // chair.
    return flagChange(Op::ReqLockVideo, confId, ownId, targetId, true,
                      &CallServerHarness::Terminal::videoLocked, true,
                      [=](Sink& s) { s.OnIndChairLock(confId, ownId, targetId); });
}

int CallServer::ReqUnLockVideo(std::uint64_t confId, int ownId, int targetId)
{
    return flagChange(Op::ReqUnLockVideo, confId, ownId, targetId, true,
                      &CallServerHarness::Terminal::videoLocked, false,
                      [=](Sink& s) { s.OnIndChairUnLock(confId, ownId, targetId); });
}

int CallServer::ReqTerMute(std::uint64_t confId, int ownId, int targetId)
{
    // Muting another terminal requires the chair, while muting oneself does not.
    return flagChange(Op::ReqTerMute, confId, ownId, targetId, false,
                      &CallServerHarness::Terminal::muted, true,
                      [=](Sink& s) { s.OnIndTerMute(confId, ownId, ownId, targetId); });
}

int CallServer::ReqCancelTerMute(std::uint64_t confId, int ownId, int targetId)
{
    return flagChange(Op::ReqCancelTerMute, confId, ownId, targetId, false,
                      &CallServerHarness::Terminal::muted, false,
                      [=](Sink& s) { s.OnIndCancelTerMute(confId, ownId, ownId, targetId); });
}

int CallServer::ReqSelectVideo(std::uint64_t confId, int ownId,
                               const ICALLSERVER::VideoSelect* list, int count)
{
    // Arguments are checked before anything is recorded. The count and each termId/videoType pair
    // are flattened into ints, and the model is not changed.
    if (count < 0 || (count > 0 && !list))
        return 0;
    std::lock_guard<std::mutex> lock(m_state.mutex);
    CallServerHarness::Request request;
    request.op = Op::ReqSelectVideo;
    request.confId = confId;
    request.ints = {ownId, count};
    for (int i = 0; i < count; ++i) {
        request.ints.push_back(list[i].termId);
        request.ints.push_back(list[i].videoType);
    }
    request.callerThread = std::this_thread::get_id();
    const Script script = m_state.receive(std::move(request));
    return script.reply != Reply::Refuse && m_state.model.inConference(confId, ownId) ? 1 : 0;
}

// Returns 0 and records nothing.
int CallServer::ReservedOperation21()
{
    return 0;
}

int CallServer::ReqChangeName(std::uint64_t confId, int ownId, const char* name)
{
    std::lock_guard<std::mutex> lock(m_state.mutex);
    ConferenceModel& model = m_state.model;
    const Script script = receive(Op::ReqChangeName, confId, {ownId}, {text(name)});
    // The name is recorded before it is checked, so a null or empty name still reaches the script
    // before 0 is returned.
    if (script.reply == Reply::Refuse || !name || !*name || !model.inConference(confId, ownId))
        return 0;
    std::string& current = model.terminals[ownId].text;
    // Renaming to the current name returns 1 silently; the notice copies the new name, which is
    // scribbled after delivery.
    if (script.reply == Reply::Default && current != name) {
        current = name;
        deliverText(
            name, [=](Sink& s, const char* t) { s.OnIndChangeName(confId, ownId, ownId, t); },
            script.delayMs);
    }
    return 1;
}

int CallServer::ReqSendTextMsg(std::uint64_t confId, int termId, const int* targets, int count,
                               const char* message)
{
    // Rejected before recording when message or targets is null or count is below 1; the targets
    // are appended after termId and count.
    if (!message || count < 1 || !targets)
        return 0;
    std::lock_guard<std::mutex> lock(m_state.mutex);
    CallServerHarness::Request request;
    request.op = Op::ReqSendTextMsg;
    request.confId = confId;
    request.ints = {termId, count};
    request.ints.insert(request.ints.end(), targets, targets + count);
    request.texts = {message};
    request.callerThread = std::this_thread::get_id();
    const Script script = m_state.receive(std::move(request));
    return script.reply != Reply::Refuse && m_state.model.inConference(confId, termId) ? 1 : 0;
}

int CallServer::IndSendAssistVideoLabel(std::uint64_t confId, int termId, int operateType,
                                        int lableType, int lableSize, int lableColor, int lineType,
                                        int leftUpX, int leftUpY, int rightDownX, int rightDownY,
                                        int resolutionX, int resolutionY)
{
    // Recorded as twelve values with termId first; no mark reaches the sink through this path.
    return toOthers(Op::IndSendAssistVideoLabel, confId, termId,
                    {termId, operateType, lableType, lableSize, lableColor, lineType, leftUpX,
                     leftUpY, rightDownX, rightDownY, resolutionX, resolutionY});
}

int CallServer::IndHeartBeat(std::uint64_t confId, int ownId)
{
    return toOthers(Op::IndHeartBeat, confId, ownId, {ownId});
}

// Returns 0 and records nothing.
int CallServer::ReservedOperation26()
{
    return 0;
}

int CallServer::IndP2PInfoToMC(std::uint64_t confId, int ownId, int peerId, int natType,
                               const NetAddr& mapped, const NetAddr* locals, int count)
{
    // Checked before recording; the mapped address and each local ip/port pair are flattened after
    // the ids, NAT type and count.
    if (count < 0 || (count > 0 && !locals))
        return 0;
    std::lock_guard<std::mutex> lock(m_state.mutex);
    CallServerHarness::Request request;
    request.op = Op::IndP2PInfoToMC;
    request.confId = confId;
    request.ints = {ownId, peerId, natType, mapped.ip, mapped.port, count};
    for (int i = 0; i < count; ++i) {
        request.ints.push_back(locals[i].ip);
        request.ints.push_back(locals[i].port);
    }
    request.callerThread = std::this_thread::get_id();
    const Script script = m_state.receive(std::move(request));
    return script.reply != Reply::Refuse && m_state.model.inConference(confId, ownId) ? 1 : 0;
}

int CallServer::RspAssistVideoProxy(std::uint64_t confId, int termId, int applicantId, bool agree,
                                    const char* reason)
{
    std::lock_guard<std::mutex> lock(m_state.mutex);
    ConferenceModel& model = m_state.model;
    const Script script = receive(Op::RspAssistVideoProxy, confId, {termId, applicantId, agree},
                                  {text(reason)});
    // Only the chair may answer, and only for an applicant in the model. An agreement moves the
    // stream to the applicant, while a refusal changes nothing and sends nothing.
    if (script.reply == Reply::Refuse || !model.inConference(confId, termId) || !model.isChair()
        || !model.has(applicantId))
        return 0;
    if (script.reply == Reply::Default && agree)
        changeSharer(applicantId, script.delayMs);
    return 1;
}

int CallServer::ReqMuteAll(std::uint64_t confId, int termId, bool mute)
{
    std::lock_guard<std::mutex> lock(m_state.mutex);
    ConferenceModel& model = m_state.model;
    const Script script = receive(Op::ReqMuteAll, confId, {termId, mute});
    // The chair mutes or unmutes every terminal except itself on a Default reply, without
    // per-terminal notices.
    if (script.reply == Reply::Refuse || !model.inConference(confId, termId) || !model.isChair())
        return 0;
    if (script.reply == Reply::Default) {
        for (auto& entry : model.terminals) {
            if (entry.first != termId)
                entry.second.muted = mute;
        }
    }
    return 1;
}

int CallServer::ReqLockConf(std::uint64_t confId, int termId, bool lockIt)
{
    std::lock_guard<std::mutex> lock(m_state.mutex);
    ConferenceModel& model = m_state.model;
    const Script script = receive(Op::ReqLockConf, confId, {termId, lockIt});
    if (script.reply == Reply::Refuse || !model.inConference(confId, termId) || !model.isChair())
        return 0;
    // While locked is set, ReqJoinConf answers joins with a failure.
    if (script.reply == Reply::Default)
        model.locked = lockIt;
    return 1;
}

int CallServer::IndRunningStatus(std::uint64_t confId, int termId, int type, int value,
                                 const char* message)
{
    return toOthers(Op::IndRunningStatus, confId, termId, {termId, type, value}, {text(message)});
}

int CallServer::NetworkChanged()
{
    std::lock_guard<std::mutex> lock(m_state.mutex);
    // Only recorded; the result is 0 only when the script refuses.
    return receive(Op::NetworkChanged, 0, {}).reply == Reply::Refuse ? 0 : 1;
}

ICALLSERVER::ICallServer* CreateICallServer(ICALLSERVER::ICallServerInfoSink* sink)
{
    // A null sink yields no client, so every CallServer built here has a sink that deliver can
    // use.
    return sink ? new CallServer(sink) : nullptr;
}

void DeleteICallServer(ICALLSERVER::ICallServer* client)
{
    delete client;
}
