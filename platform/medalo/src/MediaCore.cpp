/*
 * Holds the media core's state: one State record guarded by m_mutex, the device lists handed out
 * to C callers, the registered callbacks, and a task thread that init creates and uninit stops.
 * Changes take the lock and end in changed(), which wakes waitFor and calls the observer. Callback
 * deliveries are posted to the task thread, where each task re-reads what it needs under the lock
 * and calls out after releasing it. A simulated peer read from vokengine.ini gets a chain of
 * moving share pictures while its share stream is received, and can keep a PPM copy of the
 * outgoing share picture.
 */
#include "MediaCore.h"

#include "TestPicture.h"
#include "lpconfig.h"
#include "tsk_memory.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>

namespace {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 360;
constexpr int kPictureIntervalMs = 66;
constexpr int kSpeakerLevelAtStart = 80;
constexpr int kAudioKbps = 32;
constexpr int kVideoKbps = 300;

const std::vector<std::string> kCaptureDevices = {"Stand-in Microphone"};
const std::vector<std::string> kOutputDevices = {"Stand-in Speaker"};
const std::vector<std::string> kVideoDevices = {"Stand-in Camera"};

// What the program's ini asks of the engine: [simpeer] a simulated peer (its terminal id,
// whose share stream shows a moving picture; 0 when none) and where it keeps its copy of
// this terminal's share picture (empty: nowhere); [devices] capture and output,
// comma-separated device names in place of the built-in ones (empty when not given).
struct IniSettings
{
    int peerId = 0;
    std::string shareCopyPath;
    std::vector<std::string> capture;
    std::vector<std::string> output;
};

// Splits the [devices] value on commas and drops empty pieces without trimming blanks: "a,,b,"
// gives a and b, and an empty or missing value gives an empty list. Clamping end to the size takes
// the last piece without a trailing comma and ends the loop.
std::vector<std::string> names(LpConfig* config, const char* key)
{
    std::vector<std::string> list;
    const std::string text = lp_config_get_string(config, "devices", key, "");
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        if (end > start)
            list.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return list;
}

IniSettings readIni(const std::string& baseDir)
{
    IniSettings settings;
    if (baseDir.empty())
        return settings;
    // lp_config_new returns an empty configuration for a missing file, so without an ini every
    // setting below keeps its default.
    LpConfig* config = lp_config_new((baseDir + "/vokengine.ini").c_str());
    if (!config)
        return settings;
    // enabled must parse to exactly 1 (so "0x1" also counts) and id must be positive; share_copy
    // is only honoured for such a peer.
    const bool enabled = lp_config_get_int(config, "simpeer", "enabled", 0) == 1;
    const int id = lp_config_get_int(config, "simpeer", "id", 0);
    if (enabled && id > 0)
        settings.peerId = id;
    if (enabled && id > 0 && lp_config_get_int(config, "simpeer", "share_copy", 0) == 1)
        settings.shareCopyPath = baseDir + "/simpeer-share.ppm";
    settings.capture = names(config, "capture");
    settings.output = names(config, "output");
    lp_config_destroy(config);
    return settings;
}

// Writes a packed 32-bit picture (0xAARRGGBB pixels) as a binary PPM: to a side file
// first, so that a reader finds either no file or a whole one.
void writePpm(const std::string& path, int width, int height, const unsigned char* argb)
{
    // The side file is written and closed before renaming; if the stream failed, the rename is
    // skipped and path is left untouched.
    const std::string part = path + ".part";
    {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        file << "P6\n" << width << ' ' << height << "\n255\n";
        std::vector<char> row(static_cast<size_t>(width) * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint32_t pixel;
                // memcpy reads the pixel in host byte order, so the 32-bit value 0xFF336699 yields
                // bytes 0x33, 0x66, 0x99 and alpha is dropped.
                std::memcpy(&pixel, argb + (static_cast<size_t>(y) * width + x) * 4, 4);
                row[static_cast<size_t>(x) * 3] = static_cast<char>((pixel >> 16) & 0xff);
                row[static_cast<size_t>(x) * 3 + 1] = static_cast<char>((pixel >> 8) & 0xff);
                row[static_cast<size_t>(x) * 3 + 2] = static_cast<char>(pixel & 0xff);
            }
            file.write(row.data(), static_cast<std::streamsize>(row.size()));
        }
        if (!file)
            return;
    }
    std::rename(part.c_str(), path.c_str());
}

