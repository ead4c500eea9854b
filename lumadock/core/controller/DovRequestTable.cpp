#include "controller/DovRequestTable.h"

#include "controller/DovReply.h"

#include <iterator>

namespace {

using Table = DovRequestTable;
using E = DovControlTypes;

constexpr int kSignIn = Table::eFields_Top | Table::eFields_User | Table::eFields_Screen;
constexpr int kUser = Table::eFields_Top | Table::eFields_User;
constexpr int kScreen = Table::eFields_Top | Table::eFields_Screen;
constexpr int kVersion = Table::eFields_Top | Table::eFields_Version;
constexpr int kTop = Table::eFields_Top;
const E::eDovError kNone = E::eDovError(0);

// clang-format off
const Table::Row kRows[] = {
    // type, part, fields, logs its code, refused, not valid, screen lookup, value for the asker
    {RestfulConfig::eFunc_Dov_TmpUser, Table::ePart_Session, kSignIn, false,
     E::eDovError_TmpUser, E::eDovError_TmpUser, false, nullptr},
    {RestfulConfig::eFunc_Dov_Register, Table::ePart_Session, kTop, false,
     E::eDovError_Register, E::eDovError_Register, false, nullptr},
    {RestfulConfig::eFunc_Dov_Login, Table::ePart_Session, kSignIn, false,
     E::eDovError_Login, E::eDovError_Login, false, nullptr},
    {RestfulConfig::eFunc_Dov_SendCode, Table::ePart_Session, kTop, false,
     E::eDovError_VerifyCode, E::eDovError_VerifyCode, false, "verifyCode"},
    {RestfulConfig::eFunc_Dov_Logout, Table::ePart_Session, kTop, false,
     kNone, kNone, false, nullptr},
    // The profile read after a login reports only an answer that carries a code.
    {RestfulConfig::eFunc_Dov_UserInfo, Table::ePart_Session, kUser, false,
     E::eDovError_UserInfo, kNone, false, nullptr},
    {RestfulConfig::eFunc_Dov_UpdateUser, Table::ePart_Session, kUser, false,
     E::eDovError_UpdateUser, E::eDovError_UpdateUser, false, "token"},
    {RestfulConfig::eFunc_Dov_Feedback, Table::ePart_Session, kTop, false,
     E::eDovError_Feedback, E::eDovError_Feedback, false, nullptr},
    {RestfulConfig::eFunc_Dov_UpdateToken, Table::ePart_Session, kTop, false,
     kNone, kNone, false, nullptr},
    {RestfulConfig::eFunc_Dov_ResetPwd, Table::ePart_Session, kTop, false,
     E::eDovError_ResetPassword, E::eDovError_ResetPassword, false, nullptr},
    {RestfulConfig::eFunc_Dov_CheckVersion, Table::ePart_Screens, kVersion, false,
     E::eDovError_CheckVersion, E::eDovError_CheckVersion, false, nullptr},
    // The meeting's report and its end report are steps of the conference flow.
    {RestfulConfig::eFunc_Dov_ReportMeeting, Table::ePart_Conference, kTop, true,
     E::eDovError_ReportMeeting, E::eDovError_ReportMeeting, false, nullptr},
    {RestfulConfig::eFunc_Dov_ScreenUpdate, Table::ePart_Screens, kTop, true,
     E::eDovError_ScreenUpdate, E::eDovError_ScreenUpdate, false, "token"},
    {RestfulConfig::eFunc_Dov_ScreenInfo, Table::ePart_Screens, kScreen, true,
     E::eDovError_ScreenInfo, E::eDovError_ScreenInfo, false, nullptr},
    {RestfulConfig::eFunc_Dov_ScreenLinkInfo, Table::ePart_Screens, kScreen, true,
     E::eDovError_ScreenConfId, E::eDovError_ScreenConfId, true, nullptr},
    {RestfulConfig::eFunc_Dov_ScreenEnd, Table::ePart_Conference, kTop, true,
     E::eDovError_ScreenEnd, E::eDovError_ScreenEnd, false, nullptr},
    {RestfulConfig::eFunc_Dov_ScreenConfId, Table::ePart_Screens, kScreen, true,
     E::eDovError_ScreenConfId, E::eDovError_ScreenConfId, true, nullptr},
};
// clang-format on

// The longest text the program keeps from an answer's field: names as the windows show them,
// everything else (ids, tokens, passwords, addresses, descriptions) a few KB. An answer with
// a longer one is not taken.
const int kNameChars = 64;
const int kTextChars = 4096;

struct FieldBound
{
    Table::eFields part;
    const char* object; // the member object the field lies in; null for the top level
    const char* key;
    int maxChars;
};

const FieldBound kFieldBounds[] = {
    {Table::eFields_Top, nullptr, "respCode", kNameChars},
    {Table::eFields_Top, nullptr, "codeDesc", kTextChars},
    {Table::eFields_Top, nullptr, "token", kTextChars},
    {Table::eFields_Top, nullptr, "verifyCode", kNameChars},
    {Table::eFields_Top, nullptr, "screenReportId", kTextChars},
    {Table::eFields_User, "user", "uid", kTextChars},
    {Table::eFields_User, "user", "phone", kNameChars},
    {Table::eFields_User, "user", "serviceId", kTextChars},
    {Table::eFields_User, "user", "email", kTextChars},
    {Table::eFields_User, "user", "nickName", kNameChars},
    {Table::eFields_User, "user", "pic", kNameChars},
    {Table::eFields_Screen, "screen", "shareUrl", kTextChars},
    {Table::eFields_Screen, "screen", "confId", kTextChars},
    {Table::eFields_Screen, "screen", "PaaSConfID", kTextChars},
    {Table::eFields_Screen, "screen", "screenName", kNameChars},
    {Table::eFields_Screen, "screen", "screenPwd", kTextChars},
    {Table::eFields_Screen, "screen", "ownerNickname", kNameChars},
    {Table::eFields_Screen, "screen", "screenOwnerNickName", kNameChars},
    {Table::eFields_Version, "version", "versionNum", kNameChars},
    {Table::eFields_Version, "version", "downloadUrl", kTextChars},
    {Table::eFields_Version, "version", "updateLog", kTextChars},
    {Table::eFields_Version, "version", "releaseDate", kNameChars},
    {Table::eFields_Version, "version", "isForce", kNameChars},
};

// The screen lookups' answer for "no screen of that name" and "no screen of that id".
bool isUnknownScreen(const QString& code)
{
    return code == QLatin1String("30003") || code == QLatin1String("30008");
}

} // namespace

