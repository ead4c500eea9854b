/*
 * Conference engine C API.
 *
 * Every conference request is queued: the function checks what it can at once, copies
 * its arguments and returns; the engine's worker thread performs it later and reports
 * through the callback table given to VokEngine_Init. Device, test and media functions
 * act directly on the media core on the caller's thread.
 *
 * Results: 0 accepted or queued, -1 refused, -3 VokEngine_Init when already running.
 */
#ifndef VOKENGINE_H
#define VOKENGINE_H

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#include "vokengine_export.h"

/* Every function of the C API is exported from the library. */
#define VOKENGINE_API VOKENGINE_EXPORT

#ifdef __cplusplus
extern "C" {
#endif

/* A native window handle (an X11 window id or a platform pointer). */
typedef uintptr_t VokWindowHandle;

/* Plain numbered values, so C and C++ callers see the same integers; existing numbers must keep
   their values for code built against this header. */
enum VokEngineStatus {
    GSTATUS_POWER_ON = 0, /* not initialised */
    GSTATUS_READY = 1,    /* initialised, no media-controller link */
    GSTATUS_IDLE = 2,     /* call-signalling stack up, not in a conference */
    GSTATUS_JOINING = 3,  /* join requested */
    GSTATUS_INCONF = 4    /* in a conference */
};

/* Video types of _RVideoParam. */
enum VokSelectVideoType {
    /* Numbering starts at 1, so a zero-filled _RVideoParam carries no listed type in video_type. */
    CFG_VIDEO_HIGH_TYPE = 1,
    CFG_VIDEO_MIDDLE_TYPE = 2,
    CFG_VIDEO_LOW_TYPE = 3,
    CFG_VIDEO_DESKTOP_OPEN_TYPE = 4,
    CFG_VIDEO_DESKTOP_CLOSE_TYPE = 5,
    CFG_VIDEO_AUDIO_ONLY_TYPE = 6
};

/* Fixed 136-byte record: 4 bytes of termId, 128 of name and four single bytes, which end on a
   4-byte boundary, so no padding is added; the static_assert below checks the size. */
typedef struct _VokTermInfo
{
    int32_t termId;
    /* Holds at most 127 bytes of text plus the terminating NUL. */
    char name[128]; /* "uid:nick:pic" or a bare nick name, NUL-terminated */
    /* When filled from a term list, isMuted, isCameraOn and isHandUp hold exactly 0 or 1. */
    uint8_t isMuted;
    uint8_t isCameraOn;
    uint8_t isHandUp;
    /* Keeps the size at 136; records built from a term list have it zeroed. */
    uint8_t reserved;
} _VokTermInfo;

/* Thirteen 32-bit fields, 52 bytes in all with no padding. */
typedef struct ScreenLableAttr
{
    int32_t labelterId; /* author; filled on receipt, never sent */
    int32_t operateType;
    int32_t lableId; /* neither sent nor filled */
    int32_t lableType;
    int32_t lableSize;
    int32_t lableColor;
    int32_t lineType;
    int32_t leftupPoints_x;
    int32_t leftupPoints_y;
    int32_t rightdownPoints_x;
    int32_t rightdownPoints_y;
    int32_t resolution_x;
    int32_t resolution_y;
} ScreenLableAttr;

/* On x86_64 this is 32 bytes: terId 4, 4 bytes of padding to align wnd, wnd 8, low_wnd 8,
   video_type 4, then 4 bytes of tail padding. */
typedef struct _RVideoParam
{
    int32_t terId;
    VokWindowHandle wnd;
    VokWindowHandle low_wnd;
    /* Stored as a 32-bit int rather than the enum type, so the struct layout does not depend on
       how large the compiler makes enums. */
    int32_t video_type; /* VokSelectVideoType */
} _RVideoParam;

/* Eight bytes; VokActiveVoiceCallBack receives an array of count such entries. */
typedef struct VokVoiceActiveInfo
{
    int32_t termId;
    int32_t level;
} VokVoiceActiveInfo;

/* Names the stream that frames passed to VokEngine_InVideoRawStream belong to. */
typedef enum VokVideoStreamType {
    kVokVideoStreamShare = 0,
    kVokVideoStreamCamera = 1
} VokVideoStreamType;

/* Tells how the planes and lengths arrays of VokEngine_InVideoRawStream are laid out. In I420 each
   chroma plane is a quarter of the luma plane: at 640x480, Y is 307200 bytes and U and V are 76800
   each. */
typedef enum VokVideoRawFormat {
    kVokVideoRawI420 = 0,  /* three planes: Y, U, V */
    kVokVideoRawRGB24 = 1, /* one packed 24-bit plane */
    kVokVideoRawARGB = 2   /* one packed 32-bit plane */
} VokVideoRawFormat;

/* Argument of OnStackConnError (slot 25); numbering starts at 1. */
typedef enum _StackConnErrType {
    kStackConnErrFinished = 1, /* the stack was finished on request */
    kStackConnErrLost = 2      /* the stack was lost */
} _StackConnErrType;

/* Argument of VokEngine_MobileNetworkTypeNotify, which is listed among the inert functions. */
typedef enum NETWORK_TYPE_CLASS {
    NETWORK_TYPE_UNKNOWN = 0,
    NETWORK_TYPE_WIFI = 1,
    NETWORK_TYPE_MOBILE = 2
} NETWORK_TYPE_CLASS;

/* Eight bytes: two single bytes, two bytes of padding to align opt3, then opt3. */
typedef struct _MediaAudioOpt
{
    uint8_t opt1;
    uint8_t opt2;
    int32_t opt3;
} _MediaAudioOpt;

/* One stream entry of _StreamInfo, made of three 32-bit fields (12 bytes). */
typedef struct _VokStreamEntry
{
    int32_t streamId;
    int32_t mediaType; /* 0 audio, 1 video */
    int32_t bitrate;
} _VokStreamEntry;

/* Each list has fixed room for four entries, next to its count field. */
typedef struct _StreamInfo
{
    char audioCodec[16];
    char videoCodec[16];
    int32_t audioCount;
    _VokStreamEntry audio[4];
    int32_t videoCount;
    _VokStreamEntry video[4];
} _StreamInfo;

/* Five 64-byte text fields, 320 bytes in all. */
typedef struct _VokE_NetAdaptInfo
{
    char reserved[64]; /* left empty */
    char mac[64];      /* 12 upper-case hexadecimal digits */
    char ip[64];
    char mask[64];
    char gateway[64];
} _VokE_NetAdaptInfo;

/* Receives plane pointers y, u and v with width and height for terminal termId. Slot 23 runs on
   media-core threads, not the engine worker, so the receiver must not rely on the engine mutex. */
typedef void (*VokRenderCallBack)(int termId, int flag, unsigned char* y, unsigned char* u,
                                  unsigned char* v, int width, int height);
/* Receives count entries starting at info. */
typedef void (*VokActiveVoiceCallBack)(VokVoiceActiveInfo* info, int count);

/* The callback table: every slot the engine calls must hold a function. All slots run on
 * the engine worker with the engine mutex held, except 23 and 26 (media-core threads). */
typedef struct _VOKENGINE_CALLBACK
{
    /* The trailing numbers are slot positions. The static_assert on 33 pointer-sized slots ties
       the table to this layout; inserting a member would shift every later slot for existing
       callers. */
    void (*onInitMC)(bool ok);                                      /* 0 */
    void (*onUnInitMC)(bool ok);                                    /* 1 */
    void (*onRspJoinConf)(bool ok, const char* reason, int termId); /* 2 */
    void (*onExitConf)(const char* reason);                         /* 3 */
    /* list points at count pointers to _VokTermInfo records. */
    void (*onRspConfTermList)(bool ok, uint64_t confId, int ownId, int chairId, int dualTermId,
                              int extra, _VokTermInfo** list, int count, const char* text); /* 4 */
    void (*onRspSendDualVideo)(bool ok, uint64_t confId, int termId, const char* reason);   /* 5 */
    void (*onRecvDualVideoOpen)(uint64_t confId, int id, int termId);                       /* 6 */
    void (*onRecvDualVideoClose)(uint64_t confId, int termId);                              /* 7 */
    void (*onStartSendVideoNotify)(uint64_t confId, int id, int level);                     /* 8 */
    void (*onStopSendVideoNotify)(uint64_t confId, int id);                                 /* 9 */
    void (*onNewTermJoin)(uint64_t confId, int id, const _VokTermInfo* term);               /* 10 */
    void (*onTermLeave)(uint64_t confId, int id, const char* reason, int termId);           /* 11 */
    void (*onTermHandUp)(uint64_t confId, int id, int termId, bool up);                     /* 12 */
    void (*onMasterTransfer)(uint64_t confId, int id, int newChair);                        /* 13 */
    void (*onTermAudioRecMute)(uint64_t confId, int id, int id2, int termId);               /* 14 */
    void (*onTermAudioRecUnMute)(uint64_t confId, int id, int id2, int termId);             /* 15 */
    void (*onTermChangeName)(uint64_t confId, int id, int termId, const char* name);        /* 16 */
    void (*onDualVideoOn)(uint64_t confId, int id, int termId);                             /* 17 */
    void (*onLockVideo)(uint64_t confId, int id, int termId);                               /* 18 */
    void (*onUnLockVideo)(uint64_t confId, int id, int termId);                             /* 19 */
    void (*onOpenCamera)(uint64_t confId, int id, int termId);                              /* 20 */
    void (*onCloseCamera)(uint64_t confId, int id, int termId);                             /* 21 */
    void (*onOtherTerChangeHighVideoSts)(uint64_t confId, int termId, int limitedId,
                                         bool on);                                    /* 22 */
    VokRenderCallBack onRenderCallBack;                                               /* 23 */
    void (*onChairEndConf)(uint64_t confId, int id, int chairId, const char* reason); /* 24 */
    void (*OnStackConnError)(_StackConnErrType type);                                 /* 25 */
    void (*OnRelayServerCrash)(int code);                                             /* 26 */
    void (*onScreenDrawLabel)(uint64_t confId, int termId, ScreenLableAttr* attr);    /* 27 */
    void (*onScreenLabelClear)(uint64_t confId, int id, int termId);                  /* 28 */
    void (*onTextMessage)(uint64_t confId, int id, const char* text, int length);     /* 29 */
    void (*onReqDualVideoProxy)(uint64_t confId, int id, int applicantId);            /* 30 */
    void (*onMuteAudioAllTermNotify)(uint64_t confId, int id, bool mute);             /* 31 */
    void (*onOtherTermRunningStatus)(uint64_t confId, int id, int termId, int type, int value,
                                     const char* text); /* 32 */
} _VOKENGINE_CALLBACK;

#ifdef __cplusplus
} /* extern "C" */

