// The engine's C API: argument checks, queued verbs and direct media calls.
#include "EngineLog.h"
#include "ICallServer.h"
#include "UserEvent.h"
#include "VokEngine.h"
#include "VokEngineCore.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Most relay addresses VokEngine_InitMC accepts in one call.
constexpr int kMaxRelays = 32;

VokEngineCore& core()
{
    return VokEngineCore::instance();
}

std::unique_ptr<UserEvent> makeEvent(int id)
{
    return std::make_unique<UserEvent>(id);
}

// Queues a verb; refused while the engine is not initialised.
int queueVerb(std::unique_ptr<UserEvent> event, const char* function)
{
    // Only an engine not yet initialised is refused here; each verb's status rule is checked again
    // on the worker, where a verb can still be dropped after this returned 0.
    if (core().status == GSTATUS_POWER_ON) {
        VOK_ERROR("%s: engine is not initialised.", function);
        return -1;
    }
    // Any nonzero result of pushUserEvent becomes -1.
    return core().pushUserEvent(std::move(event)) == 0 ? 0 : -1;
}

int queueTerm(int id, int termId, const char* function)
{
    auto event = makeEvent(id);
    event->termId = termId;
    return queueVerb(std::move(event), function);
}

// Callers with no conference of their own pass 0 ids, e.g. HandUp queues 0, 0 and up; the worker
// then uses the engine's conference and terminal.
int queueConf(int id, uint64_t confId, int termId, bool flag, const char* function)
{
    auto event = makeEvent(id);
    event->confId = confId;
    event->termId = termId;
    event->flag = flag;
    return queueVerb(std::move(event), function);
}

// A null text leaves text empty and hasText false, so the worker can pass null on.
void setText(UserEvent& event, const char* text)
{
    event.hasText = text != nullptr;
    if (text != nullptr)
        event.text = text;
}

// The table is read as a run of pointer-sized slots and refused if any is null, so every member of
// _VOKENGINE_CALLBACK must be a pointer and all must be set.
bool validTable(const _VOKENGINE_CALLBACK* table)
{
    if (table == nullptr)
        return false;
    void* slots[sizeof(_VOKENGINE_CALLBACK) / sizeof(void*)];
    std::memcpy(slots, table, sizeof slots);
    for (void* slot : slots) {
        if (slot == nullptr)
            return false;
    }
    return true;
}

// 0 marks a format with no single packed plane size; I420 never reaches this, and
// VokEngine_InVideoRawStream refuses any other 0.
int bytesPerPixel(int format)
{
    switch (format) {
    case kVokVideoRawRGB24:
        return 3;
    case kVokVideoRawARGB:
        return 4;
    default:
        return 0;
    }
}

} // namespace

// The flag and text arguments are not used.
int VokEngine_Init(_VOKENGINE_CALLBACK* table, bool, const char*)
{
    // -3 for an engine already initialised, -1 for a missing table or an empty slot; otherwise
    // start's result.
    if (core().status != GSTATUS_POWER_ON) {
        VOK_ERROR("Engine Status != GSTATUS_POWER_ON.");
        return -3;
    }
    if (!validTable(table)) {
        VOK_ERROR("callback table is null or has an empty slot.");
        return -1;
    }
    return core().start(table);
}

int VokEngine_Uninit(void)
{
    return core().stop();
}

int VokEngine_RegisterCallBack(IVokengineCallback* object)
{
    // The object can be set or cleared in any status; nothing is checked.
    core().setCallbackObject(object);
    return 0;
}

int VokEngine_UnRegisterCallBack(void)
{
    core().setCallbackObject(nullptr);
    return 0;
}

int VokEngine_InitMC(const char** relayMcInfo, int count, int termUId, uint64_t ipAndPort)
{
    // Checked here so the caller gets -1 at once; initMC checks READY again on the worker.
    if (core().status != GSTATUS_READY) {
        VOK_ERROR("%s %d:eng status != GSTATUS_READY", __func__, __LINE__);
        return -1;
    }
    // 1 to 32 relays, each non-null; the strings are copied into the event, so the caller's array
    // need not outlive the call.
    if (relayMcInfo == nullptr || count <= 0 || count > kMaxRelays) {
        VOK_ERROR("%s relaymc_nsize=%d(0 < nsize <= 32) || relaymc_info==NULL..", __func__, count);
        return -1;
    }
    auto event = makeEvent(kUserInitMC);
    for (int i = 0; i < count; ++i) {
        if (relayMcInfo[i] == nullptr) {
            VOK_ERROR("%s relaymc_info[%d]==NULL..", __func__, i);
            return -1;
        }
        event->relays.emplace_back(relayMcInfo[i]);
    }
    const int configuredUid = core().configuredUid();
    // A nonzero configured uid overrides the one the caller passes.
    event->value = configuredUid != 0 ? configuredUid : termUId;
    event->ipAndPort = ipAndPort;
    return queueVerb(std::move(event), __func__);
}

