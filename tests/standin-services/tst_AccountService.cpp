// The account-and-screen service of lumadock-services, driven over HTTP as the program's
// controller drives it: form bodies in, JSON with "respCode" and "codeDesc" out.
#include "ServicesProcess.h"

#include <QUrlQuery>
#include <QtTest>

#include <thread>

using Items = ServicesProcess::Items;

namespace {

// Passwords are sent as this digest; the login rows show that a password sent in clear is refused.
const auto md5 = ServicesProcess::md5;

// A reply without respCode yields an empty string, so a bad reply fails the comparison instead of
// crashing.
QString code(const QJsonObject& reply)
{
    return reply.value(QStringLiteral("respCode")).toString();
}

// An empty object when the reply has no screen, so lookups in it give empty strings.
QJsonObject screenOf(const QJsonObject& reply)
{
    return reply.value(QStringLiteral("screen")).toObject();
}

QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

} // namespace

// A single services process serves every test. Registrations persist from one test to the next, so
// each test that registers uses a phone number of its own; a repeated phone would be refused as
// already registered.
class tst_AccountService : public QObject
{
    Q_OBJECT

private:
    // Posts the form to /dov/v1/<function> and returns the JSON even when the status is not 200,
    // so the test then fails on its respCode check rather than here.
    QJsonObject call(const QString& function, const Items& items)
    {
        const ServicesProcess::Reply reply = m_services.post(QStringLiteral("/dov/v1/") + function,
                                                             items);
        // Failures are answers of the service, never HTTP errors.
        if (reply.status != 200)
            qWarning("HTTP status %d for %s", reply.status, qPrintable(function));
        return reply.json;
    }

    // reqType "1" asks for a registration code and "0" for a reset code, as the rows of
    // codeRequestRefused_data show.
    QJsonObject sendCode(const QString& phone, const QString& reqType)
    {
        return call(QStringLiteral("user/sendcode"),
                    {{QStringLiteral("phone"), phone}, {QStringLiteral("reqType"), reqType}});
    }

    // Every user registered here gets the digest of kPassword, which is what login() sends by
    // default.
    QJsonObject registerUser(const QString& phone, const QString& verifyCode,
                             const QString& nickName = QStringLiteral("新用户"))
    {
        return call(QStringLiteral("user/register"),
                    {{QStringLiteral("account"), phone},
                     {QStringLiteral("nickName"), nickName},
                     {QStringLiteral("verifyCode"), verifyCode},
                     {QStringLiteral("email"), QString()},
                     {QStringLiteral("pwd"), md5(kPassword)},
                     {QStringLiteral("pic"), QStringLiteral("icon_07")}});
    }

    QJsonObject login(const QString& phone, const QString& password = kPassword)
    {
        return call(QStringLiteral("user/login"),
                    {{QStringLiteral("account"), phone}, {QStringLiteral("pwd"), md5(password)}});
    }

    // A registered user, signed in: the login reply.
    QJsonObject newUser(const QString& phone, const QString& nickName = QStringLiteral("新用户"))
    {
        // The code is read from the service's own output via waitForCode. The registration reply
        // is not checked, so a failed registration surfaces as a refused login.
        sendCode(phone, QStringLiteral("1"));
        registerUser(phone, m_services.waitForCode(phone), nickName);
        return login(phone);
    }

    // An empty name keeps the current screen name and sets only the password, as
    // screenUpdateKeepsNamesUnique checks.
    QJsonObject updateScreen(const QString& token, const QString& name, const QString& password)
    {
        return call(QStringLiteral("screen/update"), {{QStringLiteral("token"), token},
                                                      {QStringLiteral("screenName"), name},
                                                      {QStringLiteral("screenPwd"), password}});
    }

    QJsonObject screenByName(const QString& token, const QString& name)
    {
        return call(QStringLiteral("screen/screenConfId"),
                    {{QStringLiteral("screenName"), name}, {QStringLiteral("token"), token}});
    }

