/*
 * Answers the user, version and screen requests of a JSON service from already decoded forms. The
 * constructor maps each path "/dov/v1/<module>/<function>" of kRoutes to its handler, and reply
 * runs the handler of a path with a Service bundle of the shared ServiceState, the link base and
 * the code receiver. Each handler first checks the form's items, mostly resolves the token to a
 * user next, and returns either success(), which adds the ok code and "success" to its fields, or
 * failure(), which holds only a code and a description. Callers ask handles() before reply().
 */
#include "AccountService.h"

#include <optional>

namespace {

// Result codes of the service.
const char* const kOk = "200";
const char* const kMissingItem = "10001";
const char* const kMalformedBody = "10002";
const char* const kBadToken = "10003";
const char* const kBadSignIn = "10004";
const char* const kBadCode = "10005";
const char* const kNotRegistered = "10006";
const char* const kRegistered = "10007";
const char* const kBadValue = "10008";
const char* const kScreenNameTaken = "30001";
const char* const kNoScreenOfName = "30003";
const char* const kNoConference = "30004";
const char* const kNoReport = "30005";
const char* const kNoScreenOfId = "30008";

// The client version on offer.
const char* const kVersion = "1.0.0";

using Form = FormDecoder::Form;
using User = ServiceState::User;

// What a request's handler works with: the service's state, the scheme and address meeting
// links begin with, and the receiver of the verification codes issued.
struct Service
{
    // All handlers read and change this one state, so a user added by one request is seen by the
    // next.
    ServiceState& state;
    const QString& linkBase;
    // Called with the phone and the code each time sendCode issues a code.
    const AccountService::CodeNotice& notice;
};

QJsonObject success(QJsonObject fields = QJsonObject())
{
    // The result code is inserted last, so it overrides any respCode the handler put in fields.
    fields.insert(QStringLiteral("respCode"), QLatin1String(kOk));
    fields.insert(QStringLiteral("codeDesc"), QStringLiteral("success"));
    return fields;
}

QJsonObject failure(const char* code, const QString& description)
{
    return QJsonObject{{QStringLiteral("respCode"), QLatin1String(code)},
                       {QStringLiteral("codeDesc"), description}};
}

// A failure when the form lacks one of items or sends one of needed empty.
std::optional<QJsonObject> checkItems(const Form& form, const QStringList& items,
                                      const QStringList& needed)
{
    // items lists what the form may hold and needed the subset that must not be empty; an empty
    // problem means the form passes.
    const QString problem = form.missingItem(items, needed);
    if (problem.isEmpty())
        return std::nullopt;
    return failure(kMissingItem, problem);
}

QJsonObject badToken()
{
    return failure(kBadToken, QStringLiteral("the token is not valid"));
}

QJsonObject badValue(const char* item)
{
    return failure(kBadValue,
                   QStringLiteral("the value of %1 is not valid").arg(QLatin1String(item)));
}

QJsonObject userObject(const User& user)
{
    return QJsonObject{{QStringLiteral("uid"), user.uid},
                       {QStringLiteral("phone"), user.phone},
                       {QStringLiteral("serviceId"), user.serviceId},
                       {QStringLiteral("email"), user.email},
                       {QStringLiteral("nickName"), user.nickName},
                       {QStringLiteral("pic"), user.pic}};
}

// The screen under every name that a reply of the screen module reads it by.
QJsonObject screenObject(const Service& s, const ServiceState::Screen& screen)
{
    // A screen whose owner is not found still replies, with an empty nickname under both names.
    const User* owner = s.state.userByUid(screen.ownerUid);
    const QString ownerNickName = owner ? owner->nickName : QString();
    // confId and the owner's nickname each appear under two keys; shareUrl is the link base
    // followed by "/joinmeeting?id=" and the screen id, so screen 42 gets linkBase +
    // "/joinmeeting?id=42".
    return QJsonObject{
        {QStringLiteral("screenId"), screen.screenId},
        {QStringLiteral("screenName"), screen.screenName},
        {QStringLiteral("screenPwd"), screen.screenPwd},
        {QStringLiteral("confId"), screen.confId},
        {QStringLiteral("PaaSConfID"), screen.confId},
        {QStringLiteral("ownerNickname"), ownerNickName},
        {QStringLiteral("screenOwnerNickName"), ownerNickName},
        {QStringLiteral("shareUrl"),
         s.linkBase + QStringLiteral("/joinmeeting?id=") + screen.screenId},
    };
}

// A success that signs the user in: token, user and the user's screen.
QJsonObject signedIn(const Service& s, const User& user)
{
    // Each sign-in issues a fresh token; the reply carries the user's screen too.
    return success({{QStringLiteral("token"), s.state.issueToken(user.uid)},
                    {QStringLiteral("user"), userObject(user)},
                    {QStringLiteral("screen"), screenObject(s, s.state.screenOf(user))}});
}

QJsonObject temporaryUser(const Service& s, const Form& form)
{
    // uid is listed but not needed, so an empty uid passes the check and takes the new-user branch
    // unless it names a temporary user.
    if (const auto refusal = checkItems(form, {"uid"}, {}))
        return *refusal;
    // Only a temporary user's id signs in again without a password; any other id (unknown,
    // or a registered user's) gets a new temporary user.
    const User* user = s.state.userByUid(form.value(QStringLiteral("uid")));
    if (!user || !user->temporary) {
        User guest;
        guest.temporary = true;
        // The pointer then refers to the user held by the state, whose uid goes into the reply.
        user = &s.state.addUser(guest);
    }
    return signedIn(s, *user);
}

QJsonObject registerUser(const Service& s, const Form& form)
{
    // email and pic may be empty or absent; the other four must be present and not empty.
    if (const auto refusal = checkItems(
            form, {"account", "nickName", "verifyCode", "email", "pwd", "pic"},
            {"account", "nickName", "verifyCode", "pwd"}))
        return *refusal;
    const QString phone = form.value(QStringLiteral("account"));
    if (!ServiceState::isPhone(phone))
        return badValue("account");
    // The phone and registration checks come before takeCode, so a refused request never reaches
    // the code.
    if (s.state.userByPhone(phone))
        return failure(kRegistered, QStringLiteral("the phone is already registered"));
    if (!s.state.takeCode(phone, form.value(QStringLiteral("verifyCode"))))
        return failure(kBadCode, QStringLiteral("the verification code is wrong"));
    User user;
    user.phone = phone;
    user.password = PasswordHash::of(form.value(QStringLiteral("pwd")));
    user.nickName = form.value(QStringLiteral("nickName"));
    user.email = form.value(QStringLiteral("email"));
    user.pic = form.value(QStringLiteral("pic"));
    // Registration only stores the user; the client signs in with login afterwards.
    s.state.addUser(user);
    return success();
}

QJsonObject login(const Service& s, const Form& form)
{
    if (const auto refusal = checkItems(form, {"account", "pwd"}, {"account", "pwd"}))
        return *refusal;
    const User* user = s.state.userByPhone(form.value(QStringLiteral("account")));
    // An unknown phone and a wrong password get the same refusal, so the reply does not tell which
    // one failed.
    if (!user || !user->password.matches(form.value(QStringLiteral("pwd"))))
        return failure(kBadSignIn, QStringLiteral("账号或密码错误"));
    return signedIn(s, *user);
}

QJsonObject sendCode(const Service& s, const Form& form)
{
    if (const auto refusal = checkItems(form, {"phone", "reqType"}, {"phone", "reqType"}))
        return *refusal;
    const QString phone = form.value(QStringLiteral("phone"));
    const QString reqType = form.value(QStringLiteral("reqType"));
    if (!ServiceState::isPhone(phone))
        return badValue("phone");
    // A code for a password reset (0) goes to a registered phone, one for a registration (1)
    // to a phone not registered yet.
    const bool registered = s.state.userByPhone(phone);
    // The registered-state checks run before the reqType check, so a reqType of "2" passes both
    // and is refused by badValue below.
    if (reqType == QLatin1String("0") && !registered)
        return failure(kNotRegistered, QStringLiteral("the phone is not registered"));
    if (reqType == QLatin1String("1") && registered)
        return failure(kRegistered, QStringLiteral("the phone is already registered"));
    if (reqType != QLatin1String("0") && reqType != QLatin1String("1"))
        return badValue("reqType");
    const QString code = s.state.issueCode(phone);
    s.notice(phone, code);
    // The client compares the code typed with this one before it sends the request.
    return success({{QStringLiteral("verifyCode"), code}});
}

QJsonObject logout(const Service& s, const Form& form)
{
    if (const auto refusal = checkItems(form, {"token"}, {"token"}))
        return *refusal;
    // revokeToken reports whether the token was known; an unknown token is refused rather than
    // ignored.
    if (!s.state.revokeToken(form.value(QStringLiteral("token"))))
        return badToken();
    return success();
}

QJsonObject userInfo(const Service& s, const Form& form)
{
    if (const auto refusal = checkItems(form, {"token", "uid"}, {"token", "uid"}))
        return *refusal;
    const User* user = s.state.userByToken(form.value(QStringLiteral("token")));
    if (!user)
        return badToken();
    // The token must belong to the user named by uid; a valid token with another uid is a bad
    // value, not a bad token.
    if (user->uid != form.value(QStringLiteral("uid")))
        return badValue("uid");
    return success({{QStringLiteral("user"), userObject(*user)}});
}

QJsonObject updateUser(const Service& s, const Form& form)
{
    // pwd is needed, so every profile update also sets the password; email may be empty and is
    // stored as sent.
    if (const auto refusal = checkItems(form, {"token", "pwd", "nickName", "email"},
                                        {"token", "pwd", "nickName"}))
        return *refusal;
    const QString token = form.value(QStringLiteral("token"));
    User* user = s.state.userByToken(token);
    if (!user)
        return badToken();
    s.state.setPassword(*user, PasswordHash::of(form.value(QStringLiteral("pwd"))));
    s.state.setProfile(*user, form.value(QStringLiteral("nickName")),
                       form.value(QStringLiteral("email")));
    // The token stays valid and is echoed back with the updated user.
    return success({{QStringLiteral("token"), token}, {QStringLiteral("user"), userObject(*user)}});
}

QJsonObject feedback(const Service& s, const Form& form)
{
    if (const auto refusal = checkItems(form, {"token", "feedback"}, {"token", "feedback"}))
        return *refusal;
    const QString token = form.value(QStringLiteral("token"));
    const User* user = s.state.userByToken(token);
    if (!user)
        return badToken();
    s.state.addFeedback(user->uid, form.value(QStringLiteral("feedback")));
    return success({{QStringLiteral("token"), token}});
}

QJsonObject updateToken(const Service& s, const Form& form)
{
    if (const auto refusal = checkItems(form, {"token"}, {"token"}))
        return *refusal;
    // renewToken gives an empty string for an unknown token, otherwise the token the client uses
    // from now on.
    const QString token = s.state.renewToken(form.value(QStringLiteral("token")));
    if (token.isEmpty())
        return badToken();
    return success({{QStringLiteral("token"), token}});
}

QJsonObject resetPassword(const Service& s, const Form& form)
{
    if (const auto refusal = checkItems(form, {"phone", "verifyCode", "pwd"},
                                        {"phone", "verifyCode", "pwd"}))
        return *refusal;
    const QString phone = form.value(QStringLiteral("phone"));
    // Unlike registerUser, the phone is not checked by isPhone; a malformed phone simply finds no
    // user.
    User* user = s.state.userByPhone(phone);
    if (!user)
        return failure(kNotRegistered, QStringLiteral("the phone is not registered"));
    // A code issued for registration of a phone is also tried here, since takeCode is given only
    // the phone and the code.
    if (!s.state.takeCode(phone, form.value(QStringLiteral("verifyCode"))))
        return failure(kBadCode, QStringLiteral("the verification code is wrong"));
    s.state.setPassword(*user, PasswordHash::of(form.value(QStringLiteral("pwd"))));
    return success();
}

QJsonObject checkVersion(const Service&, const Form& form)
{
    // Both items must be sent, but their values do not change the reply.
    if (const auto refusal = checkItems(form, {"versionNum", "clientType"},
                                        {"versionNum", "clientType"}))
        return *refusal;
    // The reply always offers kVersion with empty links and notes and isForce "0".
    return success({{QStringLiteral("version"),
                     QJsonObject{{QStringLiteral("versionNum"), QLatin1String(kVersion)},
                                 {QStringLiteral("downloadUrl"), QString()},
                                 {QStringLiteral("updateLog"), QString()},
                                 {QStringLiteral("releaseDate"), QString()},
                                 {QStringLiteral("isForce"), QStringLiteral("0")}}}});
}

QJsonObject reportMeeting(const Service& s, const Form& form)
{
    if (const auto refusal = checkItems(form, {"uid", "confId", "startORjoin", "token"},
                                        {"uid", "confId", "startORjoin", "token"}))
        return *refusal;
    const QString token = form.value(QStringLiteral("token"));
    const User* user = s.state.userByToken(token);
    if (!user)
        return badToken();
    // Reports are filed only for the token's own user.
    if (user->uid != form.value(QStringLiteral("uid")))
        return badValue("uid");
    const QString startOrJoin = form.value(QStringLiteral("startORjoin"));
    // startORjoin must be exactly "0" or "1"; "2" or "01" are bad values.
    if (startOrJoin != QLatin1String("0") && startOrJoin != QLatin1String("1"))
        return badValue("startORjoin");
    const QString confId = form.value(QStringLiteral("confId"));
    // A report needs a screen that holds this conference id.
    if (!s.state.screenByConfId(confId))
        return failure(kNoConference, QStringLiteral("no conference has that id"));
    // The reply gives the report id that the screen/end request later names.
    const ServiceState::Report& report = s.state.addReport(user->uid, confId);
    return success({{QStringLiteral("token"), token},
                    {QStringLiteral("screenReportId"), report.screenReportId}});
}

QJsonObject updateScreen(const Service& s, const Form& form)
{
    // Only the token is needed; screenName and screenPwd may be empty.
    if (const auto refusal = checkItems(form, {"token", "screenName", "screenPwd"}, {"token"}))
        return *refusal;
    const QString token = form.value(QStringLiteral("token"));
    const User* user = s.state.userByToken(token);
    if (!user)
        return badToken();
    ServiceState::Screen& screen = s.state.screenOf(*user);
    // An empty name keeps the screen's name and changes only its password.
    const QString name = form.value(QStringLiteral("screenName"));
    if (!name.isEmpty()) {
        const ServiceState::Screen* holder = s.state.screenByName(name);
        // Keeping the screen's own current name is not a conflict, since the holder is then this
        // screen.
        if (holder && holder != &screen)
            return failure(kScreenNameTaken, QStringLiteral("the screen name is taken"));
    }
    // The password is always replaced by what was sent, so an empty screenPwd sets an empty
    // password.
    s.state.setScreen(screen, name.isEmpty() ? screen.screenName : name,
                      form.value(QStringLiteral("screenPwd")));
    return success(
        {{QStringLiteral("token"), token}, {QStringLiteral("screen"), screenObject(s, screen)}});
}

QJsonObject screenInfo(const Service& s, const Form& form)
{
    if (const auto refusal = checkItems(form, {"token"}, {"token"}))
        return *refusal;
    const QString token = form.value(QStringLiteral("token"));
    const User* user = s.state.userByToken(token);
    if (!user)
        return badToken();
    return success({{QStringLiteral("token"), token},
                    {QStringLiteral("screen"), screenObject(s, s.state.screenOf(*user))}});
}

QJsonObject screenLinkInfo(const Service& s, const Form& form)
{
    if (const auto refusal = checkItems(form, {"token", "screenId"}, {"token", "screenId"}))
        return *refusal;
    // Any valid token may look up any screen by id; the token is not echoed in this reply.
    if (!s.state.userByToken(form.value(QStringLiteral("token"))))
        return badToken();
    const ServiceState::Screen* screen = s.state.screenById(form.value(QStringLiteral("screenId")));
    if (!screen)
        return failure(kNoScreenOfId, QStringLiteral("the screen does not exist"));
    return success({{QStringLiteral("screen"), screenObject(s, *screen)}});
}

QJsonObject endMeeting(const Service& s, const Form& form)
{
    if (const auto refusal = checkItems(form, {"screenReportId", "token"},
                                        {"screenReportId", "token"}))
        return *refusal;
    const QString token = form.value(QStringLiteral("token"));
    const User* user = s.state.userByToken(token);
    if (!user)
        return badToken();
    ServiceState::Report* report = s.state.report(form.value(QStringLiteral("screenReportId")));
    // A report of another user is refused with the same code as a missing one.
    if (!report || report->uid != user->uid)
        return failure(kNoReport, QStringLiteral("no meeting report of this user has that id"));
    // Ending a report twice is not an error: the meeting is over either way.
    s.state.endReport(*report);
    return success({{QStringLiteral("token"), token}});
}

QJsonObject screenConfId(const Service& s, const Form& form)
{
    if (const auto refusal = checkItems(form, {"screenName", "token"}, {"screenName", "token"}))
        return *refusal;
    const QString token = form.value(QStringLiteral("token"));
    if (!s.state.userByToken(token))
        return badToken();
    // Any signed-in user may look up any screen by its name.
    const ServiceState::Screen* screen = s.state.screenByName(
        form.value(QStringLiteral("screenName")));
    if (!screen)
        return failure(kNoScreenOfName, QStringLiteral("no screen has that name"));
    return success(
        {{QStringLiteral("token"), token}, {QStringLiteral("screen"), screenObject(s, *screen)}});
}

// The handler of each request, by the module and function of its path.
struct Route
{
    // Module and function become the last two parts of the path, so {"user", "login"} is served at
    // "/dov/v1/user/login".
    const char* module;
    const char* function;
    // Handlers are plain functions; the constructor wraps each one with the service's members.
    QJsonObject (*handler)(const Service& s, const Form& form);
};

// clang-format off
const Route kRoutes[] = {
    {"user", "tmpuser", temporaryUser},
    {"user", "register", registerUser},
    {"user", "login", login},
    {"user", "sendcode", sendCode},
    {"user", "logout", logout},
    {"user", "info", userInfo},
    {"user", "update", updateUser},
    {"user", "feedback", feedback},
    {"user", "updatetoken", updateToken},
    {"user", "resetpwd", resetPassword},
    {"version", "checkversion", checkVersion},
    {"screen", "reportmeeting", reportMeeting},
    {"screen", "update", updateScreen},
    {"screen", "info", screenInfo},
    {"screen", "screeninfo", screenLinkInfo},
    {"screen", "end", endMeeting},
    {"screen", "screenConfId", screenConfId},
};
// clang-format on

} // namespace

