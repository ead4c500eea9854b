#pragma once

#include <QObject>

// The request types of the account-and-screen service and where each is sent: the module
// and function of its URL, one row a type. RestfulConfig derives from this, so that the
// program names a type RestfulConfig::eFunc_Dov_Login, and builds each type's URL from its
// row; the request table (DovRequestTable) says what the program does with each type's
// answer. A new type is its enumerator and its row here. Fixed tables; any thread.
class DovRequestTypes
{
    Q_GADGET

public:
    enum eFuncType {
        eFunc_Dov_TmpUser = 0,
        eFunc_Dov_Register = 1,
        eFunc_Dov_Login = 2,
        eFunc_Dov_SendCode = 3,
        eFunc_Dov_Logout = 4,
        eFunc_Dov_UserInfo = 5,
        eFunc_Dov_UpdateUser = 6,
        eFunc_Dov_Feedback = 7,
        eFunc_Dov_UpdateToken = 8,
        eFunc_Dov_ResetPwd = 9,
        eFunc_Dov_CheckVersion = 10,
        eFunc_Dov_ReportMeeting = 11,
        eFunc_Dov_ScreenUpdate = 12,
        eFunc_Dov_ScreenInfo = 13,
        eFunc_Dov_ScreenLinkInfo = 14,
        eFunc_Dov_ScreenEnd = 15,
        eFunc_Dov_ScreenConfId = 16,
    };
    Q_ENUM(eFuncType)

    enum eModule {
        eModule_User = 0,
        eModule_Version = 1,
        eModule_Screen = 2,
        eModule_Conference = 3
    };

    struct Path
    {
        eFuncType type;
        eModule module;
        const char* function;
    };

    // clang-format off
    static constexpr Path kPaths[] = {
        {eFunc_Dov_TmpUser, eModule_User, "tmpuser"},
        {eFunc_Dov_Register, eModule_User, "register"},
        {eFunc_Dov_Login, eModule_User, "login"},
        {eFunc_Dov_SendCode, eModule_User, "sendcode"},
        {eFunc_Dov_Logout, eModule_User, "logout"},
        {eFunc_Dov_UserInfo, eModule_User, "info"},
        {eFunc_Dov_UpdateUser, eModule_User, "update"},
        {eFunc_Dov_Feedback, eModule_User, "feedback"},
        {eFunc_Dov_UpdateToken, eModule_User, "updatetoken"},
        {eFunc_Dov_ResetPwd, eModule_User, "resetpwd"},
        {eFunc_Dov_CheckVersion, eModule_Version, "checkversion"},
        {eFunc_Dov_ReportMeeting, eModule_Screen, "reportmeeting"},
        {eFunc_Dov_ScreenUpdate, eModule_Screen, "update"},
        {eFunc_Dov_ScreenInfo, eModule_Screen, "info"},
        {eFunc_Dov_ScreenLinkInfo, eModule_Screen, "screeninfo"},
        {eFunc_Dov_ScreenEnd, eModule_Screen, "end"},
        {eFunc_Dov_ScreenConfId, eModule_Screen, "screenConfId"},
    };
    // clang-format on

    // The row of a type; null for a value no row has, which is compared as a number.
    static constexpr const Path* path(eFuncType type)
    {
        for (const Path& row : kPaths) {
            if (int(row.type) == int(type))
                return &row;
        }
        return nullptr;
    }
};