size_t rawVideoSize(int format, int width, int height)
{
    // Bytes a picture needs: for I420 a 5x3 picture takes 15 luma bytes plus two 3x2 chroma
    // planes, 27 in all. An unknown format gives 0, which callers treat as refusal.
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    switch (format) {
    case MEDIA_RAW_I420:
        return pixels
               + 2 * static_cast<size_t>((width + 1) / 2) * static_cast<size_t>((height + 1) / 2);
    case MEDIA_RAW_RGB24:
        return pixels * 3;
    case MEDIA_RAW_ARGB32:
        return pixels * 4;
    default:
        return 0;
    }
}

} // namespace

void MediaCore::DeviceList::assign(const std::vector<std::string>& list)
{
    // pointers is built after names holds its own copies, so every entry points into this list's
    // strings, and the last entry is the null terminator.
    names = list;
    pointers.clear();
    for (const std::string& name : names)
        pointers.push_back(name.c_str());
    pointers.push_back(nullptr);
}

// Never destroyed: UnInitMediaCore may still be called from other code's exit teardown,
// after this library's static destructors would have run.
MediaCore& MediaCore::instance()
{
    static MediaCore* const core = new MediaCore;
    return *core;
}

MediaCore::MediaCore()
{
    reset();
}

void MediaCore::reset()
{
    // setDevices takes m_mutex itself, so it runs before the lock here; std::mutex is not
    // recursive.
    setDevices(kCaptureDevices, kOutputDevices, kVideoDevices);
    std::lock_guard<std::mutex> lock(m_mutex);
    // initialised and baseDir survive the reset, so the record still matches whether m_thread
    // exists; m_peerId and m_shareCopyPath read at init are left as they are.
    const bool initialised = m_state.initialised;
    const std::string baseDir = m_state.baseDir;
    m_state = MedaloHarness::State{};
    m_state.initialised = initialised;
    m_state.baseDir = baseDir;
    m_state.captureDevice = kCaptureDevices.front();
    m_state.outputDevice = kOutputDevices.front();
    m_state.videoDevice = kVideoDevices.front();
    m_state.speakerLevel = kSpeakerLevelAtStart;
    m_localAddress = MediaP2pAddress{};
    m_observer = nullptr;
}

void MediaCore::observe(MedaloHarness::ChangeObserver observer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_observer = std::move(observer);
}

void MediaCore::changed()
{
    // Every caller in this file holds m_mutex here: waiters re-check their predicate once the lock
    // is released, and the observer sees the record as of this change.
    m_changed.notify_all();
    if (m_observer)
        m_observer(m_state);
}

int MediaCore::init(const MediaCoreInitParam* param)
{
    if (!param)
        return -1;
    const std::string baseDir = param->baseDir ? param->baseDir : "";
    // The ini file is read before taking the lock, so file access does not block other media
    // calls; a second InitMediaCore still reads it and is then refused.
    const IniSettings ini = readIni(baseDir);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state.initialised)
        return -1;
    m_thread = std::make_unique<Tsk::TaskThread>();
    m_state.initialised = true;
    m_state.baseDir = baseDir;
    m_peerId = ini.peerId;
    m_shareCopyPath = ini.shareCopyPath;
    // Ini device names replace the capture and output lists and select their first entry; the
    // video list is not taken from the ini.
    if (!ini.capture.empty()) {
        assignDevices(DeviceKind::Capture, ini.capture);
        m_state.captureDevice = ini.capture.front();
    }
    if (!ini.output.empty()) {
        assignDevices(DeviceKind::Output, ini.output);
        m_state.outputDevice = ini.output.front();
    }
    changed();
    return 0;
}

