/*
 * Exercises VokRestful, which sends VokRestfulRequest objects and reports each one by a signal. It
 * runs against a TestHttpServer made fresh for each test and, for replies that server never gives,
 * against a raw socket server. Outcome records the order of the signals a dispatcher emits.
 * SweepCounter counts its timer events, so a test can wait out a couple of sweeps and then show
 * that nothing more arrived. The cases cover ids, constructor defaults, refusing requests, a
 * single finish with unchanged bytes, errors and time-outs that release the request, reply
 * framing, the reply size limit, peer verification, CA files, and what the log leaves out or
 * keeps.
 */
#include "FifoInPlace.h"
#include "LogCapture.h"
#include "TestHttpServer.h"
#include "VokRestful.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QTemporaryDir>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

using Vok::VokRestful;
using Vok::VokRestfulRequest;

Q_DECLARE_METATYPE(QNetworkAccessManager::Operation)

namespace {

// Waits for an answer as long as a request waits for it: a loaded machine (sanitizers,
// parallel tests) can take seconds over a TLS handshake; a wait ends as soon as it holds.
const int kReplyWaitMs = 30000;
// Used by the size-limit test as its request time-out. Its wait for a first event is this plus 5
// s, so a cut that came from the time-out could still be told apart.
const int kLongBodyWaitMs = 120000;

// What a receiver saw of one dispatcher. A finished request is read and released, as
// the dispatcher's receivers must do; failed ones are left to the dispatcher.
class Outcome : public QObject
{
public:
    // Each signal appends its name to events in arrival order, so a test can compare the whole
    // sequence, such as "timeout" then "error".
    explicit Outcome(VokRestful* dispatcher)
    {
        connect(dispatcher, &VokRestful::signal_requestFinished, this,
                [this](VokRestfulRequest* request) {
                    events << QStringLiteral("finished");
                    finishedIds << request->getId();
                    // Headers and body are read inside the handler, because the request is
                    // scheduled for deletion on the next line.
                    replyHeaders = request->replayPtr()->rawHeaderPairs();
                    body = request->replayPtr()->readAll();
                    request->deleteLater();
                });
        connect(dispatcher, &VokRestful::signal_timeout, this,
                [this](VokRestfulRequest*) { events << QStringLiteral("timeout"); });
        connect(dispatcher, &VokRestful::signal_error, this,
                [this](VokRestfulRequest*, QNetworkReply::NetworkError code) {
                    events << QStringLiteral("error");
                    errors << code;
                });
        connect(dispatcher, &VokRestful::signal_sslErrors, this,
                [this](VokRestfulRequest*, const QList<QSslError>& list) {
                    events << QStringLiteral("sslErrors");
                    sslErrors += list;
                });
    }

    QStringList events;
    QList<int> finishedIds;
    QList<QNetworkReply::RawHeaderPair> replyHeaders;
    QByteArray body;
    QList<QNetworkReply::NetworkError> errors;
    QList<QSslError> sslErrors;
};

// Counts the time-out sweeps a dispatcher has run: its one timer is the sweep's. A sweep
// is counted as it starts and has ended when the event loop next gets control.
class SweepCounter : public QObject
{
public:
    // Counts through an event filter on the dispatcher, so the dispatcher needs no hook of its
    // own.
    explicit SweepCounter(VokRestful* dispatcher) { dispatcher->installEventFilter(this); }

    int sweeps = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            ++sweeps;
        // Returning false lets the timer event through, so counting never stops a sweep.
        return false;
    }
};

VokRestfulRequest* postRequest(
    const QUrl& url, const QByteArray& body,
    VokRestfulRequest::eRestfulType type = VokRestfulRequest::eRestfulType_Http)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    // The request is created with new and handed to send. A receiver releases a finished one, and
    // Outcome leaves failed ones to the dispatcher.
    auto* sent = new VokRestfulRequest(request, QNetworkAccessManager::PostOperation, body, type);
    // Generous, so a loaded machine (sanitizers, parallel tests) never turns a reply
    // into a time-out; the time-out test sets its own.
    sent->setTimeout(30000);
    return sent;
}

// Answers every request on 127.0.0.1 with the same bytes, then closes: for replies that the
// HTTP test server never gives (no length, an interim head, broken framing). Requests are
// GETs, whole once their head is.
class RawReplyServer : public QObject
{
public:
    explicit RawReplyServer(const QByteArray& reply)
        : m_reply(reply)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // Bytes are kept in a socket property across readyRead calls, because a request's
                // head can arrive in several pieces.
                const QByteArray seen = socket->property("seen").toByteArray() + socket->readAll();
                socket->setProperty("seen", seen);
                // The answered flag makes the reply go out once, even if more bytes follow the
                // head.
                if (seen.contains("\r\n\r\n") && !socket->property("answered").toBool()) {
                    socket->setProperty("answered", true);
                    socket->write(m_reply);
                    // Closing right after writing is what ends a reply that has no length.
                    socket->disconnectFromHost();
                }
            });
        });
    }

    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    QUrl url(const QString& path) const
    {
        // serverPort is only meaningful after listen has succeeded.
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

private:
    QTcpServer m_server;
    const QByteArray m_reply;
};

// A port nobody listens on: a server's port once that server has stopped.
int closedPort()
{
    TestHttpServer server;
    // If the server cannot start, port 0 is returned, and the URL then points at port 0.
    if (!server.start())
        return 0;
    const int port = server.port();
    // Stopping the server frees its port, so a connection to it is expected to be refused.
    server.stop();
    return port;
}

} // namespace

