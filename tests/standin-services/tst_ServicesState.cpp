// What lumadock-services keeps in its state file between runs, and what it does with a
// state file it cannot use.
#include "ServicesProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using Items = ServicesProcess::Items;

namespace {

const auto md5 = ServicesProcess::md5;
const QString kPhone = QStringLiteral("13800000077");

QString code(const ServicesProcess::Reply& reply)
{
    return reply.json.value(QStringLiteral("respCode")).toString();
}

ServicesProcess::Reply signIn(ServicesProcess& services, const QString& password)
{
    return services.post(QStringLiteral("/dov/v1/user/login"),
                         {{"account", kPhone}, {"pwd", md5(password)}});
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_ServicesState : public QObject
{
    Q_OBJECT

private:
    QString statePath() const { return m_dir.filePath(QStringLiteral("state/services.json")); }
    QStringList stateOptions() const { return {QStringLiteral("--state"), statePath()}; }

    // A registered user with password "first-Pass1", screen name "老王的投影幕" and the
    // screen password "9x".
    void registerUser(ServicesProcess& services)
    {
        services.post(QStringLiteral("/dov/v1/user/sendcode"),
                      {{"phone", kPhone}, {"reqType", "1"}});
        const QString verifyCode = services.waitForCode(kPhone);
        QCOMPARE(code(services.post(QStringLiteral("/dov/v1/user/register"),
                                    {{"account", kPhone},
                                     {"nickName", "老王"},
                                     {"verifyCode", verifyCode},
                                     {"email", ""},
                                     {"pwd", md5("first-Pass1")},
                                     {"pic", "icon_04"}})),
                 QStringLiteral("200"));
        const QString token =
            signIn(services, "first-Pass1").json.value(QStringLiteral("token")).toString();
        QCOMPARE(code(services.post(
                     QStringLiteral("/dov/v1/screen/update"),
                     {{"token", token}, {"screenName", "老王的投影幕"}, {"screenPwd", "9x"}})),
                 QStringLiteral("200"));
    }

    QTemporaryDir m_dir;

private slots:
    void cleanup() { QDir(m_dir.filePath(QStringLiteral("state"))).removeRecursively(); }

    void restartKeepsRegisteredAccountsAndTemporaryUsers()
    {
        QString temporaryUid;
        QString reportId;
        {
            ServicesProcess services;
            QVERIFY(services.start(stateOptions()));
            registerUser(services);
            const QJsonObject guest =
                services.post(QStringLiteral("/dov/v1/user/tmpuser"), {{"uid", ""}}).json;
            temporaryUid = guest.value(QStringLiteral("user"))
                               .toObject()
                               .value(QStringLiteral("uid"))
                               .toString();
            const QJsonObject signedIn = signIn(services, "first-Pass1").json;
            reportId =
                services
                    .post(
                        QStringLiteral("/dov/v1/screen/reportmeeting"),
                        {{"uid", signedIn.value("user").toObject().value("uid").toString()},
                         {"confId", signedIn.value("screen").toObject().value("confId").toString()},
                         {"startORjoin", "0"},
                         {"token", signedIn.value("token").toString()}})
                    .json.value(QStringLiteral("screenReportId"))
                    .toString();
            QVERIFY(!reportId.isEmpty());
            QCOMPARE(services.terminate(), 0);
        }

        ServicesProcess services;
        QVERIFY(services.start(stateOptions()));
        const ServicesProcess::Reply again = signIn(services, "first-Pass1");
        QCOMPARE(code(again), QStringLiteral("200"));
        const QJsonObject screen = again.json.value(QStringLiteral("screen")).toObject();
        QCOMPARE(screen.value(QStringLiteral("screenName")).toString(),
                 QStringLiteral("老王的投影幕"));
        QCOMPARE(screen.value(QStringLiteral("screenPwd")).toString(), QStringLiteral("9x"));
        QCOMPARE(again.json.value("user").toObject().value("nickName").toString(),
                 QStringLiteral("老王"));
        QCOMPARE(code(signIn(services, "wrong-Pass1")), QStringLiteral("10004"));
        // The registered phone is still known to the password reset.
        QCOMPARE(code(services.post(QStringLiteral("/dov/v1/user/sendcode"),
                                    {{"phone", kPhone}, {"reqType", "0"}})),
                 QStringLiteral("200"));
        // The temporary user signs in again under its id; the meeting report can be ended.
        QCOMPARE(services.post(QStringLiteral("/dov/v1/user/tmpuser"), {{"uid", temporaryUid}})
                     .json.value(QStringLiteral("user"))
                     .toObject()
                     .value(QStringLiteral("uid"))
                     .toString(),
                 temporaryUid);
        QCOMPARE(code(services.post(QStringLiteral("/dov/v1/screen/end"),
                                    {{"screenReportId", reportId},
                                     {"token", again.json.value("token").toString()}})),
                 QStringLiteral("200"));
        // New users get ids that the kept ones do not have.
        const QJsonObject newGuest =
            services.post(QStringLiteral("/dov/v1/user/tmpuser"), {{"uid", ""}}).json;
        QVERIFY(newGuest.value("user").toObject().value("uid").toString() != temporaryUid);
        QVERIFY(newGuest.value("screen").toObject().value("confId").toString()
                != screen.value(QStringLiteral("confId")).toString());
        QCOMPARE(services.terminate(), 0);
    }

    // Sign-ins are not kept, and a password only as a salted key: nothing in the file
    // signs anybody in.
    void stateFileIsPrivateAndHoldsNoPasswordDigestOrToken()
    {
        ServicesProcess services;
        QVERIFY(services.start(stateOptions()));
        registerUser(services);
        const QString token =
            signIn(services, "first-Pass1").json.value(QStringLiteral("token")).toString();
        QCOMPARE(services.terminate(), 0);

        const QByteArray saved = contentOf(statePath());
        QVERIFY(saved.contains("老王的投影幕"));
        QVERIFY(!saved.contains(md5("first-Pass1").toLatin1()));
        QVERIFY(!saved.contains(token.toLatin1()));
        QCOMPARE(
            QFileInfo(statePath()).permissions()
                & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
        QVERIFY2(!services.errorOutput().contains(md5("first-Pass1")),
                 qPrintable(services.errorOutput()));
    }

    // The seed adds the users the state lacks; one the state holds keeps what changed.
    void seededUserKeptInStateKeepsItsNewPassword()
    {
        QFile seed(m_dir.filePath(QStringLiteral("seed.json")));
        QVERIFY(seed.open(QIODevice::WriteOnly));
        seed.write(QStringLiteral(R"({"users": [{"phone": "%1", "pwd": "%2"},
                                               {"phone": "13800000078", "pwd": "%2"}]})")
                       .arg(kPhone, md5("seeded-Pass1"))
                       .toUtf8());
        seed.close();
        const QStringList options = stateOptions()
                                    + QStringList{QStringLiteral("--seed"), seed.fileName()};
        {
            ServicesProcess services;
            QVERIFY(services.start(options));
            services.post(QStringLiteral("/dov/v1/user/sendcode"),
                          {{"phone", kPhone}, {"reqType", "0"}});
            QCOMPARE(code(services.post(QStringLiteral("/dov/v1/user/resetpwd"),
                                        {{"phone", kPhone},
                                         {"verifyCode", services.waitForCode(kPhone)},
                                         {"pwd", md5("changed-Pass1")}})),
                     QStringLiteral("200"));
            QCOMPARE(services.terminate(), 0);
        }
        ServicesProcess services;
        QVERIFY(services.start(options));
        QCOMPARE(code(signIn(services, "changed-Pass1")), QStringLiteral("200"));
        QCOMPARE(code(signIn(services, "seeded-Pass1")), QStringLiteral("10004"));
        QCOMPARE(code(services.post(QStringLiteral("/dov/v1/user/login"),
                                    {{"account", "13800000078"}, {"pwd", md5("seeded-Pass1")}})),
                 QStringLiteral("200"));
        QCOMPARE(services.terminate(), 0);
    }

    void unusableStateFileIsMovedAsideAndServicesStartEmpty_data()
    {
        QTest::addColumn<QString>("kind"); // what stands at the path: a file, or else
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");
        const QString file = QStringLiteral("file");
        QTest::newRow("not JSON") << file << QByteArray("{\"format\": 1, \"users\": [")
                                  << "not a JSON object";
        QTest::newRow("empty file") << file << QByteArray(" ") << "not a JSON object";
        QTest::newRow("another format")
            << file
            << QByteArray(
                   R"({"format": 7, "users": [], "reports": [], "meetings": [], "paasUids": []})")
            << "format 1";
        QTest::newRow("user without password key")
            << file << QByteArray(R"({"format": 1, "reports": [], "meetings": [], "paasUids": [],
                "users": [{"uid": "10001", "phone": "13800000077", "pwdSalt": "", "pwdKey": "",
                           "serviceId": "s", "nickName": "n", "email": "", "pic": "icon_01",
                           "temporary": false,
                           "screen": {"screenId": "1", "screenName": "投影幕1", "screenPwd": "",
                                      "confId": "8"}}]})")
            << "password key";
        QTest::newRow("users missing")
            << file << QByteArray(R"({"format": 1, "reports": [], "meetings": [], "paasUids": []})")
            << "\"users\" is not a list";
        // Blanks after a valid state, past the largest state read.
        QTest::newRow("too large")
            << file
            << QByteArray(R"({"format": 1, "users": [], "reports": [], "meetings": [],
                              "paasUids": []})")
                   .leftJustified(16 * 1024 * 1024 + 1, ' ')
            << "larger than";
        QTest::newRow("a folder") << QStringLiteral("folder") << QByteArray() << "moved to";
        // A pipe nobody writes into would be waited on for good.
        QTest::newRow("a pipe") << QStringLiteral("pipe") << QByteArray() << "not a regular file";
        // A device that never ends.
        QTest::newRow("a link to an endless device")
            << QStringLiteral("link") << QByteArray("/dev/zero") << "not a regular file";
    }

    void unusableStateFileIsMovedAsideAndServicesStartEmpty()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        QVERIFY(QDir().mkpath(QFileInfo(statePath()).path()));
        const QByteArray path = QFile::encodeName(statePath());
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(statePath()));
        } else if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        } else if (kind == QLatin1String("link")) {
            QCOMPARE(::symlink(content.constData(), path.constData()), 0);
        } else {
            QFile file(statePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), qint64(content.size()));
        }

        ServicesProcess services;
        QVERIFY(services.start(stateOptions()));
        QVERIFY(services.waitForLine(QStringLiteral("moved to")));
        const QString notice = services.outputLine(1);
        QVERIFY2(notice.contains(problem), qPrintable(notice));
        QVERIFY2(notice.contains(statePath()), qPrintable(notice));
        QVERIFY2(services.errorOutput().contains(notice), qPrintable(services.errorOutput()));
        // The old file is kept as it was, beside a new, empty state.
        const QStringList aside = QDir(QFileInfo(statePath()).path())
                                      .entryList({QStringLiteral("services.json.unreadable-*")},
                                                 QDir::AllEntries | QDir::System);
        QCOMPARE(aside.size(), 1);
        const QString asidePath = QFileInfo(statePath()).path() + QLatin1Char('/') + aside.first();
        QVERIFY(notice.contains(asidePath));
        if (kind == QLatin1String("file"))
            QVERIFY(contentOf(asidePath) == content);
        if (kind == QLatin1String("link"))
            QCOMPARE(QFileInfo(asidePath).symLinkTarget(), QString::fromLatin1(content));
        QCOMPARE(code(signIn(services, "first-Pass1")), QStringLiteral("10004"));
        registerUser(services);
        QCOMPARE(services.terminate(), 0);

        ServicesProcess restarted;
        QVERIFY(restarted.start(stateOptions()));
        QCOMPARE(code(signIn(restarted, "first-Pass1")), QStringLiteral("200"));
        QCOMPARE(restarted.terminate(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_ServicesState)
#include "tst_ServicesState.moc"
