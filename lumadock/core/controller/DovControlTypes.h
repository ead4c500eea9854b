#pragma once

#include <QObject>

// The controller's states and error codes. DovControl derives from this, so that the
// windows name them DovControl::eConference_In and the like; the classes that do the
// controller's work use them from here.
class DovControlTypes
{
    Q_GADGET

public:
    enum eLoginState {
        eLogin_None = 0,
        eLogin_TmpUserSent = 1,
        eLogin_Logined = 2,
        eLogin_LoginSent = 3,
        eLogin_Other = 4, // counted as logged in; nothing sets it
    };
    Q_ENUM(eLoginState)

    enum eConferenceState {
        eConference_Idle = 0,
        eConference_Starting = 1,
        eConference_Joining = 2,
        eConference_Leaving = 3,
        eConference_Ending = 4,
        eConference_In = 7,
    };
    Q_ENUM(eConferenceState)

    // The windows show a text for each code; a code without its own text shows
    // "Server Error".
    enum eDovError {
        eDovError_ScreenNameNotExist = 1, // "ScrrenName is not exit"
        eDovError_Network = 2,            // "Network error"
        eDovError_TmpUser = 3,            // "Login tempUser Failed"
        eDovError_Login = 4,
        eDovError_Register = 5,
        eDovError_VerifyCode = 6,
        eDovError_ResetPassword = 7,
        eDovError_UserInfo = 8,
        eDovError_UpdateUser = 9,
        eDovError_ScreenUpdate = 10,
        eDovError_ScreenInfo = 11,
        eDovError_Feedback = 12,
        eDovError_CheckVersion = 13,
        eDovError_ReportMeeting = 14, // "Report Conference Failed"
        eDovError_ScreenEnd = 15,
        eDovError_ScreenConfId = 16, // "Get conferenceId by screenName Failed"
    };
    Q_ENUM(eDovError)
};