    static const QString kPassword;
    ServicesProcess m_services;
    QString m_token; // of the user 13900000000
    // The user object from the first sign-in. QtTest runs initTestCase before any other test's
    // _data function, so the data rows that read its uid see it filled.
    QJsonObject m_user;

private slots:
    void initTestCase()
    {
        // If the services do not start, the whole test case is abandoned, since every test depends
        // on them.
        QVERIFY(m_services.start());
        const QJsonObject signedIn = newUser(QStringLiteral("13900000000"), QStringLiteral("主人"));
        QCOMPARE(code(signedIn), QStringLiteral("200"));
        m_token = text(signedIn, "token");
        m_user = signedIn.value(QStringLiteral("user")).toObject();
    }

    // The service ends cleanly, with nothing for the sanitizers to report.
    void cleanupTestCase() { QCOMPARE(m_services.terminate(), 0); }

    // Eight threads each ask for ten temporary users with no saved uid. Each thread appends only
    // to its own list, so no lock is needed. Empty uids from failed replies are dropped before
    // counting, so a failure or a repeated uid leaves fewer than 8 × 10 = 80.
    void concurrentSignInsGetDistinctUsers()
    {
        const int clients = 8;
        const int signIns = 10;
        std::vector<QStringList> uids(clients);
        std::vector<std::thread> threads;
        for (int client = 0; client < clients; ++client) {
            threads.emplace_back([&, client] {
                for (int i = 0; i < signIns; ++i) {
                    const QJsonObject reply =
                        m_services.post(QStringLiteral("/dov/v1/user/tmpuser"), {{"uid", ""}}).json;
                    uids[client] << text(reply.value(QStringLiteral("user")).toObject(), "uid");
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        QSet<QString> distinct;
        for (const QStringList& list : uids)
            for (const QString& uid : list)
                distinct.insert(uid);
        distinct.remove(QString());
        QCOMPARE(distinct.size(), clients * signIns);
    }

    void registrationTakesTheCodeSentToThePhone()
    {
        const QString phone = QStringLiteral("13800000001");
        const QJsonObject sent = sendCode(phone, QStringLiteral("1"));
        QCOMPARE(code(sent), QStringLiteral("200"));
        const QString printed = m_services.waitForCode(phone);
        QCOMPARE(text(sent, "verifyCode"), printed);

        // Adds one modulo 10000 and pads to four digits, so the result always differs from the
        // printed code: "0042" becomes "0043", and "9999" becomes "0000".
        const QString wrong = QString::number((printed.toInt() + 1) % 10000).rightJustified(4, '0');
        QCOMPARE(code(registerUser(phone, wrong)), QStringLiteral("10005"));
        QCOMPARE(code(registerUser(phone, printed)), QStringLiteral("200"));
        // The same code again now meets an already registered phone, hence a different refusal
        // from the wrong-code case.
        QCOMPARE(code(registerUser(phone, printed)), QStringLiteral("10007"));

        const QJsonObject signedIn = login(phone);
        QCOMPARE(code(signedIn), QStringLiteral("200"));
        QVERIFY(!text(signedIn, "token").isEmpty());
        const QJsonObject user = signedIn.value(QStringLiteral("user")).toObject();
        QCOMPARE(text(user, "phone"), phone);
        QCOMPARE(text(user, "nickName"), QStringLiteral("新用户"));
        QCOMPARE(text(user, "pic"), QStringLiteral("icon_07"));
        QVERIFY(!text(user, "uid").isEmpty());
        QVERIFY(!text(user, "serviceId").isEmpty());
        // The user record returned at sign-in must not carry the password.
        QVERIFY(!user.contains(QStringLiteral("pwd")));
        const QJsonObject screen = screenOf(signedIn);
        QVERIFY(!text(screen, "screenName").isEmpty());
        QVERIFY(!text(screen, "confId").isEmpty());
        // The share link is built from the services' own port and the screen's id.
        QCOMPARE(text(screen, "shareUrl"), QStringLiteral("http://127.0.0.1:%1/joinmeeting?id=%2")
                                               .arg(m_services.port())
                                               .arg(text(screen, "screenId")));
    }

    // 13900000000 was registered in initTestCase. The last row puts a newline inside the number.
    void codeRequestRefused_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("reqType");
        QTest::addColumn<QString>("expected");
        QTest::newRow("registration code for a registered phone")
            << QStringLiteral("13900000000") << QStringLiteral("1") << QStringLiteral("10007");
        QTest::newRow("reset code for an unknown phone")
            << QStringLiteral("13800000999") << QStringLiteral("0") << QStringLiteral("10006");
        QTest::newRow("unknown request type")
            << QStringLiteral("13800000998") << QStringLiteral("2") << QStringLiteral("10008");
        QTest::newRow("not a mobile number")
            << QStringLiteral("1380000\n0997") << QStringLiteral("1") << QStringLiteral("10008");
    }

    // A refusal carries a description and never a code.
    void codeRequestRefused()
    {
        QFETCH(QString, phone);
        QFETCH(QString, reqType);
        QFETCH(QString, expected);
        const QJsonObject reply = sendCode(phone, reqType);
        QCOMPARE(code(reply), expected);
        QVERIFY(!text(reply, "codeDesc").isEmpty());
        QVERIFY(!reply.contains(QStringLiteral("verifyCode")));
    }

    // A refused sign-in is told in the words the service's users read.
    void login_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("description");
        // Every refusal uses the same text, so the reply does not reveal whether the account or
        // the password was wrong.
        const QString refused = QStringLiteral("账号或密码错误");
        QTest::newRow("right digest") << QStringLiteral("13900000000") << md5(kPassword)
                                      << QStringLiteral("200") << QStringLiteral("success");
        QTest::newRow("wrong password") << QStringLiteral("13900000000") << md5(QStringLiteral("x"))
                                        << QStringLiteral("10004") << refused;
        QTest::newRow("password in clear")
            << QStringLiteral("13900000000") << kPassword << QStringLiteral("10004") << refused;
        QTest::newRow("unknown account") << QStringLiteral("13900000099") << md5(kPassword)
                                         << QStringLiteral("10004") << refused;
    }

    void login()
    {
        QFETCH(QString, account);
        QFETCH(QString, pwd);
        QFETCH(QString, expected);
        const QJsonObject reply = call(
            QStringLiteral("user/login"),
            {{QStringLiteral("account"), account}, {QStringLiteral("pwd"), pwd}});
        QCOMPARE(code(reply), expected);
        QTEST(text(reply, "codeDesc"), "description");
        // A token is present exactly when the sign-in succeeds.
        QCOMPARE(reply.contains(QStringLiteral("token")), expected == QLatin1String("200"));
    }

    // A reset code is used once: the first reset changes the password, so the old one is refused,
    // and repeating the same items is refused as a wrong code.
    void passwordResetTakesTheCodeOnce()
    {
        const QString phone = QStringLiteral("13800000002");
        QCOMPARE(code(newUser(phone)), QStringLiteral("200"));
        QCOMPARE(code(sendCode(phone, QStringLiteral("0"))), QStringLiteral("200"));
        const QString verifyCode = m_services.waitForCode(phone);
        const Items reset = {{QStringLiteral("phone"), phone},
                             {QStringLiteral("verifyCode"), verifyCode},
                             {QStringLiteral("pwd"), md5(QStringLiteral("newSecret9"))}};

        QCOMPARE(code(call(QStringLiteral("user/resetpwd"), reset)), QStringLiteral("200"));
        QCOMPARE(code(login(phone)), QStringLiteral("10004"));
        QCOMPARE(code(login(phone, QStringLiteral("newSecret9"))), QStringLiteral("200"));
        QCOMPARE(code(call(QStringLiteral("user/resetpwd"), reset)), QStringLiteral("10005"));
    }

    void temporaryUser_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<bool>("sameUser");
        QTest::newRow("none saved") << QString() << false;
        QTest::newRow("a registered user's uid") << text(m_user, "uid") << false;
        QTest::newRow("unknown uid") << QStringLiteral("99999999") << false;
        // "own" stands for the uid of the temporary user the test creates first, which is known
        // only once the test runs.
        QTest::newRow("the temporary user's own uid") << QStringLiteral("own") << true;
    }

    // Each row first creates a fresh temporary user, then asks again with the row's uid. Only that
    // user's own uid returns the same user and the same screen; every reply gets a new token. A
    // registered user's uid never yields that registered user.
    void temporaryUser()
    {
        QFETCH(QString, uid);
        QFETCH(bool, sameUser);
        const QJsonObject first = call(QStringLiteral("user/tmpuser"),
                                       {{QStringLiteral("uid"), QString()}});
        const QString ownUid = text(first.value(QStringLiteral("user")).toObject(), "uid");
        if (uid == QLatin1String("own"))
            uid = ownUid;

        const QJsonObject reply = call(QStringLiteral("user/tmpuser"),
                                       {{QStringLiteral("uid"), uid}});
        QCOMPARE(code(reply), QStringLiteral("200"));
        const QJsonObject user = reply.value(QStringLiteral("user")).toObject();
        QCOMPARE(text(user, "uid") == ownUid, sameUser);
        QVERIFY(text(user, "uid") != text(m_user, "uid"));
        QCOMPARE(text(user, "phone"), QString());
        QVERIFY(!text(user, "nickName").isEmpty());
        QVERIFY(!text(reply, "token").isEmpty());
        QVERIFY(text(reply, "token") != text(first, "token"));
        QCOMPARE(screenOf(reply) == screenOf(first), sameUser);
        QVERIFY(
            text(screenOf(reply), "shareUrl")
                .endsWith(QStringLiteral("/joinmeeting?id=") + text(screenOf(reply), "screenId")));
    }

    // Changes made here to the screen of 13900000000 persist for later tests. The second update
    // with the same name succeeds because the owner is the same, and it replaces the password;
    // another user taking that name is refused.
    void screenUpdateKeepsNamesUnique()
    {
        const QJsonObject other = newUser(QStringLiteral("13800000003"));
        const QString otherToken = text(other, "token");
        const QString otherName = text(screenOf(other), "screenName");
        const QString ownName = QStringLiteral("主人的投影");

        QCOMPARE(code(updateScreen(m_token, ownName, QStringLiteral("pw1"))),
                 QStringLiteral("200"));
        QCOMPARE(code(updateScreen(m_token, ownName, QStringLiteral("pw2"))),
                 QStringLiteral("200"));
        QCOMPARE(code(updateScreen(otherToken, ownName, QString())), QStringLiteral("30001"));
        QCOMPARE(text(screenOf(screenByName(m_token, ownName)), "screenPwd"),
                 QStringLiteral("pw2"));
        QCOMPARE(text(screenOf(screenByName(m_token, otherName)), "screenOwnerNickName"),
                 QStringLiteral("新用户"));

        // An empty name keeps the name and sets the password, here to none.
        QCOMPARE(code(updateScreen(m_token, QString(), QString())), QStringLiteral("200"));
        const QJsonObject info = call(QStringLiteral("screen/info"),
                                      {{QStringLiteral("token"), m_token}});
        QCOMPARE(text(screenOf(info), "screenName"), ownName);
        QCOMPARE(text(screenOf(info), "screenPwd"), QString());
        QCOMPARE(text(info, "token"), m_token);

        // Renaming frees the old name, so looking it up afterwards finds nothing.
        QCOMPARE(code(updateScreen(m_token, QStringLiteral("主人的新投影"), QString())),
                 QStringLiteral("200"));
        QCOMPARE(code(screenByName(m_token, ownName)), QStringLiteral("30003"));
    }

    // Another user's screen is found by name through m_token's session. Its PaaSConfID equals the
    // owner's confId, and the id in its share link leads to the same screen through screeninfo.
    void screenFoundByNameAndByLink()
    {
        const QJsonObject owner = newUser(QStringLiteral("13800000004"), QStringLiteral("放映员"));
        QCOMPARE(code(updateScreen(text(owner, "token"), QStringLiteral("放映厅"),
                                   QStringLiteral("abc123"))),
                 QStringLiteral("200"));

        const QJsonObject byName = screenByName(m_token, QStringLiteral("放映厅"));
        QCOMPARE(code(byName), QStringLiteral("200"));
        QCOMPARE(text(byName, "token"), m_token);
        const QJsonObject screen = screenOf(byName);
        QCOMPARE(text(screen, "PaaSConfID"), text(screenOf(owner), "confId"));
        QCOMPARE(text(screen, "screenPwd"), QStringLiteral("abc123"));
        QCOMPARE(text(screen, "screenOwnerNickName"), QStringLiteral("放映员"));

        const QUrl link(text(screen, "shareUrl"));
        QCOMPARE(link.path(), QStringLiteral("/joinmeeting"));
        const QString id = QUrlQuery(link).queryItemValue(QStringLiteral("id"));
        const QJsonObject byLink = call(
            QStringLiteral("screen/screeninfo"),
            {{QStringLiteral("token"), m_token}, {QStringLiteral("screenId"), id}});
        QCOMPARE(code(byLink), QStringLiteral("200"));
        QCOMPARE(text(screenOf(byLink), "screenName"), QStringLiteral("放映厅"));
        QCOMPARE(text(screenOf(byLink), "confId"), text(screen, "PaaSConfID"));
        QCOMPARE(text(screenOf(byLink), "ownerNickname"), QStringLiteral("放映员"));
        QCOMPARE(text(screenOf(byLink), "shareUrl"), link.toString());

        // The unknown name and the unknown id are refused with different codes.
        QCOMPARE(code(screenByName(m_token, QStringLiteral("无此投影"))), QStringLiteral("30003"));
        QCOMPARE(code(call(QStringLiteral("screen/screeninfo"),
                           {{QStringLiteral("token"), m_token},
                            {QStringLiteral("screenId"), QStringLiteral("1")}})),
                 QStringLiteral("30008"));
    }

    void meetingReportAndEnd()
    {
        const QJsonObject other = newUser(QStringLiteral("13800000005"));
        // Read from a fresh sign-in, because earlier tests may have changed this user's screen.
        const QString ownConf = text(screenOf(login(QStringLiteral("13900000000"))), "confId");
        const QString otherConf = text(screenOf(other), "confId");
        const auto report = [this](const QString& token, const QString& uid, const QString& confId,
                                   const QString& startOrJoin) {
            return call(QStringLiteral("screen/reportmeeting"),
                        {{QStringLiteral("uid"), uid},
                         {QStringLiteral("confId"), confId},
                         {QStringLiteral("startORjoin"), startOrJoin},
                         {QStringLiteral("token"), token}});
        };
        const auto end = [this](const QString& token, const QString& reportId) {
            return call(QStringLiteral("screen/end"), {{QStringLiteral("screenReportId"), reportId},
                                                       {QStringLiteral("token"), token}});
        };
        const QString uid = text(m_user, "uid");

        // "1" starts a meeting and "0" joins one; each report gets its own id.
        const QJsonObject started = report(m_token, uid, ownConf, QStringLiteral("1"));
        QCOMPARE(code(started), QStringLiteral("200"));
        QCOMPARE(text(started, "token"), m_token);
        const QJsonObject joined = report(m_token, uid, otherConf, QStringLiteral("0"));
        QCOMPARE(code(joined), QStringLiteral("200"));
        QVERIFY(text(joined, "screenReportId") != text(started, "screenReportId"));

        // Each of these three reports changes one item: an unknown confId, a startORjoin of "2",
        // or another user's uid under m_token.
        QCOMPARE(code(report(m_token, uid, QStringLiteral("1"), QStringLiteral("1"))),
                 QStringLiteral("30004"));
        QCOMPARE(code(report(m_token, uid, ownConf, QStringLiteral("2"))), QStringLiteral("10008"));
        QCOMPARE(code(report(m_token, text(other.value(QStringLiteral("user")).toObject(), "uid"),
                             ownConf, QStringLiteral("1"))),
                 QStringLiteral("10008"));

        const QJsonObject ended = end(m_token, text(started, "screenReportId"));
        QCOMPARE(code(ended), QStringLiteral("200"));
        QCOMPARE(text(ended, "token"), m_token);
        // Ending an already ended report still succeeds, while ending another user's report, or an
        // unknown one, is refused.
        QCOMPARE(code(end(m_token, text(started, "screenReportId"))), QStringLiteral("200"));
        QCOMPARE(code(end(text(other, "token"), text(joined, "screenReportId"))),
                 QStringLiteral("30005"));
        QCOMPARE(code(end(m_token, QStringLiteral("999999"))), QStringLiteral("30005"));
    }

    void versionCheckOffersTheCurrentVersion()
    {
        const QJsonObject reply = call(QStringLiteral("version/checkversion"),
                                       {{QStringLiteral("versionNum"), QStringLiteral("1.0.0")},
                                        {QStringLiteral("clientType"), QStringLiteral("windows")}});
        QCOMPARE(code(reply), QStringLiteral("200"));
        const QJsonObject version = reply.value(QStringLiteral("version")).toObject();
        QCOMPARE(text(version, "versionNum"), QStringLiteral("1.0.0"));
        QCOMPARE(text(version, "isForce"), QStringLiteral("0"));
        for (const char* key : {"downloadUrl", "updateLog", "releaseDate"})
            QVERIFY2(version.value(QLatin1String(key)).isString(), key);
    }

    // The update also changes the password, which the later sign-in with "other77" confirms.
    void profileFeedbackAndTokens()
    {
        const QJsonObject signedIn = newUser(QStringLiteral("13800000006"));
        const QString token = text(signedIn, "token");
        const QString uid = text(signedIn.value(QStringLiteral("user")).toObject(), "uid");

        const QJsonObject updated = call(
            QStringLiteral("user/update"),
            {{QStringLiteral("token"), token},
             {QStringLiteral("pwd"), md5(QStringLiteral("other77"))},
             {QStringLiteral("nickName"), QStringLiteral("改名")},
             {QStringLiteral("email"), QStringLiteral("a+b@example.org")}});
        QCOMPARE(code(updated), QStringLiteral("200"));
        QCOMPARE(text(updated, "token"), token);
        const QJsonObject info = call(
            QStringLiteral("user/info"),
            {{QStringLiteral("token"), token}, {QStringLiteral("uid"), uid}});
        QCOMPARE(code(info), QStringLiteral("200"));
        QCOMPARE(text(info.value(QStringLiteral("user")).toObject(), "nickName"),
                 QStringLiteral("改名"));
        QCOMPARE(text(info.value(QStringLiteral("user")).toObject(), "email"),
                 QStringLiteral("a+b@example.org"));
        QCOMPARE(code(login(QStringLiteral("13800000006"), QStringLiteral("other77"))),
                 QStringLiteral("200"));
        // Another user's record is not handed out.
        QCOMPARE(
            code(call(QStringLiteral("user/info"), {{QStringLiteral("token"), token},
                                                    {QStringLiteral("uid"), text(m_user, "uid")}})),
            QStringLiteral("10008"));

        // The feedback text contains "&" and "=", which a form body must escape to arrive intact.
        const QJsonObject feedback = call(
            QStringLiteral("user/feedback"),
            {{QStringLiteral("token"), token},
             {QStringLiteral("feedback"), QStringLiteral("声音断续 & 画面=卡")}});
        QCOMPARE(code(feedback), QStringLiteral("200"));
        QCOMPARE(text(feedback, "token"), token);

        const QJsonObject renewed = call(QStringLiteral("user/updatetoken"),
                                         {{QStringLiteral("token"), token}});
        QCOMPARE(code(renewed), QStringLiteral("200"));
        const QString newToken = text(renewed, "token");
        QVERIFY(!newToken.isEmpty() && newToken != token);
        // After a renewal the old token is refused, and after logout so is the new one.
        QCOMPARE(code(call(QStringLiteral("screen/info"), {{QStringLiteral("token"), token}})),
                 QStringLiteral("10003"));
        QCOMPARE(code(call(QStringLiteral("user/logout"), {{QStringLiteral("token"), newToken}})),
                 QStringLiteral("200"));
        QCOMPARE(code(call(QStringLiteral("screen/info"), {{QStringLiteral("token"), newToken}})),
                 QStringLiteral("10003"));
    }

    // Each row is otherwise well formed, so the refusal can only come from the token.
    void badTokenIsRefused_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<Items>("items");
        const QPair<QString, QString> token(QStringLiteral("token"), QStringLiteral("not-a-token"));
        const QString uid = text(m_user, "uid");
        QTest::newRow("user/info") << "user/info" << Items{token, {"uid", uid}};
        QTest::newRow("user/update")
            << "user/update"
            << Items{token, {"pwd", md5("a1b2c3")}, {"nickName", "x1"}, {"email", ""}};
        QTest::newRow("user/feedback") << "user/feedback" << Items{token, {"feedback", "hi"}};
        QTest::newRow("user/updatetoken") << "user/updatetoken" << Items{token};
        QTest::newRow("user/logout") << "user/logout" << Items{token};
        QTest::newRow("screen/reportmeeting")
            << "screen/reportmeeting"
            << Items{{"uid", uid}, {"confId", "80000001"}, {"startORjoin", "1"}, token};
        QTest::newRow("screen/update")
            << "screen/update" << Items{token, {"screenName", "新名字的投影"}, {"screenPwd", ""}};
        QTest::newRow("screen/info") << "screen/info" << Items{token};
        QTest::newRow("screen/screeninfo")
            << "screen/screeninfo" << Items{token, {"screenId", "20001"}};
        QTest::newRow("screen/end") << "screen/end" << Items{{"screenReportId", "1"}, token};
        QTest::newRow("screen/screenConfId")
            << "screen/screenConfId" << Items{{"screenName", "放映厅"}, token};
    }

