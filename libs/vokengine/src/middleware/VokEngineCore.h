#pragma once

#include "vokengine_export.h"
#include "AnswerWait.h"
#include "DeviceNames.h"
#include "EngineConfig.h"
#include "EngineLog.h"
#include "EventQueue.h"
#include "LocalAddress.h"
#include "MediaCoreOperations.h"
#include "NoMediaOperations.h"
#include "TerminalCache.h"
#include "VokEngine.h"
#include "events_scm/DualStream.h"
#include "events_scm/ReceiveChannels.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace ICALLSERVER {
class ICallServer;
}
class SCMCallBack;
struct tsk_mutex_s;
struct tsk_thread_s;

// The engine's one process-wide state record and its worker thread. Conference verbs
// arrive as user events, call-signalling notices as signalling events; every 10 ms the
// worker runs a pass under the engine mutex that handles what is queued, at most
// kEventsPerPass of each kind, so neither queue can starve the other. Both queues are
// bounded, marks, texts and raised hands more tightly, and keep room for state changes
// (EventQueue), so a burst of those from a peer never keeps a state change out and
// delays it by a few passes at most. A notice of a terminal's sharing, presence, mute or
// name replaces the one of the same terminal and state still waiting, so a burst of them
// ends in the peer's last word.
//
// Values that direct API calls read from any thread (status, ids, the P2P peer, the
// callback table, the media table) are atomic; everything else belongs to the worker
// and to callers holding the engine mutex, which start and stop also hold while they
// set the record up and clear it. Direct media calls from other threads go through
// withMedia, so the media core is never uninitialised in the middle of one.
class VOKENGINE_AUTOTEST_EXPORT VokEngineCore
{
public:
    // How long a join, a stack initialisation, a request to share or a terminal list may
    // wait for its answer.
    static constexpr int kAnswerTimeoutSeconds = 30;
    static constexpr int kDefaultHeartInterval = 8;
    static constexpr int kDefaultSendLimitKbps = 50;
    // As many as a queue may hold of marks, of texts or of raised hands: a burst of one
    // of them is one pass's work.
    static constexpr int kEventsPerPass = EventQueue::kDefaultBulkCapacity;

    static VokEngineCore& instance();

    // Test seam: the folder used in place of the executable's folder (empty: the
    // executable's folder).
    static void setBaseFolderOverride(const std::filesystem::path& folder);

    // VokEngine_Init after its argument checks. The first start also registers the
    // engine's exit teardown (see stopAtExit).
    int start(_VOKENGINE_CALLBACK* table);
    int stop(); // VokEngine_Uninit

    // The engine mutex (recursive): held for each worker pass and by direct calls that
    // talk to the call-signalling client.
    void lock();
    void unlock();
    bool onWorkerThread() const;

    int pushUserEvent(std::unique_ptr<EngineEvent> event);
    int pushScmEvent(std::unique_ptr<EngineEvent> event);
    EventQueue& userQueue() { return m_userQueue; }
    EventQueue& scmQueue() { return m_scmQueue; }

    void setCallbackObject(IVokengineCallback* object);

    // Calls one slot of the table, then the same operation of the registered object.
    template <typename Slot, typename Method, typename... Args>
    void notify(Slot slot, Method method, Args... args)
    {
        notifyTable(slot, args...);
        std::lock_guard<std::recursive_mutex> guard(m_objectMutex);
        if (m_object != nullptr)
            (m_object->*method)(args...);
    }

    // Calls one slot of the table only (slots 26 to 32).
    template <typename Slot, typename... Args> void notifyTable(Slot slot, Args... args)
    {
        _VOKENGINE_CALLBACK* table = m_table.load();
        if (table != nullptr && table->*slot != nullptr)
            (table->*slot)(args...);
    }

