/*
 * Runs the engine's lifecycle and its worker loop. start loads the options from the base folder,
 * creates the call-signalling client with an SCMCallBack sink, chooses the real or the no-op media
 * table and publishes it, then launches the worker. Each worker pass holds the engine mutex while
 * it drains both event queues, sends heartbeats, polls P2P addresses and expires the answer waits.
 * stop joins the worker before teardown releases the client, sink, queues and media in order and
 * clears the state record. The kind functions let each queue bound repeated events and keep room
 * for state changes, and the state keys let a notice supersede one still waiting.
 */
#include "VokEngineCore.h"

#include "ICallServer.h"
#include "UserEvent.h"
#include "UserEventProcesser.h"
#include "events_scm/SCMCallBack.h"
#include "events_scm/ScmEvent.h"
#include "events_scm/SessEventProcesser.h"
#include "tsk_mutex.h"
#include "tsk_thread.h"
#include "tsk_time.h"

#include <cstdlib>
#include <ctime>

namespace {

// A function-local static is built on first use, so the override works from any point. An empty
// path means no override.
std::filesystem::path& baseFolderOverride()
{
    static std::filesystem::path folder;
    return folder;
}

// Set on the engine worker for its whole life.
thread_local bool t_engineWorker = false;

// Verbs the application can send by the thousand, each repeating or superseding the
// last, beside the verbs that change the conference or wait for an answer.
EventQueue::Kind userEventKind(int32_t id)
{
    switch (id) {
    case kUserAddScreenLabel:
    case kUserSendConfMessage:
    case kUserHandUp:
        return EventQueue::Kind::Repeated;
    case kUserInitMC:
    case kUserUnInitMC:
    case kUserJoinConf:
    case kUserExitConf:
    case kUserConfTermList:
    case kUserStartSendDualVideo:
    case kUserStopSendDualVideo:
    case kUserRspDualVideoProxy:
    case kUserDropTerm:
    case kUserMasterTransfer:
    case kUserChairEndConf:
        return EventQueue::Kind::StateChange;
    default:
        return EventQueue::Kind::Ordinary;
    }
}

// Notices a peer can send by the thousand (marks, texts, raised hands), beside the
// answers and the notices that change the conference: the stack, sharing, the chair,
// terminals joining and leaving, the conference's end, the media ports.
EventQueue::Kind scmEventKind(int32_t id)
{
    switch (id) {
    case kScmSendAssistVideolabel:
    case kScmTextMsgToTers:
    case kScmNotifyTerHandUp:
        return EventQueue::Kind::Repeated;
    case kScmInitStack:
    case kScmFiniStack:
    case kScmNetStatus:
    case kScmRspJoinConf:
    case kScmRspConfTermList:
    case kScmRspSendAssistantVideo:
    case kScmNewTerJoinConf:
    case kScmTerLeaveConf:
    case kScmChairEndConf:
    case kScmChairTransfer:
    case kScmAssistVideoOn:
    case kScmAssistVideoOff:
    case kScmStartSendVideo:
    case kScmStopSendVideo:
    case kScmReOpenMediaPort:
    case kScmReqAssistVideoProxy:
        return EventQueue::Kind::StateChange;
    default:
        return EventQueue::Kind::Ordinary;
    }
}

// The terminal states a peer's notice can carry alone; a later notice of the same state
// of the same terminal supersedes one still waiting.
enum ScmState { kStateSharing = 1, kStatePresence, kStateMute, kStateName };

// Builds the key from the state and a terminal, which is field b for most notices and field c for
// mute. Mute and cancel-mute share a key, so a cancel replaces a waiting mute of the same
// terminal. Returning false leaves key untouched, and such notices never supersede another.
bool scmEventState(const EngineEvent& event, EventQueue::StateKey* key)
{
    const auto& scm = static_cast<const ScmEvent&>(event);
    switch (scm.id) {
    case kScmAssistVideoOn:
    case kScmAssistVideoOff:
        *key = {kStateSharing, scm.b};
        return true;
    case kScmNewTerJoinConf:
    case kScmTerLeaveConf:
        *key = {kStatePresence, scm.b};
        return true;
    case kScmTerMute:
    case kScmCancelTerMute:
        *key = {kStateMute, scm.c};
        return true;
    case kScmChangeName:
        *key = {kStateName, scm.b};
        return true;
    default:
        return false;
    }
}

} // namespace