AccountService::AccountService(ServiceState& state, const QString& linkBase, CodeNotice notice)
    : m_state(state)
    , m_linkBase(linkBase)
    , m_notice(std::move(notice))
{
    // "update" and "info" appear in both the user and screen modules and get separate paths;
    // "screen/info" answers for the token's own screen, "screen/screeninfo" for any screen id.
    for (const Route& route : kRoutes) {
        const auto handler = route.handler;
        m_handlers.insert(QStringLiteral("/dov/v1/%1/%2")
                              .arg(QLatin1String(route.module), QLatin1String(route.function)),
                          [this, handler](const Form& form) {
                              // The lambda captures this, so the Service is built from this
                              // object's members at every call.
                              return handler(Service{m_state, m_linkBase, m_notice}, form);
                          });
    }
}

bool AccountService::handles(const QString& path) const
{
    return m_handlers.contains(path);
}

QJsonObject AccountService::reply(const QString& path, const FormDecoder::Form& form)
{
    // The path must be one that handles() accepts; the handler found runs with the given form.
    return m_handlers.value(path)(form);
}

QJsonObject AccountService::malformedReply(const QString& description) const
{
    // A failure with the malformed-body code and the caller's description, shaped like every other
    // failure.
    return failure(kMalformedBody, description);
}

QString AccountService::resultCode(const QJsonObject& reply) const
{
    // An absent respCode yields an empty string.
    return reply.value(QStringLiteral("respCode")).toString();
}
