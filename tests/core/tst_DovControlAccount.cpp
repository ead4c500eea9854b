// The controller's side of the account-and-screen service: the request each operation
// sends (as a real HTTP server on loopback receives it), what every kind of answer does to
// the signals, states and account record, the login check, and that no secret reaches the
// log.
#include "TestServices.h"
#include "LogCapture.h"

#include "config/UserConfig.h"
#include "controller/DovRequestTable.h"
#include "history/DovSqlite.h"

#include "VokParameter.h"
#include "VokPaasSDK.h"
#include "VokSdkUnderlie.h"
#include "VokUtils.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QtTest>

#include <functional>

using Items = TestServices::Items;
using Type = RestfulConfig::eFuncType;

namespace {

// Secrets of the run, each distinct enough to be found in any log line.
const QString kPassword = QStringLiteral("Secret-Pa55&=");
// Each password constant is also listed in cleanupTestCase, both in clear and as its StringToMD5
// digest. Each is matched there as written and in percent-encoded form, so a logged form body is
// caught too.
const QString kResetPassword = QStringLiteral("Reset-Pa55");
const QString kRegisterPassword = QStringLiteral("Regist-Pa55");
// Sent by profile() as the password and expected in the "update user" form as "pwd" exactly as
// given. Unlike login, register and reset, that request sends this value without hashing it again.
const QString kProfileDigest = QStringLiteral("0123456789abcdef0123456789abcdef");
// fillAccount stores this token before every test. Each request row that carries a "token" item
// expects this value, not one of the reply tokens.
const QString kToken = QStringLiteral("tk-0a1b2c3d");
// The screen password that success answers return; it contains '=' and shows up in expected signal
// texts and in the "screenPwd=" field checks.
const QString kScreenPwd = QStringLiteral("Sp-40729=x");
// Sent in the register and reset forms, and returned by the verify-code answer. The "verify code"
// row expects it back in the success signal.
const QString kVerifyCode = QStringLiteral("583914");
// Tokens the fake service hands back in success answers. They are added to the secret list so that
// the log check also covers tokens that arrived from the service, not only the ones sent.
const QStringList kReplyTokens = {"tk-tmp-7f6e",    "tk-login-5d4c", "tk-upd-3b2a",
                                  "tk-fb-1908",     "tk-renew-e7d6", "tk-report-c5b4",
                                  "tk-screen-a392", "tk-end-8170",   "tk-conf-6f5e"};

// Turns a QString into UTF-8 bytes, so answers with non-ASCII text or .arg() substitutions can be
// passed where the server wants a QByteArray.
QByteArray json(const QString& text)
{
    return text.toUtf8();
}

// The login success answer. Its uid is a JSON number, yet the "login" row expects the field
// "uid=10002", so the controller keeps it as text. Its token is in kReplyTokens and its screen
// password equals kScreenPwd.
const QByteArray kSignedIn = json(QStringLiteral(
    R"({"respCode":"200","token":"tk-login-5d4c",
        "user":{"uid":10002,"phone":"13800000001","serviceId":"svc-10002","email":"a@b.c",
                "nickName":"主人","pic":"icon_05"},
        "screen":{"shareUrl":"http://s/joinmeeting?id=20002","confId":"80000002",
                  "screenName":"会议室一","screenPwd":"Sp-40729=x"}})"));

// The registration sent by the "register" row. The form must carry the phone as "account" and the
// MD5 of the password as "pwd". The nick name holds '&' and '=', so a form body that is not
// encoded would split it into extra items.
UserRegInfo registration()
{
    UserRegInfo info;
    info.setPhone(QStringLiteral("13800000009"));
    info.setVerifyCode(kVerifyCode);
    info.setNickName(QStringLiteral("新&用户=1"));
    info.setPassword(kRegisterPassword);
    info.setEmail(QStringLiteral("n@b.c"));
    info.setPic(QStringLiteral("icon_03"));
    return info;
}

// Profile sent by "update user". The '+' in the email must not come back from the server's
// decoding as a space, and the '&' and '=' in the nick name must stay inside one item.
UserRegInfo profile()
{
    UserRegInfo info;
    info.setNickName(QStringLiteral("A&B=C"));
    info.setPassword(kProfileDigest);
    info.setEmail(QStringLiteral("p+q@b.c"));
    return info;
}

// Lets expectations be written as "name=value" strings: the name picks a getter through a
// member-function pointer. For example, field(info, "uid") calls info.uid(). An unknown name
// returns a marker text that no expected value equals, so a misspelt name fails the comparison
// instead of matching an empty field.
QString field(const DovAccountInfo& info, const QString& name)
{
    static const QMap<QString, QString (DovAccountInfo::*)() const> getters{
        {"token", &DovAccountInfo::token},
        {"uid", &DovAccountInfo::uid},
        {"serviceId", &DovAccountInfo::serviceId},
        {"confId", &DovAccountInfo::confId},
        {"screenPwd", &DovAccountInfo::screenPwd},
        {"joinConfId", &DovAccountInfo::joinConfId},
        {"joinScreenPwd", &DovAccountInfo::joinScreenPwd},
        {"joinOwnerNickName", &DovAccountInfo::joinOwnerNickName},
        {"screenName", &DovAccountInfo::screenName},
        {"joinScreenName", &DovAccountInfo::joinScreenName},
        {"phone", &DovAccountInfo::phone},
        {"meetingNickName", &DovAccountInfo::meetingNickName},
        {"nickName", &DovAccountInfo::nickName},
        {"email", &DovAccountInfo::email},
        {"pic", &DovAccountInfo::pic},
        {"screenReportId", &DovAccountInfo::screenReportId},
        {"shareUrl", &DovAccountInfo::shareUrl},
        {"joinShareUrl", &DovAccountInfo::joinShareUrl},
    };
    // QMap::value gives a null member pointer for a missing key, which the next line tests before
    // calling through it.
    const auto getter = getters.value(name);
    return getter ? (info.*getter)() : QStringLiteral("<no field %1>").arg(name);
}

// One request type: how it is sent, and what each kind of answer must do.
struct TypeCase
{
    // Row tag in the data tables; also used by the rows that pick their case by index.
    const char* name;
    Type type;
    // module and function are joined by TestServices::path into the URL path the server is asked
    // about.
    const char* module;
    const char* function;
    // The request it sends; null for the meeting's reports, which the conference flow sends.
    std::function<DovRequest(DovControl&)> send;
    // The form items the server must decode from the body, compared as a whole against
    // TestServices::decode.
    Items items;
    // Body the server returns for the success outcome. The overlong and bounded-field tests also
    // start from it and change one member.
    QByteArray success;
    // Events the recorder must hold after a successful answer, in order. Events raised while the
    // request is sent are cleared before the comparison.
    QStringList onSuccess;
    QStringList fields; // "name=value" after a success
    // respCode used in the refused answer. answerTable also checks that the outcome reports it
    // back.
    QString failCode;
    QStringList onFailure; // respCode failCode, codeDesc "refused"
    // Expected for an answer that is not a JSON object. It is reused for the megabyte token and
    // for fields over their bound, which count as invalid in the same way.
    QStringList onNotObject;
    // Events a network failure or time-out must raise before "DovError 2" or "DovTimeout". Empty
    // where the request changes no state.
    QStringList onLost; // what a failure without an answer undoes, before its signal
};

// Built once as a function-local static. The data functions store indexes into it, so every row
// keeps its position for the whole run.
const QList<TypeCase>& typeCases()
{
    static const QList<TypeCase> cases{
        {"tmpuser",
         RestfulConfig::eFunc_Dov_TmpUser,
         "user",
         "tmpuser",
         [](DovControl& c) { return c.loginTempUser(); },
         {{"uid", "9999"}},
         TestServices::signedInTemporary,
         {"LoginStateChanged 2", "tempUserSuccessed"},
         {"token=tk-tmp-7f6e", "uid=10001", "serviceId=svc-10001", "nickName=游客10001",
          "phone=13800000001", "screenPwd=Sp-1", "meetingNickName=游客10001", "pic=icon_01",
          "confId=80000001", "screenName=投影幕20001", "shareUrl=http://s/joinmeeting?id=20001"},
         "10003",
         {"LoginStateChanged 0", "DovError 3"},
         {"LoginStateChanged 0", "DovError 3"},
         {"LoginStateChanged 0"}},
        {"register",
         RestfulConfig::eFunc_Dov_Register,
         "user",
         "register",
         [](DovControl& c) { return c.registUser(registration()); },
         {{"account", "13800000009"},
          {"nickName", "新&用户=1"},
          {"verifyCode", kVerifyCode},
          {"email", "n@b.c"},
          {"pwd", StringToMD5(kRegisterPassword)},
          {"pic", "icon_03"}},
         R"({"respCode":"200"})",
         {"RegistUserSuccess"},
         {},
         "10007",
         {"RegistUserFailed 10007|refused", "DovError 5"},
         {"DovError 5"},
         {}},
        {"login",
         RestfulConfig::eFunc_Dov_Login,
         "user",
         "login",
         [](DovControl& c) { return c.login(QStringLiteral("13800000001"), kPassword); },
         {{"account", "13800000001"}, {"pwd", StringToMD5(kPassword)}},
         kSignedIn,
         {"LoginStateChanged 2", "loginSuccessed"},
         {"token=tk-login-5d4c", "uid=10002", "phone=13800000001", "nickName=主人",
          "meetingNickName=主人", "email=a@b.c", "pic=icon_05", "confId=80000002",
          "screenName=会议室一", "screenPwd=" + kScreenPwd},
         "10004",
         {"LoginStateChanged 0", "loginFailed 10004|refused", "DovError 4"},
         {"LoginStateChanged 0", "DovError 4"},
         {"LoginStateChanged 0"}},
        {"verify code",
         RestfulConfig::eFunc_Dov_SendCode,
         "user",
         "sendcode",
         [](DovControl& c) { return c.getVerifyCode(QStringLiteral("13800000001")); },
         {{"phone", "13800000001"}, {"reqType", "0"}},
         json(QStringLiteral(R"({"respCode":"200","verifyCode":"%1"})").arg(kVerifyCode)),
         {"getVerifyCodesuccess " + kVerifyCode},
         {},
         "10006",
         {"getVerifyCodeFailed 10006|refused", "DovError 6"},
         {"DovError 6"},
         {}},
        {"user info",
         RestfulConfig::eFunc_Dov_UserInfo,
         "user",
         "info",
         [](DovControl& c) { return c.userInfo(); },
         {{"token", kToken}, {"uid", "10002"}},
         json(QStringLiteral(R"({"respCode":"200","user":{"uid":"10002","phone":"13800000001",
             "email":"e@b.c","nickName":"会客","pic":"icon_07"}})")),
         {"userInfoSuccess 13800000001|会客|e@b.c|icon_07"},
         {"email=e@b.c", "meetingNickName=会客", "pic=icon_07", "nickName=Nick"},
         "10003",
         {"userInfoFailed 10003|refused", "DovError 8"},
         {},
         {}},
        {"update user",
         RestfulConfig::eFunc_Dov_UpdateUser,
         "user",
         "update",
         [](DovControl& c) { return c.updateUserInformation(profile()); },
         {{"token", kToken}, {"pwd", kProfileDigest}, {"nickName", "A&B=C"}, {"email", "p+q@b.c"}},
         json(QStringLiteral(R"({"respCode":"200","token":"tk-upd-3b2a",
             "user":{"nickName":"A&B=C","email":"p+q@b.c"}})")),
         {"updateUserInformationSuccess tk-upd-3b2a"},
         {"token=tk-upd-3b2a", "nickName=A&B=C", "email=p+q@b.c"},
         "10008",
         {"updateUserInformationFailed 10008|refused", "DovError 9"},
         {"DovError 9"},
         {}},
        {"feedback",
         RestfulConfig::eFunc_Dov_Feedback,
         "user",
         "feedback",
         [](DovControl& c) { return c.userFeedback(QStringLiteral("a&b=c d+e%20 意见")); },
         {{"token", kToken}, {"feedback", "a&b=c d+e%20 意见"}},
         R"({"respCode":"200","token":"tk-fb-1908"})",
         {"userFeedbackSuccess"},
         {"token=tk-fb-1908"},
         "10003",
         {"userFeedbackFailed 10003|refused", "DovError 12"},
         {"DovError 12"},
         {}},
        {"token refresh",
         RestfulConfig::eFunc_Dov_UpdateToken,
         "user",
         "updatetoken",
         [](DovControl& c) { return c.updateToken(); },
         {{"token", kToken}},
         R"({"respCode":"200","token":"tk-renew-e7d6"})",
         {"updateTokenSuccess"},
         {"token=tk-renew-e7d6"},
         "10003",
         {"updateTokenFailed 10003|refused"},
         {},
         {}},
        {"reset password",
         RestfulConfig::eFunc_Dov_ResetPwd,
         "user",
         "resetpwd",
         [](DovControl& c) {
             // The reset form hashes only the new password; phone and code go in clear. Its
             // refusal signal carries codeDesc alone ("ResetPasswordFailed refused") where the
             // other rows carry "code|desc".
             return c.resetPassword(QStringLiteral("13800000001"), kVerifyCode, kResetPassword);
         },
         {{"phone", "13800000001"},
          {"verifyCode", kVerifyCode},
          {"pwd", StringToMD5(kResetPassword)}},
         R"({"respCode":"200"})",
         {"ResetPasswordSuccess"},
         {},
         "10005",
         {"ResetPasswordFailed refused", "DovError 7"},
         {"DovError 7"},
         {}},
        {"version",
         RestfulConfig::eFunc_Dov_CheckVersion,
         "version",
         "checkversion",
         [](DovControl& c) {
             // The version check sends no token. Its success signal joins the five version fields
             // with '|', and isForce arrives as a number and shows as "1".
             return c.checkVersion(QStringLiteral("1.0.0"), QStringLiteral("windows"));
         },
         {{"versionNum", "1.0.0"}, {"clientType", "windows"}},
         R"({"respCode":"200","version":{"versionNum":"1.2.0","downloadUrl":"http://d/p",
             "updateLog":"log","releaseDate":"2030-01-01","isForce":1}})",
         {"CheckVersionSuccess 1.2.0|http://d/p|log|2030-01-01|1"},
         {},
         "10001",
         {"CheckVersionFailed 10001|refused", "DovError 13"},
         {"DovError 13"},
         {}},
        {"report meeting",
         RestfulConfig::eFunc_Dov_ReportMeeting,
         "screen",
         "reportmeeting",
         [](DovControl& c) {
             // The report reads the conference state and the meeting conf id, so both are set
             // before it is sent. It returns no handle, so a null DovRequest is returned and
             // answerTable compares only the type of the reported request. Success moves the state
             // to 7; every failure moves it back to 0.
             c.updateConferenceState(DovControl::eConference_Joining);
             c.accountInfo()->setMeetingConfId(QStringLiteral("80000002"));
             c.reportMeeting(QStringLiteral("0"));
             return DovRequest();
         },
         {{"uid", "10002"}, {"confId", "80000002"}, {"startORjoin", "0"}, {"token", kToken}},
         R"({"respCode":"200","token":"tk-report-c5b4","screenReportId":"R7"})",
         {"ConferenceStateChanged 7", "openConferenceSuccessed"},
         {"token=tk-report-c5b4", "screenReportId=R7"},
         "30004",
         {"ConferenceStateChanged 0", "DovError 14"},
         {"ConferenceStateChanged 0", "DovError 14"},
         {"ConferenceStateChanged 0"}},
        {"screen update",
         RestfulConfig::eFunc_Dov_ScreenUpdate,
         "screen",
         "update",
         [](DovControl& c) {
             // Both values hold '&' to check form encoding. After success joinScreenName is
             // expected empty, because fillAccount set no meeting conf id.
             // screenUpdateWithEmptyNameKeepsTheName sets one and sees the name follow.
             return c.updateScreenInformation(QStringLiteral("新名字&1"),
                                              QStringLiteral("Sp-9876&"));
         },
         {{"token", kToken}, {"screenName", "新名字&1"}, {"screenPwd", "Sp-9876&"}},
         R"({"respCode":"200","token":"tk-screen-a392"})",
         {"updateScreenInformationSuccess tk-screen-a392"},
         {"screenName=新名字&1", "screenPwd=Sp-9876&", "token=tk-screen-a392", "joinScreenName="},
         "30001",
         {"updateScreenInformationFailed 30001|refused", "DovError 10"},
         {"DovError 10"},
         {}},
        {"screen info",
         RestfulConfig::eFunc_Dov_ScreenInfo,
         "screen",
         "info",
         [](DovControl& c) { return c.screenInfo(); },
         {{"token", kToken}},
         R"({"respCode":"200","token":"tk-screen-a392",
             "screen":{"screenName":"会议室一","screenPwd":"Sp-40729=x","confId":"80000002"}})",
         {"screenInfoSuccess 会议室一|" + kScreenPwd + "|80000002"},
         {"token=tk-screen-a392"},
         "10003",
         {"screenInfoFailed 10003|refused", "DovError 11"},
         {"DovError 11"},
         {}},
        {"screen by link",
         RestfulConfig::eFunc_Dov_ScreenLinkInfo,
         "screen",
         "screeninfo",
         [](DovControl& c) { return c.screenLinkInfo(QStringLiteral("20002")); },
         {{"token", kToken}, {"screenId", "20002"}},
         R"({"respCode":"200","screen":{"screenName":"会议室一","screenPwd":"Sp-40729=x",
             "confId":"80000002","ownerNickname":"主人","shareUrl":"http://s/j?id=20002"}})",
         {"screenlinkInfoSuccess 会议室一|" + kScreenPwd + "|80000002"},
         {"joinScreenName=会议室一", "joinConfId=80000002", "joinScreenPwd=" + kScreenPwd,
          "joinOwnerNickName=主人", "joinShareUrl=http://s/j?id=20002"},
         "30008",
         {"DovError 1"},
         {"DovError 16"},
         {}},
        {"meeting end",
         RestfulConfig::eFunc_Dov_ScreenEnd,
         "screen",
         "end",
         [](DovControl& c) {
             // Ending the meeting needs the Ending state and a report id, so both are set before
             // the call. Every outcome, even a refusal or time-out, still goes back to state 0 and
             // raises endConferenceSuccesed. Success also clears screenReportId and sets
             // meetingNickName back to the account nick name ("Nick" rather than "Watcher").
             c.updateConferenceState(DovControl::eConference_Ending);
             c.accountInfo()->setScreenReportId(QStringLiteral("R7"));
             c.reportConferenceEnd();
             return DovRequest();
         },
         {{"screenReportId", "R7"}, {"token", kToken}},
         R"({"respCode":"200","token":"tk-end-8170"})",
         {"ConferenceStateChanged 0", "endConferenceSuccesed"},
         {"token=tk-end-8170", "meetingNickName=Nick", "screenReportId="},
         "30005",
         {"ConferenceStateChanged 0", "endConferenceSuccesed", "DovError 15"},
         {"ConferenceStateChanged 0", "endConferenceSuccesed", "DovError 15"},
         {"ConferenceStateChanged 0", "endConferenceSuccesed"}},
        {"conference by screen name",
         RestfulConfig::eFunc_Dov_ScreenConfId,
         "screen",
         "screenConfId",
         [](DovControl& c) {
             // The Joining state is set first so that a failed lookup has a state to undo, which
             // gives "ConferenceStateChanged 0". The answer names the conference "PaaSConfID", and
             // the row expects it in joinConfId.
             c.updateConferenceState(DovControl::eConference_Joining);
             return c.screenConfId(QStringLiteral("会议室一"));
         },
         {{"screenName", "会议室一"}, {"token", kToken}},
         R"({"respCode":"200","token":"tk-conf-6f5e","screen":{"PaaSConfID":"80000002",
             "screenPwd":"Sp-40729=x","screenOwnerNickName":"主人","shareUrl":"http://s/j"}})",
         {"screenConfIdSuccessed"},
         {"token=tk-conf-6f5e", "joinConfId=80000002", "joinScreenPwd=" + kScreenPwd,
          "joinOwnerNickName=主人", "joinShareUrl=http://s/j"},
         "30003",
         {"ConferenceStateChanged 0", "DovError 1"},
         {"ConferenceStateChanged 0", "DovError 16"},
         {"ConferenceStateChanged 0"}},
    };
    return cases;
}