const std::vector<DovRequestTable::Row>& DovRequestTable::rows()
{
    static const std::vector<Row> rows(std::begin(kRows), std::end(kRows));
    return rows;
}

// A type may hold a value no enumerator has: it is compared as a number.
const DovRequestTable::Row* DovRequestTable::row(RestfulConfig::eFuncType type)
{
    const int wanted = type;
    for (const Row& row : kRows) {
        if (int(row.type) == wanted)
            return &row;
    }
    return nullptr;
}

QString DovRequestTable::overlongField(const Row& row, const DovReply& reply)
{
    for (const FieldBound& bound : kFieldBounds) {
        if (!(row.fields & bound.part))
            continue;
        const DovReply object = bound.object ? reply.child(bound.object) : reply;
        const int length = object.text(bound.key).size();
        if (length > bound.maxChars)
            return QStringLiteral("%1%2 (%3 characters)")
                .arg(bound.object ? QLatin1String(bound.object) + QLatin1Char('/') : QString(),
                     QLatin1String(bound.key))
                .arg(length);
    }
    return QString();
}

DovControlTypes::eDovError DovRequestTable::failureError(const Row& row, bool refused,
                                                         const QString& code)
{
    if (refused && row.looksUpScreen && isUnknownScreen(code))
        return DovControlTypes::eDovError_ScreenNameNotExist;
    return refused ? row.refused : row.invalid;
}