class tst_VokRestful : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Runs first: the id counter is process-wide.
    void idsStartAtOneAndAreSharedByAllDispatchers();

    void constructorsSetOperationBodyTypeAndTimeout_data();
    void constructorsSetOperationBodyTypeAndTimeout();
    void dataRolesStoreAndReplace();
    void refusesRequestsItCannotSend_data();
    void refusesRequestsItCannotSend();
    void finishesOnceWithReplyUnchanged_data();
    void finishesOnceWithReplyUnchanged();
    void receiverMayDeleteTheRequestAtOnce();
    void failureIsReportedAndRequestReleased_data();
    void failureIsReportedAndRequestReleased();
    void timeoutIsReportedThenAbortedAndReleased();
    void replyIsReadAsItsHeadFramesIt_data();
    void replyIsReadAsItsHeadFramesIt();
    void replyPastTheLimitIsCutOff_data();
    void replyPastTheLimitIsCutOff();
    void httpsVerifiesThePeer_data();
    void httpsVerifiesThePeer();
    void caFileIsTrustedOrRefusedWhole_data();
    void caFileIsTrustedOrRefusedWhole();
    void logsNoSecretOfUrlBodyOrReply();
    void sendLineKeepsPercentEscapes_data();
    void sendLineKeepsPercentEscapes();

private:
    std::unique_ptr<TestHttpServer> m_server;
};

void tst_VokRestful::initTestCase()
{
    // Registered so that these types can be carried by queued signals and stored in test data.
    qRegisterMetaType<VokRestfulRequest*>();
    qRegisterMetaType<QList<QSslError>>();
    qRegisterMetaType<QNetworkReply::NetworkError>();
}

void tst_VokRestful::init()
{
    // A fresh server for each test, so replies set and requests recorded in one test never leak
    // into the next.
    m_server.reset(new TestHttpServer);
    QVERIFY(m_server->start());
}

void tst_VokRestful::cleanup()
{
    m_server.reset();
}

void tst_VokRestful::idsStartAtOneAndAreSharedByAllDispatchers()
{
    m_server->setReply(QStringLiteral("/id"), 200, QByteArrayLiteral("{}"));
    VokRestful first;
    VokRestful second;
    Outcome firstOutcome(&first);
    Outcome secondOutcome(&second);

    // The ids go 1, 2, 3 across two dispatchers, which shows that one counter serves both.
    QCOMPARE(first.send(postRequest(m_server->url(QStringLiteral("/id")), "a=1")), 1);
    QCOMPARE(second.send(postRequest(m_server->url(QStringLiteral("/id")), "a=2")), 2);
    QCOMPARE(first.send(postRequest(m_server->url(QStringLiteral("/id")), "a=3")), 3);

    // Waits for all three events. The first dispatcher must then show exactly its two finishes,
    // for ids 1 and 3.
    QTRY_COMPARE_WITH_TIMEOUT(firstOutcome.events.size() + secondOutcome.events.size(), 3,
                              kReplyWaitMs);
    QCOMPARE(firstOutcome.events,
             QStringList({QStringLiteral("finished"), QStringLiteral("finished")}));
}

void tst_VokRestful::constructorsSetOperationBodyTypeAndTimeout_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QNetworkAccessManager::Operation>("operation");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<VokRestfulRequest::eRestfulType>("type");
    QTest::addColumn<int>("timeout");

    const auto https = VokRestfulRequest::eRestfulType_Https;
    // Only this form, from a QNetworkRequest with an operation, a body and a type, expects a 1000
    // ms time-out. Every other form expects 3000.
    QTest::newRow("request, operation, body, type")
        << 0 << QNetworkAccessManager::PostOperation << QByteArray("k=v") << https << 1000;
    QTest::newRow("request, operation, type")
        << 1 << QNetworkAccessManager::PostOperation << QByteArray() << https << 3000;
    // Forms given no operation expect CustomOperation and an empty body.
    QTest::newRow("request, type")
        << 2 << QNetworkAccessManager::CustomOperation << QByteArray() << https << 3000;
    // The URL form keeps the type it is given, here the https type.
    QTest::newRow("url, operation, body, type honours the type")
        << 3 << QNetworkAccessManager::PostOperation << QByteArray("k=v") << https << 3000;
    QTest::newRow("type") << 4 << QNetworkAccessManager::CustomOperation << QByteArray() << https
                          << 3000;
}

void tst_VokRestful::constructorsSetOperationBodyTypeAndTimeout()
{
    QFETCH(int, form);
    QFETCH(QNetworkAccessManager::Operation, operation);
    QFETCH(QByteArray, body);
    QFETCH(VokRestfulRequest::eRestfulType, type);
    QFETCH(int, timeout);

    const QUrl url(QStringLiteral("https://127.0.0.1/x"));
    std::unique_ptr<VokRestfulRequest> request;
    switch (form) {
    case 0:
        request.reset(new VokRestfulRequest(QNetworkRequest(url), operation, body, type));
        break;
    case 1:
        request.reset(new VokRestfulRequest(QNetworkRequest(url), operation, type));
        break;
    case 2:
        request.reset(new VokRestfulRequest(QNetworkRequest(url), type));
        break;
    case 3:
        request.reset(new VokRestfulRequest(url, operation, body, type));
        break;
    default:
        request.reset(new VokRestfulRequest(type));
        break;
    }
    QCOMPARE(request->operatorType(), operation);
    QCOMPARE(request->byteArray(), body);
    QCOMPARE(request->restfulType(), type);
    QCOMPARE(request->timeout(), timeout);
    // Before send, the id is 0, there is no reply, the request is not finished, and the send time
    // is invalid.
    QCOMPARE(request->getId(), 0);
    QVERIFY(!request->replayPtr());
    QVERIFY(!request->isFinished());
    QVERIFY(!request->sendDt().isValid());

    // Type 1 verifies the peer with Qt's secure protocols; it never turns verification off.
    const QSslConfiguration ssl = request->request().sslConfiguration();
    QCOMPARE(ssl.peerVerifyMode(), QSslSocket::VerifyPeer);
    QCOMPARE(ssl.protocol(), QSsl::SecureProtocols);
}