int MediaCore::uninit()
{
    std::unique_ptr<Tsk::TaskThread> thread;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_state.initialised)
            return -1;
        // The thread is moved out under the lock so that post fails from now on, and the picture
        // generation is bumped so any picture chain stops at its next run.
        thread = std::move(m_thread);
        m_state.initialised = false;
        m_state.talkInitialised = false;
        m_state.talkRunning = false;
        m_state.recvStreams.clear();
        m_state.shareReceive.clear();
        m_state.shareSendTerm = 0;
        m_activeVoice = nullptr;
        m_p2pState = nullptr;
        ++m_pictureGeneration;
    }
    thread->stop(); // tasks take the lock: join outside it
    std::lock_guard<std::mutex> lock(m_mutex);
    // Lists replaced since init are kept until here, so pointers returned from devices() stay
    // valid until UnInitMediaCore.
    m_retired.clear();
    changed();
    return 0;
}

bool MediaCore::post(Tsk::TaskThread::Task task, int delayMs)
{
    // Every caller holds m_mutex, which guards m_thread; with no thread, nothing is posted and
    // false is returned.
    return m_thread && m_thread->post(std::move(task), delayMs);
}

int MediaCore::talkInit(const MediaMulTalkParam* param)
{
    if (!param)
        return -1;
    // param is dereferenced inside the lambda, which update runs before returning, so param only
    // has to stay valid for the call.
    return update([param](MedaloHarness::State& s) {
        s.talkInitialised = true;
        s.talkParam = *param;
    });
}

int MediaCore::startShareReceive(int termId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_state.initialised || termId < 1)
        return -1;
    auto& receiving = m_state.shareReceive;
    if (std::find(receiving.begin(), receiving.end(), termId) == receiving.end())
        receiving.push_back(termId);
    // Each start for the simulated peer bumps the generation, so an older chain for it stops and a
    // new one begins at step 0.
    if (termId == m_peerId)
        scheduleTestPicture(termId, ++m_pictureGeneration, 0);
    changed();
    return 0;
}

void MediaCore::scheduleTestPicture(int termId, unsigned generation, int step)
{
    // Each run checks, under the lock, that its generation is current and the terminal is still
    // received. If so, it posts the next step 66 ms later before rendering, so the chain goes on
    // even while the talk is not running and rendering is skipped.
    post(
        [this, termId, generation, step] {
            MediaCoreRenderCallback render;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                const auto& receiving = m_state.shareReceive;
                const bool wanted = generation == m_pictureGeneration
                                    && std::find(receiving.begin(), receiving.end(), termId)
                                           != receiving.end();
                if (!wanted)
                    return;
                render = m_state.talkRunning ? m_state.talkParam.render : nullptr;
                scheduleTestPicture(termId, generation, step + 1);
            }
            // Rendering happens outside the lock, so the callback may call back into the media
            // core.
            if (render) {
                std::vector<unsigned char> picture = TestPicture::make(kPictureWidth,
                                                                       kPictureHeight, step);
                unsigned char* y = picture.data();
                // For 640x360 the U plane starts at 230400 and V at 230400 + 320*180 = 288000.
                unsigned char* u = y + kPictureWidth * kPictureHeight;
                unsigned char* v = u + (kPictureWidth / 2) * (kPictureHeight / 2);
                render(termId, MEDIA_RENDER_SHARE, y, u, v, kPictureWidth, kPictureHeight);
                tsk_scribble(picture.data(), picture.size());
                update([](MedaloHarness::State& s) { ++s.framesRendered; }, false);
            }
        },
        step == 0 ? 0 : kPictureIntervalMs);
}

int MediaCore::inRawVideo(int streamType, int format, int width, int height,
                          const unsigned char* data, int length)
{
    if (!data || width <= 0 || height <= 0 || length <= 0)
        return -1;
    // Undersized buffers and unknown formats are refused: a 4x2 ARGB32 picture needs 32 bytes, so
    // length 31 fails. A longer buffer is accepted and copied whole.
    const size_t needed = rawVideoSize(format, width, height);
    if (needed == 0 || static_cast<size_t>(length) < needed)
        return -1;
    // The caller's buffer is valid only during the call: the picture is copied, into the
    // record's buffer, which keeps its storage from one picture of a size to the next.
    std::string shareCopy;
    const int result = update([&](MedaloHarness::State& s) {
        ++s.rawFrameCount;
        MedaloHarness::RawFrame& frame = s.lastRawFrame;
        frame.streamType = streamType;
        frame.format = format;
        frame.width = width;
        frame.height = height;
        frame.data.assign(data, data + length);
        // The copy path is read under the lock here, and the file is written after update returns,
        // outside the lock.
        shareCopy = m_shareCopyPath;
    });
    // The simulated peer's copy is made again whenever it has been taken away.
    if (result == 0 && format == MEDIA_RAW_ARGB32 && !shareCopy.empty()
        && !std::filesystem::exists(shareCopy))
        writePpm(shareCopy, width, height, data);
    return result;
}