VokEngineCore& VokEngineCore::instance()
{
    static VokEngineCore core;
    return core;
}

// The user queue gets only a kind function, so no user event replaces one still waiting. The
// signalling queue also gets the state keys.
VokEngineCore::VokEngineCore()
    : dual(*this)
    , channels(*this)
    , m_engineMutex(tsk_mutex_create())
    , m_userQueue("user event", userEventKind)
    , m_scmQueue("callserver event", scmEventKind, scmEventState)
{
}

// The engine is stopped by VokEngine_Uninit or, at the latest, by stopAtExit, which
// runs before this destructor.
VokEngineCore::~VokEngineCore()
{
    tsk_mutex_destroy(&m_engineMutex);
}

void VokEngineCore::setBaseFolderOverride(const std::filesystem::path& folder)
{
    baseFolderOverride() = folder;
}

// The override comes first. Otherwise the parent folder of the /proc/self/exe link is used. If
// reading that link fails, the working directory is used, and that call yields an empty path if it
// fails too.
std::filesystem::path VokEngineCore::executableFolder() const
{
    if (!baseFolderOverride().empty())
        return baseFolderOverride();
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : exe.parent_path();
}

VokRenderCallBack VokEngineCore::renderCallBack() const
{
    // The table is read atomically, so any thread may ask. It is null after teardown or stopAtExit
    // clears it.
    _VOKENGINE_CALLBACK* table = m_table.load();
    return table != nullptr ? table->onRenderCallBack : nullptr;
}

void VokEngineCore::lock()
{
    tsk_mutex_lock(m_engineMutex);
}
void VokEngineCore::unlock()
{
    tsk_mutex_unlock(m_engineMutex);
}

bool VokEngineCore::onWorkerThread() const
{
    return t_engineWorker;
}

int VokEngineCore::configuredUid()
{
    // The lock is needed because start and teardown reassign m_options while holding the engine
    // mutex.
    EngineLock engine(*this);
    return m_options.uid;
}

int VokEngineCore::pushUserEvent(std::unique_ptr<EngineEvent> event)
{
    return m_userQueue.push(std::move(event));
}

int VokEngineCore::pushScmEvent(std::unique_ptr<EngineEvent> event)
{
    return m_scmQueue.push(std::move(event));
}

void VokEngineCore::setCallbackObject(IVokengineCallback* object)
{
    std::lock_guard<std::recursive_mutex> guard(m_objectMutex);
    m_object = object;
}

// Callers hold the engine mutex. Clearing the queues drops the pending events without handling
// them.
void VokEngineCore::resetState()
{
    ownTermId = 0;
    confId = 0;
    p2pPeer = 0;
    dualTermId = 0;
    stackUp = false;
    userId = 0;
    userIdText.clear();
    lastHeartbeat = 0;
    lastP2PPoll = 0;
    joinStartedAt = 0;
    initStackWait.reset();
    shareRequestWait.reset();
    termListWait.reset();
    audioOpt = _MediaAudioOpt{};
    cache = TerminalCache();
    dual.reset();
    channels.clear();
    m_options = EngineOptions();
    m_baseFolder.clear();
    m_userQueue.clear();
    m_scmQueue.clear();
}