void tst_VokRestful::dataRolesStoreAndReplace()
{
    VokRestfulRequest request(VokRestfulRequest::eRestfulType_Http);
    QVERIFY(!request.data(VokRestfulRequest::eRestfulDataRole_Type).isValid());
    request.setData(VokRestfulRequest::eRestfulDataRole_Type, 3);
    // Setting the same role a second time replaces the first value, 3, with 9.
    request.setData(VokRestfulRequest::eRestfulDataRole_Type, 9);
    QCOMPARE(request.data(VokRestfulRequest::eRestfulDataRole_Type), QVariant(9));
    // Role 0 was never set, so it reads as an invalid QVariant.
    QVERIFY(!request.data(VokRestfulRequest::eRestfulDataRole(0)).isValid());
}

void tst_VokRestful::refusesRequestsItCannotSend_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("null request") << -1;
    // CustomOperation counts as no operation chosen, so send refuses it just as it refuses an
    // unknown one.
    QTest::newRow("no operation chosen (custom)") << int(QNetworkAccessManager::CustomOperation);
    QTest::newRow("unknown operation") << int(QNetworkAccessManager::UnknownOperation);
}

void tst_VokRestful::refusesRequestsItCannotSend()
{
    QFETCH(int, operation);
    VokRestful dispatcher;
    Outcome outcome(&dispatcher);
    SweepCounter counter(&dispatcher);
    std::unique_ptr<VokRestfulRequest> request;
    if (operation >= 0) {
        request.reset(
            new VokRestfulRequest(QNetworkRequest(m_server->url(QStringLiteral("/never"))),
                                  VokRestfulRequest::eRestfulType_Http));
        request->setOperatorType(QNetworkAccessManager::Operation(operation));
        // With a zero time-out, a request the dispatcher had kept would be due at once. Silence
        // over the sweeps below therefore shows it was not kept.
        request->setTimeout(0);
    }

    // A refusal returns -1, for a null request as well. The request keeps id 0 and gets no reply.
    QCOMPARE(dispatcher.send(request.get()), -1);

    // Let the time-out sweep run over the dispatcher a few times.
    QTRY_VERIFY(counter.sweeps >= 2);
    QVERIFY(outcome.events.isEmpty());
    // Nothing reached the server either.
    QVERIFY(m_server->requests().isEmpty());
    if (request) {
        QCOMPARE(request->getId(), 0);
        QVERIFY(!request->replayPtr());
    }
}

void tst_VokRestful::finishesOnceWithReplyUnchanged_data()
{
    QTest::addColumn<QNetworkAccessManager::Operation>("operation");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("reply");

    // The form body mixes non-ASCII text, a percent escape and a raw 0x01 byte, and the reply
    // holds non-ASCII JSON. The comparisons below then show the bytes pass through untouched.
    const QByteArray form = QStringLiteral("nickName=张三&email=a@b.cn&blob=%00\x01").toUtf8();
    const QByteArray json = QStringLiteral("{\"code\":\"200\",\"subject\":\"周会\"}").toUtf8();
    QTest::newRow("post") << QNetworkAccessManager::PostOperation << QByteArray("POST") << form
                          << json;
    QTest::newRow("put") << QNetworkAccessManager::PutOperation << QByteArray("PUT") << form
                         << json;
    QTest::newRow("get") << QNetworkAccessManager::GetOperation << QByteArray("GET") << QByteArray()
                         << json;
    // DELETE gets a reply that is not JSON and ends in CR LF and 0x7f, so the body must come back
    // byte for byte, not parsed or trimmed.
    QTest::newRow("delete") << QNetworkAccessManager::DeleteOperation << QByteArray("DELETE")
                            << QByteArray() << QByteArray("not json at all\r\n\x7f");
    // HEAD has no body in either direction, so both sides compare as empty.
    QTest::newRow("head") << QNetworkAccessManager::HeadOperation << QByteArray("HEAD")
                          << QByteArray() << QByteArray();
}

