#include "AccountService.h"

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

} // namespace

AccountService::AccountService(ServiceState& state, const QString& linkBase, CodeNotice notice)
    : m_state(state)
    , m_linkBase(linkBase)
    , m_notice(std::move(notice))
{
    const struct
    {
        const char* module;
        const char* function;
        Handler handler;
    } table[] = {
        {"user", "tmpuser", &AccountService::temporaryUser},
        {"user", "register", &AccountService::registerUser},
        {"user", "login", &AccountService::login},
        {"user", "sendcode", &AccountService::sendCode},
        {"user", "logout", &AccountService::logout},
        {"user", "info", &AccountService::userInfo},
        {"user", "update", &AccountService::updateUser},
        {"user", "feedback", &AccountService::feedback},
        {"user", "updatetoken", &AccountService::updateToken},
        {"user", "resetpwd", &AccountService::resetPassword},
        {"version", "checkversion", &AccountService::checkVersion},
        {"screen", "reportmeeting", &AccountService::reportMeeting},
        {"screen", "update", &AccountService::updateScreen},
        {"screen", "info", &AccountService::screenInfo},
        {"screen", "screeninfo", &AccountService::screenLinkInfo},
        {"screen", "end", &AccountService::endMeeting},
        {"screen", "screenConfId", &AccountService::screenConfId},
    };
    for (const auto& entry : table)
        m_handlers.insert(QStringLiteral("/dov/v1/%1/%2")
                              .arg(QLatin1String(entry.module), QLatin1String(entry.function)),
                          entry.handler);
}

bool AccountService::handles(const QString& path) const
{
    return m_handlers.contains(path);
}

QJsonObject AccountService::reply(const QString& path, const FormDecoder::Form& form)
{
    return (this->*m_handlers.value(path))(form);
}

QJsonObject AccountService::malformedReply(const QString& description) const
{
    return failure(kMalformedBody, description);
}

QString AccountService::resultCode(const QJsonObject& reply) const
{
    return reply.value(QStringLiteral("respCode")).toString();
}

std::optional<QJsonObject> AccountService::checkItems(const Form& form, const QStringList& items,
                                                      const QStringList& needed)
{
    const QString problem = form.missingItem(items, needed);
    if (problem.isEmpty())
        return std::nullopt;
    return failure(kMissingItem, problem);
}

QJsonObject AccountService::badToken()
{
    return failure(kBadToken, QStringLiteral("the token is not valid"));
}

QJsonObject AccountService::badValue(const char* item)
{
    return failure(kBadValue,
                   QStringLiteral("the value of %1 is not valid").arg(QLatin1String(item)));
}

QJsonObject AccountService::success(QJsonObject fields)
{
    fields.insert(QStringLiteral("respCode"), QLatin1String(kOk));
    fields.insert(QStringLiteral("codeDesc"), QStringLiteral("success"));
    return fields;
}

QJsonObject AccountService::failure(const char* code, const QString& description)
{
    return QJsonObject{{QStringLiteral("respCode"), QLatin1String(code)},
                       {QStringLiteral("codeDesc"), description}};
}

QJsonObject AccountService::userObject(const User& user) const
{
    return QJsonObject{{QStringLiteral("uid"), user.uid},
                       {QStringLiteral("phone"), user.phone},
                       {QStringLiteral("serviceId"), user.serviceId},
                       {QStringLiteral("email"), user.email},
                       {QStringLiteral("nickName"), user.nickName},
                       {QStringLiteral("pic"), user.pic}};
}

