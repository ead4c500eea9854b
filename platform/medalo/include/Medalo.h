#ifndef MEDALO_H
#define MEDALO_H

#include <stdint.h>

/* Media core: devices, capture and coding of this terminal's media, receive streams, the
 * share stream and the P2P / relay links.
 *
 * Rules that hold for every function below:
 * - Functions return 0 on success and -1 when refused (not initialised, bad argument).
 * - Callbacks (render, active voice, P2P state) come from the media core's own thread,
 *   never from inside the call that caused them; what they receive is valid only during
 *   the call.
 * - UnInitMediaCore stops that thread: no callback runs after it returns.
 * - Device lists and names belong to the media core and stay valid until
 *   UnInitMediaCore. */

#ifdef __cplusplus
extern "C" {
#endif

/* ---- life cycle ---- */

typedef struct MediaCoreInitParam
{
    int32_t reserved;    /* 0 */
    const char* baseDir; /* the program's folder; "vokengine.ini" there may describe a
                            simulated peer ([simpeer] enabled, id, project) */
} MediaCoreInitParam;

int InitMediaCore(const MediaCoreInitParam* param);
int UnInitMediaCore(void);

/* ---- conference media ---- */

/* A decoded picture: I420, planes of width x height, width/2 x height/2 (rounded up),
 * rows packed. flag: MEDIA_RENDER_CAMERA or MEDIA_RENDER_SHARE. */
enum { MEDIA_RENDER_CAMERA = 0, MEDIA_RENDER_SHARE = 4 };
typedef void (*MediaCoreRenderCallback)(int termId, int flag, unsigned char* y, unsigned char* u,
                                        unsigned char* v, int width, int height);

typedef struct MediaMulTalkParam
{
    int32_t audioEnable;    /* 1 */
    int32_t loopback;       /* 0 */
    int32_t shareOnlyVideo; /* 1: only the share terminal's video is received */
    int32_t userId;
    uint8_t aecEnable; /* audio options */
    uint8_t agcEnable;
    int32_t audioMode;
    int32_t videoWidth;   /* 640 */
    int32_t videoHeight;  /* 360 */
    int32_t videoMaxKbps; /* 800 */
    int32_t videoMinKbps; /* 100 */
    int32_t rtpTimeoutMs; /* 1000 */
    int32_t videoFps;     /* 20 */
    MediaCoreRenderCallback render;
} MediaMulTalkParam;

enum { MEDIA_TYPE_AUDIO = 0, MEDIA_TYPE_VIDEO = 1 };
/* Channels: 0 audio, 1 video high, 2 video middle, 3 video low, 4 share stream. */
enum { MEDIA_CHANNEL_COUNT = 5 };

int MediaCoreMulTalkInit(const MediaMulTalkParam* param);
int MediaCoreMulTalkSetRemoteAddress(int channel, const char* rtcpAddress, int rtcpPort,
                                     const char* rtpAddress, int rtpPort);
int MediaCoreMulTalkStart(void);
int MediaCoreMulTalkStop(void);
int MediaCoreMulTalkAddRecStream(int termId, int mediaType, int reserved1, int reserved2);
int MediacoreMulTalkRemoveRecStream(int termId, int mediaType);
int MediaCoreMulTalkSetSendAudio(int on);
/* stream: 1 low, 2 middle, 3 high. */
int MediaCoreMulTalkSetSendVideo(int stream, int on);
int SetReqSendVideo(int level);
int MediaCoreMulTalkResetRender(int termId, int width, int height);
int MediaCoreRequestKeyFrame(int peerId);

/* ---- share stream ---- */

int MediaCoreMulTalkStartDataShareSend(int termId, uintptr_t window, int channels, int flag);
int MediaCoreMulTalkStopDataShareSend(int termId);
int MediaCoreMulTalkStartDataShareReceive(int termId, int reserved);
int MediaCoreMulTalkStopDataShareReceive(int termId);

/* One raw picture for the outgoing stream, used before the call returns (the buffer
 * stays the caller's). format MEDIA_RAW_I420: three planes one after another;
 * MEDIA_RAW_ARGB32: one packed 32-bit plane. length must cover the picture. */
enum { MEDIA_RAW_I420 = 0, MEDIA_RAW_RGB24 = 1, MEDIA_RAW_ARGB32 = 2 };
int MediaCoreInRawVideo(int streamType, int format, int width, int height,
                        const unsigned char* data, int length);

/* ---- devices and tests ---- */

/* NULL-terminated lists. */
const char** MediaCoreGetAudioCaptureDevices(void);
const char** MediaCoreGetAudioOutputDevices(void);
const char** MediaCoreGetVideoDevices(void);
/* NULL when there is none. */
const char* MediaCoreGetCurrentAudioCaptureDev(void);
const char* MediaCoreGetCurrentVideoDev(void);
/* -1 for a name that is not in its list. */
int MediaCoreSetAudioCaptureDev(const char* name);
int MediaCoreSetAudioOutputDev(const char* name);
int MediaCoreSetVideoDev(const char* name);
int MediaCoreMulTalkRunningChgAudioRecordDev(const char* name);
int MediaCoreMulTalkRunningChgAudioPlayoutDev(const char* name);
int MediaCoreRunningChgNormalVCapDev(const char* name);
/* 0 to 100. */
void SetSpeakerLevel(int level);
int GetSpeakerLevel(void);
void MediaCoreMultalkSetSpeakerMode(int mode);
void MediaCoreResetAudioDevice(void);
void MediaCoreMulTalkDevicesMonitor(void);
int TestMicStart(const char* device, int* level, int* peak, void* context);
int TestMicStop(void);
int TestSpeakerStart(const char* device, const char* file, int loop);
int TestSpeakerStop(void);
int MediaCoreStartVideoPre1(const char* device, void* window);
int MediaCoreStopVideoPre1(void);
int MediaCoreDoSnapShot(int termId, const char* file);
int MediaCoreMulTalkStartPlayingFileAsMicrophone(int termId, const char* file);
int MediaCoreMulTalkStopPlayingFileAsMicrophone(int termId);

/* ---- status ---- */

enum { MEDIA_STATUS_MAX_STREAMS = 16 };
typedef struct MediaStreamStatus
{
    int32_t termId;
    int32_t mediaType;
    int32_t kbps;
    int32_t lossPermille;
} MediaStreamStatus;
typedef struct MediaTalkStatus
{
    int32_t sendAudioKbps;
    int32_t sendVideoKbps;
    int32_t recvCount;
    MediaStreamStatus recv[MEDIA_STATUS_MAX_STREAMS];
} MediaTalkStatus;
int MediaCoreMulTalkGetStatus(MediaTalkStatus* status);
int MediaCoreMulTalkGetVideoRecvBitrateStatus(int streamId, int mediaType);
int MediaCoreMulTalkGetVideoSendBitrateStatus(void);

/* Speaking levels: {terminal id, level 0..100}. */
typedef struct MediaVoiceActive
{
    int32_t termId;
    int32_t level;
} MediaVoiceActive;
typedef void (*MediaCoreActiveVoiceCallback)(MediaVoiceActive* list, int count);
void MediaCoreMulTalkRegisterActiveVoiceCallBack(MediaCoreActiveVoiceCallback callback);

/* ---- P2P and relay ---- */

enum { MEDIA_P2P_MAX_LOCALS = 8 };
typedef struct MediaNetAddr
{
    int32_t ip; /* host byte order */
    uint16_t port;
} MediaNetAddr;
typedef struct MediaP2pAddress
{
    int32_t natType;
    MediaNetAddr mapped;
    int32_t count;
    MediaNetAddr locals[MEDIA_P2P_MAX_LOCALS];
} MediaP2pAddress;

/* state 0: link up (ask for a key frame); 1: relay lost; others: informational. */
typedef void (*MediaCoreP2pStateCallback)(int state);

int SetP2pAvailable(int on);
int GetP2pAddress(MediaP2pAddress* address);
/* -1 when count is outside 0..MEDIA_P2P_MAX_LOCALS. */
int SetPeerP2pAddress(const MediaP2pAddress* address);
int SetP2pStateCallback(MediaCoreP2pStateCallback callback);
int SetRelayEnable(int on);
int SetRelayServerAddress(const char* address);

#ifdef __cplusplus
}
#endif

#endif