void tst_VokRestful::finishesOnceWithReplyUnchanged()
{
    QFETCH(QNetworkAccessManager::Operation, operation);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, reply);

    const QString path = QStringLiteral("/api/call");
    m_server->setReply(path, 200, reply, "text/plain; charset=utf-8");
    m_server->setHeader(path, "X-Trace", "t-17");
    VokRestful dispatcher;
    Outcome outcome(&dispatcher);
    SweepCounter counter(&dispatcher);
    QNetworkRequest networkRequest(m_server->url(path));
    networkRequest.setHeader(QNetworkRequest::ContentTypeHeader,
                             QByteArrayLiteral("application/octet-stream"));
    // A QPointer, so the test can see the moment the request is deleted.
    QPointer<VokRestfulRequest> request = new VokRestfulRequest(
        networkRequest, operation, body, VokRestfulRequest::eRestfulType_Http);

    const QDateTime before = QDateTime::currentDateTime();
    const int id = dispatcher.send(request);
    QVERIFY(id > 0);
    QCOMPARE(request->getId(), id);
    // The send time must fall between one second before the call and now.
    QVERIFY(request->sendDt() >= before.addMSecs(-1000)
            && request->sendDt() <= QDateTime::currentDateTime());

    // A list holding only id shows the request finished once.
    QTRY_COMPARE_WITH_TIMEOUT(outcome.finishedIds, QList<int>{id}, kReplyWaitMs);
    QCOMPARE(outcome.body, reply);
    QVERIFY(outcome.replyHeaders.contains(qMakePair(QByteArray("X-Trace"), QByteArray("t-17"))));
    const QList<TestHttpServer::Request> seen = m_server->requestsTo(path);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.at(0).method, method);
    QCOMPARE(seen.at(0).body, body);
    // The content type set on the request reaches the server as it was set.
    QCOMPARE(seen.at(0).header("content-type"), QByteArray("application/octet-stream"));

    // Nothing more arrives once the receiver owns the request.
    const int sweepsAtFinish = counter.sweeps;
    QTRY_VERIFY(counter.sweeps >= sweepsAtFinish + 2);
    QCOMPARE(outcome.events, QStringList{QStringLiteral("finished")});
}

void tst_VokRestful::receiverMayDeleteTheRequestAtOnce()
{
    const QString path = QStringLiteral("/api/once");
    m_server->setReply(path, 200, QByteArrayLiteral("{\"respCode\":\"200\"}"));
    VokRestful dispatcher;
    SweepCounter counter(&dispatcher);
    QByteArray body;
    int finished = 0;
    // A direct handler that deletes the request inside the signal itself.
    connect(&dispatcher, &VokRestful::signal_requestFinished, this,
            [&](VokRestfulRequest* request) {
                ++finished;
                body = request->replayPtr()->readAll();
                delete request;
            });
    QPointer<VokRestfulRequest> request = postRequest(m_server->url(path), "a=1");
    QVERIFY(dispatcher.send(request) > 0);

    // The QPointer turns null as soon as the handler deletes the request.
    QTRY_VERIFY_WITH_TIMEOUT(request.isNull(), kReplyWaitMs);
    QCOMPARE(body, QByteArrayLiteral("{\"respCode\":\"200\"}"));
    const int sweepsAtDelete = counter.sweeps;
    // Two sweeps after the deletion, finished is still 1, so the dispatcher emitted nothing more
    // for that request.
    QTRY_VERIFY(counter.sweeps >= sweepsAtDelete + 2);
    QCOMPARE(finished, 1);
}

void tst_VokRestful::failureIsReportedAndRequestReleased_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QNetworkReply::NetworkError>("code");

    // The "404" script sets nothing for the path, and the row expects ContentNotFoundError with no
    // body.
    QTest::newRow("404 without body") << "404" << QNetworkReply::ContentNotFoundError;
    QTest::newRow("500 with an unread body") << "500" << QNetworkReply::InternalServerError;
    QTest::newRow("connection dropped") << "drop" << QNetworkReply::RemoteHostClosedError;
    QTest::newRow("closed port") << "closed" << QNetworkReply::ConnectionRefusedError;
}

void tst_VokRestful::failureIsReportedAndRequestReleased()
{
    QFETCH(QString, script);
    QFETCH(QNetworkReply::NetworkError, code);

    const QString path = QStringLiteral("/fail");
    QUrl url = m_server->url(path);
    // Each script sets up the server or the URL differently. "404" leaves the path without a
    // reply.
    if (script == QLatin1String("500"))
        m_server->setReply(path, 500, QByteArrayLiteral("{\"codeDesc\":\"server trouble\"}"));
    else if (script == QLatin1String("drop"))
        m_server->setDrop(path);
    else if (script == QLatin1String("closed"))
        url.setPort(closedPort());

    VokRestful dispatcher;
    Outcome outcome(&dispatcher);
    QPointer<VokRestfulRequest> request = postRequest(url, "a=1");
    QVERIFY(dispatcher.send(request) > 0);

    // A null pointer here means the dispatcher released the failed request, since Outcome deletes
    // only finished ones.
    QTRY_VERIFY_WITH_TIMEOUT(request.isNull(), kReplyWaitMs);
    QCOMPARE(outcome.events, QStringList{QStringLiteral("error")});
    QCOMPARE(outcome.errors, QList<QNetworkReply::NetworkError>{code});
}

void tst_VokRestful::timeoutIsReportedThenAbortedAndReleased()
{
    const QString path = QStringLiteral("/slow");
    m_server->setReply(path, 200, QByteArrayLiteral("{}"));
    // A delay of 20 s against a 300 ms time-out.
    m_server->setDelay(path, 20000);
    VokRestful dispatcher;
    Outcome outcome(&dispatcher);
    QPointer<VokRestfulRequest> request = postRequest(m_server->url(path), "a=1");
    request->setTimeout(300);

    QVERIFY(dispatcher.send(request) > 0);
    // Waits until the server holds the request, so the time-out hits a request that is already in
    // flight.
    QVERIFY(m_server->waitForRequest(path));
    QTRY_VERIFY_WITH_TIMEOUT(request.isNull(), kReplyWaitMs);
    // The time-out is reported first. The abort that follows then ends the reply with
    // OperationCanceledError.
    QCOMPARE(outcome.events, QStringList({QStringLiteral("timeout"), QStringLiteral("error")}));
    QCOMPARE(outcome.errors,
             QList<QNetworkReply::NetworkError>{QNetworkReply::OperationCanceledError});
}