// The screen under every name that a reply of the screen module reads it by.
QJsonObject AccountService::screenObject(const ServiceState::Screen& screen)
{
    const User* owner = m_state.userByUid(screen.ownerUid);
    const QString ownerNickName = owner ? owner->nickName : QString();
    return QJsonObject{
        {QStringLiteral("screenId"), screen.screenId},
        {QStringLiteral("screenName"), screen.screenName},
        {QStringLiteral("screenPwd"), screen.screenPwd},
        {QStringLiteral("confId"), screen.confId},
        {QStringLiteral("PaaSConfID"), screen.confId},
        {QStringLiteral("ownerNickname"), ownerNickName},
        {QStringLiteral("screenOwnerNickName"), ownerNickName},
        {QStringLiteral("shareUrl"),
         m_linkBase + QStringLiteral("/joinmeeting?id=") + screen.screenId},
    };
}

QJsonObject AccountService::signedIn(const User& user)
{
    return success({{QStringLiteral("token"), m_state.issueToken(user.uid)},
                    {QStringLiteral("user"), userObject(user)},
                    {QStringLiteral("screen"), screenObject(m_state.screenOf(user))}});
}

QJsonObject AccountService::temporaryUser(const Form& form)
{
    if (const auto refusal = checkItems(form, {"uid"}, {}))
        return *refusal;
    // Only a temporary user's id signs in again without a password; any other id (unknown,
    // or a registered user's) gets a new temporary user.
    const User* user = m_state.userByUid(form.value(QStringLiteral("uid")));
    if (!user || !user->temporary) {
        User guest;
        guest.temporary = true;
        user = &m_state.addUser(guest);
    }
    return signedIn(*user);
}

QJsonObject AccountService::registerUser(const Form& form)
{
    if (const auto refusal = checkItems(
            form, {"account", "nickName", "verifyCode", "email", "pwd", "pic"},
            {"account", "nickName", "verifyCode", "pwd"}))
        return *refusal;
    const QString phone = form.value(QStringLiteral("account"));
    if (!ServiceState::isPhone(phone))
        return badValue("account");
    if (m_state.userByPhone(phone))
        return failure(kRegistered, QStringLiteral("the phone is already registered"));
    if (!m_state.takeCode(phone, form.value(QStringLiteral("verifyCode"))))
        return failure(kBadCode, QStringLiteral("the verification code is wrong"));
    User user;
    user.phone = phone;
    user.password = PasswordHash::of(form.value(QStringLiteral("pwd")));
    user.nickName = form.value(QStringLiteral("nickName"));
    user.email = form.value(QStringLiteral("email"));
    user.pic = form.value(QStringLiteral("pic"));
    m_state.addUser(user);
    return success();
}

QJsonObject AccountService::login(const Form& form)
{
    if (const auto refusal = checkItems(form, {"account", "pwd"}, {"account", "pwd"}))
        return *refusal;
    const User* user = m_state.userByPhone(form.value(QStringLiteral("account")));
    if (!user || !user->password.matches(form.value(QStringLiteral("pwd"))))
        return failure(kBadSignIn, QStringLiteral("wrong account or password"));
    return signedIn(*user);
}

QJsonObject AccountService::sendCode(const Form& form)
{
    if (const auto refusal = checkItems(form, {"phone", "reqType"}, {"phone", "reqType"}))
        return *refusal;
    const QString phone = form.value(QStringLiteral("phone"));
    const QString reqType = form.value(QStringLiteral("reqType"));
    if (!ServiceState::isPhone(phone))
        return badValue("phone");
    // A code for a password reset (0) goes to a registered phone, one for a registration (1)
    // to a phone not registered yet.
    const bool registered = m_state.userByPhone(phone);
    if (reqType == QLatin1String("0") && !registered)
        return failure(kNotRegistered, QStringLiteral("the phone is not registered"));
    if (reqType == QLatin1String("1") && registered)
        return failure(kRegistered, QStringLiteral("the phone is already registered"));
    if (reqType != QLatin1String("0") && reqType != QLatin1String("1"))
        return badValue("reqType");
    const QString code = m_state.issueCode(phone);
    m_notice(phone, code);
    // The client compares the code typed with this one before it sends the request.
    return success({{QStringLiteral("verifyCode"), code}});
}