int VokEngine_UnInitMC(void)
{
    // The status is checked under the engine lock, so a join the worker handles
    // meanwhile cannot be undone behind its back.
    EngineLock engine(core());
    const int status = core().status;
    // Refused before Init and in every status ordered after IDLE.
    if (status == GSTATUS_POWER_ON || status > GSTATUS_IDLE) {
        VOK_ERROR("%s eng_status=%d.", __func__, status);
        return -1;
    }
    // Done on the calling thread under the lock, not queued; the stack is finished from READY as
    // well as from IDLE.
    core().finishStack();
    core().initStackWait.reset();
    core().status = GSTATUS_READY;
    return 0;
}

int VokEngine_SetRelayServer(char* address)
{
    if (address == nullptr)
        return -1;
    return core().withMedia(-1, [address](MediaOperations& media) {
        // Relay use is switched on before the address is given.
        media.relayEnable(true);
        media.relayServerAddress(address);
        return 0;
    });
}

int VokEngine_ReqJoinConf(uint64_t confId, const char* password, const char* nickName, int paasUid,
                          VokWindowHandle, bool muted, bool cameraOn)
{
    if (core().status != GSTATUS_IDLE) {
        VOK_ERROR("%s %d:eng status != GSTATUS_IDLE", __func__, __LINE__);
        return -1;
    }
    // A zero conference id is only logged; the join is still queued.
    if (confId == 0)
        VOK_ERROR("%s %d: conf_id=%d,error.", __func__, __LINE__, 0);
    auto event = makeEvent(kUserJoinConf);
    event->confId = confId;
    setText(*event, password);
    // A null nickname goes on as an empty string, while a null password only leaves hasText false.
    event->text2 = nickName != nullptr ? nickName : "";
    event->value = paasUid;
    event->flag = muted;
    event->flag2 = cameraOn;
    return queueVerb(std::move(event), __func__);
}

int VokEngine_ExitConf(uint64_t confId, int termId, const char* reason)
{
    auto event = makeEvent(kUserExitConf);
    event->confId = confId;
    event->termId = termId;
    setText(*event, reason);
    return queueVerb(std::move(event), __func__);
}

int VokEngine_ReqConfTermList(void)
{
    // No status check beyond initialisation; the worker drops it outside a conference.
    return queueVerb(makeEvent(kUserConfTermList), __func__);
}

int VokEngine_SelectVideo(const _RVideoParam* params, int count)
{
    if (params == nullptr || count <= 0) {
        VOK_ERROR("%s params==NULL || count=%d.", __func__, count);
        return -1;
    }
    auto event = makeEvent(kUserSelectVideo);
    // The parameters are copied, so the caller's array need not outlive the call; each entry is
    // judged by the worker.
    event->videos.assign(params, params + count);
    return queueVerb(std::move(event), __func__);
}

int VokEngine_StartSendDualVideo(VokWindowHandle wnd)
{
    // The window is only recorded by the worker when it sends the share request; no handle check
    // happens here.
    auto event = makeEvent(kUserStartSendDualVideo);
    event->wnd = wnd;
    return queueVerb(std::move(event), __func__);
}

int VokEngine_StopSendDualVideo(void)
{
    return queueVerb(makeEvent(kUserStopSendDualVideo), __func__);
}

int VokEngine_HandUp(bool up)
{
    return queueConf(kUserHandUp, 0, 0, up, __func__);
}

int VokEngine_DropTerm(int termId)
{
    return queueTerm(kUserDropTerm, termId, __func__);
}
int VokEngine_MasterTransfer(int termId)
{
    return queueTerm(kUserMasterTransfer, termId, __func__);
}
int VokEngine_AudioRecMute(int termId)
{
    return queueTerm(kUserAudioRecMute, termId, __func__);
}
int VokEngine_AudioRecUnMute(int termId)
{
    return queueTerm(kUserAudioRecUnMute, termId, __func__);
}
// The conference and second terminal arguments are ignored; the worker uses the engine's own ids.
int VokEngine_LockVideo(uint64_t, int, int termId)
{
    return queueTerm(kUserLockVideo, termId, __func__);
}
int VokEngine_UnLockVideo(uint64_t, int, int termId)
{
    return queueTerm(kUserUnLockVideo, termId, __func__);
}
int VokEngine_OpenCamera(void)
{
    return queueVerb(makeEvent(kUserOpenCamera), __func__);
}
int VokEngine_CloseCamera(void)
{
    return queueVerb(makeEvent(kUserCloseCamera), __func__);
}

