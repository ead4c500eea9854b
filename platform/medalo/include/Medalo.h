#ifndef MEDALO_H
#define MEDALO_H

#include "medalo_export.h"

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
                            simulated peer ([simpeer] enabled, id, share_copy), whose
                            share stream, while received, shows a moving picture.
                            With share_copy=1 the peer keeps a copy of the share picture
                            this terminal sends (MediaCoreInRawVideo, MEDIA_RAW_ARGB32)
                            as "simpeer-share.ppm" there, made from the next picture
                            whenever the file is missing. */
} MediaCoreInitParam;

MEDALO_EXPORT int InitMediaCore(const MediaCoreInitParam* param);
MEDALO_EXPORT int UnInitMediaCore(void);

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

MEDALO_EXPORT int MediaCoreMulTalkInit(const MediaMulTalkParam* param);
MEDALO_EXPORT int MediaCoreMulTalkSetRemoteAddress(int channel, const char* rtcpAddress,
                                                   int rtcpPort, const char* rtpAddress,
                                                   int rtpPort);
MEDALO_EXPORT int MediaCoreMulTalkStart(void);
MEDALO_EXPORT int MediaCoreMulTalkStop(void);
MEDALO_EXPORT int MediaCoreMulTalkAddRecStream(int termId, int mediaType, int reserved1,
                                               int reserved2);
MEDALO_EXPORT int MediacoreMulTalkRemoveRecStream(int termId, int mediaType);
MEDALO_EXPORT int MediaCoreMulTalkSetSendAudio(int on);
/* stream: 1 low, 2 middle, 3 high. */
MEDALO_EXPORT int MediaCoreMulTalkSetSendVideo(int stream, int on);
MEDALO_EXPORT int SetReqSendVideo(int level);
MEDALO_EXPORT int MediaCoreMulTalkResetRender(int termId, int width, int height);
MEDALO_EXPORT int MediaCoreRequestKeyFrame(int peerId);

/* ---- share stream ---- */

MEDALO_EXPORT int MediaCoreMulTalkStartDataShareSend(int termId, uintptr_t window, int channels,
                                                     int flag);
MEDALO_EXPORT int MediaCoreMulTalkStopDataShareSend(int termId);
MEDALO_EXPORT int MediaCoreMulTalkStartDataShareReceive(int termId, int reserved);
MEDALO_EXPORT int MediaCoreMulTalkStopDataShareReceive(int termId);

/* One raw picture for the outgoing stream, used before the call returns (the buffer
 * stays the caller's). format MEDIA_RAW_I420: three planes one after another;
 * MEDIA_RAW_ARGB32: one packed 32-bit plane. length must cover the picture. */
enum { MEDIA_RAW_I420 = 0, MEDIA_RAW_RGB24 = 1, MEDIA_RAW_ARGB32 = 2 };
MEDALO_EXPORT int MediaCoreInRawVideo(int streamType, int format, int width, int height,
                                      const unsigned char* data, int length);

/* ---- devices and tests ---- */

/* NULL-terminated lists. */
MEDALO_EXPORT const char** MediaCoreGetAudioCaptureDevices(void);
MEDALO_EXPORT const char** MediaCoreGetAudioOutputDevices(void);
MEDALO_EXPORT const char** MediaCoreGetVideoDevices(void);
/* NULL when there is none. */
MEDALO_EXPORT const char* MediaCoreGetCurrentAudioCaptureDev(void);
MEDALO_EXPORT const char* MediaCoreGetCurrentVideoDev(void);
/* -1 for a name that is not in its list. */
MEDALO_EXPORT int MediaCoreSetAudioCaptureDev(const char* name);
MEDALO_EXPORT int MediaCoreSetAudioOutputDev(const char* name);
MEDALO_EXPORT int MediaCoreSetVideoDev(const char* name);
MEDALO_EXPORT int MediaCoreMulTalkRunningChgAudioRecordDev(const char* name);
MEDALO_EXPORT int MediaCoreMulTalkRunningChgAudioPlayoutDev(const char* name);
MEDALO_EXPORT int MediaCoreRunningChgNormalVCapDev(const char* name);
/* 0 to 100. */
MEDALO_EXPORT void SetSpeakerLevel(int level);
MEDALO_EXPORT int GetSpeakerLevel(void);
MEDALO_EXPORT void MediaCoreMultalkSetSpeakerMode(int mode);
MEDALO_EXPORT void MediaCoreResetAudioDevice(void);
MEDALO_EXPORT void MediaCoreMulTalkDevicesMonitor(void);
MEDALO_EXPORT int TestMicStart(const char* device, int* level, int* peak, void* context);
MEDALO_EXPORT int TestMicStop(void);
MEDALO_EXPORT int TestSpeakerStart(const char* device, const char* file, int loop);
MEDALO_EXPORT int TestSpeakerStop(void);
MEDALO_EXPORT int MediaCoreStartVideoPre1(const char* device, void* window);
MEDALO_EXPORT int MediaCoreStopVideoPre1(void);
MEDALO_EXPORT int MediaCoreDoSnapShot(int termId, const char* file);
MEDALO_EXPORT int MediaCoreMulTalkStartPlayingFileAsMicrophone(int termId, const char* file);
MEDALO_EXPORT int MediaCoreMulTalkStopPlayingFileAsMicrophone(int termId);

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
MEDALO_EXPORT int MediaCoreMulTalkGetStatus(MediaTalkStatus* status);
MEDALO_EXPORT int MediaCoreMulTalkGetVideoRecvBitrateStatus(int streamId, int mediaType);
MEDALO_EXPORT int MediaCoreMulTalkGetVideoSendBitrateStatus(void);

/* Speaking levels: {terminal id, level 0..100}. */
typedef struct MediaVoiceActive
{
    int32_t termId;
    int32_t level;
} MediaVoiceActive;
typedef void (*MediaCoreActiveVoiceCallback)(MediaVoiceActive* list, int count);
MEDALO_EXPORT void MediaCoreMulTalkRegisterActiveVoiceCallBack(
    MediaCoreActiveVoiceCallback callback);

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

MEDALO_EXPORT int SetP2pAvailable(int on);
MEDALO_EXPORT int GetP2pAddress(MediaP2pAddress* address);
/* -1 when count is outside 0..MEDIA_P2P_MAX_LOCALS. */
MEDALO_EXPORT int SetPeerP2pAddress(const MediaP2pAddress* address);
MEDALO_EXPORT int SetP2pStateCallback(MediaCoreP2pStateCallback callback);
MEDALO_EXPORT int SetRelayEnable(int on);
MEDALO_EXPORT int SetRelayServerAddress(const char* address);

#ifdef __cplusplus
}
#endif

#endif