    void badTokenIsRefused()
    {
        QFETCH(QString, function);
        QFETCH(Items, items);
        const QJsonObject reply = call(function, items);
        QCOMPARE(code(reply), QStringLiteral("10003"));
        QVERIFY(!text(reply, "codeDesc").isEmpty());
    }

    // Some rows leave the item out, and others send it empty; both must be refused with 10001 and
    // a description that names the item.
    void missingItemIsRefused_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<Items>("items");
        QTest::addColumn<QString>("item");
        const QPair<QString, QString> token(QStringLiteral("token"), m_token);
        QTest::newRow("tmpuser without uid") << "user/tmpuser" << Items{} << "uid";
        QTest::newRow("register without pic") << "user/register"
                                              << Items{{"account", "13800000007"},
                                                       {"nickName", "n1"},
                                                       {"verifyCode", "1234"},
                                                       {"email", ""},
                                                       {"pwd", md5("p")}}
                                              << "pic";
        QTest::newRow("register with an empty code")
            << "user/register" << Items{{"account", "13800000007"}, {"nickName", "n1"},
                                        {"verifyCode", ""},         {"email", ""},
                                        {"pwd", md5("p")},          {"pic", ""}}
            << "verifyCode";
        QTest::newRow("login without pwd")
            << "user/login" << Items{{"account", "13900000000"}} << "pwd";
        QTest::newRow("sendcode without reqType")
            << "user/sendcode" << Items{{"phone", "13800000008"}} << "reqType";
        QTest::newRow("logout without token") << "user/logout" << Items{} << "token";
        QTest::newRow("info without uid") << "user/info" << Items{token} << "uid";
        QTest::newRow("update without email")
            << "user/update" << Items{token, {"pwd", md5("p")}, {"nickName", "n1"}} << "email";
        QTest::newRow("feedback empty")
            << "user/feedback" << Items{token, {"feedback", ""}} << "feedback";
        QTest::newRow("updatetoken empty") << "user/updatetoken" << Items{{"token", ""}} << "token";
        QTest::newRow("resetpwd without pwd")
            << "user/resetpwd" << Items{{"phone", "13900000000"}, {"verifyCode", "1234"}} << "pwd";
        QTest::newRow("checkversion without clientType")
            << "version/checkversion" << Items{{"versionNum", "1.0.0"}} << "clientType";
        QTest::newRow("reportmeeting without startORjoin")
            << "screen/reportmeeting" << Items{{"uid", "1"}, {"confId", "1"}, token}
            << "startORjoin";
        QTest::newRow("screen update without screenPwd")
            << "screen/update" << Items{token, {"screenName", ""}} << "screenPwd";
        QTest::newRow("screen info without token") << "screen/info" << Items{} << "token";
        QTest::newRow("screeninfo without screenId")
            << "screen/screeninfo" << Items{token} << "screenId";
        QTest::newRow("end without screenReportId")
            << "screen/end" << Items{token} << "screenReportId";
        QTest::newRow("screenConfId without screenName")
            << "screen/screenConfId" << Items{token} << "screenName";
    }

    void missingItemIsRefused()
    {
        QFETCH(QString, function);
        QFETCH(Items, items);
        QFETCH(QString, item);
        const QJsonObject reply = call(function, items);
        QCOMPARE(code(reply), QStringLiteral("10001"));
        // On failure, the service's actual description is printed.
        QVERIFY2(text(reply, "codeDesc").contains(item), qPrintable(text(reply, "codeDesc")));
    }
};

// The clear password behind md5(kPassword), which registerUser and login send by default.
const QString tst_AccountService::kPassword = QStringLiteral("secret123");

// Runs the tests with a console application object and no GUI.
QTEST_GUILESS_MAIN(tst_AccountService)
#include "tst_AccountService.moc"