/* Optional object that receives the notifications of slots 0 to 25 right after the
 * table's slot, with the same arguments. */
class VOKENGINE_API IVokengineCallback
{
public:
    /* The virtual destructor allows deletion through this base. Every other method has an empty
       body, so a subclass overrides only the notifications it needs. */
    virtual ~IVokengineCallback() = default;
    virtual void onInitMC(bool) { }
    virtual void onUnInitMC(bool) { }
    virtual void onRspJoinConf(bool, const char*, int) { }
    virtual void onExitConf(const char*) { }
    virtual void onRspConfTermList(bool, uint64_t, int, int, int, int, _VokTermInfo**, int,
                                   const char*)
    {
    }
    virtual void onRspSendDualVideo(bool, uint64_t, int, const char*) { }
    virtual void onRecvDualVideoOpen(uint64_t, int, int) { }
    virtual void onRecvDualVideoClose(uint64_t, int) { }
    virtual void onStartSendVideoNotify(uint64_t, int, int) { }
    virtual void onStopSendVideoNotify(uint64_t, int) { }
    virtual void onNewTermJoin(uint64_t, int, const _VokTermInfo*) { }
    virtual void onTermLeave(uint64_t, int, const char*, int) { }
    virtual void onTermHandUp(uint64_t, int, int, bool) { }
    virtual void onMasterTransfer(uint64_t, int, int) { }
    virtual void onTermAudioRecMute(uint64_t, int, int, int) { }
    virtual void onTermAudioRecUnMute(uint64_t, int, int, int) { }
    virtual void onTermChangeName(uint64_t, int, int, const char*) { }
    virtual void onDualVideoOn(uint64_t, int, int) { }
    virtual void onLockVideo(uint64_t, int, int) { }
    virtual void onUnLockVideo(uint64_t, int, int) { }
    virtual void onOpenCamera(uint64_t, int, int) { }
    virtual void onCloseCamera(uint64_t, int, int) { }
    virtual void onOtherTerChangeHighVideoSts(uint64_t, int, int, bool) { }
    /* Called right after slot 23, so it too runs on media-core threads. */
    virtual void onRenderCallBack(int, int, unsigned char*, unsigned char*, unsigned char*, int,
                                  int)
    {
    }
    virtual void onChairEndConf(uint64_t, int, int, const char*) { }
    /* The last mirrored notification is slot 25; slots 26 to 32 reach only the table. */
    virtual void OnStackConnError(_StackConnErrType) { }
};