int VokEngine_ChairEndConf(uint64_t confId, int termId)
{
    return queueConf(kUserChairEndConf, confId, termId, false, __func__);
}

int VokEngine_AddScreenLabel(uint64_t confId, int termId, ScreenLableAttr attr)
{
    auto event = makeEvent(kUserAddScreenLabel);
    event->confId = confId;
    event->termId = termId;
    event->label = attr;
    return queueVerb(std::move(event), __func__);
}

int VokEngine_SendConfMessage(uint64_t confId, int termId, int* targets, int count, char* text,
                              int length)
{
    // An empty text is refused as well as a null one, and so are a missing or empty target list.
    if (text == nullptr || text[0] == '\0' || length <= 0 || count <= 0 || targets == nullptr) {
        VOK_ERROR("%s text==NULL || length=%d || count=%d.", __func__, length, count);
        return -1;
    }
    auto event = makeEvent(kUserSendConfMessage);
    event->confId = confId;
    event->termId = termId;
    event->targets.assign(targets, targets + count);
    // At most length bytes are kept, fewer when a NUL comes first: e.g. "hello" with length 3
    // keeps "hel".
    event->text.assign(text, strnlen(text, static_cast<size_t>(length)));
    event->hasText = true;
    return queueVerb(std::move(event), __func__);
}

int VokEngine_RspSendDualVideoProxy(uint64_t confId, int termId, int applicantId, bool agree,
                                    const char* reason)
{
    // reason may be null; agree travels in flag and the applicant in targetId.
    auto event = makeEvent(kUserRspDualVideoProxy);
    event->confId = confId;
    event->termId = termId;
    event->targetId = applicantId;
    event->flag = agree;
    setText(*event, reason);
    return queueVerb(std::move(event), __func__);
}

int VokEngine_MuteAudioAllTerm(uint64_t confId, int termId, bool mute)
{
    return queueConf(kUserMuteAudioAllTerm, confId, termId, mute, __func__);
}

int VokEngine_LockConf(uint64_t confId, int termId, bool lock)
{
    return queueConf(kUserLockConf, confId, termId, lock, __func__);
}

int VokEngine_RunningStatusNotify(uint64_t confId, int termId, int statusType, int statusValue,
                                  const char* text)
{
    auto event = makeEvent(kUserRunningStatus);
    event->confId = confId;
    event->termId = termId;
    event->targetId = statusType;
    event->value = statusValue;
    setText(*event, text);
    return queueVerb(std::move(event), __func__);
}

int VokEngine_ChangeName(const char* name)
{
    // Outside a conference or without a name the call does nothing and still returns 0; otherwise
    // the request goes out directly under the engine lock, not through the queue.
    if (core().status != GSTATUS_INCONF || name == nullptr)
        return 0;
    EngineLock engine(core());
    if (ICALLSERVER::ICallServer* client = core().client.load())
        client->ReqChangeName(core().confId, core().ownTermId, name);
    return 0;
}

const char** VokEngine_GetAudioCaptureDevices(void)
{
    return core().withMedia<const char**>(nullptr, [](MediaOperations& media) {
        return core().deviceNames().list(media.audioCaptureDevices());
    });
}

const char** VokEngine_GetAudioOutputDevices(void)
{
    return core().withMedia<const char**>(nullptr, [](MediaOperations& media) {
        return core().deviceNames().list(media.audioOutputDevices());
    });
}

const char** VokEngine_GetCameraDevices(void)
{
    return core().withMedia<const char**>(nullptr, [](MediaOperations& media) {
        return core().deviceNames().list(media.cameraDevices());
    });
}

const char* VokEngine_GetCurrentAudioCaptureDev(void)
{
    return core().withMedia<const char*>(nullptr, [](MediaOperations& media) {
        return core().deviceNames().name(media.currentCaptureDevice());
    });
}

const char* VokEngine_GetCurrentCameraDevice(void)
{
    return core().withMedia<const char*>(nullptr, [](MediaOperations& media) {
        return core().deviceNames().name(media.currentCamera());
    });
}