void tst_VokRestful::replyIsReadAsItsHeadFramesIt_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("body"); // finished with it; null: failed
    QTest::addColumn<QNetworkReply::NetworkError>("code");

    const auto none = QNetworkReply::NoError;
    // No Content-Length, so the body is whatever arrives before RawReplyServer closes.
    QTest::newRow("no length, ended by the close")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nuntil the close")
        << QByteArray("until the close") << none;
    // The 100 Continue head is skipped, and the body comes from the 200 that follows it.
    QTest::newRow("an interim head first")
        << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok")
        << QByteArray("ok") << none;
    // Chunk sizes are hex, 3 and A, giving "abc" and "0123456789", 13 bytes in all. The ";part=1"
    // extension and the X-Sum trailer do not enter the body.
    QTest::newRow("chunks with an extension and a trailer")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                      "3;part=1\r\nabc\r\nA\r\n0123456789\r\n0\r\nX-Sum: 13\r\n\r\n")
        << QByteArray("abc0123456789") << none;
    // The Location is not followed. The empty but non-null body column expects a finish with
    // nothing in it.
    QTest::newRow("a redirect is not followed")
        << QByteArray("HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n")
        << QByteArray("") << none;
    // A complete body with status 503 still ends as an error.
    QTest::newRow("an error status after its body")
        << QByteArray("HTTP/1.1 503 Busy\r\nContent-Length: 4\r\n\r\nbusy") << QByteArray()
        << QNetworkReply::ServiceUnavailableError;
    // 10 bytes are announced but 5 are sent before the close.
    QTest::newRow("a body shorter than its length")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort") << QByteArray()
        << QNetworkReply::RemoteHostClosedError;
    QTest::newRow("chunks ended by the close")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n")
        << QByteArray() << QNetworkReply::RemoteHostClosedError;
    // The size says 2, but 3 bytes follow.
    QTest::newRow("a chunk longer than its size")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n")
        << QByteArray() << QNetworkReply::ProtocolFailure;
    // "zz" is not a hex size.
    QTest::newRow("a chunk size that is no number")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n")
        << QByteArray() << QNetworkReply::ProtocolFailure;
    QTest::newRow("no HTTP at all") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n\r\n") << QByteArray()
                                    << QNetworkReply::ProtocolFailure;
    // A 200 KB head with no blank line, ended by the close.
    QTest::newRow("a head that never ends")
        << "HTTP/1.1 200 OK\r\nX-Pad: " + QByteArray(200 * 1024, 'a') << QByteArray()
        << QNetworkReply::ProtocolFailure;
}

// However the server frames its reply, the body comes as sent or the request fails.
void tst_VokRestful::replyIsReadAsItsHeadFramesIt()
{
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, body);
    QFETCH(QNetworkReply::NetworkError, code);

    RawReplyServer server(reply);
    QVERIFY(server.listen());
    VokRestful dispatcher;
    Outcome outcome(&dispatcher);
    QPointer<VokRestfulRequest> request = new VokRestfulRequest(
        QNetworkRequest(server.url(QStringLiteral("/raw"))), QNetworkAccessManager::GetOperation,
        QByteArray(), VokRestfulRequest::eRestfulType_Http);
    request->setTimeout(kReplyWaitMs);
    QVERIFY(dispatcher.send(request) > 0);

    QTRY_VERIFY_WITH_TIMEOUT(request.isNull(), kReplyWaitMs);
    // A null body column means the row expects a failure. An empty but non-null one expects a
    // finish with nothing.
    if (!body.isNull()) {
        QCOMPARE(outcome.events, QStringList{QStringLiteral("finished")});
        QCOMPARE(outcome.body, body);
        return;
    }
    QCOMPARE(outcome.events, QStringList{QStringLiteral("error")});
    QCOMPARE(outcome.errors, QList<QNetworkReply::NetworkError>{code});
}

void tst_VokRestful::replyPastTheLimitIsCutOff_data()
{
    QTest::addColumn<QByteArray>("body"); // a whole reply's
    QTest::addColumn<qint64>("endless");  // else: announced length, -1 none
    QTest::addColumn<int>("chunkBytes");  // of an endless body without a length; -1: the
                                          // body holds after a byte past the limit
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<int>("holdMs"); // the thread busy once the server has the request
    QTest::addColumn<bool>("cutOff");

    const qint64 limit = VokRestfulRequest::kMaxReplyBytes;
    const QByteArray octets = "application/octet-stream";
    // The limit's worth of padding plus the `{"pad":"` and `"}` wrapping: 10 bytes past the limit.
    const QByteArray json = "{\"pad\":\"" + QByteArray(int(limit), 'a') + "\"}";
    // Exactly the limit is still taken whole.
    QTest::newRow("at the limit") << QByteArray(int(limit), 'a') << qint64(0) << 0 << octets << 0
                                  << false;
    QTest::newRow("a byte past it")
        << QByteArray(int(limit) + 1, 'a') << qint64(0) << 0 << octets << 0 << true;
    QTest::newRow("JSON past it, which the server would compress")
        << json << qint64(0) << 0 << QByteArray("application/json") << 0 << true;
    // Only the announced length gives this one away, well before 300 MB could arrive.
    QTest::newRow("300 MB announced")
        << QByteArray() << qint64(300'000'000) << 0 << octets << 0 << true;
    // However small or large the chunks, the cut comes from the bytes read, never from the
    // time-out.
    QTest::newRow("streamed without a length in 4 KB chunks")
        << QByteArray() << qint64(-1) << 4 * 1024 << octets << 0 << true;
    QTest::newRow("streamed without a length in 64 KB chunks")
        << QByteArray() << qint64(-1) << 64 * 1024 << octets << 0 << true;
    QTest::newRow("streamed without a length in 1 MB chunks")
        << QByteArray() << qint64(-1) << 1024 * 1024 << octets << 0 << true;
    // The server sends one byte past the limit and then holds the connection open, so only the
    // byte count can end the request.
    QTest::newRow("a byte past the limit without a length, then nothing")
        << QByteArray() << qint64(-1) << -1 << octets << 0 << true;
    // Nothing reads the connection while the thread is busy, so nothing piles up meanwhile.
    QTest::newRow("streamed in 1 MB chunks while the thread is busy")
        << QByteArray() << qint64(-1) << 1024 * 1024 << octets << 1500 << true;
    QTest::newRow("streamed in 64 KB chunks while the thread is busy")
        << QByteArray() << qint64(-1) << 64 * 1024 << octets << 1500 << true;
}