MediaCore::DeviceList& MediaCore::deviceList(DeviceKind kind)
{
    return m_lists[static_cast<int>(kind)];
}

std::string& MediaCore::deviceSlot(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::Capture:
        return m_state.captureDevice;
    case DeviceKind::Output:
        return m_state.outputDevice;
    default:
        return m_state.videoDevice;
    }
}

const char** MediaCore::devices(DeviceKind kind)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The returned array belongs to the current list. When that list is replaced it moves to
    // m_retired, so the array stays valid until uninit.
    return deviceList(kind).pointers.data();
}

const char* MediaCore::currentDevice(DeviceKind kind)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const DeviceList& list = deviceList(kind);
    const std::string& current = deviceSlot(kind);
    // Returns the list's own pointer for the current name, so it lives as long as the list; a
    // current name missing from the list, as after setDevices without it, gives null.
    for (size_t i = 0; i < list.names.size(); ++i) {
        if (list.names[i] == current)
            return list.pointers[i];
    }
    return nullptr;
}

int MediaCore::selectDevice(DeviceKind kind, const char* name)
{
    if (!name)
        return -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    const DeviceList& list = deviceList(kind);
    if (std::find(list.names.begin(), list.names.end(), name) == list.names.end())
        return -1;
    deviceSlot(kind) = name;
    changed();
    return 0;
}

void MediaCore::setDevices(const std::vector<std::string>& capture,
                           const std::vector<std::string>& output,
                           const std::vector<std::string>& video)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    assignDevices(DeviceKind::Capture, capture);
    assignDevices(DeviceKind::Output, output);
    assignDevices(DeviceKind::Video, video);
}

void MediaCore::assignDevices(DeviceKind kind, const std::vector<std::string>& names)
{
    DeviceList& list = deviceList(kind);
    // Moving the vectors keeps their storage, so the strings and pointer array already handed out
    // stay in place inside the retired copy; a never-filled list is not retired.
    if (!list.pointers.empty())
        m_retired.push_back(std::make_unique<DeviceList>(std::move(list)));
    list = DeviceList{};
    list.assign(names);
}

int MediaCore::getStatus(MediaTalkStatus* status)
{
    if (!status)
        return -1;
    // Filled inside update from one consistent record, without looking at talkRunning, unlike the
    // bitrate queries. Receive entries are capped at MEDIA_STATUS_MAX_STREAMS and lossPermille
    // stays 0.
    return update([status](MedaloHarness::State& s) {
        *status = MediaTalkStatus{};
        status->sendAudioKbps = s.sendAudio ? kAudioKbps : 0;
        const bool video = s.sendVideo[0] || s.sendVideo[1] || s.sendVideo[2];
        status->sendVideoKbps = video ? kVideoKbps : 0;
        for (const auto& stream : s.recvStreams) {
            if (status->recvCount == MEDIA_STATUS_MAX_STREAMS)
                break;
            MediaStreamStatus& entry = status->recv[status->recvCount++];
            entry.termId = stream.first;
            entry.mediaType = stream.second;
            entry.kbps = stream.second == MEDIA_TYPE_AUDIO ? kAudioKbps : kVideoKbps;
        }
    });
}

int MediaCore::recvBitrate(int streamId, int mediaType)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto& streams = m_state.recvStreams;
    const bool received = std::find(streams.begin(), streams.end(),
                                    std::make_pair(streamId, mediaType))
                          != streams.end();
    // Zero unless the exact (id, type) pair is received and the talk is running.
    if (!received || !m_state.talkRunning)
        return 0;
    return mediaType == MEDIA_TYPE_AUDIO ? kAudioKbps : kVideoKbps;
}