QJsonObject AccountService::logout(const Form& form)
{
    if (const auto refusal = checkItems(form, {"token"}, {"token"}))
        return *refusal;
    if (!m_state.revokeToken(form.value(QStringLiteral("token"))))
        return badToken();
    return success();
}

QJsonObject AccountService::userInfo(const Form& form)
{
    if (const auto refusal = checkItems(form, {"token", "uid"}, {"token", "uid"}))
        return *refusal;
    const User* user = m_state.userByToken(form.value(QStringLiteral("token")));
    if (!user)
        return badToken();
    if (user->uid != form.value(QStringLiteral("uid")))
        return badValue("uid");
    return success({{QStringLiteral("user"), userObject(*user)}});
}

QJsonObject AccountService::updateUser(const Form& form)
{
    if (const auto refusal = checkItems(form, {"token", "pwd", "nickName", "email"},
                                        {"token", "pwd", "nickName"}))
        return *refusal;
    const QString token = form.value(QStringLiteral("token"));
    User* user = m_state.userByToken(token);
    if (!user)
        return badToken();
    user->password = PasswordHash::of(form.value(QStringLiteral("pwd")));
    user->nickName = form.value(QStringLiteral("nickName"));
    user->email = form.value(QStringLiteral("email"));
    return success({{QStringLiteral("token"), token}, {QStringLiteral("user"), userObject(*user)}});
}

QJsonObject AccountService::feedback(const Form& form)
{
    if (const auto refusal = checkItems(form, {"token", "feedback"}, {"token", "feedback"}))
        return *refusal;
    const QString token = form.value(QStringLiteral("token"));
    const User* user = m_state.userByToken(token);
    if (!user)
        return badToken();
    m_state.addFeedback(user->uid, form.value(QStringLiteral("feedback")));
    return success({{QStringLiteral("token"), token}});
}

QJsonObject AccountService::updateToken(const Form& form)
{
    if (const auto refusal = checkItems(form, {"token"}, {"token"}))
        return *refusal;
    const QString token = m_state.renewToken(form.value(QStringLiteral("token")));
    if (token.isEmpty())
        return badToken();
    return success({{QStringLiteral("token"), token}});
}

QJsonObject AccountService::resetPassword(const Form& form)
{
    if (const auto refusal = checkItems(form, {"phone", "verifyCode", "pwd"},
                                        {"phone", "verifyCode", "pwd"}))
        return *refusal;
    const QString phone = form.value(QStringLiteral("phone"));
    User* user = m_state.userByPhone(phone);
    if (!user)
        return failure(kNotRegistered, QStringLiteral("the phone is not registered"));
    if (!m_state.takeCode(phone, form.value(QStringLiteral("verifyCode"))))
        return failure(kBadCode, QStringLiteral("the verification code is wrong"));
    user->password = PasswordHash::of(form.value(QStringLiteral("pwd")));
    return success();
}

QJsonObject AccountService::checkVersion(const Form& form)
{
    if (const auto refusal = checkItems(form, {"versionNum", "clientType"},
                                        {"versionNum", "clientType"}))
        return *refusal;
    return success({{QStringLiteral("version"),
                     QJsonObject{{QStringLiteral("versionNum"), QLatin1String(kVersion)},
                                 {QStringLiteral("downloadUrl"), QString()},
                                 {QStringLiteral("updateLog"), QString()},
                                 {QStringLiteral("releaseDate"), QString()},
                                 {QStringLiteral("isForce"), QStringLiteral("0")}}}});
}