/* These asserts pin the layouts that C callers compile against; a failing one means a field change
   altered the binary interface. */
static_assert(sizeof(_VokTermInfo) == 136, "_VokTermInfo layout");
/* 52 = 13 fields of 4 bytes. */
static_assert(sizeof(ScreenLableAttr) == 52, "ScreenLableAttr layout");
static_assert(sizeof(_RVideoParam) == 32, "_RVideoParam layout (x86_64)");
static_assert(sizeof(VokVoiceActiveInfo) == 8, "VokVoiceActiveInfo layout");
static_assert(sizeof(_MediaAudioOpt) == 8, "_MediaAudioOpt layout");
/* 320 = 5 fields of 64 bytes. */
static_assert(sizeof(_VokE_NetAdaptInfo) == 320, "_VokE_NetAdaptInfo layout");
/* Holds because every member is a function pointer; a member of another size would change the
   total. */
static_assert(sizeof(_VOKENGINE_CALLBACK) == 33 * sizeof(void*), "callback table has 33 slots");

extern "C" {
#else
/* In C the class is an opaque struct, so C callers can only pass pointers to it, as
   VokEngine_RegisterCallBack takes. */
typedef struct IVokengineCallback IVokengineCallback;
#endif

/* Life cycle */
VOKENGINE_API int VokEngine_Init(_VOKENGINE_CALLBACK* table, bool unused, const char* logDir);
VOKENGINE_API int VokEngine_Uninit(void);
/* Adds a second receiver for slots 0 to 25; the table's slot is still called first, so the table
   from VokEngine_Init must stay filled. */
VOKENGINE_API int VokEngine_RegisterCallBack(IVokengineCallback* object);
VOKENGINE_API int VokEngine_UnRegisterCallBack(void);

/* Media-controller link */
VOKENGINE_API int VokEngine_InitMC(const char** relayMcInfo, int count, int termUId,
                                   uint64_t ipAndPort);
VOKENGINE_API int VokEngine_UnInitMC(void);
VOKENGINE_API int VokEngine_SetRelayServer(char* address);

/* Conference verbs (queued) */
VOKENGINE_API int VokEngine_ReqJoinConf(uint64_t confId, const char* password, const char* nickName,
                                        int paasUid, VokWindowHandle wnd, bool muted,
                                        bool cameraOn);
/* As with each queued verb, a 0 result only means the request was copied and queued; its outcome
   comes later through the callbacks. Because the arguments are copied, caller buffers may be
   reused as soon as the call returns. */
VOKENGINE_API int VokEngine_ExitConf(uint64_t confId, int termId, const char* reason);
VOKENGINE_API int VokEngine_ReqConfTermList(void);
/* params points at count entries. */
VOKENGINE_API int VokEngine_SelectVideo(const _RVideoParam* params, int count);
VOKENGINE_API int VokEngine_StartSendDualVideo(VokWindowHandle wnd);
VOKENGINE_API int VokEngine_StopSendDualVideo(void);
VOKENGINE_API int VokEngine_HandUp(bool up);
VOKENGINE_API int VokEngine_DropTerm(int termId);
VOKENGINE_API int VokEngine_MasterTransfer(int termId);
VOKENGINE_API int VokEngine_AudioRecMute(int termId);
VOKENGINE_API int VokEngine_AudioRecUnMute(int termId);
VOKENGINE_API int VokEngine_LockVideo(uint64_t confId, int id, int termId);
VOKENGINE_API int VokEngine_UnLockVideo(uint64_t confId, int id, int termId);
VOKENGINE_API int VokEngine_OpenCamera(void);
VOKENGINE_API int VokEngine_CloseCamera(void);
VOKENGINE_API int VokEngine_ChairEndConf(uint64_t confId, int termId);
VOKENGINE_API int VokEngine_AddScreenLabel(uint64_t confId, int termId, ScreenLableAttr attr);
/* targets points at count terminal ids; text is passed with an explicit length. */
VOKENGINE_API int VokEngine_SendConfMessage(uint64_t confId, int termId, int* targets, int count,
                                            char* text, int length);
VOKENGINE_API int VokEngine_RspSendDualVideoProxy(uint64_t confId, int termId, int applicantId,
                                                  bool agree, const char* reason);
VOKENGINE_API int VokEngine_MuteAudioAllTerm(uint64_t confId, int termId, bool mute);
VOKENGINE_API int VokEngine_LockConf(uint64_t confId, int termId, bool lock);
VOKENGINE_API int VokEngine_RunningStatusNotify(uint64_t confId, int termId, int statusType,
                                                int statusValue, const char* text);
VOKENGINE_API int VokEngine_ChangeName(const char* name);

/* Devices and tests (direct) */
VOKENGINE_API const char** VokEngine_GetAudioCaptureDevices(void);
VOKENGINE_API const char** VokEngine_GetAudioOutputDevices(void);
VOKENGINE_API const char** VokEngine_GetCameraDevices(void);
VOKENGINE_API const char* VokEngine_GetCurrentAudioCaptureDev(void);
VOKENGINE_API const char* VokEngine_GetCurrentCameraDevice(void);
VOKENGINE_API int VokEngine_SetAudioCaptureDev(const char* name);
VOKENGINE_API int VokEngine_RunningChgAudioCaptureDev(const char* name);
VOKENGINE_API int VokEngine_RunningChgAudioOutputDevice(const char* name);
VOKENGINE_API int VokEngine_SetAudioOutputDevice(const char* name);
VOKENGINE_API int VokEngine_SetCameraDevice(const char* name);
VOKENGINE_API void VokEngine_SetSpeakerLevel(int level);
VOKENGINE_API int VokEngine_GetSpeakerLevel(void);
VOKENGINE_API int VokEngine_TestMicStart(const char* device, int* level, int* peak, void* user);
VOKENGINE_API int VokEngine_TestMicStop(const char* device);
VOKENGINE_API int VokEngine_TestSpeakerStart(const char* device, const char* file, int loop);
VOKENGINE_API int VokEngine_TestSpeakerStop(const char* device);
VOKENGINE_API int VokEngine_SetSpeakerMode(int mode);
VOKENGINE_API int VokEngine_ResetAudioDevice(void);
VOKENGINE_API int VokEngine_NetworkChanged(void);

/* Media and video (direct) */
VOKENGINE_API int VokEngine_StartVideoPreview2(const char* device, void* window);
VOKENGINE_API int VokEngine_StopVideoPreview2(void);
/* planes and lengths hold one entry per plane of format: three for I420, one for RGB24 and ARGB. */
VOKENGINE_API int VokEngine_InVideoRawStream(VokVideoStreamType type, VokVideoRawFormat format,
                                             int width, int height, char* const planes[],
                                             int* const lengths);
VOKENGINE_API int VokEngine_StartPlayingFileAsMicrophone(const char* file);
VOKENGINE_API int VokEngine_StopPlayingFileAsMicrophone(void);
/* The registered callback receives an array of VokVoiceActiveInfo together with its count. */
VOKENGINE_API int VokEngine_RegisterGetAudioActiveInfo(VokActiveVoiceCallBack callback);
VOKENGINE_API int VokEngine_GetDownLoadBitrate(int streamId, int mediaType);
VOKENGINE_API int VokEngine_SetAudioOpt(_MediaAudioOpt* opt);
VOKENGINE_API _StreamInfo* VokEngine_GetStreamInfo(void);
VOKENGINE_API _VokE_NetAdaptInfo* VokEngine_GetAdaptInfo(void);
VOKENGINE_API int VokEngine_StartSendVideoDebug(int level);

/* Accepted and inert */
VOKENGINE_API int VokEngine_StopVideoPreview(void);
VOKENGINE_API int VokEngine_SetMtuSize(int size);
/* Unlike its neighbours, it returns no result. */
VOKENGINE_API void VokEngineRunningChgUSBVCapDev(const char* name);
VOKENGINE_API int VokEngine_InAudioRawStream(int a, int b, char* c, char* d);
VOKENGINE_API int VokEngine_SetAndroidObjects(void* a, void* b, void* c);
VOKENGINE_API int VokEngine_MobileNetworkTypeNotify(NETWORK_TYPE_CLASS type);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* VOKENGINE_H */
