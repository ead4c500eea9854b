/*
 * Holds all service data in maps keyed by uid. Separate hashes map phone, screen id, screen name
 * and conference id to the owner's uid, so each lookup is one hash find followed by one map find.
 * Numeric ids come from counters: take hands them out, and reserve moves a counter past any
 * numeric id a caller gives. Every change to data the state file keeps raises m_revision; changes
 * to tokens, codes and feedback leave it as it is.
 */
#include "ServiceState.h"

#include <QRandomGenerator>
#include <QRegularExpression>

QString ServiceState::take(qulonglong& next)
{
    // Returns the current value and moves the counter on, e.g. 10001 gives "10001" and leaves the
    // counter at 10002.
    return QString::number(next++);
}

void ServiceState::reserve(qulonglong& next, const QString& taken)
{
    // A non-numeric id, or one below the counter, leaves the counter alone; "10050" with the
    // counter at 10001 moves it to 10051.
    bool number = false;
    const qulonglong value = taken.toULongLong(&number);
    if (number && value >= next)
        next = value + 1;
}

QString ServiceState::freeScreenName(const QString& screenId)
{
    const QString base = QStringLiteral("投影幕") + screenId;
    QString name = base;
    // Appends "_2", "_3" and so on to the fixed prefix plus the screen id, until no screen has the
    // name.
    for (int suffix = 2; screenByName(name); ++suffix)
        name = base + QLatin1Char('_') + QString::number(suffix);
    return name;
}

ServiceState::User& ServiceState::addUser(User user, Screen screen)
{
    // A generated uid is already behind the counter, so the reserve below changes nothing for it;
    // reserve matters only for a given uid.
    if (user.uid.isEmpty())
        user.uid = take(m_nextUid);
    reserve(m_nextUid, user.uid);
    if (user.serviceId.isEmpty())
        user.serviceId = QStringLiteral("svc-") + user.uid;
    // A temporary user's nickname is a fixed prefix plus the uid; a registered user gets the
    // phone.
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
    // This must follow the uid's generation above, so the screen points at the final uid.
    screen.ownerUid = user.uid;

    // Temporary users have no phone and so are not in the phone index.
    if (!user.phone.isEmpty())
        m_uidByPhone.insert(user.phone, user.uid);
    m_uidByScreenId.insert(screen.screenId, user.uid);
    m_uidByScreenName.insert(screen.screenName, user.uid);
    m_uidByConfId.insert(screen.confId, user.uid);
    ++m_revision;
    // Assigning by uid replaces any user with the same uid, which is why callers check for clashes
    // first.
    m_screens[user.uid] = screen;
    return m_users[user.uid] = user;
}

void ServiceState::setPassword(User& user, const PasswordHash& password)
{
    user.password = password;
    ++m_revision;
}

void ServiceState::setProfile(User& user, const QString& nickName, const QString& email)
{
    user.nickName = nickName;
    user.email = email;
    ++m_revision;
}

void ServiceState::setScreen(Screen& screen, const QString& screenName, const QString& screenPwd)
{
    // The old name is dropped before the new one goes in, so setting the same name again still
    // leaves one entry.
    m_uidByScreenName.remove(screen.screenName);
    m_uidByScreenName.insert(screenName, screen.ownerUid);
    screen.screenName = screenName;
    screen.screenPwd = screenPwd;
    ++m_revision;
}

ServiceState::User* ServiceState::userByUid(const QString& uid)
{
    const auto found = m_users.find(uid);
    return found == m_users.end() ? nullptr : &found->second;
}

ServiceState::User* ServiceState::userByPhone(const QString& phone)
{
    const auto found = m_uidByPhone.constFind(phone);
    return found == m_uidByPhone.constEnd() ? nullptr : userByUid(found.value());
}

ServiceState::Screen& ServiceState::screenOf(const User& user)
{
    // Throws std::out_of_range for a user without a screen; addUser stores a screen with each user
    // it adds.
    return m_screens.at(user.uid);
}