// Linear search of the table. A type that has no row reaches Q_UNREACHABLE, so callers pass only
// types listed above (fieldsAreBounded uses login and screen-by-link).
const TypeCase& caseOf(Type type)
{
    for (const TypeCase& row : typeCases()) {
        if (row.type == type)
            return row;
    }
    Q_UNREACHABLE();
}

// How the fake service treats one request in answerTable. It is stored in the data column as an
// int and cast back.
enum Outcome { Success, Refused, NotObject, Overlong, NotJson, HttpError, Dropped, TimedOut };

// The result the controller must report for each way of answering. A body that is not JSON counts
// as a network error even under HTTP 200, while valid JSON of the wrong shape or with a field over
// its bound counts as invalid.
DovRequestOutcome::eResult resultOf(Outcome outcome)
{
    switch (outcome) {
    case Success:
        return DovRequestOutcome::eResult_Succeeded;
    case Refused:
        return DovRequestOutcome::eResult_Refused;
    case NotObject:
    case Overlong:
        return DovRequestOutcome::eResult_Invalid;
    case NotJson:
    case HttpError:
    case Dropped:
        return DovRequestOutcome::eResult_NetworkError;
    case TimedOut:
        // TimedOut leaves the switch, so the return after it covers that case and the function
        // still returns on every path.
        break;
    }
    return DovRequestOutcome::eResult_TimedOut;
}

