// lumadock-services as a program: its command line, start and stop, HTTPS, what it answers
// to bodies and requests outside its services, and its request log.
#include "ServicesProcess.h"
#include "TestHttpServer.h"

#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

using Items = ServicesProcess::Items;

namespace {

// The same digest function the seeds and sign-ins use for passwords.
const auto md5 = ServicesProcess::md5;

// Looks in the process's error output for the markers that sanitizer and undefined-behaviour
// runtimes print.
bool hasSanitizerReport(const QString& errors)
{
    return errors.contains(QLatin1String("Sanitizer"))
           || errors.contains(QLatin1String("runtime error"));
}

// The one limit of every request body.
const int kBodyLimit = 1024 * 1024;
// Used by the body-limit and timing tests as a path that takes a form body.
const QString kFeedback = QStringLiteral("/dov/v1/user/feedback");

// Connects a raw socket to the process's port, so a test can send bytes the ServicesProcess
// helpers would not, waiting at most 10 s.
bool connectTo(QTcpSocket& socket, const ServicesProcess& services)
{
    socket.connectToHost(QHostAddress::LocalHost, quint16(services.port()));
    return socket.waitForConnected(10000);
}

// True once the answer's announced body has arrived.
bool isWhole(const QByteArray& answer)
{
    // The head ends at the first blank line. The body counts as whole only once the bytes after
    // that line reach the Content-Length value. For example, with the blank line at index 100 and
    // Content-Length 20, 124 bytes are needed. An answer without Content-Length never counts as
    // whole.
    const int end = answer.indexOf("\r\n\r\n");
    static const QRegularExpression length(QStringLiteral("Content-Length: (\\d+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = length.match(QString::fromLatin1(answer.left(end)));
    return end >= 0 && match.hasMatch() && answer.size() >= end + 4 + match.captured(1).toInt();
}

// Reads one answer on the socket, until it is whole.
QByteArray readAnswer(QTcpSocket& socket)
{
    // Appends whatever arrives until the answer is whole, or until 30 s pass with nothing new. In
    // that case the partial answer is returned and the caller's checks on it fail.
    QByteArray answer;
    // A loaded machine may take a while over a body of a megabyte under the sanitizers.
    while (!isWhole(answer) && socket.waitForReadyRead(30000))
        answer += socket.readAll();
    return answer;
}

// The status of the answer and its JSON body.
QPair<int, QJsonObject> parseAnswer(const QByteArray& answer)
{
    // Takes the three characters after "HTTP/1.1 " as the status, so "HTTP/1.1 413 ..." yields
    // 413; any other start yields 0. A body that is not a JSON object parses to an empty object.
    const int status = answer.startsWith("HTTP/1.1 ") ? answer.mid(9, 3).toInt() : 0;
    return {status, QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object()};
}

// A form body of exactly `size` bytes.
QByteArray formOfSize(int size)
{
    // "feedback=" is nine bytes and the rest is padding. formOfSize(9000) gives "feedback="
    // followed by 8991 'a's, so size must be at least nine.
    const QByteArray head = "feedback=";
    return head + QByteArray(size - head.size(), 'a');
}

// The body in chunks of 64 KiB, as a client that does not tell the length sends it.
QByteArray chunked(const QByteArray& body)
{
    // Each chunk is its length in hex, CRLF, the bytes, CRLF, and a zero-length chunk ends the
    // body. A body of kBodyLimit + 1 bytes becomes sixteen chunks headed "10000" and one headed
    // "1".
    QByteArray out;
    for (int at = 0; at < body.size(); at += 64 * 1024) {
        const QByteArray chunk = body.mid(at, 64 * 1024);
        out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    return out + "0\r\n\r\n";
}

} // namespace

class tst_ServicesProgram : public QObject
{
    Q_OBJECT

private:
    // Returns an empty path if the file cannot be written. The caller then passes that empty path
    // on as the argument.
    QString writeFile(const QString& name, const QByteArray& content)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(content);
        return file.fileName();
    }

    QTemporaryDir m_dir;
    // Listens for the whole run, so the "port in use" row can point the process at a port that is
    // certainly taken.
    QTcpServer m_busyPort;

private slots:
    void initTestCase() { QVERIFY(m_busyPort.listen(QHostAddress::LocalHost)); }

    void startsPrintsItsPortAndStopsOnSigterm()
    {
        // Unlike the meeting tests, each test here starts and stops its own process, so no state
        // carries between them.
        ServicesProcess services;
        QVERIFY(services.start());
        QVERIFY(services.port() > 0);
        QCOMPARE(services
                     .post(QStringLiteral("/dov/v1/version/checkversion"),
                           {{"versionNum", "1.0.0"}, {"clientType", "windows"}})
                     .json.value(QStringLiteral("respCode"))
                     .toString(),
                 QStringLiteral("200"));
        // A client that keeps its connection open does not hold the stop up.
        QTcpSocket idle;
        // This connection gets its answer and then stays open. terminate must still return 0 while
        // it is attached.
        idle.connectToHost(QHostAddress::LocalHost, quint16(services.port()));
        QVERIFY(idle.waitForConnected(10000));
        idle.write(
            "POST /dov/v1/user/info HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n");
        QVERIFY(idle.waitForReadyRead(10000));
        QCOMPARE(services.terminate(), 0);
        QVERIFY2(!hasSanitizerReport(services.errorOutput()), qPrintable(services.errorOutput()));
    }

    // A stop that comes as soon as the port is printed, while the server may still be
    // getting ready to serve, is taken all the same.
    void stopsOnSigtermAsSoonAsItsPortIsPrinted()
    {
        // Ten start-stop rounds in a row, with no request between printing the port and the stop.
        for (int start = 0; start < 10; ++start) {
            ServicesProcess services;
            QVERIFY(services.start());
            QCOMPARE(services.terminate(), 0);
        }
    }

    // Status 2 is expected for a command line that cannot be used, and 1 for one that parses but
    // fails at start-up. "message" must appear somewhere in the error output.
    void startRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString digest = md5(QStringLiteral("secret123"));
        // Writes the JSON under the given name in m_dir and returns a command line that listens on
        // any free port with that file as the seed.
        const auto seed = [&](const char* name, const QString& json) {
            return QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                               QStringLiteral("--seed"),
                               writeFile(QLatin1String(name), json.toUtf8())};
        };
        QTest::newRow("no port") << QStringList() << 2 << "--port";
        QTest::newRow("port not a number") << QStringList{"--port", "web"} << 2 << "--port";
        QTest::newRow("port out of range") << QStringList{"--port", "70000"} << 2 << "--port";
        QTest::newRow("certificate without key")
            << QStringList{"--port", "0", "--cert", TestHttpServer::serverCertificateFile()} << 2
            << "--key";
        QTest::newRow("unknown option")
            << QStringList{"--port", "0", "--verbose"} << 2 << "verbose";
        QTest::newRow("stray argument") << QStringList{"--port", "0", "extra"} << 2 << "extra";
        QTest::newRow("failing path missing")
            << QStringList{"--port", "0", "--fail-once"} << 2 << "fail-once";
        // The port is given explicitly rather than as 0, so the process must fail to listen and
        // exit with 1.
        QTest::newRow("port in use")
            << QStringList{"--port", QString::number(m_busyPort.serverPort())} << 1
            << "cannot listen";
        QTest::newRow("certificate missing")
            << QStringList{"--port", "0",
                           "--cert", m_dir.filePath("none.pem"),
                           "--key",  TestHttpServer::serverKeyFile()}
            << 1 << "certificate";
        QTest::newRow("seed missing")
            << QStringList{"--port", "0", "--seed", m_dir.filePath("none.json")} << 1
            << "none.json";
        QTest::newRow("seed not JSON") << seed("a.json", "{users") << 1 << "not a JSON object";
        QTest::newRow("seed without users")
            << seed("b.json", "{\"people\": []}") << 1 << "\"users\"";
        QTest::newRow("seed password in clear")
            << seed("c.json", R"({"users": [{"phone": "13800000001", "pwd": "secret123"}]})") << 1
            << "MD5";
        // The digest is valid, so the refusal can only come from the extra key "password".
        QTest::newRow("seed key misspelt") << seed(
            "d.json",
            QStringLiteral(R"({"users": [{"phone": "13800000001", "pwd": "%1", "password": "x"}]})")
                .arg(digest)) << 1 << "unknown key \"password\"";
        // Users are counted from one in the message: the second entry repeats the first one's
        // phone.
        QTest::newRow("seed phone twice")
            << seed("e.json", QStringLiteral(R"({"users": [{"phone": "13800000001", "pwd": "%1"},
                                                         {"phone": "13800000001", "pwd": "%1"}]})")
                                  .arg(digest))
            << 1 << "user 2: phone 13800000001 is taken";
        QTest::newRow("seed screen name twice") << seed("f.json", QStringLiteral(R"({"users": [
                                  {"phone": "13800000001", "pwd": "%1", "screen": {"screenName": "会议室"}},
                                  {"phone": "13800000002", "pwd": "%1", "screen": {"screenName": "会议室"}}]})")
                                                                      .arg(digest))
                                                << 1 << "screenName";
        // The phone is a JSON number rather than a string, and the message names the key.
        QTest::newRow("seed value not text") << seed(
            "g.json",
            QStringLiteral(R"({"users": [{"phone": 13800000001, "pwd": "%1"}]})").arg(digest))
                                             << 1 << "\"phone\" is not a text";
    }

    void startRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        ServicesProcess services;
        // runToEnd returns the exit status. An empty first output line shows that no port was ever
        // printed.
        QCOMPARE(services.runToEnd(arguments), status);
        QVERIFY2(services.errorOutput().contains(message), qPrintable(services.errorOutput()));
        QCOMPARE(services.outputLine(0), QString());
        QVERIFY(!hasSanitizerReport(services.errorOutput()));
    }

    void seededUsersSignIn()
    {
        // The first user has every id set explicitly, while the second has only a phone and a
        // password digest, so the service must make up the rest.
        const QString seed = writeFile(
            QStringLiteral("seed.json"),
            QStringLiteral(R"({"users": [{"phone": "13800000001", "pwd": "%1",
                                           "uid": "500", "nickName": "老王", "email": "w@example.org",
                                           "pic": "icon_05", "serviceId": "svc-w",
                                           "screen": {"screenId": "77", "screenName": "老王的会议室",
                                                      "screenPwd": "9x", "confId": "4242"}},
                                           {"phone": "13800000002", "pwd": "%1"}]})")
                .arg(md5(QStringLiteral("secret123")))
                .toUtf8());
        ServicesProcess services;
        QVERIFY(services.start({QStringLiteral("--seed"), seed}));
        const QJsonObject first = services
                                      .post(QStringLiteral("/dov/v1/user/login"),
                                            {{"account", "13800000001"}, {"pwd", md5("secret123")}})
                                      .json;
        QCOMPARE(first.value(QStringLiteral("respCode")).toString(), QStringLiteral("200"));
        const QJsonObject user = first.value(QStringLiteral("user")).toObject();
        QCOMPARE(user.value(QStringLiteral("uid")).toString(), QStringLiteral("500"));
        QCOMPARE(user.value(QStringLiteral("nickName")).toString(), QStringLiteral("老王"));
        QCOMPARE(user.value(QStringLiteral("serviceId")).toString(), QStringLiteral("svc-w"));
        const QJsonObject screen = first.value(QStringLiteral("screen")).toObject();
        QCOMPARE(screen.value(QStringLiteral("screenName")).toString(),
                 QStringLiteral("老王的会议室"));
        QCOMPARE(screen.value(QStringLiteral("confId")).toString(), QStringLiteral("4242"));
        // The share URL ends with the seeded screenId as its id parameter.
        QVERIFY(
            screen.value(QStringLiteral("shareUrl")).toString().endsWith(QStringLiteral("?id=77")));

        // The user without ids gets them, distinct from the seeded ones.
        const QJsonObject second = services
                                       .post(
                                           QStringLiteral("/dov/v1/user/login"),
                                           {{"account", "13800000002"}, {"pwd", md5("secret123")}})
                                       .json;
        QCOMPARE(second.value(QStringLiteral("respCode")).toString(), QStringLiteral("200"));
        const QJsonObject other = second.value(QStringLiteral("screen")).toObject();
        QVERIFY(!other.value(QStringLiteral("screenName")).toString().isEmpty());
        // The second user's generated confId must not collide with the seeded "4242".
        QVERIFY(other.value(QStringLiteral("confId")).toString() != QStringLiteral("4242"));
        QCOMPARE(services.terminate(), 0);
    }

    // Each --fail-once costs the path one request answered with 500; the requests after
    // them, and other paths, are served as usual.
    void pathMadeToFailAnswers500ThenServes()
    {
        const QString login = QStringLiteral("/dov/v1/user/login");
        ServicesProcess services;
        // The same path is named twice, which makes two failures for it.
        QVERIFY(services.start(
            {QStringLiteral("--fail-once"), login, QStringLiteral("--fail-once"), login}));
        const Items signIn{{"account", "13800000001"}, {"pwd", md5("secret123")}};
        // Another path is unaffected by the failures queued for login.
        QCOMPARE(services.post(QStringLiteral("/dov/v1/user/tmpuser"), {{"uid", ""}}).status, 200);
        for (int failure = 0; failure < 2; ++failure) {
            const ServicesProcess::Reply reply = services.post(login, signIn);
            QCOMPARE(reply.status, 500);
            QCOMPARE(reply.json.value(QStringLiteral("respCode")).toString(),
                     QStringLiteral("500"));
        }
        const ServicesProcess::Reply served = services.post(login, signIn);
        QCOMPARE(served.status, 200);
        // The third request is served normally: HTTP 200 with the service's own code rather than
        // 500.
        QCOMPARE(served.json.value(QStringLiteral("respCode")).toString(), QStringLiteral("10004"));
        QCOMPARE(services.terminate(), 0);
        // The log records each failed request as "path status=500 code=500", exactly once per
        // --fail-once.
        QCOMPARE(services.errorOutput().count(login + QStringLiteral(" status=500 code=500")), 2);
    }

    // Off the network its port refuses connections; back on it, on the same port, the
    // sign-ins made before still hold. It stops as usual while off.
    void offTheNetworkAndBackKeepsWhatItKnows()
    {
        ServicesProcess services;
        QVERIFY(services.start());
        // A temporary user's token, used after the network comes back to show the session
        // survived.
        const QString token = services.post(QStringLiteral("/dov/v1/user/tmpuser"), {{"uid", ""}})
                                  .json.value(QStringLiteral("token"))
                                  .toString();
        QVERIFY(!token.isEmpty());
        QVERIFY(services.switchNetwork(QStringLiteral("not listening")));
        QTcpSocket refused;
        refused.connectToHost(QHostAddress::LocalHost, quint16(services.port()));
        // While off, a connection is refused outright rather than left hanging. The error code
        // tells a refusal apart from a time-out.
        QVERIFY(!refused.waitForConnected(10000));
        QCOMPARE(refused.error(), QAbstractSocket::ConnectionRefusedError);
        // Comes back on the same port, so the token issued earlier can be renewed at the old
        // address.
        QVERIFY(services.switchNetwork(
            QStringLiteral("listening on 127.0.0.1:%1").arg(services.port())));
        const QJsonObject renewed =
            services.post(QStringLiteral("/dov/v1/user/updatetoken"), {{"token", token}}).json;
        QCOMPARE(renewed.value(QStringLiteral("respCode")).toString(), QStringLiteral("200"));
        // Turned off again before terminate, so a stop while not listening is tested as well.
        QVERIFY(services.switchNetwork(QStringLiteral("not listening")));
        QCOMPARE(services.terminate(), 0);
        QVERIFY2(!hasSanitizerReport(services.errorOutput()), qPrintable(services.errorOutput()));
    }

    void servesHttpsWithTheGivenCertificate()
    {
        ServicesProcess services;
        QVERIFY(services.start({QStringLiteral("--cert"), TestHttpServer::serverCertificateFile(),
                                QStringLiteral("--key"), TestHttpServer::serverKeyFile()}));
        const ServicesProcess::Reply reply = services.post(QStringLiteral("/dov/v1/user/tmpuser"),
                                                           {{"uid", ""}});
        QCOMPARE(reply.status, 200);
        // The share URL follows the transport: https, with the process's own host and port.
        QVERIFY(
            reply.json.value(QStringLiteral("screen"))
                .toObject()
                .value(QStringLiteral("shareUrl"))
                .toString()
                .startsWith(
                    QStringLiteral("https://127.0.0.1:%1/joinmeeting?id=").arg(services.port())));
        QCOMPARE(services.terminate(), 0);
    }

    // User paths answer a malformed form with respCode 10002 and a JSON body with 10001. The
    // meeting path answers with code 400. The HTTP status is 200 in every row.
    void malformedBodyGetsTheServicesFailureCode_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("codeKey");
        QTest::addColumn<QString>("expected");
        const QString login = QStringLiteral("/dov/v1/user/login");
        const QString join = QStringLiteral("/api/v1/conference/joinmeeting");
        QTest::newRow("broken escape") << login << QByteArray("account=1&pwd=%zz") << "respCode"
                                       << "10002";
        QTest::newRow("cut escape") << login << QByteArray("account=1&pwd=%4") << "respCode"
                                    << "10002";
        QTest::newRow("not UTF-8") << login << QByteArray("account=%FF%FE&pwd=1") << "respCode"
                                   << "10002";
        QTest::newRow("raw bytes not UTF-8")
            << login << QByteArray("account=\xC3\x28&pwd=1") << "respCode"
            << "10002";
        // A name repeated in the form counts as malformed, not as the first or last value winning.
        QTest::newRow("item named twice")
            << login << QByteArray("account=1&account=2&pwd=1") << "respCode"
            << "10002";
        QTest::newRow("item without a name") << login << QByteArray("=1&pwd=1") << "respCode"
                                             << "10002";
        QTest::newRow("JSON body") << login << QByteArray("{\"account\":\"1\"}") << "respCode"
                                   << "10001";
        QTest::newRow("meeting: broken escape") << join << QByteArray("uid=%%") << "code"
                                                << "400";
        QTest::newRow("meeting: empty body") << join << QByteArray() << "code"
                                             << "400";
    }

    void malformedBodyGetsTheServicesFailureCode()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, codeKey);
        QFETCH(QString, expected);
        ServicesProcess services;
        QVERIFY(services.start());
        // postRaw sends the bytes exactly as given, without encoding them as a form.
        const ServicesProcess::Reply reply = services.postRaw(path, body);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.json.value(codeKey).toString(), expected);
        QVERIFY(!reply.json.value(QStringLiteral("codeDesc")).toString().isEmpty());
        // The service goes on serving.
        QCOMPARE(services.post(path, {}).status, 200);
        QCOMPARE(services.terminate(), 0);
    }

    void formValuesAreDecoded()
    {
        ServicesProcess services;
        QVERIFY(services.start());
        const QString token = services.post(QStringLiteral("/dov/v1/user/tmpuser"), {{"uid", ""}})
                                  .json.value(QStringLiteral("token"))
                                  .toString();
        // "+" is a blank, escapes are UTF-8, "&" and "=" arrive escaped.
        const QByteArray body = "token=" + token.toLatin1()
                                + "&screenName=%E6%94%BE+%E6%98%A0%26%3D&screenPwd=a%2Bb";
        const QJsonObject screen = services.postRaw(QStringLiteral("/dov/v1/screen/update"), body)
                                       .json.value(QStringLiteral("screen"))
                                       .toObject();
        QCOMPARE(screen.value(QStringLiteral("screenName")).toString(), QStringLiteral("放 映&="));
        QCOMPARE(screen.value(QStringLiteral("screenPwd")).toString(), QStringLiteral("a+b"));
        QCOMPARE(services.terminate(), 0);
    }

    void requestsOutsideTheServicesGetJson_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("bodySize");
        QTest::addColumn<int>("status");
        // Each row gets a JSON answer whose respCode repeats the HTTP status: 404 for unknown
        // paths, 405 for a GET, 413 for a two-megabyte body against the one-megabyte limit, and
        // 400 for a line that is not HTTP.
        QTest::newRow("unknown path")
            << QByteArray("POST /dov/v1/user/nothing HTTP/1.1") << 0 << 404;
        QTest::newRow("path of another product")
            << QByteArray("POST /other/v1/user/login HTTP/1.1") << 0 << 404;
        QTest::newRow("GET of a request")
            << QByteArray("GET /dov/v1/user/login HTTP/1.1") << 0 << 405;
        QTest::newRow("body too large")
            << QByteArray("POST /dov/v1/user/feedback HTTP/1.1") << 2 * 1024 * 1024 << 413;
        QTest::newRow("not HTTP") << QByteArray("HELLO") << 0 << 400;
    }

    void requestsOutsideTheServicesGetJson()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, bodySize);
        QFETCH(int, status);
        ServicesProcess services;
        QVERIFY(services.start());
        QTcpSocket socket;
        QVERIFY(connectTo(socket, services));
        // The same headers follow every head line, including "HELLO", so only the first line
        // differs between rows.
        socket.write(head + "\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(bodySize)
                     + "\r\n\r\n" + QByteArray(bodySize, 'a'));
        const QByteArray answer = readAnswer(socket);
        QVERIFY2(answer.startsWith("HTTP/1.1 " + QByteArray::number(status) + ' '),
                 answer.constData());
        const QJsonObject json = parseAnswer(answer).second;
        QCOMPARE(json.value(QStringLiteral("respCode")).toString(), QString::number(status));
        QVERIFY(!json.value(QStringLiteral("codeDesc")).toString().isEmpty());
        // Dropped before terminate so the open socket plays no part in the stop.
        socket.abort();
        QCOMPARE(services.terminate(), 0);
    }

    // Every body has one limit, however it arrives: up to it a body is taken, a longer one
    // gets 413 without being kept.
    void bodyLimitHoldsHoweverTheBodyArrives_data()
    {
        QTest::addColumn<bool>("inChunks");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("status");
        const QByteArray form = "application/x-www-form-urlencoded";
        // The same five sizes are sent both with Content-Length and chunked, so the limit cannot
        // depend on how the length is announced.
        for (const bool inChunks : {false, true}) {
            const char* how = inChunks ? "in chunks" : "with its length";
            // 9000 bytes is more than 8 KiB but well under the limit, so it must be taken.
            QTest::addRow("form %s, past 8 KiB", how) << inChunks << form << 9000 << 200;
            QTest::addRow("form %s, at the limit", how) << inChunks << form << kBodyLimit << 200;
            QTest::addRow("form %s, a byte past the limit", how)
                << inChunks << form << kBodyLimit + 1 << 413;
            QTest::addRow("form %s, twice the limit", how)
                << inChunks << form << 2 * kBodyLimit << 413;
            // A text/plain body obeys the same limit as a form.
            QTest::addRow("text %s, a byte past the limit", how)
                << inChunks << QByteArray("text/plain") << kBodyLimit + 1 << 413;
        }
    }

    void bodyLimitHoldsHoweverTheBodyArrives()
    {
        QFETCH(bool, inChunks);
        QFETCH(QByteArray, type);
        QFETCH(int, size);
        QFETCH(int, status);
        ServicesProcess services;
        QVERIFY(services.start());
        // Made before the connection stands and sent as soon as it does, so that the time
        // the services give a request is not spent building its body.
        const QByteArray body = formOfSize(size);
        const QByteArray request =
            "POST " + kFeedback.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + type
            + "\r\n"
            + (inChunks ? "Transfer-Encoding: chunked\r\n\r\n" + chunked(body)
                        : "Content-Length: " + QByteArray::number(size) + "\r\n\r\n" + body);
        QTcpSocket socket;
        QVERIFY(connectTo(socket, services));
        socket.write(request);
        // Pushes the whole request out before waiting, so a large body is not held back in the
        // socket's buffer.
        QVERIFY(socket.flush());
        const QPair<int, QJsonObject> answer = parseAnswer(readAnswer(socket));
        QCOMPARE(answer.first, status);
        // respCode is "413" when the status is 413 and something else otherwise.
        QCOMPARE(answer.second.value(QStringLiteral("respCode")).toString() == "413",
                 status == 413);
        // The connection serves the next request.
        socket.write("POST /dov/v1/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                     "Content-Length: 0\r\n\r\n");
        QCOMPARE(parseAnswer(readAnswer(socket)).first, 200);
        socket.abort();
        QCOMPARE(services.terminate(), 0);
        QVERIFY2(!hasSanitizerReport(services.errorOutput()), qPrintable(services.errorOutput()));
    }

    // A client silent in the middle of its body past the read time-out is refused and let
    // go: what it sends after is the rest of that body, never a request of its own.
    void clientSilentInItsBodyIsRefusedAndLetGo()
    {
        ServicesProcess services;
        QVERIFY(services.start());
        QTcpSocket socket;
        QVERIFY(connectTo(socket, services));
        // A complete nine-byte chunk holding "feedback=" with no further chunk or terminator. The
        // service waits out its read time-out and answers 400.
        socket.write("POST " + kFeedback.toLatin1()
                     + " HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                       "9\r\nfeedback=");
        QCOMPARE(parseAnswer(readAnswer(socket)).first, 400);
        // Lines a server would answer as requests of their own.
        socket.write("4\r\ntext\r\nGET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QVERIFY(socket.waitForDisconnected(10000));
        QCOMPARE(socket.readAll(), QByteArray());
        QCOMPARE(services.terminate(), 0);
        // Only the refused request is logged; nothing sent afterwards became a request.
        QCOMPARE(services.errorOutput().count("status="), 1);
    }

    // A feedback of a thousand Chinese characters is nine thousand bytes as a form.
    void longFeedbackIsTaken()
    {
        ServicesProcess services;
        QVERIFY(services.start());
        const QString token = services.post(QStringLiteral("/dov/v1/user/tmpuser"), {{"uid", ""}})
                                  .json.value(QStringLiteral("token"))
                                  .toString();
        const ServicesProcess::Reply reply = services.post(
            kFeedback, {{"token", token}, {"feedback", QString(1000, QChar(0x58f0))}});
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.json.value(QStringLiteral("respCode")).toString(), QStringLiteral("200"));
        QCOMPARE(services.terminate(), 0);
    }

    // A form of a hundred thousand items is decoded at once, and while it is, other
    // clients are served.
    void longFormHoldsNobodyUp()
    {
        ServicesProcess services;
        QVERIFY(services.start());
        QByteArray form;
        // Items like "k0=&k1=&..." are added until the form is within 16 bytes of kBodyLimit. The
        // last item adds fewer than 16 bytes, so the form stays under the limit.
        for (int item = 0; form.size() < kBodyLimit - 16; ++item)
            form += "k" + QByteArray::number(item) + "=&";
        ServicesProcess::Reply longOne;
        // A hundred thousand items take the services a few seconds under the sanitizers,
        // many times that on a loaded machine.
        std::thread sender([&] { longOne = services.postRaw(kFeedback, form, 90000); });
        const ServicesProcess::Reply other = services.post(
            QStringLiteral("/dov/v1/version/checkversion"),
            {{"versionNum", "1.0.0"}, {"clientType", "windows"}});
        sender.join();
        QVERIFY2(other.status == 200, qPrintable(other.failure));
        QVERIFY2(longOne.status == 200, qPrintable(longOne.failure));
        // Any respCode is accepted; the point is that the long form got a JSON answer at all.
        QVERIFY(!longOne.json.value(QStringLiteral("respCode")).toString().isEmpty());
        QCOMPARE(services.terminate(), 0);
    }

    // Clients that send a header line every two seconds, more of them than the machine
    // has processors, a byte every half second, or nothing at all, more of them than the
    // services have threads, keep nobody else waiting: the answer comes while every one of
    // them is still attached.
    void slowClientsHoldNobodyUp_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("opening");
        QTest::addColumn<QByteArray>("drip");
        QTest::addColumn<int>("intervalMs");
        const QByteArray requestLine = "POST /dov/v1/user/info HTTP/1.1\r\n";
        // At least eight clients, and at least one more than the processor count.
        QTest::newRow("a header line every two seconds")
            << qMax(8, QThread::idealThreadCount() + 1) << requestLine
            << QByteArray("X-Slow: 1\r\n") << 2000;
        QTest::newRow("a byte every half second, more clients than threads")
            << 100 << requestLine << QByteArray("a") << 500;
        // Empty opening and drip: these clients connect and never send a byte.
        QTest::newRow("silent, more clients than threads")
            << 100 << QByteArray() << QByteArray() << 500;
    }

    void slowClientsHoldNobodyUp()
    {
        QFETCH(int, count);
        QFETCH(QByteArray, opening);
        QFETCH(QByteArray, drip);
        QFETCH(int, intervalMs);
        ServicesProcess services;
        QVERIFY(services.start());
        // Kept as unique_ptr because QTcpSocket cannot be copied or moved, and the vector
        // reallocates while it grows.
        std::vector<std::unique_ptr<QTcpSocket>> slow;
        for (int i = 0; i < count; ++i) {
            slow.push_back(std::make_unique<QTcpSocket>());
            slow.back()->connectToHost(QHostAddress::LocalHost, quint16(services.port()));
            QVERIFY(slow.back()->waitForConnected(10000));
            slow.back()->write(opening);
            // flush is only required when there is something to send; for silent clients it would
            // return false.
            QVERIFY(opening.isEmpty() || slow.back()->flush());
        }
        QTimer dripping;
        // Runs on the event loop, which QTRY_VERIFY_WITH_TIMEOUT keeps spinning, so the slow
        // clients keep dripping while the test waits for the answer.
        QObject::connect(&dripping, &QTimer::timeout, &dripping, [&] {
            for (const auto& socket : slow)
                socket->write(drip);
        });
        dripping.start(intervalMs);

        // The answer does not wait for a slow client to be let go, 20 s after it came.
        QTcpSocket client;
        QByteArray answer;
        // Collects the answer as it arrives on the event loop, because the main thread stays in
        // the QTRY wait and never blocks on this socket.
        QObject::connect(&client, &QTcpSocket::readyRead, &client,
                         [&] { answer += client.readAll(); });
        QVERIFY(connectTo(client, services));
        client.write("POST /dov/v1/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                     "Content-Length: 0\r\n\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(isWhole(answer), 60000);
        QCOMPARE(parseAnswer(answer).first, 200);
        // Every slow client must still be connected after the answer, showing the answer did not
        // wait for any of them to be let go.
        const auto attached = std::count_if(slow.begin(), slow.end(), [](const auto& socket) {
            return socket->state() == QAbstractSocket::ConnectedState;
        });
        QCOMPARE(int(attached), count);
        dripping.stop();
        // Closes the slow sockets before the stop.
        slow.clear();
        QCOMPARE(services.terminate(), 0);
    }

    // A client whose first request comes a while after it connected (its program was
    // busy) is served: the wait for it is a read's, not the short one for a connection
    // kept open after its request.
    void lateFirstRequestIsServed()
    {
        ServicesProcess services;
        QVERIFY(services.start());
        QTcpSocket client;
        QVERIFY(connectTo(client, services));
        // Longer than a kept-open connection is waited for.
        QTest::qWait(1500);
        QCOMPARE(client.state(), QAbstractSocket::ConnectedState);
        client.write("POST /dov/v1/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                     "Content-Length: 0\r\n\r\n");
        QCOMPARE(parseAnswer(readAnswer(client)).first, 200);
        QCOMPARE(services.terminate(), 0);
    }

    // Many clients connecting at once, each sending its request as soon as it is
    // connected, all get answers.
    void burstOfConnectionsIsAnswered()
    {
        ServicesProcess services;
        QVERIFY(services.start());
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        // Sized once and never resized, so each readyRead lambda's reference to its own QByteArray
        // stays valid.
        std::vector<QByteArray> answers(200);
        for (QByteArray& answer : answers) {
            clients.push_back(std::make_unique<QTcpSocket>());
            QTcpSocket* client = clients.back().get();
            // The QTcpSocket objects live on the heap, so the raw pointer captured here survives
            // the growth of clients.
            QObject::connect(client, &QTcpSocket::readyRead, client,
                             [client, &answer] { answer += client->readAll(); });
            QVERIFY(connectTo(*client, services));
            client->write("POST /dov/v1/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                          "Content-Length: 0\r\n\r\n");
            QVERIFY(client->flush());
        }
        const auto answered = [&answers] {
            return int(std::count_if(answers.begin(), answers.end(), [](const QByteArray& answer) {
                return isWhole(answer) && parseAnswer(answer).first == 200;
            }));
        };
        // Waits up to 60 s for all two hundred to hold a whole 200 answer.
        QTRY_COMPARE_WITH_TIMEOUT(answered(), int(answers.size()), 60000);
        for (const auto& client : clients)
            client->abort();
        QCOMPARE(services.terminate(), 0);
    }

    void requestLogHidesSecrets()
    {
        ServicesProcess services;
        QVERIFY(services.start());
        const QString phone = QStringLiteral("13800000001");
        services.post(QStringLiteral("/dov/v1/user/sendcode"),
                      {{"phone", phone}, {"reqType", "1"}});
        // The verification code the service issued for this phone, obtained through
        // ServicesProcess.
        const QString verifyCode = services.waitForCode(phone);
        const QString digest = md5(QStringLiteral("pass-Word7"));
        services.post(QStringLiteral("/dov/v1/user/register"), {{"account", phone},
                                                                {"nickName", "张三"},
                                                                {"verifyCode", verifyCode},
                                                                {"email", "z@example.org"},
                                                                {"pwd", digest},
                                                                {"pic", "icon_02"}});
        const QJsonObject signedIn = services
                                         .post(QStringLiteral("/dov/v1/user/login"),
                                               {{"account", phone}, {"pwd", digest}})
                                         .json;
        const QString token = signedIn.value(QStringLiteral("token")).toString();
        const QString confId = signedIn.value(QStringLiteral("screen"))
                                   .toObject()
                                   .value(QStringLiteral("confId"))
                                   .toString();
        services.post(QStringLiteral("/dov/v1/screen/update"),
                      {{"token", token}, {"screenName", ""}, {"screenPwd", "Wp4q9"}});
        const QString paasToken = services
                                      .post(QStringLiteral("/api/v1/conference/joinmeeting"),
                                            {{"appId", "a"},
                                             {"secretKey", "k3y-S"},
                                             {"uid", "1"},
                                             {"phone", ""},
                                             {"email", ""},
                                             {"nickName", "n"},
                                             {"confId", confId},
                                             {"confPwd", "Wp4q9"},
                                             {"livePwd", ""},
                                             {"thirdAudioVersion", ""},
                                             {"thirdAudioId", ""},
                                             {"serviceId", ""}})
                                      .json.value(QStringLiteral("paasToken"))
                                      .toString();
        QVERIFY(!paasToken.isEmpty());
        QCOMPARE(services.terminate(), 0);

        const QStringList lines = services.errorOutput().split(QLatin1Char('\n'),
                                                               Qt::SkipEmptyParts);
        // Five requests were posted: sendcode, register, login, screen/update and joinmeeting.
        // Each gives one log line.
        QCOMPARE(lines.filter(QStringLiteral(" POST /")).size(), 5);
        // The register line lists the items in the order sent, with verifyCode and pwd shown as
        // ***.
        QVERIFY(!lines
                     .filter(QStringLiteral(
                         "/dov/v1/user/register status=200 code=200 account=13800000001 "
                         "nickName=张三 verifyCode=*** email=z@example.org pwd=***"))
                     .isEmpty());
        // The four-digit code could match a time stamp; the line above shows it hidden.
        for (const QString& secret :
             {digest, token, QStringLiteral("Wp4q9"), QStringLiteral("k3y-S"), paasToken})
            QVERIFY2(!services.errorOutput().contains(secret), qPrintable(secret));
    }
};

// A test main without a GUI application object; raw sockets and timers need only the event loop.
QTEST_GUILESS_MAIN(tst_ServicesProgram)
#include "tst_ServicesProgram.moc"