QJsonObject AccountService::reportMeeting(const Form& form)
{
    if (const auto refusal = checkItems(form, {"uid", "confId", "startORjoin", "token"},
                                        {"uid", "confId", "startORjoin", "token"}))
        return *refusal;
    const QString token = form.value(QStringLiteral("token"));
    const User* user = m_state.userByToken(token);
    if (!user)
        return badToken();
    if (user->uid != form.value(QStringLiteral("uid")))
        return badValue("uid");
    const QString startOrJoin = form.value(QStringLiteral("startORjoin"));
    if (startOrJoin != QLatin1String("0") && startOrJoin != QLatin1String("1"))
        return badValue("startORjoin");
    const QString confId = form.value(QStringLiteral("confId"));
    if (!m_state.screenByConfId(confId))
        return failure(kNoConference, QStringLiteral("no conference has that id"));
    const ServiceState::Report& report = m_state.addReport(user->uid, confId);
    return success({{QStringLiteral("token"), token},
                    {QStringLiteral("screenReportId"), report.screenReportId}});
}

QJsonObject AccountService::updateScreen(const Form& form)
{
    if (const auto refusal = checkItems(form, {"token", "screenName", "screenPwd"}, {"token"}))
        return *refusal;
    const QString token = form.value(QStringLiteral("token"));
    const User* user = m_state.userByToken(token);
    if (!user)
        return badToken();
    ServiceState::Screen& screen = m_state.screenOf(*user);
    // An empty name keeps the screen's name and changes only its password.
    const QString name = form.value(QStringLiteral("screenName"));
    if (!name.isEmpty()) {
        const ServiceState::Screen* holder = m_state.screenByName(name);
        if (holder && holder != &screen)
            return failure(kScreenNameTaken, QStringLiteral("the screen name is taken"));
        screen.screenName = name;
    }
    screen.screenPwd = form.value(QStringLiteral("screenPwd"));
    return success(
        {{QStringLiteral("token"), token}, {QStringLiteral("screen"), screenObject(screen)}});
}

QJsonObject AccountService::screenInfo(const Form& form)
{
    if (const auto refusal = checkItems(form, {"token"}, {"token"}))
        return *refusal;
    const QString token = form.value(QStringLiteral("token"));
    const User* user = m_state.userByToken(token);
    if (!user)
        return badToken();
    return success({{QStringLiteral("token"), token},
                    {QStringLiteral("screen"), screenObject(m_state.screenOf(*user))}});
}

QJsonObject AccountService::screenLinkInfo(const Form& form)
{
    if (const auto refusal = checkItems(form, {"token", "screenId"}, {"token", "screenId"}))
        return *refusal;
    if (!m_state.userByToken(form.value(QStringLiteral("token"))))
        return badToken();
    const ServiceState::Screen* screen = m_state.screenById(form.value(QStringLiteral("screenId")));
    if (!screen)
        return failure(kNoScreenOfId, QStringLiteral("the screen does not exist"));
    return success({{QStringLiteral("screen"), screenObject(*screen)}});
}

QJsonObject AccountService::endMeeting(const Form& form)
{
    if (const auto refusal = checkItems(form, {"screenReportId", "token"},
                                        {"screenReportId", "token"}))
        return *refusal;
    const QString token = form.value(QStringLiteral("token"));
    const User* user = m_state.userByToken(token);
    if (!user)
        return badToken();
    ServiceState::Report* report = m_state.report(form.value(QStringLiteral("screenReportId")));
    if (!report || report->uid != user->uid)
        return failure(kNoReport, QStringLiteral("no meeting report of this user has that id"));
    // Ending a report twice is not an error: the meeting is over either way.
    report->ended = true;
    return success({{QStringLiteral("token"), token}});
}

QJsonObject AccountService::screenConfId(const Form& form)
{
    if (const auto refusal = checkItems(form, {"screenName", "token"}, {"screenName", "token"}))
        return *refusal;
    const QString token = form.value(QStringLiteral("token"));
    if (!m_state.userByToken(token))
        return badToken();
    const ServiceState::Screen* screen = m_state.screenByName(
        form.value(QStringLiteral("screenName")));
    if (!screen)
        return failure(kNoScreenOfName, QStringLiteral("no screen has that name"));
    return success(
        {{QStringLiteral("token"), token}, {QStringLiteral("screen"), screenObject(*screen)}});
}