// Returns -3 unless the engine is powered off, so a second start without stop fails. Returns -1 if
// the worker cannot start, after teardown undoes the setup. Returns 0 with status ready otherwise.
int VokEngineCore::start(_VOKENGINE_CALLBACK* table)
{
    std::lock_guard<std::mutex> lifecycle(m_lifecycle);
    if (status != GSTATUS_POWER_ON) {
        VOK_ERROR("Engine Status != GSTATUS_POWER_ON.");
        return -3;
    }
    {
        // The whole setup runs under the engine mutex, so a direct call never sees a half-built
        // record.
        EngineLock engine(*this);
        resetState();
        m_baseFolder = executableFolder();

        m_options = m_config.load(m_baseFolder);
        // A zero in the configuration means the 50 kbps default.
        if (m_options.highVideoSendLimitKbps == 0)
            m_options.highVideoSendLimitKbps = kDefaultSendLimitKbps;
        if (m_options.enLog)
            m_log.open(m_baseFolder, std::time(nullptr));

        m_localAddress.find();

        MediaOperations* media = m_options.fakeEngine ? static_cast<MediaOperations*>(&m_noMedia)
                                                      : static_cast<MediaOperations*>(&m_realMedia);

        // The sink must exist before the client is created, because the client receives its
        // pointer. teardown deletes the client before it resets the sink.
        m_sink = std::make_unique<SCMCallBack>(*this);
        client = CreateICallServer(m_sink.get());

        m_table = table;

        media->init(m_baseFolder.string());
        media->setP2PStateCallback(onP2PState);
        // The table is published only after init, so withMedia callers never reach an
        // uninitialised core.
        publishMedia(media);
    }

    // Registration happens once per process. If atexit fails, the flag stays false and the next
    // start tries again.
    if (!m_exitHookRegistered) {
        m_exitHookRegistered = std::atexit(stopAtExit) == 0;
        if (!m_exitHookRegistered)
            VOK_ERROR("exit teardown could not be registered.");
    }

    // m_running is set before the thread exists, so run's loop does not end at once.
    m_running = true;
    if (tsk_thread_create(&m_worker, run, this) != 0) {
        m_running = false;
        VOK_ERROR("worker thread could not start.");
        teardown();
        return -1;
    }
    status = GSTATUS_READY;
    VOK_INFO("Set Engine Status = %d", GSTATUS_READY);
    return 0;
}

int VokEngineCore::stop()
{
    // The worker would otherwise join itself, so the call is refused with -1.
    if (onWorkerThread()) {
        VOK_ERROR("VokEngine_Uninit called from the engine thread.");
        return -1;
    }
    std::lock_guard<std::mutex> lifecycle(m_lifecycle);
    // An engine that is already stopped returns 0 without work, which covers stopAtExit after
    // VokEngine_Uninit.
    if (status == GSTATUS_POWER_ON)
        return 0;
    VOK_INFO("Set Engine Status = %d", GSTATUS_POWER_ON);
    // Clearing the flag and then joining lets the worker finish its current pass before teardown
    // touches the state.
    m_running = false;
    tsk_thread_join(&m_worker);
    teardown();
    return 0;
}

void VokEngineCore::teardown()
{
    {
        EngineLock engine(*this);
        // The exchange under the engine mutex means direct callers that load client afterwards see
        // null and not a deleted object.
        ICALLSERVER::ICallServer* old = client.exchange(nullptr);
        if (old != nullptr) {
            old->FiniStack(1);
            DeleteICallServer(old);
        }
    }
    m_userQueue.clear();
    m_sink.reset();
    m_scmQueue.clear();

    VOK_INFO("free media framework ....");
    // The media pointer is taken out under the gate before uninit. A withMedia call therefore
    // either completes first or sees null.
    MediaOperations* media = m_media.load();
    publishMedia(nullptr);
    if (media != nullptr)
        media->uninit();
    VOK_INFO("free media framework ok.");
    VOK_INFO("Free all Resource OK!.");
    m_table = nullptr;
    m_log.close();
    m_config.destroy();
    {
        EngineLock engine(*this);
        resetState();
    }
    // Power-on is set last, so a new start is accepted only once everything is released.
    status = GSTATUS_POWER_ON;
}

void VokEngineCore::publishMedia(MediaOperations* media)
{
    std::lock_guard<std::mutex> gate(m_mediaGate);
    m_media = media;
}

void VokEngineCore::stopAtExit()
{
    VokEngineCore& core = instance();
    // The table and the object are cleared before stopping, so the worker's last pass calls into
    // neither.
    core.m_table = nullptr;
    core.setCallbackObject(nullptr);
    core.stop();
}