// The answer with one more member, or one member replaced.
QByteArray withMember(const QByteArray& answer, const QString& object, const QString& key,
                      const QJsonValue& value)
{
    // An answer that is not a JSON object parses to an empty object here. The result then holds
    // only the new member.
    QJsonObject reply = QJsonDocument::fromJson(answer).object();
    // An empty object name puts the member at the top level; "token" is changed that way.
    // Otherwise the member goes into the named inner object, for example "nickName" inside "user".
    if (object.isEmpty()) {
        reply.insert(key, value);
    } else {
        // QJsonObject::value returns a copy, so the changed inner object has to be inserted back
        // for the change to reach the reply.
        QJsonObject inner = reply.value(object).toObject();
        inner.insert(key, value);
        reply.insert(object, inner);
    }
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

} // namespace

class tst_DovControlAccount : public QObject
{
    Q_OBJECT

private:
    // A logged-in record, as the requests read it.
    void fillAccount()
    {
        // The state of a signed-in user that requests read their token and uid from.
        // meetingNickName differs from nickName on purpose: meeting end is expected to reset it to
        // "Nick", while history is expected to save "Watcher".
        DovAccountInfo* info = m_fixture->control()->accountInfo();
        info->setToken(kToken);
        info->setUid(QStringLiteral("10002"));
        info->setNickName(QStringLiteral("Nick"));
        info->setMeetingNickName(QStringLiteral("Watcher"));
        info->setConfId(QStringLiteral("80000002"));
    }

    // Waits up to ten seconds for the test server to receive a request on the path; it does not
    // wait for the controller to handle the answer.
    void waitForAnswer(const QString& path)
    {
        QVERIFY(m_fixture->server.waitForRequest(path, 10000));
    }

    // Built afresh in init() and destroyed in cleanup(), so no test function or data row shares
    // replies, delays or controller state with another.
    std::unique_ptr<TestServices> m_fixture;
    // One capture for the whole run, so cleanupTestCase can search every line that any test
    // caused.
    std::unique_ptr<LogCapture> m_log;

private slots:
    void initTestCase()
    {
        // Made before any fixture exists, so the first test's lines are captured too.
        m_log = std::make_unique<LogCapture>();
        // The conference SDK's audio-device poll would add its notices to whichever row
        // runs three seconds after the SDK came up; nothing here is about devices.
        Vok::VokSdkUnderlie::instance()->setDevicePollInterval(0);
    }

    void init()
    {
        // Every row gets its own started fixture. The temporary uid 9999 set next is what the
        // "tmpuser" form must carry.
        m_fixture = std::make_unique<TestServices>(TestServices::Own);
        QVERIFY(m_fixture->start());
        m_fixture->config()->userConfig()->setTmpUid(QStringLiteral("9999"));
        fillAccount();
    }

    // Resetting the pointer stops the server and controller before the next row's init builds new
    // ones.
    void cleanup() { m_fixture.reset(); }

