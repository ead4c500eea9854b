#pragma once

#include "PasswordHash.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

#include <map>

// Everything the stand-in services know, in memory: users (registered and temporary) with
// one projection screen each, sign-in tokens, verification codes, meeting reports, feedback
// texts and the meetings that were started. Not locked: the server serialises its callers.
// Users are found by any of their keys in constant time, and what a state file keeps is
// changed only through the operations below, which count the changes.
class ServiceState
{
public:
    struct User
    {
        QString uid;
        QString phone;         // empty for a temporary user
        PasswordHash password; // of the MD5 digest the client signs in with
        QString serviceId;
        QString nickName;
        QString email;
        QString pic;
        bool temporary = false;
    };

    struct Screen
    {
        QString screenId; // the id in the screen's meeting link
        QString ownerUid;
        QString screenName;
        QString screenPwd; // the watch password; empty when the screen has none
        QString confId;
    };

    struct Report
    {
        QString screenReportId;
        QString uid;
        QString confId;
        bool ended = false;
    };

    struct Meeting
    {
        QString subject;
        QString endTime;
        QString confType;
        QString startType;
    };

    // Adds a user and its screen. Empty ids, names and the avatar are generated; the
    // caller has made sure that given ids and names are not taken.
    User& addUser(User user, Screen screen = Screen());

    // The user's password; the user's nickname and e-mail address.
    void setPassword(User& user, const PasswordHash& password);
    void setProfile(User& user, const QString& nickName, const QString& email);
    // A screen's name (the caller has made sure no other screen has it) and watch password.
    void setScreen(Screen& screen, const QString& screenName, const QString& screenPwd);

    User* userByUid(const QString& uid);
    User* userByPhone(const QString& phone);
    Screen& screenOf(const User& user);
    Screen* screenById(const QString& screenId);
    Screen* screenByName(const QString& screenName);
    Screen* screenByConfId(const QString& confId);

    QString issueToken(const QString& uid);
    // The user a token belongs to, or null.
    User* userByToken(const QString& token);
    // A new token in place of the given one; empty when the given one is not valid.
    QString renewToken(const QString& token);
    bool revokeToken(const QString& token);

    // A new four-digit code for the phone, in place of one issued before.
    QString issueCode(const QString& phone);
    // True when code is the one last issued for the phone; it is used up then.
    bool takeCode(const QString& phone, const QString& code);

    Report& addReport(const QString& uid, const QString& confId);
    Report* report(const QString& screenReportId);
    void endReport(Report& report);

    void addFeedback(const QString& uid, const QString& text);

    // The user id in the meeting service of an account's user id, made on first use.
    int paasUid(const QString& uid);
    void setMeeting(const QString& confId, const Meeting& meeting);
    Meeting meeting(const QString& confId) const;

    // Grows with every change of what a state file keeps: users, screens, meeting reports,
    // meetings and the meeting service's user ids.
    quint64 revision() const;

    static QString randomHex(int bytes);
    // A mobile number: 11 digits, the first a 1.
    static bool isPhone(const QString& text);

private:
    friend class StateFile;

    // The next number of a sequence that is not below any number already taken.
    static QString take(qulonglong& next);
    static void reserve(qulonglong& next, const QString& taken);
    QString freeScreenName(const QString& screenId);
    Screen* screenOwnedBy(const QHash<QString, QString>& index, const QString& key);

    std::map<QString, User> m_users;     // by uid
    std::map<QString, Screen> m_screens; // by owner uid
    QHash<QString, QString> m_tokens;    // token -> uid
    QHash<QString, QString> m_codes;     // phone -> code
    std::map<QString, Report> m_reports;
    QVector<QPair<QString, QString>> m_feedback; // uid, text
    QHash<QString, int> m_paasUids;
    QHash<QString, Meeting> m_meetings;
    // Owner uids by phone, screen id, screen name and conference id.
    QHash<QString, QString> m_uidByPhone;
    QHash<QString, QString> m_uidByScreenId;
    QHash<QString, QString> m_uidByScreenName;
    QHash<QString, QString> m_uidByConfId;
    quint64 m_revision = 0;

    qulonglong m_nextUid = 10001;
    qulonglong m_nextScreenId = 20001;
    qulonglong m_nextConfId = 80000001;
    qulonglong m_nextReportId = 1;
    int m_nextPaasUid = 1001;
};