void* VokEngineCore::run(void* self)
{
    // The thread_local flag is what lets stop detect a call from this thread. The loop rechecks
    // m_running after each pass.
    t_engineWorker = true;
    auto* core = static_cast<VokEngineCore*>(self);
    while (core->m_running)
        core->pass();
    return nullptr;
}

void VokEngineCore::pass()
{
    // Sleeping before taking the lock leaves the mutex free between passes for direct calls.
    tsk_thread_sleep(10);
    EngineLock engine(*this);
    const auto userEvent = [this](EngineEvent& event) {
        VOK_INFO("===process user event, time=%ld, id=%d.", static_cast<long>(event.time),
                 event.id);
        UserEventProcesser::process(*this, static_cast<UserEvent&>(event));
        VOK_INFO("user event finished, time=%ld, id=%d.", static_cast<long>(event.time), event.id);
    };
    const auto scmEvent = [this](EngineEvent& event) {
        VOK_INFO("---process callserver event, time=%ld, id=%d.", static_cast<long>(event.time),
                 event.id);
        SessEventProcesser::process(*this, static_cast<ScmEvent&>(event));
        VOK_INFO("callserver event finished, time=%ld, id=%d.", static_cast<long>(event.time),
                 event.id);
    };
    // Each queue handles at most kEventsPerPass events per pass, and the rest wait for the next
    // pass.
    m_userQueue.process(userEvent, kEventsPerPass);
    m_scmQueue.process(scmEvent, kEventsPerPass);
    const long now = static_cast<long>(tsk_time_now_s());
    heartbeat(now);
    pollP2P(now);
    // Example: with joinStartedAt at 100, a join still pending at 130 fails.
    if (status == GSTATUS_JOINING && now - joinStartedAt >= kAnswerTimeoutSeconds)
        failJoin("join conference timeout");
    expireWaits(now);
}

void VokEngineCore::expireWaits(long now)
{
    // Each wait is given up after 30 seconds. A stack that timed out is finished before onInitMC
    // reports false.
    if (initStackWait.expire(now, kAnswerTimeoutSeconds)) {
        VOK_INFO("%s:%d InitStack timeout", __func__, __LINE__);
        finishStack();
        notify(&_VOKENGINE_CALLBACK::onInitMC, &IVokengineCallback::onInitMC, false);
    }
    if (shareRequestWait.expire(now, kAnswerTimeoutSeconds)) {
        VOK_INFO("%s:%d share request timeout", __func__, __LINE__);
        notify(&_VOKENGINE_CALLBACK::onRspSendDualVideo, &IVokengineCallback::onRspSendDualVideo,
               false, confId.load(), ownTermId.load(), "share request timeout");
    }
    if (termListWait.expire(now, kAnswerTimeoutSeconds)) {
        VOK_INFO("%s:%d terminal list timeout", __func__, __LINE__);
        _VokTermInfo** none = nullptr;
        notify(&_VOKENGINE_CALLBACK::onRspConfTermList, &IVokengineCallback::onRspConfTermList,
               false, confId.load(), ownTermId.load(), 0, 0, 0, none, 0, "terminal list timeout");
    }
}

void VokEngineCore::finishStack()
{
    if (ICALLSERVER::ICallServer* current = client.load())
        current->FiniStack(stackUp ? 0 : 1);
}

void VokEngineCore::heartbeat(long now)
{
    // An interval below 1 falls back to 8 seconds. Example: with lastHeartbeat at 100, the next
    // beat goes at 108. Because the state reset sets lastHeartbeat to 0, the first pass in a
    // conference sends a beat at once.
    const int interval = m_options.heartInterval < 1 ? kDefaultHeartInterval
                                                     : m_options.heartInterval;
    if (status != GSTATUS_INCONF || now - lastHeartbeat < interval)
        return;
    VOK_INFO("send heartbeat.. %d", static_cast<int>(now - lastHeartbeat));
    lastHeartbeat = now;
    if (ICALLSERVER::ICallServer* current = client.load())
        current->IndHeartBeat(confId, ownTermId);
}