    VokRenderCallBack renderCallBack() const;
    // The media table in use, for the worker: it runs only while the table is set.
    MediaOperations* media() const { return m_media.load(); }
    // Runs call with the media table while the engine runs, under the media gate; the
    // table is taken out under the same gate before the media core is uninitialised.
    // fallback when the engine is not running.
    template <typename Result, typename Call> Result withMedia(Result fallback, Call call)
    {
        std::lock_guard<std::mutex> gate(m_mediaGate);
        MediaOperations* current = m_media.load();
        return current != nullptr ? call(*current) : fallback;
    }
    template <typename Call> void withMedia(Call call)
    {
        withMedia(0, [&call](MediaOperations& media) {
            call(media);
            return 0;
        });
    }
    DeviceNames& deviceNames() { return m_deviceNames; }
    LocalAddress& localAddress() { return m_localAddress; }
    const EngineOptions& options() const { return m_options; }
    // The user id the configuration puts in place of the caller's (0: none); any thread.
    int configuredUid();
    const std::filesystem::path& baseFolder() const { return m_baseFolder; }
    EngineLog& log() { return m_log; }

    // Fails a join that is still waiting for its answer: status back to idle and
    // slot 2 with reason.
    void failJoin(const char* reason);
    // Asks the call-signalling client to finish the stack, as VokEngine_UnInitMC does.
    void finishStack();
    // Sends the five remote address pairs to the media core from a join answer (or from
    // the configuration when netmp debug is set).
    void setRemoteAddresses(const std::string& address, const int ports[10]);

    // The engine state record. Worker-owned unless atomic.
    std::atomic<int> status{GSTATUS_POWER_ON};
    std::atomic<int> ownTermId{0};
    std::atomic<uint64_t> confId{0};
    std::atomic<int> p2pPeer{0};
    std::atomic<int> dualTermId{0}; // the terminal whose share stream is current
    std::atomic<bool> stackUp{false};
    std::atomic<ICALLSERVER::ICallServer*> client{nullptr};
    int userId = 0;
    std::string userIdText;
    long lastHeartbeat = 0;
    long lastP2PPoll = 0;
    long joinStartedAt = 0;
    AnswerWait initStackWait;
    AnswerWait shareRequestWait;
    AnswerWait termListWait;
    _MediaAudioOpt audioOpt{};
    TerminalCache cache;
    DualStream dual;
    ReceiveChannels channels;

private:
    VokEngineCore();
    ~VokEngineCore();

    // Process exit with the engine still running: the callback table and object are let
    // go, so the worker's last pass calls no slot into an application that has left main
    // (the media core's render calls end with the media uninit), and the engine stops.
    // Registered with atexit once the call-signalling and media state exist, so it runs
    // before their static destructors and before the engine's own, but after those of
    // statics made later (a logger's, Qt's): a caller whose callbacks use such statics
    // stops the engine before main returns, as the conference SDK does.
    static void stopAtExit();
    // Undoes what start set up, the worker excepted (it is joined or never ran).
    void teardown();
    void publishMedia(MediaOperations* media);
    static void* run(void* self);
    static void onP2PState(int state);
    void pass();
    void heartbeat(long now);
    // Gives up the requests whose answer did not come in time and reports each failure.
    void expireWaits(long now);
    void pollP2P(long now);
    void sendLocalP2P();
    void resetState();
    std::filesystem::path executableFolder() const;

    std::mutex m_lifecycle;
    tsk_mutex_s* m_engineMutex;
    std::recursive_mutex m_objectMutex;
    IVokengineCallback* m_object = nullptr;
    std::atomic<_VOKENGINE_CALLBACK*> m_table{nullptr};
    std::mutex m_mediaGate;
    std::atomic<MediaOperations*> m_media{nullptr};
    DeviceNames m_deviceNames;
    MediaCoreOperations m_realMedia;
    NoMediaOperations m_noMedia;
    EventQueue m_userQueue;
    EventQueue m_scmQueue;
    std::unique_ptr<SCMCallBack> m_sink;
    EngineConfig m_config;
    EngineOptions m_options;
    EngineLog m_log;
    LocalAddress m_localAddress;
    std::filesystem::path m_baseFolder;
    tsk_thread_s* m_worker = nullptr; // guarded by m_lifecycle
    std::atomic<bool> m_running{false};
    bool m_exitHookRegistered = false; // guarded by m_lifecycle
};

// Holds the engine mutex for a scope.
class EngineLock
{
public:
    explicit EngineLock(VokEngineCore& core)
        : m_core(core)
    {
        m_core.lock();
    }
    ~EngineLock() { m_core.unlock(); }
    EngineLock(const EngineLock&) = delete;
    EngineLock& operator=(const EngineLock&) = delete;

private:
    VokEngineCore& m_core;
};
