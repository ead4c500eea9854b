#ifndef MEDALO_MEDIACORE_H
#define MEDALO_MEDIACORE_H

#include "Medalo.h"
#include "MedaloHarness.h"
#include "TskTaskThread.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The in-process media core behind the Medalo functions: keeps a record of what it was
// asked to do (MedaloHarness::State), device lists, and the callbacks, which it calls
// from its own thread (alive from InitMediaCore to UnInitMediaCore).
class MediaCore
{
public:
    static MediaCore& instance();

    int init(const MediaCoreInitParam* param);
    int uninit();

    // Runs change on the record under the lock when initialised (or always when
    // needInit is false); -1 when refused.
    template <typename Change> int update(Change change, bool needInit = true)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (needInit && !m_state.initialised)
            return -1;
        change(m_state);
        changed();
        return 0;
    }

    int talkInit(const MediaMulTalkParam* param);
    int startShareReceive(int termId);
    int inRawVideo(int streamType, int format, int width, int height, const unsigned char* data,
                   int length);

    enum class DeviceKind { Capture, Output, Video };
    const char** devices(DeviceKind kind);
    const char* currentDevice(DeviceKind kind);
    int selectDevice(DeviceKind kind, const char* name);
    void setDevices(const std::vector<std::string>& capture, const std::vector<std::string>& output,
                    const std::vector<std::string>& video);

    int getStatus(MediaTalkStatus* status);
    int recvBitrate(int streamId, int mediaType);
    int sendBitrate();

    void setActiveVoiceCallback(MediaCoreActiveVoiceCallback callback);
    void setP2pStateCallback(MediaCoreP2pStateCallback callback);
    void setLocalP2pAddress(const MediaP2pAddress& address);
    int localP2pAddress(MediaP2pAddress* address);

    bool injectFrame(int termId, int flag, int width, int height, std::vector<unsigned char> i420);
    bool injectActiveVoice(std::vector<MediaVoiceActive> levels);
    bool injectP2pState(int state);

    void reset();
    void observe(MedaloHarness::ChangeObserver observer);
    MedaloHarness::State state();
    bool waitFor(const std::function<bool(const MedaloHarness::State&)>& predicate, int timeoutMs);
    bool waitIdle(int timeoutMs);
    std::thread::id threadId();

private:
    struct DeviceList
    {
        std::vector<std::string> names;
        std::vector<const char*> pointers; // NULL-terminated view of names
        void assign(const std::vector<std::string>& list);
    };

    MediaCore();
    // Wakes waiters and tells the observer; the caller holds m_mutex and has just changed
    // the record.
    void changed();
    bool post(Tsk::TaskThread::Task task, int delayMs = 0);
    // Renders the simulated peer's moving picture while its share stream is received.
    void scheduleTestPicture(int termId, unsigned generation, int step);
    std::string& deviceSlot(DeviceKind kind);
    DeviceList& deviceList(DeviceKind kind);
    // Replaces a list; the old one's names stay valid until uninit. The caller holds
    // m_mutex.
    void assignDevices(DeviceKind kind, const std::vector<std::string>& names);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    MedaloHarness::State m_state;
    MedaloHarness::ChangeObserver m_observer;
    std::unique_ptr<Tsk::TaskThread> m_thread;
    DeviceList m_lists[3];
    std::vector<std::unique_ptr<DeviceList>> m_retired; // replaced lists, freed at uninit
    MediaCoreActiveVoiceCallback m_activeVoice = nullptr;
    MediaCoreP2pStateCallback m_p2pState = nullptr;
    MediaP2pAddress m_localAddress{};
    int m_peerId = 0;            // the simulated peer, 0 when none
    std::string m_shareCopyPath; // the simulated peer's copy of the share picture
    unsigned m_pictureGeneration = 0;
};

#endif