void VokEngineCore::pollP2P(long now)
{
    MediaOperations* current = media();
    if (current == nullptr)
        return;
    // The second test also polls when the clock steps back. Example: with lastP2PPoll at 500 and
    // now at 490, it polls and the stamp becomes 490.
    if (now - lastP2PPoll >= 1 || lastP2PPoll - now >= 1) {
        current->readP2PAddress();
        lastP2PPoll = now;
    }
    const MediaRecord& record = current->record();
    // The pending flag is cleared only when the send succeeds, so a failed send is retried on
    // later passes.
    if (status == GSTATUS_INCONF && p2pPeer != 0 && record.p2pPending && record.p2p.count > 0)
        sendLocalP2P();
}

void VokEngineCore::sendLocalP2P()
{
    ICALLSERVER::ICallServer* current = client.load();
    MediaRecord& record = media()->record();
    if (current == nullptr)
        return;
    ICALLSERVER::NetAddr mapped{record.p2p.mapped.ip, record.p2p.mapped.port};
    ICALLSERVER::NetAddr locals[P2PAddressBlock::kMaxLocals] = {};
    VOK_INFO("LOCAL P2P: pNetAddr->ip=%d,pNetAddr->port=%d", mapped.ip, mapped.port);
    // Copies record.p2p.count entries into a block of kMaxLocals, and the unused entries stay
    // zero.
    for (int i = 0; i < record.p2p.count; ++i) {
        locals[i] = ICALLSERVER::NetAddr{record.p2p.locals[i].ip, record.p2p.locals[i].port};
        VOK_INFO("pNetAddrs[%d].ip=%d,pNetAddrs[%d].port=%d", i, locals[i].ip, i, locals[i].port);
    }
    VOK_INFO("Call IndP2PInfoToMC ...");
    const int result = current->IndP2PInfoToMC(confId, ownTermId, p2pPeer, record.p2p.natType,
                                               mapped, locals, record.p2p.count);
    VOK_INFO("Call IndP2PInfoToMC End...");
    // A result below 1 keeps the addresses pending for pollP2P to resend.
    if (result >= 1)
        record.p2pPending = false;
}

void VokEngineCore::onP2PState(int state)
{
    // This runs as the media core's callback, so it uses the singleton and goes through withMedia
    // rather than media(). State 0 requests a key frame from the P2P peer, state 1 reports a relay
    // crash to the table only, and other states are ignored.
    VokEngineCore& core = instance();
    const int peer = core.p2pPeer.load();
    VOK_INFO("%s rtem_id=%d", __func__, peer);
    if (state == 0) {
        core.withMedia([peer](MediaOperations& media) { media.requestKeyFrame(peer); });
    } else if (state == 1) {
        core.notifyTable(&_VOKENGINE_CALLBACK::OnRelayServerCrash, 0);
    }
}

void VokEngineCore::failJoin(const char* reason)
{
    // Status becomes idle before the slot runs, so the callback already sees the join as over.
    status = GSTATUS_IDLE;
    VOK_INFO("%s:%d failreason=%s", __func__, __LINE__, reason);
    notify(&_VOKENGINE_CALLBACK::onRspJoinConf, &IVokengineCallback::onRspJoinConf, false, reason,
           -1);
}

void VokEngineCore::setRemoteAddresses(const std::string& address, const int ports[10])
{
    MediaOperations* current = media();
    if (current == nullptr)
        return;
    // Each channel takes a pair of ports: ports[2c] for RTP and ports[2c+1] for RTCP. Example:
    // channel 2 uses ports[4] and ports[5]. With netmp debug set, the configured addresses are
    // used instead.
    for (int channel = 0; channel < 5; ++channel) {
        if (m_options.netmpDebug) {
            const MediaChannelAddress& fixed = m_options.channels[channel];
            current->setRemoteAddress(channel, fixed.rtcpIp.c_str(), fixed.rtcpPort,
                                      fixed.rtpIp.c_str(), fixed.rtpPort);
        } else {
            current->setRemoteAddress(channel, address.c_str(), ports[channel * 2 + 1],
                                      address.c_str(), ports[channel * 2]);
        }
    }
}
