#include "ServiceState.h"

#include <QRandomGenerator>
#include <QRegularExpression>

QString ServiceState::take(qulonglong& next)
{
    return QString::number(next++);
}

void ServiceState::reserve(qulonglong& next, const QString& taken)
{
    bool number = false;
    const qulonglong value = taken.toULongLong(&number);
    if (number && value >= next)
        next = value + 1;
}

QString ServiceState::freeScreenName(const QString& screenId)
{
    const QString base = QStringLiteral("投影幕") + screenId;
    QString name = base;
    for (int suffix = 2; screenByName(name); ++suffix)
        name = base + QLatin1Char('_') + QString::number(suffix);
    return name;
}

ServiceState::User& ServiceState::addUser(User user, Screen screen)
{
    if (user.uid.isEmpty())
        user.uid = take(m_nextUid);
    reserve(m_nextUid, user.uid);
    if (user.serviceId.isEmpty())
        user.serviceId = QStringLiteral("svc-") + user.uid;
    if (user.nickName.isEmpty())
        user.nickName = user.temporary ? QStringLiteral("游客") + user.uid : user.phone;
    if (user.pic.isEmpty())
        user.pic = QStringLiteral("icon_01");

    if (screen.screenId.isEmpty())
        screen.screenId = take(m_nextScreenId);
    reserve(m_nextScreenId, screen.screenId);
    if (screen.confId.isEmpty())
        screen.confId = take(m_nextConfId);
    reserve(m_nextConfId, screen.confId);
    if (screen.screenName.isEmpty())
        screen.screenName = freeScreenName(screen.screenId);
    screen.ownerUid = user.uid;

    m_screens[user.uid] = screen;
    return m_users[user.uid] = user;
}

ServiceState::User* ServiceState::userByUid(const QString& uid)
{
    const auto found = m_users.find(uid);
    return found == m_users.end() ? nullptr : &found->second;
}

ServiceState::User* ServiceState::userByPhone(const QString& phone)
{
    if (phone.isEmpty())
        return nullptr;
    for (auto& entry : m_users)
        if (entry.second.phone == phone)
            return &entry.second;
    return nullptr;
}

ServiceState::Screen& ServiceState::screenOf(const User& user)
{
    return m_screens.at(user.uid);
}

ServiceState::Screen* ServiceState::screenById(const QString& screenId)
{
    for (auto& entry : m_screens)
        if (entry.second.screenId == screenId)
            return &entry.second;
    return nullptr;
}

ServiceState::Screen* ServiceState::screenByName(const QString& screenName)
{
    for (auto& entry : m_screens)
        if (entry.second.screenName == screenName)
            return &entry.second;
    return nullptr;
}

ServiceState::Screen* ServiceState::screenByConfId(const QString& confId)
{
    for (auto& entry : m_screens)
        if (entry.second.confId == confId)
            return &entry.second;
    return nullptr;
}

QString ServiceState::issueToken(const QString& uid)
{
    const QString token = randomHex(16);
    m_tokens.insert(token, uid);
    return token;
}

ServiceState::User* ServiceState::userByToken(const QString& token)
{
    const auto found = m_tokens.constFind(token);
    return found == m_tokens.constEnd() ? nullptr : userByUid(found.value());
}

QString ServiceState::renewToken(const QString& token)
{
    const User* user = userByToken(token);
    if (!user)
        return QString();
    m_tokens.remove(token);
    return issueToken(user->uid);
}

bool ServiceState::revokeToken(const QString& token)
{
    return m_tokens.remove(token) > 0;
}

QString ServiceState::issueCode(const QString& phone)
{
    const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(10000), 4, 10,
                                                  QLatin1Char('0'));
    m_codes.insert(phone, code);
    return code;
}

bool ServiceState::takeCode(const QString& phone, const QString& code)
{
    if (code.isEmpty() || m_codes.value(phone) != code)
        return false;
    m_codes.remove(phone);
    return true;
}

ServiceState::Report& ServiceState::addReport(const QString& uid, const QString& confId)
{
    Report report;
    report.screenReportId = take(m_nextReportId);
    report.uid = uid;
    report.confId = confId;
    return m_reports[report.screenReportId] = report;
}

ServiceState::Report* ServiceState::report(const QString& screenReportId)
{
    const auto found = m_reports.find(screenReportId);
    return found == m_reports.end() ? nullptr : &found->second;
}

void ServiceState::addFeedback(const QString& uid, const QString& text)
{
    m_feedback.append(qMakePair(uid, text));
}

int ServiceState::paasUid(const QString& uid)
{
    auto found = m_paasUids.find(uid);
    if (found == m_paasUids.end())
        found = m_paasUids.insert(uid, m_nextPaasUid++);
    return found.value();
}

void ServiceState::setMeeting(const QString& confId, const Meeting& meeting)
{
    m_meetings.insert(confId, meeting);
}

ServiceState::Meeting ServiceState::meeting(const QString& confId) const
{
    return m_meetings.value(confId);
}

QString ServiceState::randomHex(int bytes)
{
    QByteArray data(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(data.begin(), data.end());
    return QString::fromLatin1(data.toHex());
}

bool ServiceState::isPhone(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^1[0-9]{10}$"));
    return pattern.match(text).hasMatch();
}