    // Every secret of the run stays out of the log, hashed, encoded or in clear.
    void cleanupTestCase()
    {
        // Passwords are sent as MD5 digests, so each one is also searched for hashed. "Sp-9876" is
        // a prefix of the screen-update password "Sp-9876&", so the substring test catches that
        // one as well as the plain "Sp-9876" used elsewhere.
        QStringList secrets = {kPassword,
                               StringToMD5(kPassword),
                               kResetPassword,
                               StringToMD5(kResetPassword),
                               kRegisterPassword,
                               StringToMD5(kRegisterPassword),
                               kProfileDigest,
                               kToken,
                               kScreenPwd,
                               kVerifyCode,
                               QStringLiteral("Sp-9876")};
        secrets += kReplyTokens;
        const QStringList lines = m_log->lines();
        // A capture that recorded nothing would pass the search with no check at all; requiring
        // more than a hundred lines shows that the log was really seen.
        QVERIFY(lines.size() > 100);
        for (const QString& secret : qAsConst(secrets)) {
            // Form bodies are URL-encoded, so a logged body would show a secret encoded. For
            // example, "Secret-Pa55&=" becomes "Secret-Pa55%26%3D", since '-' and alphanumerics
            // stay as they are.
            const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(secret));
            for (const QString& line : lines) {
                if (line.contains(secret) || line.contains(encoded))
                    QFAIL(qPrintable(QStringLiteral("secret in the log: %1").arg(line)));
            }
        }
    }

    // One row per request type, tagged with its name and carrying its index into typeCases().
    void requestCarriesItsUrlAndForm_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < typeCases().size(); ++i)
            QTest::newRow(typeCases().at(i).name) << i;
    }

    // Rows with a null send still reach the service through the calls in their lambda. Because the
    // fixture is new, the first request to the path is the one just sent.
    void requestCarriesItsUrlAndForm()
    {
        QFETCH(int, index);
        const TypeCase& row = typeCases().at(index);
        const QString path = TestServices::path(row.module, row.function);
        row.send(*m_fixture->control());
        waitForAnswer(path);
        const TestHttpServer::Request request = m_fixture->server.requestsTo(path).first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(TestServices::decode(request.body), row.items);
    }

    // Uses the same endpoint as "verify code" and differs only in the phone and in reqType 1
    // instead of 0.
    void registerCodeAsksForTheRegistrationKind()
    {
        m_fixture->control()->getRegisterVerifyCode(QStringLiteral("13800000009"));
        const QString path = TestServices::path("user", "sendcode");
        waitForAnswer(path);
        QCOMPARE(TestServices::decode(m_fixture->server.requestsTo(path).first().body),
                 (Items{{"phone", "13800000009"}, {"reqType", "1"}}));
    }

    // Eight rows per request type, one for each Outcome. All three network failures expect the
    // type's onLost events followed by "DovError 2". A time-out expects onLost followed by
    // "DovTimeout" and the type's enum value.
    void answerTable_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("expected");
        for (int i = 0; i < typeCases().size(); ++i) {
            const TypeCase& row = typeCases().at(i);
            const auto add = [&](const char* outcomeName, Outcome outcome,
                                 const QStringList& expected) {
                QTest::addRow("%s, %s", row.name, outcomeName) << i << int(outcome) << expected;
            };
            add("success", Success, row.onSuccess);
            add("refused", Refused, row.onFailure);
            add("not an object", NotObject, row.onNotObject);
            add("a megabyte token", Overlong, row.onNotObject);
            const QStringList network = row.onLost + QStringList{"DovError 2"};
            add("not JSON", NotJson, network);
            add("HTTP 500", HttpError, network);
            add("dropped", Dropped, network);
            add("time-out", TimedOut,
                row.onLost + QStringList{QStringLiteral("DovTimeout %1").arg(row.type)});
        }
    }

    // Sets up the server for the outcome first, then sends, then checks the events, the single
    // signal_requestEnded and, after success, the account fields.
    void answerTable()
    {
        QFETCH(int, index);
        QFETCH(int, outcome);
        QFETCH(QStringList, expected);
        const TypeCase& row = typeCases().at(index);
        const QString path = TestServices::path(row.module, row.function);
        TestHttpServer& server = m_fixture->server;
        switch (Outcome(outcome)) {
        case Success:
            server.setReply(path, 200, row.success);
            break;
        case Refused:
            server.setReply(
                path, 200,
                json(
                    QStringLiteral(R"({"respCode":"%1","codeDesc":"refused"})").arg(row.failCode)));
            break;
        case NotObject:
            server.setReply(path, 200, R"(["respCode", "200"])");
            break;
        // A token of 1 << 20 = 1048576 characters, the count the log line checked below must name.
        case Overlong:
            server.setReply(path, 200,
                            withMember(row.success, QString(), QStringLiteral("token"),
                                       QString(1 << 20, QLatin1Char('t'))));
            break;
        case NotJson:
            server.setReply(path, 200, "abc");
            break;
        case HttpError:
            server.setReply(path, 500, R"({"respCode":"200"})");
            break;
        case Dropped:
            server.setDrop(path);
            break;
        case TimedOut:
            // A 300 ms time-out against a 5000 ms delay, so the controller gives up long before
            // the answer would come.
            QVERIFY(m_fixture->setTimeout(300));
            server.setReply(path, 200, row.success);
            server.setDelay(path, 5000);
            break;
        }
        ControlRecorder& recorder = m_fixture->recorder();
        // Lines before this index belong to earlier work, so the log searches below only look at
        // lines this row caused.
        const int before = m_log->lines().size();
        // Attached before sending, so the outcome signal cannot be missed however early it comes.
        QSignalSpy ended(m_fixture->control(), &DovControl::signal_requestEnded);
        const DovRequest request = row.send(*m_fixture->control());
        // Cleared right after the send call, so anything raised while sending (such as a login
        // state moving to "sent") stays out of the comparison with expected.
        recorder.clear();
        // A request given up reaches the service or not, as a busy machine had it written
        // before the time-out or not.
        if (outcome != TimedOut)
            waitForAnswer(path);
        if (outcome == NotObject) {
            QTRY_VERIFY(m_log->lines().mid(before).contains(
                QStringLiteral("DovControl::slot_onRequestFinished replayData is not jsonObject")));
        }
        if (outcome == Overlong) {
            QTRY_VERIFY(m_log->lines().mid(before).contains(
                QStringLiteral("DovControl::slot_onRequestFinished replay is not valid: token "
                               "(1048576 characters) is too long")));
        }
        // QTRY_COMPARE polls the event loop until the list matches or its time runs out, which
        // lets the asynchronous answer arrive.
        QTRY_COMPARE(recorder.events(), expected);
        // The outcome, with the request the sender was given, after everything else.
        QTRY_COMPARE(ended.count(), 1);
        const auto told = ended.first().first().value<DovRequestOutcome>();
        QCOMPARE(told.request().type(), row.type);
        QVERIFY(!told.request().isNull());
        // Rows whose lambda returns a null request cannot compare handles, so for them only the
        // type and non-nullness above are checked.
        if (!request.isNull())
            QCOMPARE(told.request(), request);
        QCOMPARE(int(told.result()), int(resultOf(Outcome(outcome))));
        // The expected error is the number after the last "DovError" in the list, or 0 if there is
        // none. For example, login refused expects "DovError 4" and so error 4, while token
        // refresh refused lists no error and expects 0.
        const QStringList errors = expected.filter(QStringLiteral("DovError "));
        QCOMPARE(int(told.error()),
                 errors.isEmpty() ? 0 : errors.last().section(QLatin1Char(' '), 1).toInt());
        if (outcome == Refused) {
            QCOMPARE(told.respCode(), row.failCode);
            QCOMPARE(told.codeDesc(), QStringLiteral("refused"));
        }

        if (outcome == Success) {
            for (const QString& expectedField : row.fields) {
                // Only the part before the first '=' is the name, and the whole "name=value"
                // string is rebuilt for the comparison. So "screenPwd=Sp-40729=x" still compares
                // correctly even though the password contains '='.
                const QString name = expectedField.section(QLatin1Char('='), 0, 0);
                QCOMPARE(name + QLatin1Char('=')
                             + field(*m_fixture->control()->accountInfo(), name),
                         expectedField);
            }
        }
        // The account is kept as the login is sent, the password only once the service took
        // it.
        if (row.type == RestfulConfig::eFunc_Dov_Login) {
            // The account is saved whatever the outcome, but the password and the registered flag
            // only after a successful login.
            const UserConfig* store = m_fixture->config()->userConfig();
            QCOMPARE(store->password(), outcome == Success ? kPassword : QString());
            QCOMPARE(store->isRegister(), outcome == Success);
            QCOMPARE(store->account(), QStringLiteral("13800000001"));
        }
        // A temporary sign-in replaces the stored temporary uid 9999 with the uid from the answer
        // and leaves the user marked as not registered.
        if (row.type == RestfulConfig::eFunc_Dov_TmpUser && outcome == Success) {
            QCOMPARE(m_fixture->config()->userConfig()->tmpUid(), QStringLiteral("10001"));
            QVERIFY(!m_fixture->config()->userConfig()->isRegister());
        }
    }

    // Two requests of one type in flight: each answer ends the request it answers, whatever
    // the order of the answers, and hands its asker what the answer gives.
    void answersEndTheirOwnRequests()
    {
        // Two sendcode requests of different kinds share one endpoint. The first answer is delayed
        // by 800 ms and the second is not, so the second one's answer comes back first.
        DovControl& control = *m_fixture->control();
        TestHttpServer& server = m_fixture->server;
        const QString path = TestServices::path("user", "sendcode");
        QList<DovRequestOutcome> outcomes;
        connect(&control, &DovControl::signal_requestEnded, this,
                [&outcomes](const DovRequestOutcome& outcome) { outcomes << outcome; });
        server.setDelay(path, 800);
        server.setReply(path, 200, R"({"respCode":"200","verifyCode":"1111"})");
        const DovRequest first = control.getVerifyCode(QStringLiteral("13800000001"));
        // The first request must have reached the server before the delay and reply change, so
        // that it gets the slow "1111" answer.
        waitForAnswer(path);
        server.setDelay(path, 0);
        server.setReply(path, 200, R"({"respCode":"200","verifyCode":"2222"})");
        const DovRequest second = control.getRegisterVerifyCode(QStringLiteral("13800000002"));
        QVERIFY(first != second);
        QTRY_COMPARE(outcomes.size(), 2);
        QCOMPARE(outcomes.at(0).request(), second);
        QCOMPARE(outcomes.at(0).value(), QStringLiteral("2222"));
        QCOMPARE(outcomes.at(1).request(), first);
        QCOMPARE(outcomes.at(1).value(), QStringLiteral("1111"));
        // isOf matches only the handle it was given, and never a null handle.
        QVERIFY(outcomes.at(1).isOf(first) && !outcomes.at(1).isOf(second));
        QVERIFY(!outcomes.at(1).isOf(DovRequest()));
    }

    // Every request type has its row (its URL, the part that takes its answers, what its
    // failure reports): a type without one would be sent nowhere and its answers dropped.
    void everyRequestTypeHasItsRow()
    {
        // Every enum value must have both a table row and a path, and each path must carry a
        // non-empty function name.
        const QMetaEnum types = QMetaEnum::fromType<RestfulConfig::eFuncType>();
        QCOMPARE(int(DovRequestTable::rows().size()), types.keyCount());
        for (int i = 0; i < types.keyCount(); ++i) {
            const auto type = Type(types.value(i));
            const DovRequestTable::Row* row = DovRequestTable::row(type);
            QVERIFY2(row, types.key(i));
            QCOMPARE(row->type, type);
            const DovRequestTypes::Path* path = DovRequestTypes::path(type);
            QVERIFY2(path, types.key(i));
            QCOMPARE(path->type, type);
            QVERIFY(path->function && *path->function);
        }
        // The value keyCount lies past every key when the keys run from zero up, and it must find
        // neither a row nor a path.
        QVERIFY(!DovRequestTable::row(Type(types.keyCount())));
        QVERIFY(!DovRequestTypes::path(Type(types.keyCount())));
    }

    // What the windows show is bounded: a longer name makes the whole answer invalid, and
    // nothing of it is kept.
    void fieldsAreBounded_data()
    {
        // The edges the table pins: 64 characters of nick name are taken and 65 are not. The same
        // 65 is refused for a screen name. A 4096-character token is taken, a 4097-character
        // screen password is refused, and megabyte values in the link answer are refused.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("taken");

        const int login = RestfulConfig::eFunc_Dov_Login;
        const int link = RestfulConfig::eFunc_Dov_ScreenLinkInfo;
        QTest::newRow("nick name as long as shown") << login << "user"
                                                    << "nickName" << 64 << true;
        QTest::newRow("nick name longer") << login << "user"
                                          << "nickName" << 65 << false;
        QTest::newRow("screen name longer") << login << "screen"
                                            << "screenName" << 65 << false;
        QTest::newRow("token of a few KB") << login << ""
                                           << "token" << 4096 << true;
        QTest::newRow("screen password longer than a few KB") << login << "screen"
                                                              << "screenPwd" << 4097 << false;
        QTest::newRow("a megabyte screen name by link") << link << "screen"
                                                        << "screenName" << (1 << 20) << false;
        QTest::newRow("a megabyte owner by link") << link << "screen"
                                                  << "ownerNickname" << (1 << 20) << false;
    }

    void fieldsAreBounded()
    {
        QFETCH(int, type);
        QFETCH(QString, object);
        QFETCH(QString, key);
        QFETCH(int, length);
        QFETCH(bool, taken);
        // Only login and screen-by-link are used here; caseOf finds their rows in the shared
        // table.
        const TypeCase& row = caseOf(Type(type));
        const QString path = TestServices::path(row.module, row.function);
        // Every character is the same non-ASCII one, so the length is a count of characters rather
        // than of UTF-8 bytes.
        const QString value(length, QChar(0x540d));
        m_fixture->server.setReply(path, 200, withMember(row.success, object, key, value));
        const int before = m_log->lines().size();
        row.send(*m_fixture->control());
        // Cleared after sending so that only the answer's events are compared.
        m_fixture->recorder().clear();
        waitForAnswer(path);
        QTRY_COMPARE(m_fixture->recorder().events(), taken ? row.onSuccess : row.onNotObject);
        const DovAccountInfo& info = *m_fixture->control()->accountInfo();
        // A refused answer must leave none of its values in the account: whichever field the value
        // was aimed at, it must not be held there.
        if (!taken) {
            for (const QString& kept :
                 {info.nickName(), info.screenName(), info.screenPwd(), info.joinScreenName(),
                  info.joinOwnerNickName(), info.token()})
                QVERIFY(kept != value);
        }
        // Even a rejected megabyte value must not be logged whole; each line must stay under 1024
        // characters. The first 200 characters of any offending line go into the failure message.
        for (const QString& line : m_log->lines().mid(before))
            QVERIFY2(line.size() < 1024, qPrintable(line.left(200)));
    }

    // A sign-in answer says "200" but lacks the token or the user: no sign-in.
    void signInAnswerWithoutTokenOrUserFails_data()
    {
        // Only the login and temporary-user rows are used. Each gets five answers that say "200"
        // but lack the token, the user or the uid.
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("expected");

        const QStringList login = {"LoginStateChanged 0", "DovError 4"};
        const QStringList tmpUser = {"LoginStateChanged 0", "DovError 3"};
        for (int i = 0; i < typeCases().size(); ++i) {
            const TypeCase& row = typeCases().at(i);
            if (row.type != RestfulConfig::eFunc_Dov_Login
                && row.type != RestfulConfig::eFunc_Dov_TmpUser)
                continue;
            const QStringList expected = row.type == RestfulConfig::eFunc_Dov_Login ? login
                                                                                    : tmpUser;
            // Each broken answer is a copy of the row's success answer with one part removed or
            // emptied.
            QJsonObject reply = QJsonDocument::fromJson(row.success).object();
            const auto add = [&](const char* what, const QJsonObject& answer) {
                QTest::addRow("%s, %s", row.name, what)
                    << i << QJsonDocument(answer).toJson(QJsonDocument::Compact) << expected;
            };
            QJsonObject noToken = reply;
            noToken.remove(QStringLiteral("token"));
            add("no token", noToken);
            QJsonObject emptyToken = reply;
            emptyToken.insert(QStringLiteral("token"), QString());
            add("empty token", emptyToken);
            QJsonObject noUser = reply;
            noUser.remove(QStringLiteral("user"));
            add("no user", noUser);
            QJsonObject noUid = reply;
            // The user object is a copy, so it is inserted back after its uid is removed.
            QJsonObject user = noUid.value(QStringLiteral("user")).toObject();
            user.remove(QStringLiteral("uid"));
            noUid.insert(QStringLiteral("user"), user);
            add("user without an id", noUid);
            add("only the code", QJsonObject{{QStringLiteral("respCode"), QStringLiteral("200")}});
        }
    }

    // Beyond the events, the failure must leave the login state None. The uid and token from
    // fillAccount must be unchanged, and no password may be saved.
    void signInAnswerWithoutTokenOrUserFails()
    {
        QFETCH(int, index);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, expected);
        const TypeCase& row = typeCases().at(index);
        const QString path = TestServices::path(row.module, row.function);
        m_fixture->server.setReply(path, 200, answer);
        DovControl& control = *m_fixture->control();
        // The conference state is set to Idle first, so a failed sign-in has no conference state
        // to move.
        control.updateConferenceState(DovControl::eConference_Idle);
        row.send(control);
        m_fixture->recorder().clear();
        waitForAnswer(path);
        QTRY_COMPARE(m_fixture->recorder().events(), expected);
        QCOMPARE(control.loginState(), DovControl::eLogin_None);
        QCOMPARE(control.accountInfo()->uid(), QStringLiteral("10002"));
        QCOMPARE(control.accountInfo()->token(), kToken);
        QCOMPARE(m_fixture->config()->userConfig()->password(), QString());
    }

    // For both lookups, 30003 and 30008 report error 1; any other code reports error 16.
    void screenLookupFailureCodes_data()
    {
        QTest::addColumn<bool>("byLink");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("error");
        QTest::newRow("name, 30003") << false << "30003" << 1;
        QTest::newRow("name, 30008") << false << "30008" << 1;
        QTest::newRow("name, 500") << false << "500" << 16;
        QTest::newRow("link, 30008") << true << "30008" << 1;
        QTest::newRow("link, 30003") << true << "30003" << 1;
        QTest::newRow("link, 10003") << true << "10003" << 16;
    }

    // No recorder clear is needed here: the fresh fixture's recorder is expected to hold only the
    // lookup's error.
    void screenLookupFailureCodes()
    {
        QFETCH(bool, byLink);
        QFETCH(QString, code);
        QFETCH(int, error);
        const QString path = byLink ? TestServices::path("screen", "screeninfo")
                                    : TestServices::path("screen", "screenConfId");
        m_fixture->server.setReply(
            path, 200, json(QStringLiteral(R"({"respCode":"%1","codeDesc":"x"})").arg(code)));
        if (byLink)
            m_fixture->control()->screenLinkInfo(QStringLiteral("1"));
        else
            m_fixture->control()->screenConfId(QStringLiteral("x"));
        QTRY_COMPARE(m_fixture->recorder().events(),
                     QStringList{QStringLiteral("DovError %1").arg(error)});
    }

    // A failed lookup returns a join to where it came from, not into the meeting.
    void failedLookupReturnsToTheStateBeforeTheJoin()
    {
        // The conference is In when the join starts. The failed lookup must put it back to In
        // rather than to Idle or to the joining state.
        DovControl& control = *m_fixture->control();
        // The join waits for a login, so nothing but the lookup moves the state.
        control.setLoginState(DovControl::eLogin_LoginSent);
        control.updateConferenceState(DovControl::eConference_In);
        const QString path = TestServices::path("screen", "screenConfId");
        m_fixture->server.setReply(path, 200, R"({"respCode":"30003"})");
        QVERIFY(control.joinConference(QStringLiteral("1"), QString()));
        control.screenConfId(QStringLiteral("x"));
        QTRY_COMPARE(control.conferenceState(), DovControl::eConference_In);
    }

    // A lookup the user sent before starting a meeting fails late: the start goes on.
    void lateLookupFailureLeavesALaterStartAlone()
    {
        // The lookup goes out first and startMeeting follows. The late failure must raise its
        // error but leave the start in the Starting state.
        DovControl& control = *m_fixture->control();
        // The start waits for a login, so nothing but the lookup could move the state.
        control.setLoginState(DovControl::eLogin_LoginSent);
        const QString path = TestServices::path("screen", "screenConfId");
        m_fixture->server.setReply(path, 200, R"({"respCode":"30003"})");
        control.screenConfId(QStringLiteral("x"));
        QVERIFY(control.startMeeting());
        // The expected event text is built from the enum, so it follows the enum's value.
        const QString failure =
            QStringLiteral("DovError %1").arg(int(DovControl::eDovError_ScreenNameNotExist));
        QTRY_VERIFY2(m_fixture->recorder().events().contains(failure),
                     qPrintable(m_fixture->recorder().events().join(", ")));
        QCOMPARE(control.conferenceState(), DovControl::eConference_Starting);
    }

    // An empty name in the update keeps the stored name while the password is still replaced.
    void screenUpdateWithEmptyNameKeepsTheName()
    {
        DovAccountInfo* info = m_fixture->control()->accountInfo();
        info->setScreenName(QStringLiteral("旧名字"));
        // Makes the opened meeting the own screen's, which is why joinScreenName follows the new
        // name at the end.
        info->setMeetingConfId(info->confId());
        const QString path = TestServices::path("screen", "update");
        m_fixture->server.setReply(path, 200, R"({"respCode":"200","token":"t"})");
        m_fixture->control()->updateScreenInformation(QString(), QStringLiteral("Sp-9876"));
        // Waits for the first update's success before the second one is sent.
        QVERIFY(m_fixture->recorder().waitFor(QStringLiteral("updateScreenInformationSuccess t")));
        QCOMPARE(info->screenName(), QStringLiteral("旧名字"));
        QCOMPARE(info->screenPwd(), QStringLiteral("Sp-9876"));

        m_fixture->control()->updateScreenInformation(QStringLiteral("新名字"), QString());
        QTRY_COMPARE(info->screenName(), QStringLiteral("新名字"));
        // The meeting opened last is the own screen's: its shown name follows.
        QCOMPARE(info->joinScreenName(), QStringLiteral("新名字"));
    }

    // 80000002 equals the own conf id set in fillAccount, so a report for it saves no history. Any
    // other conf id saves one row.
    void reportSavesHistoryOnlyForAnotherScreen_data()
    {
        QTest::addColumn<QString>("meetingConfId");
        QTest::addColumn<int>("rows");
        QTest::newRow("own screen") << "80000002" << 0;
        QTest::newRow("another screen") << "80000077" << 1;
    }

    void reportSavesHistoryOnlyForAnotherScreen()
    {
        QFETCH(QString, meetingConfId);
        QFETCH(int, rows);
        // A database in the fixture's folder, keyed to the uid that fillAccount set.
        DovSqlite sqlite(m_fixture->folder.filePath(QStringLiteral("history.sqlite")), nullptr);
        sqlite.setUserId(10002);
        DovControl& control = *m_fixture->control();
        control.setScreenHistory(&sqlite);
        control.accountInfo()->setMeetingConfId(meetingConfId);
        control.accountInfo()->setJoinScreenName(QStringLiteral("会议室二"));
        m_fixture->server.setReply(TestServices::path("screen", "reportmeeting"), 200,
                                   R"({"respCode":"200","screenReportId":"R1"})");
        control.updateConferenceState(DovControl::eConference_Joining);
        control.reportMeeting(QStringLiteral("0"));
        // Reaching In shows the report answer was handled, so the history is complete when it is
        // read.
        QTRY_COMPARE(control.conferenceState(), DovControl::eConference_In);
        const QList<ScreenHistoryItem> saved = sqlite.loadScreenHistory();
        QCOMPARE(saved.size(), rows);
        if (rows) {
            QCOMPARE(saved.first().name(), QStringLiteral("会议室二"));
            // The saved nick name is the meeting nick name ("Watcher"), not the account nick name.
            QCOMPARE(saved.first().nickName(), QStringLiteral("Watcher"));
        }
        // The controller keeps a pointer to the local database, which ends with this function, so
        // it is detached first.
        control.setScreenHistory(nullptr);
    }

    // Login states are stored as ints. Going by the rows, 3 is the state after a login request is
    // sent, 1 the state after a temporary sign-in is sent, and 4 matches eLogin_Other in
    // stateSettersSignalOnlyChanges.
    void ensureLogin_data()
    {
        QTest::addColumn<int>("loginState");
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("savedPassword");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("function"); // empty: nothing is sent
        QTest::addColumn<Items>("items");
        QTest::addColumn<int>("stateAfter");

        // What a login from the saved account must send: the saved account and the MD5 of the
        // saved password.
        const Items saved{{"account", "13800000001"}, {"pwd", StringToMD5(kPassword)}};
        const Items temporary{{"uid", "9999"}};
        QTest::newRow("logged in")
            << 2 << QStringList() << true << kPassword << true << "" << Items() << 2;
        QTest::newRow("counted as logged in")
            << 4 << QStringList() << false << "" << true << "" << Items() << 4;
        QTest::newRow("temporary user pending")
            << 1 << QStringList() << false << "" << false << "" << Items() << 1;
        QTest::newRow("login pending")
            << 3 << QStringList() << true << kPassword << false << "" << Items() << 3;
        // With both -u and -p the command-line account and its hashed password are sent, whatever
        // is saved.
        QTest::newRow("command line user and password")
            << 0 << QStringList{"-u", "13900000000", "-p", "cmd-Pa55"} << true << kPassword << false
            << "login" << Items{{"account", "13900000000"}, {"pwd", StringToMD5("cmd-Pa55")}} << 3;
        // With -u alone and a saved registered user, the login goes out with the saved account,
        // not the one on the command line.
        QTest::newRow("command line user without password, saved user")
            << 0 << QStringList{"-u", "13900000000"} << true << kPassword << false << "login"
            << saved << 3;
        QTest::newRow("command line user without password, no saved user")
            << 0 << QStringList{"-u", "13900000000"} << false << "" << false << "tmpuser"
            << temporary << 1;
        QTest::newRow("saved user")
            << 0 << QStringList() << true << kPassword << false << "login" << saved << 3;
        // A registered user without a saved password falls back to a temporary sign-in.
        QTest::newRow("registered without a saved password")
            << 0 << QStringList() << true << "" << false << "tmpuser" << temporary << 1;
        QTest::newRow("nobody") << 0 << QStringList() << false << "" << false << "tmpuser"
                                << temporary << 1;
    }

    // Each row sets the store, the command line and the login state, then calls ensureLogin once.
    // It checks the return, the state afterwards and what reached the server.
    void ensureLogin()
    {
        QFETCH(int, loginState);
        QFETCH(QStringList, commandLine);
        QFETCH(bool, registered);
        QFETCH(QString, savedPassword);
        QFETCH(bool, result);
        QFETCH(QString, function);
        QFETCH(Items, items);
        QFETCH(int, stateAfter);

        UserConfig* store = m_fixture->config()->userConfig();
        // Waits until the store has finished reading its secrets, so the values set next are not
        // set while it is still reading.
        QTRY_VERIFY(store->secretsLoaded());
        store->setIsRegister(registered);
        store->setAccount(QStringLiteral("13800000001"));
        store->setPassword(savedPassword);
        // The first argument stands for the program name, as argv[0] does.
        QByteArrayList args{"lumadock"};
        for (const QString& arg : qAsConst(commandLine))
            args << arg.toUtf8();
        // The pointers point into args, which is not changed afterwards, so they stay valid while
        // the command line is read.
        std::vector<char*> argv;
        for (QByteArray& arg : args)
            argv.push_back(arg.data());
        VokParameter parameter;
        parameter.dealCommandLine(int(argv.size()), argv.data());
        DovControl& control = *m_fixture->control();
        // The parameter object is local, so it is detached again at the end of the row.
        control.setParameter(&parameter);
        control.setLoginState(DovControl::eLoginState(loginState));

        QCOMPARE(control.ensureLogin(), result);
        QCOMPARE(int(control.loginState()), stateAfter);
        // To show that nothing was sent, a probe request is sent and must be the only request the
        // server has seen.
        if (function.isEmpty()) {
            // Nothing was sent: a request of any type would be the first one.
            m_fixture->server.setReply(TestServices::path("user", "info"), 200, "{}");
            control.userInfo();
            waitForAnswer(TestServices::path("user", "info"));
            QCOMPARE(m_fixture->server.requests().size(), 1);
        } else {
            const QString path = TestServices::path("user", qPrintable(function));
            waitForAnswer(path);
            QCOMPARE(TestServices::decode(m_fixture->server.requestsTo(path).first().body), items);
        }
        control.setParameter(nullptr);
    }

    // At start-up the saved password is still being read from the secret store.
    void ensureLoginWaitsForTheSavedPassword()
    {
        // Sets up a registered user with a saved password, then rebuilds the controller, which
        // makes the store read its secrets again.
        UserConfig* store = m_fixture->config()->userConfig();
        QTRY_VERIFY(store->secretsLoaded());
        store->setIsRegister(true);
        store->setAccount(QStringLiteral("13800000001"));
        store->setPassword(kPassword);
        m_fixture->makeController();
        // Right after the rebuild the password is still being read.
        QVERIFY(!m_fixture->config()->userConfig()->secretsLoaded());

        DovControl& control = *m_fixture->control();
        // The first call starts the login and returns false; the second call must not send another
        // one.
        QVERIFY(!control.ensureLogin());
        QCOMPARE(control.loginState(), DovControl::eLogin_LoginSent);
        QVERIFY(!control.ensureLogin());
        const QString path = TestServices::path("user", "login");
        waitForAnswer(path);
        // Exactly one request, carrying the saved password in hashed form, so the login waited for
        // the password.
        QCOMPARE(m_fixture->server.requests().size(), 1);
        QCOMPARE(TestServices::decode(m_fixture->server.requestsTo(path).first().body),
                 (Items{{"account", "13800000001"}, {"pwd", StringToMD5(kPassword)}}));
    }

    // A start or join that waits for the login goes on after its answer, or back to idle.
    void openWaitingOnLogin_data()
    {
        // A start moves the conference to 1 and a join to 2, before the sign-in moves the login to
        // 1. A lost or refused sign-in puts both back to 0.
        QTest::addColumn<bool>("join");
        QTest::addColumn<int>("loginOutcome");
        QTest::addColumn<QString>("meetingPath"); // empty: no meeting request
        QTest::addColumn<QStringList>("expected");
        const QString start = TestServices::startPath;
        const QString join = TestServices::joinPath;
        QTest::newRow("start, login answered")
            << false << int(Success) << start
            << QStringList{"ConferenceStateChanged 1", "LoginStateChanged 1", "LoginStateChanged 2",
                           "tempUserSuccessed"};
        QTest::newRow("start, login refused")
            << false << int(Refused) << QString()
            << QStringList{"ConferenceStateChanged 1", "LoginStateChanged 1", "LoginStateChanged 0",
                           "ConferenceStateChanged 0", "DovError 3"};
        QTest::newRow("start, login unanswered")
            << false << int(TimedOut) << QString()
            << QStringList{"ConferenceStateChanged 1", "LoginStateChanged 1", "LoginStateChanged 0",
                           "ConferenceStateChanged 0", "DovTimeout 0"};
        QTest::newRow("join, login answered")
            << true << int(Success) << join
            << QStringList{"ConferenceStateChanged 2", "LoginStateChanged 1", "LoginStateChanged 2",
                           "tempUserSuccessed"};
        QTest::newRow("join, login lost")
            << true << int(Dropped) << QString()
            << QStringList{"ConferenceStateChanged 2", "LoginStateChanged 1", "LoginStateChanged 0",
                           "ConferenceStateChanged 0", "DovError 2"};
    }

    // The meeting service is answered with 404, so a meeting that gets as far as its request is
    // refused afterwards.
    void openWaitingOnLogin()
    {
        QFETCH(bool, join);
        QFETCH(int, loginOutcome);
        QFETCH(QString, meetingPath);
        QFETCH(QStringList, expected);

        // The meeting service is the same test server; it refuses every meeting.
        m_fixture->serveMeetings();
        m_fixture->server.setReply(TestServices::startPath, 404, QByteArray());
        m_fixture->server.setReply(TestServices::joinPath, 404, QByteArray());
        const QString tmpPath = TestServices::path("user", "tmpuser");
        TestHttpServer& server = m_fixture->server;
        if (loginOutcome == Success) {
            server.setReply(tmpPath, 200, TestServices::signedInTemporary);
        } else if (loginOutcome == Refused) {
            server.setReply(tmpPath, 200, R"({"respCode":"10003","codeDesc":"no"})");
        } else if (loginOutcome == TimedOut) {
            QVERIFY(m_fixture->setTimeout(300));
            server.setDelay(tmpPath, 5000);
        } else {
            server.setDrop(tmpPath);
        }
        DovControl& control = *m_fixture->control();
        // The login state from init is none, so each call has to sign in before it can open the
        // meeting.
        if (join)
            QVERIFY(control.joinConference(QStringLiteral("80000077"), QStringLiteral("Sp-9876")));
        else
            QVERIFY(control.startMeeting());
        // A sign-in given up reaches the service or not, as a busy machine had it written
        // before the time-out or not.
        if (loginOutcome != TimedOut)
            waitForAnswer(tmpPath);
        // Without a meeting path the sign-in failed. The conference must be back to Idle with only
        // the sign-in request sent, or with nothing sent if the timed-out request was never
        // written.
        if (meetingPath.isEmpty()) {
            QTRY_COMPARE(m_fixture->recorder().events(), expected);
            QCOMPARE(control.conferenceState(), DovControl::eConference_Idle);
            // The sign-in alone went out, once.
            QCOMPARE(server.requests().size(), server.requestsTo(tmpPath).size());
            QVERIFY(server.requests().size() == 1
                    || (loginOutcome == TimedOut && server.requests().isEmpty()));
            return;
        }
        waitForAnswer(meetingPath);
        const Items sent = TestServices::decode(server.requestsTo(meetingPath).first().body);
        // Returns the first value sent under the key, or an empty string if the key is missing.
        const auto item = [&sent](const QString& key) {
            for (const auto& pair : sent) {
                if (pair.first == key)
                    return pair.second;
            }
            return QString();
        };
        // A start opens the own screen; a join the conference it was given.
        QCOMPARE(item("confId"), join ? QStringLiteral("80000077") : QStringLiteral("80000001"));
        QCOMPARE(item("confPwd"), join ? QStringLiteral("Sp-9876") : QStringLiteral("Sp-1"));
        QCOMPARE(item("uid"), QStringLiteral("10001"));
        // The meeting nick name is the uid, the nick name and the pic joined by colons.
        QCOMPARE(item("nickName"), QStringLiteral("10001:游客10001:icon_01"));
        // The meeting service refuses the meeting: back to idle.
        QTRY_COMPARE(control.conferenceState(), DovControl::eConference_Idle);
        // Only the first events are compared. What the refused meeting raises afterwards is left
        // out.
        QCOMPARE(m_fixture->recorder().events().mid(0, expected.size()), expected);
    }

    // Logs in first so that the account, the saved password and the secret store are filled, then
    // logs out.
    void logoutClearsTheAccountAndSignsInAgain()
    {
        UserConfig* store = m_fixture->config()->userConfig();
        QTRY_VERIFY(store->secretsLoaded());
        m_fixture->server.setReply(TestServices::path("user", "login"), 200, kSignedIn);
        DovControl& control = *m_fixture->control();
        control.login(QStringLiteral("13800000001"), kPassword);
        QVERIFY(m_fixture->recorder().waitFor(QStringLiteral("loginSuccessed")));
        // After the login the secret store holds exactly the typed password, in clear.
        QCOMPARE(m_fixture->secrets().secrets().values(), QStringList{kPassword});
        control.accountInfo()->setJoinConfId(QStringLiteral("80000077"));
        m_fixture->recorder().clear();

        control.logout();
        // The logout ends the login, reports success and starts a temporary sign-in right away,
        // which gives "LoginStateChanged 1".
        QCOMPARE(m_fixture->recorder().events(),
                 (QStringList{"LoginStateChanged 0", "logoutSuccessed", "LoginStateChanged 1"}));
        const DovAccountInfo* info = control.accountInfo();
        for (const char* name : {"token", "confId", "screenName", "screenPwd", "uid", "phone",
                                 "serviceId", "email", "nickName", "meetingNickName", "pic"})
            QVERIFY2(field(*info, QLatin1String(name)).isEmpty(), name);
        // The share URL and the joined conference id survive the logout; every other listed field
        // is emptied.
        QCOMPARE(info->shareUrl(), QStringLiteral("http://s/joinmeeting?id=20002"));
        QCOMPARE(info->joinConfId(), QStringLiteral("80000077"));
        QVERIFY(!store->isRegister());
        QVERIFY(store->password().isEmpty());
        QVERIFY(store->screenName().isEmpty());
        // The secret store empties asynchronously, hence the polling check.
        QTRY_VERIFY(m_fixture->secrets().secrets().isEmpty());
        waitForAnswer(TestServices::path("user", "tmpuser"));
    }

    // A refused login of another account keeps that account, and no password of the
    // earlier one goes with it; the same account keeps its saved password.
    void refusedLoginKeepsTheAccountWithoutAnotherOnesPassword_data()
    {
        // The password expected once the refused login is done: empty for another account, the
        // earlier one for the same account.
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password"); // saved once the login is refused
        QTest::newRow("another account") << "13900000009"
                                         << "";
        QTest::newRow("the same account") << "13800000001" << kPassword;
    }

    void refusedLoginKeepsTheAccountWithoutAnotherOnesPassword()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        UserConfig* store = m_fixture->config()->userConfig();
        QTRY_VERIFY(store->secretsLoaded());
        const QString path = TestServices::path("user", "login");
        m_fixture->server.setReply(path, 200, kSignedIn);
        DovControl& control = *m_fixture->control();
        // A successful first login saves kPassword, so there is a password that a second login
        // could wrongly keep.
        control.login(QStringLiteral("13800000001"), kPassword);
        QVERIFY(m_fixture->recorder().waitFor(QStringLiteral("loginSuccessed")));
        QCOMPARE(store->password(), kPassword);

        m_fixture->server.setReply(path, 200, R"({"respCode":"10004","codeDesc":"wrong"})");
        m_fixture->recorder().clear();
        control.login(account, QStringLiteral("typed-wrong-4"));
        // The account is replaced as soon as the login is sent, before any answer. It is checked
        // again after the refusal.
        QCOMPARE(store->account(), account);
        QVERIFY(m_fixture->recorder().waitFor(QStringLiteral("loginFailed 10004|wrong")));
        QCOMPARE(store->account(), account);
        QCOMPARE(store->password(), password);
        // The secret store has to agree with the stored password: it is empty, or it holds that
        // password alone.
        QTRY_COMPARE(m_fixture->secrets().secrets().values(),
                     password.isEmpty() ? QStringList() : QStringList{password});
    }

    // Setting a state the controller already has must raise no signal and write no log line. A new
    // state does both.
    void stateSettersSignalOnlyChanges()
    {
        DovControl& control = *m_fixture->control();
        // A separate capture, read only by this test.
        LogCapture log;
        control.updateConferenceState(DovControl::eConference_Idle);
        control.setLoginState(DovControl::eLogin_None);
        QVERIFY(m_fixture->recorder().events().isEmpty());
        QVERIFY(!log.contains(QStringLiteral("updateConferenceState")));
        control.updateConferenceState(DovControl::eConference_Ending);
        control.setLoginState(DovControl::eLogin_Other);
        // 4 is Ending for the conference state and Other for the login state.
        QCOMPARE(m_fixture->recorder().events(),
                 (QStringList{"ConferenceStateChanged 4", "LoginStateChanged 4"}));
        QVERIFY(log.contains(QStringLiteral("DovConferenceFlow::updateConferenceState 4")));
    }

    // The windows rely on these signals and slots, in this order, with these arguments.
    void signalsAndSlotsAsDeclared()
    {
        // Compared as one list, so a renamed, reordered, added or removed signal or slot fails the
        // test.
        const QStringList expected{
            "ConferenceStateChanged(DovControl::eConferenceState)",
            "LoginStateChanged(DovControl::eLoginState)",
            "signal_DovError(DovControl::eDovError)",
            "signal_DovTimeout(RestfulConfig::eFuncType)",
            "signal_screenConfIdSuccessed()",
            "signal_tempUserSuccessed()",
            "signal_loginSuccessed()",
            "signal_loginFailed(QString,QString)",
            "signal_logoutSuccessed()",
            "signal_reportMeetingSuccessed()",
            "signal_endConferenceSuccesed()",
            "signal_joinOnOtherTerminal()",
            "signal_openConferenceSuccessed()",
            "signal_allTerminalMuted(bool)",
            "signal_meetingError(VokPaas::eMeetingError)",
            "signal_terminalListChanged(QMap<int,VokPaas::TerminalInfo>)",
            "signal_terminalJoined(VokPaas::TerminalInfo)",
            "signal_terminalLeft(VokPaas::TerminalInfo)",
            "signal_terminalStateChanged(int,VokPaas::eTerminalState,QVariant)",
            "signal_exitConferenceSuccessed()",
            "signal_currentTerminalChanged(int,int)",
            "signal_masterChanged(int,int)",
            "signal_projectorChanged(int,int)",
            "signal_projectingStateChanged(VokPaas::eProjectingState,VokPaas::eProjectingState)",
            "signal_speakerChanged(int,int)",
            "signal_applyShareRecieved(VokPaas::TerminalInfo)",
            "signal_applyShareReply(bool,QString)",
            "signal_shareFinished()",
            "signal_onCaptrueSuccessed(QImage)",
            "signal_shareDataRecieved(int,unsigned char*,unsigned char*,unsigned char*,int,int)",
            "signal_shareFrameRecieved(int,webrtc::I420VideoFrame*)",
            "signal_screenDrawLabel(VokPaas::VokPaasMarkInfo)",
            "signal_getVerifyCodesuccess(QString)",
            "signal_getVerifyCodeFailed(QString,QString)",
            "signal_ResetPasswordSuccess()",
            "signal_ResetPasswordFailed(QString)",
            "signal_userInfoFailed(QString,QString)",
            "signal_userInfoSuccess(UserRegInfo)",
            "signal_updateUserInformationFailed(QString,QString)",
            "signal_updateUserInformationSuccess(QString)",
            "signal_updateScreenInformationFailed(QString,QString)",
            "signal_updateScreenInformationSuccess(QString)",
            "signal_userFeedbackFailed(QString,QString)",
            "signal_userFeedbackSuccess()",
            "signal_updateTokenFailed(QString,QString)",
            "signal_updateTokenSuccess()",
            "signal_screenInfoFailed(QString,QString)",
            "signal_screenInfoSuccess(QString,QString,QString)",
            "signal_screenlinkInfoSuccess(QString,QString,QString)",
            "signal_RegistUserSuccess()",
            "signal_RegistUserFailed(QString,QString)",
            "signal_CheckVersionSuccess(VersionInfo)",
            "signal_CheckVersionFailed(QString,QString)",
            "signal_shareStyleChanged(bool)",
            "signal_audioCaptureDevicesChanged(QStringList)",
            "signal_currentAudioCaptureDeviceChanged(QString)",
            "signal_audioOutputDevicesChanged(QStringList)",
            "signal_currentAudioOutputDeviceChanged(QString)",
            "signal_requestEnded(DovRequestOutcome)",
            "slot_onRestfulError(DovRequest)",
            "slot_restfulReplayTimeOUt(DovRequest)",
            "slot_onRestfulReplay(DovRequest,QJsonDocument)",
        };
        const QMetaObject& meta = DovControl::staticMetaObject;
        QStringList declared;
        // Starting at methodOffset leaves out the methods inherited from QObject.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
            declared << QString::fromLatin1(meta.method(i).methodSignature());
        QCOMPARE(declared, expected);
        // Every argument can cross threads in a queued connection.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            // QMetaType::type gives UnknownType for a type name that is not registered.
            for (const QByteArray& type : meta.method(i).parameterTypes())
                QVERIFY2(QMetaType::type(type) != QMetaType::UnknownType, type.constData());
        }
    }
};

// QTEST_MAIN supplies main() for this one test class; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_DovControlAccount)
#include "tst_DovControlAccount.moc"