int VokEngine_SetAudioCaptureDev(const char* name)
{
    return core().withMedia(
        -1, [name](MediaOperations& media) { return media.setCaptureDevice(name); });
}

int VokEngine_RunningChgAudioCaptureDev(const char* name)
{
    return core().withMedia(
        -1, [name](MediaOperations& media) { return media.runningChangeCaptureDevice(name); });
}

int VokEngine_RunningChgAudioOutputDevice(const char* name)
{
    return core().withMedia(
        -1, [name](MediaOperations& media) { return media.runningChangeOutputDevice(name); });
}

int VokEngine_SetAudioOutputDevice(const char* name)
{
    // Returns 0 whatever setOutputDevice reports; the same holds for the camera, test stops,
    // speaker mode and file-as-microphone calls below.
    core().withMedia([name](MediaOperations& media) { media.setOutputDevice(name); });
    return 0;
}

int VokEngine_SetCameraDevice(const char* name)
{
    core().withMedia([name](MediaOperations& media) { media.setCamera(name); });
    return 0;
}

void VokEngine_SetSpeakerLevel(int level)
{
    core().withMedia([level](MediaOperations& media) { media.setSpeakerLevel(level); });
}

int VokEngine_GetSpeakerLevel(void)
{
    return core().withMedia(-1, [](MediaOperations& media) { return media.speakerLevel(); });
}

int VokEngine_TestMicStart(const char* device, int* level, int* peak, void* user)
{
    // device, level, peak and user are passed to the media side unchanged; nothing here checks
    // them.
    return core().withMedia(
        -1, [=](MediaOperations& media) { return media.micTestStart(device, level, peak, user); });
}

int VokEngine_TestMicStop(const char*)
{
    core().withMedia([](MediaOperations& media) { media.micTestStop(); });
    return 0;
}

int VokEngine_TestSpeakerStart(const char* device, const char* file, int loop)
{
    return core().withMedia(
        -1, [=](MediaOperations& media) { return media.speakerTestStart(device, file, loop); });
}

int VokEngine_TestSpeakerStop(const char*)
{
    core().withMedia([](MediaOperations& media) { media.speakerTestStop(); });
    return 0;
}

int VokEngine_SetSpeakerMode(int mode)
{
    core().withMedia([mode](MediaOperations& media) { media.speakerMode(mode); });
    return 0;
}

int VokEngine_ResetAudioDevice(void)
{
    // Outside a conference the reset is skipped and 0 is still returned.
    if (core().status == GSTATUS_INCONF)
        core().withMedia([](MediaOperations& media) { media.resetAudioDevice(); });
    return 0;
}

int VokEngine_NetworkChanged(void)
{
    // Forwarded directly under the engine lock in any status; without a client nothing happens.
    EngineLock engine(core());
    if (ICALLSERVER::ICallServer* client = core().client.load())
        client->NetworkChanged();
    return 0;
}

int VokEngine_StartVideoPreview2(const char* device, void* window)
{
    return core().withMedia(
        -1, [=](MediaOperations& media) { return media.previewStart(device, window); });
}

int VokEngine_StopVideoPreview2(void)
{
    core().withMedia([](MediaOperations& media) { media.previewStop(); });
    return 0;
}