// A reply past the limit ends in an error as soon as its length or its bytes tell, long
// before its time-out, having read at most one piece past the limit; the log says why.
void tst_VokRestful::replyPastTheLimitIsCutOff()
{
    QFETCH(QByteArray, body);
    QFETCH(qint64, endless);
    QFETCH(int, chunkBytes);
    QFETCH(QByteArray, contentType);
    QFETCH(int, holdMs);
    QFETCH(bool, cutOff);

    const QString path = QStringLiteral("/large");
    const qint64 limit = VokRestfulRequest::kMaxReplyBytes;
    // A held body, an endless body or a whole reply, chosen from the columns.
    if (body.isNull() && chunkBytes < 0)
        m_server->setHeldBody(path, limit + 1);
    else if (body.isNull())
        m_server->setEndlessBody(path, endless, chunkBytes);
    else
        m_server->setReply(path, 200, body, contentType);
    // The capture starts before the dispatcher exists, so every line it writes is caught.
    LogCapture log;
    VokRestful dispatcher;
    Outcome outcome(&dispatcher);
    QPointer<VokRestfulRequest> request = postRequest(m_server->url(path), "a=1");
    // Far beyond the cut's own time even on a busy machine: the cut never comes from it.
    request->setTimeout(kLongBodyWaitMs);

    QVERIFY(dispatcher.send(request) > 0);
    if (holdMs > 0) {
        QVERIFY(m_server->waitForRequest(path));
        // The thread is busy elsewhere (a long paint, a slow disk) while the body streams.
        QThread::msleep(ulong(holdMs));
    }
    // Started after the hold, so tookMs counts from the moment the thread is free again.
    QElapsedTimer sinceFree;
    sinceFree.start();
    // The first event is awaited for the request's time-out plus 5 s.
    QTRY_VERIFY_WITH_TIMEOUT(!outcome.events.isEmpty(), kLongBodyWaitMs + 5000);
    const qint64 tookMs = sinceFree.elapsed();
    // Asked as it is: a compressed reply would be inflated whole, past the limit.
    QCOMPARE(m_server->requestsTo(path).value(0).header("accept-encoding"), QByteArray("identity"));
    if (!cutOff) {
        QCOMPARE(outcome.events, QStringList{QStringLiteral("finished")});
        QCOMPARE(outcome.body, body);
        QVERIFY(!log.contains(QStringLiteral("cut off")));
        return;
    }
    // After the cut, the dispatcher releases the request.
    QTRY_VERIFY_WITH_TIMEOUT(request.isNull(), kReplyWaitMs);
    QVERIFY2(outcome.events == QStringList{QStringLiteral("error")},
             qPrintable(outcome.events.join(QLatin1Char(' '))));
    QCOMPARE(outcome.errors,
             QList<QNetworkReply::NetworkError>{VokRestfulRequest::kReplyTooLargeError});
    // The announced count may be -1 when there is no length. Group 1 captures the bytes received.
    const QRegularExpression cutLine(
        QStringLiteral("reply cut off past %1 bytes \\(-?\\d+ announced, (\\d+) received\\)")
            .arg(limit));
    QRegularExpressionMatch cut;
    // Keeps the first matching line.
    for (const QString& line : log.lines())
        if (!cut.hasMatch())
            cut = cutLine.match(line);
    QVERIFY2(cut.hasMatch(), qPrintable(log.lines().join(QLatin1Char('\n'))));
    const qint64 received = cut.captured(1).toLongLong();
    // At most one read of kReadBytes past the limit.
    QVERIFY2(received <= limit + VokRestfulRequest::kReadBytes,
             qPrintable(QStringLiteral("%1 bytes read").arg(received)));
    // Once the thread is free again, what waited in the network is read up to the cut: a
    // quiet machine takes some tens of milliseconds, a busy, sanitized one many times that.
    if (holdMs > 0)
        QVERIFY2(tookMs < 10000, qPrintable(QStringLiteral("cut after %1 ms").arg(tookMs)));
}

