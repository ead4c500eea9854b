#pragma once

#include <QMetaType>

namespace VokPaas {

// Why a meeting could not be opened, closed or controlled. Values 2 and 3 are never raised.
enum eMeetingError {
    eMeetingError_StackConnectError = 1,  // the conference connection was lost
    eMeetingError_ServerConnetError = 4,  // the service's reply is not JSON
    eMeetingError_NetworkError = 5,       // network, HTTP status or TLS failure, time-out
    eMeetingError_ServerReplyIllegal = 6, // the reply is JSON but not an object
    eMeetingError_ServerReplyInvalid = 7, // the reply's "code" is not "200"
    eMeetingError_RelayMCAddrIsEmpty = 8, // the reply lists no relay address
    eMeetingError_OpenConferenceError = 9,
    eMeetingError_ExitMeetingError = 10,
    eMeetingError_CloseMeetingError = 11,
    eMeetingError_JoinChairFirst = 12,
    eMeetingError_ControlError = 13,
    eMeetingError_ModifyTerminalNameError = 14,
    eMeetingError_MuteTerminalError = 15,
    eMeetingError_TransferMasterError = 16,
    eMeetingError_DropTerminalError = 17,
    eMeetingError_ApplySharingFailed = 18,
    eMeetingError_ReplySharingApplyFailed = 19,
    eMeetingError_StopSharingFailed = 20,
    eMeetingError_SelectVideoFailed = 21,
    eMeetingError_CloseVideoFailed = 22,
};

// A terminal's microphone; the values are the conference SDK's.
enum eMicState {
    eMicState_NoExist = 0,
    eMicState_Muted = 1,
    eMicState_UnMuted = 2,
};

// Which attribute of a terminal changed.
enum eTerminalState {
    eTerminalState_Mic = 0,
    eTerminalState_SpeakLevel = 1,
    eTerminalState_Camera = 2,
    eTerminalState_HandUp = 3,
    eTerminalState_NickName = 4,
    eTerminalState_Master = 5,
    eTerminalState_Projector = 6,
    eTerminalState_Buzy = 7,
};

enum eProjectingState {
    eProjectingState_None = 0,
    eProjectingState_Projecting = 1,
    eProjectingState_Paused = 2,
};

enum eMeetingState {
    eMeetingState_None = 0,
    eMeetingState_InMeeting = 2,
};

} // namespace VokPaas

Q_DECLARE_METATYPE(VokPaas::eTerminalState)
Q_DECLARE_METATYPE(VokPaas::eMicState)
Q_DECLARE_METATYPE(VokPaas::eProjectingState)
Q_DECLARE_METATYPE(VokPaas::eMeetingError)