int VokEngine_InVideoRawStream(VokVideoStreamType type, VokVideoRawFormat format, int width,
                               int height, char* const planes[], int* const lengths)
{
    // Width and height must be positive and the first plane present before any length is read.
    if (planes == nullptr || lengths == nullptr || width <= 0 || height <= 0
        || planes[0] == nullptr) {
        VOK_ERROR("%s bad raw video arguments.", __func__);
        return -1;
    }
    // Products are taken in 64 bits so a large frame cannot overflow an int: e.g. 40000 x 40000
    // ARGB needs 6,400,000,000 bytes and is compared as such.
    const long long pixels = static_cast<long long>(width) * height;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(planes[0]);
    // For packed formats the caller's first length is passed on as given, which may exceed the
    // minimum.
    int length = lengths[0];
    std::vector<unsigned char> frame;
    if (format != kVokVideoRawI420) {
        const int bpp = bytesPerPixel(format);
        // A packed frame needs width x height x bytes per pixel in lengths[0]: e.g. 640 x 480 ARGB
        // needs 1,228,800.
        if (bpp == 0 || lengths[0] < pixels * bpp) {
            VOK_ERROR("%s format=%d length=%d too short.", __func__, format, lengths[0]);
            return -1;
        }
    } else {
        // Each chroma plane is a quarter, halves rounded up: e.g. 641 x 481 needs 308,321 bytes of
        // Y and 321 x 241 = 77,361 each of U and V.
        const long long chroma = static_cast<long long>((width + 1) / 2) * ((height + 1) / 2);
        const long long minimum[3] = {pixels, chroma, chroma};
        long long total = 0;
        for (int i = 0; i < 3; ++i) {
            if (planes[i] == nullptr || lengths[i] < minimum[i]) {
                VOK_ERROR("%s plane %d missing or too short.", __func__, i);
                return -1;
            }
            // The total adds the lengths given, not the minimums, so padding after a plane is
            // passed on.
            total += lengths[i];
        }
        // rawVideoInput takes an int length, so a sum above INT32_MAX is refused.
        if (total > INT32_MAX)
            return -1;
        length = static_cast<int>(total);
        // When U follows Y and V follows U in one buffer, the caller's memory goes on as is; else
        // the planes are packed into frame, which lives only until this function returns.
        const bool contiguous = planes[1] == planes[0] + lengths[0]
                                && planes[2] == planes[1] + lengths[1];
        if (!contiguous) {
            frame.resize(static_cast<size_t>(total));
            size_t offset = 0;
            for (int i = 0; i < 3; ++i) {
                std::memcpy(frame.data() + offset, planes[i], static_cast<size_t>(lengths[i]));
                offset += static_cast<size_t>(lengths[i]);
            }
            data = frame.data();
        }
    }
    // Plain ints from here on: a C caller may pass any value in the enumerations.
    const int streamType = type;
    const int rawFormat = format;
    // The lambda captures data by value; data points either into the caller's planes or into
    // frame.
    return core().withMedia(-1, [=](MediaOperations& media) {
        media.rawVideoInput(streamType, rawFormat, width, height, data, length);
        return 0;
    });
}

int VokEngine_StartPlayingFileAsMicrophone(const char* file)
{
    core().withMedia([file](MediaOperations& media) { media.playFileAsMic(file); });
    return 0;
}

int VokEngine_StopPlayingFileAsMicrophone(void)
{
    core().withMedia([](MediaOperations& media) { media.stopPlayFileAsMic(); });
    return 0;
}

int VokEngine_RegisterGetAudioActiveInfo(VokActiveVoiceCallBack callback)
{
    core().withMedia([callback](MediaOperations& media) { media.registerActiveVoice(callback); });
    return 0;
}

int VokEngine_GetDownLoadBitrate(int streamId, int mediaType)
{
    return core().withMedia(
        0, [=](MediaOperations& media) { return media.recvBitrate(streamId, mediaType); });
}

int VokEngine_SetAudioOpt(_MediaAudioOpt* opt)
{
    if (opt == nullptr)
        return -1;
    EngineLock engine(core());
    // Copied under the engine lock, so the caller's struct need not outlive the call.
    core().audioOpt = *opt;
    return 0;
}

// Each calling thread has its own snapshot, valid until that thread asks again.
_StreamInfo* VokEngine_GetStreamInfo(void)
{
    thread_local _StreamInfo info;
    // Cleared first so fields talkStatus leaves unset read as 0.
    std::memset(&info, 0, sizeof info);
    core().withMedia([](MediaOperations& media) { media.talkStatus(&info); });
    return &info;
}

// Each calling thread has its own record, valid until that thread asks again.
_VokE_NetAdaptInfo* VokEngine_GetAdaptInfo(void)
{
    thread_local _VokE_NetAdaptInfo info;
    core().localAddress().fillAdapterInfo(&info);
    return &info;
}

int VokEngine_StartSendVideoDebug(int level)
{
    // Only stores the level; it takes effect when the camera is opened through kUserOpenCamera.
    core().withMedia([level](MediaOperations& media) { media.record().sendLevel = level; });
    return 0;
}

// These entry points accept the call and do nothing: the integer ones return 0.
int VokEngine_StopVideoPreview(void)
{
    return 0;
}
int VokEngine_SetMtuSize(int)
{
    return 0;
}
void VokEngineRunningChgUSBVCapDev(const char*) { }
int VokEngine_InAudioRawStream(int, int, char*, char*)
{
    return 0;
}
int VokEngine_SetAndroidObjects(void*, void*, void*)
{
    return 0;
}
int VokEngine_MobileNetworkTypeNotify(NETWORK_TYPE_CLASS)
{
    return 0;
}