void tst_VokRestful::httpsVerifiesThePeer_data()
{
    QTest::addColumn<VokRestfulRequest::eRestfulType>("type");
    QTest::addColumn<bool>("trustTestCa");

    // Both request types are sent to a TLS server, and each must verify it.
    for (const auto type :
         {VokRestfulRequest::eRestfulType_Http, VokRestfulRequest::eRestfulType_Https}) {
        QTest::addRow("type %d, system CAs only", int(type)) << type << false;
        QTest::addRow("type %d, test CA added", int(type)) << type << true;
    }
}

void tst_VokRestful::httpsVerifiesThePeer()
{
    QFETCH(VokRestfulRequest::eRestfulType, type);
    QFETCH(bool, trustTestCa);

    TestHttpServer server;
    // The server runs TLS with a certificate that the test CA vouches for. The system CAs alone do
    // not accept it.
    QVERIFY(server.start(true));
    const QString path = QStringLiteral("/secure");
    server.setReply(path, 200, QByteArrayLiteral("{\"respCode\":\"200\"}"));

    VokRestful dispatcher;
    if (trustTestCa) {
        const QList<QSslCertificate> ca = QSslCertificate::fromPath(
            TestHttpServer::caCertificateFile());
        // The CA file holds exactly one certificate.
        QCOMPARE(ca.size(), 1);
        dispatcher.addCaCertificates(ca);
    }
    Outcome outcome(&dispatcher);
    QPointer<VokRestfulRequest> request = postRequest(server.url(path), "a=1", type);
    QVERIFY(dispatcher.send(request) > 0);

    if (trustTestCa) {
        QTRY_COMPARE_WITH_TIMEOUT(outcome.events, QStringList{QStringLiteral("finished")},
                                  kReplyWaitMs);
        QCOMPARE(outcome.body, QByteArrayLiteral("{\"respCode\":\"200\"}"));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(request.isNull(), kReplyWaitMs);
        // The handshake fails with sslErrors and then an error, and the server never sees a
        // request.
        QCOMPARE(outcome.events,
                 QStringList({QStringLiteral("sslErrors"), QStringLiteral("error")}));
        QCOMPARE(outcome.errors,
                 QList<QNetworkReply::NetworkError>{QNetworkReply::SslHandshakeFailedError});
        QVERIFY(!outcome.sslErrors.isEmpty());
        QVERIFY(server.requests().isEmpty());
    }
}

void tst_VokRestful::caFileIsTrustedOrRefusedWhole_data()
{
    QTest::addColumn<QString>("kind");       // "file", "none", "fifo" or "folder"
    QTest::addColumn<QByteArray>("content"); // a file's
    QTest::addColumn<QString>("logged");     // a warning's words; empty: taken

    // Read in the data function, so a missing CA or key file fails here.
    QFile ca(TestHttpServer::caCertificateFile());
    QVERIFY(ca.open(QIODevice::ReadOnly));
    const QByteArray pem = ca.readAll();
    QFile key(TestHttpServer::serverKeyFile());
    QVERIFY(key.open(QIODevice::ReadOnly));
    QByteArray broken = pem;
    // Overwrites 8 bytes, starting 10 bytes into the line after the first BEGIN marker, with
    // asterisks. This breaks that block's base64, so pem + broken has two blocks of which one
    // parses.
    broken.replace(broken.indexOf('\n', broken.indexOf("CERTIFICATE-----")) + 10, 8, "********");

    QTest::newRow("the server's CA") << "file" << pem << "";
    QTest::newRow("no such file") << "none" << QByteArray() << "cannot be read";
    QTest::newRow("not a certificate") << "file" << QByteArray("just some text\n") << "0 parse";
    // A key file holds no certificate block.
    QTest::newRow("a private key only") << "file" << key.readAll() << "0 certificate blocks";
    QTest::newRow("one block broken")
        << "file" << pem + broken << "2 certificate blocks of which 1 parse";
    QTest::newRow("a FIFO") << "fifo" << QByteArray() << "no regular file";
    QTest::newRow("a folder") << "folder" << QByteArray() << "no regular file";
}

// A CA file named by a service's settings: the server it signed is trusted, or else the
// file is refused whole and said so in the log, and the request fails verification. A
// path that names no regular file is refused without waiting on it.
void tst_VokRestful::caFileIsTrustedOrRefusedWhole()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, logged);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("service-ca.pem"));
    std::unique_ptr<FifoInPlace> fifo;
    if (kind == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    } else if (kind == QLatin1String("fifo")) {
        // A FIFO at the path. Opening one to read can block until a writer comes, so endsWithin
        // below bounds the call to 5 s.
        fifo = std::make_unique<FifoInPlace>(path);
        QVERIFY(fifo->isValid());
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    }
    TestHttpServer server;
    QVERIFY(server.start(true));
    const QString replyPath = QStringLiteral("/private-ca");
    server.setReply(replyPath, 200, QByteArrayLiteral("{\"respCode\":\"200\"}"));

    VokRestful dispatcher;
    // Created after the dispatcher, so the single entry below comes from addCaCertificateFile
    // alone.
    LogCapture log;
    bool taken = false;
    const auto add = [&] { taken = dispatcher.addCaCertificateFile(path); };
    if (fifo)
        QVERIFY2(fifo->endsWithin(5000, add), "the CA file was waited on");
    else
        add();
    // The file is taken exactly when no warning is expected.
    QCOMPARE(taken, logged.isEmpty());
    const QList<LogCapture::Entry> entries = log.entries();
    QCOMPARE(entries.size(), 1);
    // Info with "trusts" when the file is taken, Warn with "refused" and the reason when it is
    // not. Either way the line names the path.
    QCOMPARE(entries.first().level, logged.isEmpty() ? Vok::LogLevel::Info : Vok::LogLevel::Warn);
    QVERIFY2(entries.first().line.contains(path), qPrintable(entries.first().line));
    QVERIFY2(entries.first().line.contains(logged.isEmpty() ? QStringLiteral("trusts")
                                                            : QStringLiteral("refused")),
             qPrintable(entries.first().line));
    QVERIFY2(entries.first().line.contains(logged), qPrintable(entries.first().line));

    Outcome outcome(&dispatcher);
    QPointer<VokRestfulRequest> request = postRequest(server.url(replyPath), "a=1",
                                                      VokRestfulRequest::eRestfulType_Https);
    QVERIFY(dispatcher.send(request) > 0);
    // A refused file leaves the test CA untrusted, so the handshake fails and no request reaches
    // the server.
    if (logged.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(outcome.events, QStringList{QStringLiteral("finished")},
                                  kReplyWaitMs);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(request.isNull(), kReplyWaitMs);
        QCOMPARE(outcome.errors,
                 QList<QNetworkReply::NetworkError>{QNetworkReply::SslHandshakeFailedError});
        QVERIFY(server.requests().isEmpty());
    }
}