int MediaCore::sendBitrate()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool video = m_state.sendVideo[0] || m_state.sendVideo[1] || m_state.sendVideo[2];
    return m_state.talkRunning && video ? kVideoKbps : 0;
}

void MediaCore::setActiveVoiceCallback(MediaCoreActiveVoiceCallback callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_activeVoice = callback;
}

void MediaCore::setP2pStateCallback(MediaCoreP2pStateCallback callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_p2pState = callback;
}

void MediaCore::setLocalP2pAddress(const MediaP2pAddress& address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_localAddress = address;
    // The count is clamped into 0..MEDIA_P2P_MAX_LOCALS: 12 becomes 8 and -1 becomes 0.
    m_localAddress.count = std::clamp(address.count, 0, static_cast<int>(MEDIA_P2P_MAX_LOCALS));
}

int MediaCore::localP2pAddress(MediaP2pAddress* address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!address || !m_state.initialised)
        return -1;
    *address = m_localAddress;
    return 0;
}

bool MediaCore::injectFrame(int termId, int flag, int width, int height,
                            std::vector<unsigned char> i420)
{
    // Rejects frames too small for the I420 layout before locking; a 5x3 frame needs 27 bytes.
    if (width <= 0 || height <= 0 || i420.size() < rawVideoSize(MEDIA_RAW_I420, width, height))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The callback is checked at injection, then read again at delivery, which also requires a
    // running talk; a frame dropped there still returned true.
    if (!m_state.talkParam.render)
        return false;
    return post([this, termId, flag, width, height, frame = std::move(i420)]() mutable {
        MediaCoreRenderCallback render;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            render = m_state.talkRunning ? m_state.talkParam.render : nullptr;
        }
        if (!render)
            return;
        unsigned char* y = frame.data();
        unsigned char* u = y + static_cast<size_t>(width) * height;
        // Chroma planes use rounded-up halves: for 5x3, U starts at 15 and V at 15 + 3*2 = 21.
        unsigned char* v = u + static_cast<size_t>((width + 1) / 2) * ((height + 1) / 2);
        render(termId, flag, y, u, v, width, height);
        tsk_scribble(frame.data(), frame.size());
        update([](MedaloHarness::State& s) { ++s.framesRendered; }, false);
    });
}

bool MediaCore::injectActiveVoice(std::vector<MediaVoiceActive> levels)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_activeVoice)
        return false;
    // The levels are copied into the task, so the pointer given to the callback stays valid for
    // the whole call; an empty list gives count 0.
    return post([this, levels]() mutable {
        MediaCoreActiveVoiceCallback callback;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            callback = m_activeVoice;
        }
        if (!callback)
            return;
        callback(levels.data(), static_cast<int>(levels.size()));
        tsk_scribble(levels.data(), levels.size() * sizeof(MediaVoiceActive));
    });
}

bool MediaCore::injectP2pState(int p2pState)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_p2pState)
        return false;
    return post([this, p2pState] {
        MediaCoreP2pStateCallback callback;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Read again at delivery, so a callback cleared by uninit or replaced in the meantime
            // is honoured.
            callback = m_p2pState;
        }
        if (callback)
            callback(p2pState);
    });
}

MedaloHarness::State MediaCore::state()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

bool MediaCore::waitFor(const std::function<bool(const MedaloHarness::State&)>& predicate,
                        int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Waits on m_changed, which changed() notifies. The predicate is tested under the lock first
    // and after each wake, and its value at the timeout is returned.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return predicate(m_state); });
}

bool MediaCore::waitIdle(int timeoutMs)
{
    // The promise is shared with the task, so it outlives a wait that times out.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ran = done->get_future();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The marker task is posted with no delay, after everything posted before it; false when
        // not initialised.
        if (!post([done] { done->set_value(); }))
            return false;
    }
    return ran.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready;
}

std::thread::id MediaCore::threadId()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread ? m_thread->id() : std::thread::id();
}