ServiceState::Screen* ServiceState::screenOwnedBy(const QHash<QString, QString>& index,
                                                  const QString& key)
{
    const auto owner = index.constFind(key);
    if (owner == index.constEnd())
        return nullptr;
    // An index entry whose owner has no screen also gives null.
    const auto found = m_screens.find(owner.value());
    return found == m_screens.end() ? nullptr : &found->second;
}

ServiceState::Screen* ServiceState::screenById(const QString& screenId)
{
    return screenOwnedBy(m_uidByScreenId, screenId);
}

ServiceState::Screen* ServiceState::screenByName(const QString& screenName)
{
    return screenOwnedBy(m_uidByScreenName, screenName);
}

ServiceState::Screen* ServiceState::screenByConfId(const QString& confId)
{
    return screenOwnedBy(m_uidByConfId, confId);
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
    // The old token stops working as soon as the new one is issued.
    m_tokens.remove(token);
    return issueToken(user->uid);
}

bool ServiceState::revokeToken(const QString& token)
{
    return m_tokens.remove(token) > 0;
}

QString ServiceState::issueCode(const QString& phone)
{
    // A number from 0 to 9999 padded to four digits, e.g. 42 gives "0042"; the insert replaces any
    // earlier code for the phone.
    const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(10000), 4, 10,
                                                  QLatin1Char('0'));
    m_codes.insert(phone, code);
    return code;
}

bool ServiceState::takeCode(const QString& phone, const QString& code)
{
    // An empty code is refused first, because value() gives an empty text for a phone with no
    // code, which would otherwise match.
    if (code.isEmpty() || m_codes.value(phone) != code)
        return false;
    m_codes.remove(phone);
    return true;
}

ServiceState::Report& ServiceState::addReport(const QString& uid, const QString& confId)
{
    Report report;
    // Report ids come from their own counter, which no given id moves.
    report.screenReportId = take(m_nextReportId);
    report.uid = uid;
    report.confId = confId;
    ++m_revision;
    return m_reports[report.screenReportId] = report;
}

ServiceState::Report* ServiceState::report(const QString& screenReportId)
{
    const auto found = m_reports.find(screenReportId);
    return found == m_reports.end() ? nullptr : &found->second;
}

void ServiceState::endReport(Report& report)
{
    report.ended = true;
    ++m_revision;
}

void ServiceState::addFeedback(const QString& uid, const QString& text)
{
    // Feedback leaves the revision alone; it is not among what the state file keeps.
    m_feedback.append(qMakePair(uid, text));
}

int ServiceState::paasUid(const QString& uid)
{
    auto found = m_paasUids.find(uid);
    if (found == m_paasUids.end()) {
        // Ids are handed out from 1001 up in order of first use, and a uid's id never changes
        // afterwards.
        found = m_paasUids.insert(uid, m_nextPaasUid++);
        ++m_revision;
    }
    return found.value();
}

void ServiceState::setMeeting(const QString& confId, const Meeting& meeting)
{
    m_meetings.insert(confId, meeting);
    ++m_revision;
}

ServiceState::Meeting ServiceState::meeting(const QString& confId) const
{
    // A conference without a started meeting gives a default Meeting with empty texts.
    return m_meetings.value(confId);
}

quint64 ServiceState::revision() const
{
    return m_revision;
}

QString ServiceState::randomHex(int bytes)
{
    // Each byte gives two lower-case hex digits, so randomHex(16) is 32 characters.
    QByteArray data(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(data.begin(), data.end());
    return QString::fromLatin1(data.toHex());
}

bool ServiceState::isPhone(const QString& text)
{
    // The anchors make the whole text match, e.g. "13800000001" passes, while a 12-digit number or
    // one with a "+86" prefix fails.
    static const QRegularExpression pattern(QStringLiteral("^1[0-9]{10}$"));
    return pattern.match(text).hasMatch();
}