void tst_VokRestful::logsNoSecretOfUrlBodyOrReply()
{
    const QString path = QStringLiteral("/user/login");
    m_server->setReply(path, 200,
                       QByteArrayLiteral("{\"respCode\":\"200\",\"token\":\"reply-token-8841\"}"));
    LogCapture capture;
    VokRestful dispatcher;
    Outcome outcome(&dispatcher);
    QUrl url = m_server->url(path);
    // Puts a password in the URL's user info, which must not appear in the log.
    url.setUserInfo(QStringLiteral("lin:userinfo-pw-7731"));
    // An encoded blank in a secret value must not end its redaction early.
    url.setQuery(QStringLiteral("token=query%20token-5521&lang=zh"));
    // Secret fields sit beside a harmless nickName in the body.
    const QByteArray body = "account=13800000000&pwd=5f4dcc3b5aa765d61d8327deb882cf99"
                            "&verifyCode=834211&secretKey=app-secret-0042&nickName=lin";

    QVERIFY(dispatcher.send(postRequest(url, body)) > 0);
    QTRY_COMPARE_WITH_TIMEOUT(outcome.events, QStringList{QStringLiteral("finished")},
                              kReplyWaitMs);

    // The query reaches the server with its escape intact, so any hiding happens only in the log.
    QCOMPARE(m_server->requestsTo(path).value(0).query,
             QByteArray("token=query%20token-5521&lang=zh"));
    const QStringList lines = capture.lines();
    // The path must appear in the log. An empty log would pass the secret checks for nothing.
    QVERIFY2(capture.contains(path), qPrintable(lines.join(QLatin1Char('\n'))));
    for (const QString& secret :
         {QStringLiteral("token-5521"), QStringLiteral("userinfo-pw-7731"),
          QStringLiteral("5f4dcc3b5aa765d61d8327deb882cf99"), QStringLiteral("834211"),
          QStringLiteral("app-secret-0042"), QStringLiteral("reply-token-8841")})
        QVERIFY2(!capture.contains(secret),
                 qPrintable(secret + QLatin1String(" in:\n") + lines.join(QLatin1Char('\n'))));
}

void tst_VokRestful::sendLineKeepsPercentEscapes_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");

    // "nick=a%2Bb" is 10 bytes, and "%2" reads like an argument placeholder, next to the byte
    // count of 10.
    QTest::newRow("escape that reads like the byte count")
        << QString() << QByteArray("nick=a%2Bb") << "/log?nick=a%2Bb (10 bytes)";
    // 11 bytes holding escapes that start with %1, %2 and %3.
    QTest::newRow("escapes of every placeholder number")
        << QString() << QByteArray("a=%1F%2F%3F") << "/log?a=%1F%2F%3F (11 bytes)";
    // The line joins the query and the body with "?". The 3 bytes are those of "a=1".
    QTest::newRow("escape in the query")
        << QStringLiteral("q=%2B1%3D2") << QByteArray("a=1") << "/log?q=%2B1%3D2?a=1 (3 bytes)";
}

// Percent escapes in the URL or body are part of the line, never placeholders of it.
void tst_VokRestful::sendLineKeepsPercentEscapes()
{
    QFETCH(QString, query);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);

    const QString path = QStringLiteral("/log");
    m_server->setReply(path, 200, QByteArrayLiteral("{}"));
    LogCapture capture;
    VokRestful dispatcher;
    Outcome outcome(&dispatcher);
    QUrl url = m_server->url(path);
    // StrictMode keeps the escapes exactly as written.
    url.setQuery(query, QUrl::StrictMode);
    QVERIFY(dispatcher.send(postRequest(url, body)) > 0);
    QTRY_COMPARE_WITH_TIMEOUT(outcome.events, QStringList{QStringLiteral("finished")},
                              kReplyWaitMs);

    const QString prefix = QStringLiteral("VokRestfulRequest::send ");
    QStringList sendLines;
    for (const QString& line : capture.lines())
        if (line.contains(prefix))
            sendLines << line;
    // One send line per request. Its end must match the URL, body and byte count exactly.
    QCOMPARE(sendLines.size(), 1);
    QVERIFY2(sendLines.first().endsWith(expected), qPrintable(sendLines.first()));
}

QTEST_MAIN(tst_VokRestful)
#include "tst_VokRestful.moc"
