#include "TestHttpServer.h"

#include <QHash>
#include <QTest>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct Script
{
    // A path without a script gets this default: 404 with an empty body.
    int status = 404;
    QByteArray body;
    QByteArray contentType;
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;
    bool drop = false;
    bool endless = false;
    // -1 sends an endless body chunked without a length; 0 or more announces that length.
    qint64 announcedLength = -1;
    // Bytes per write of a chunked endless body.
    int chunkBytes = 0;
    qint64 heldAfter = -1; // bytes of an endless body sent before it holds
};

std::string toStd(const QByteArray& bytes)
{
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QByteArray toBytes(const std::string& text)
{
    return QByteArray(text.data(), int(text.size()));
}

} // namespace

class TestHttpServer::Private
{
public:
    void handle(const httplib::Request& req, httplib::Response& res);
    void record(const httplib::Request& req);
    Script scriptFor(const QString& path) const;
    void serveEndless(const Script& script, httplib::Response& res);
    // Waits up to ms; whether the server is stopping.
    bool stopsWithin(int ms);

    // Guards stopping, scripts and requests; wake waits on it.
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    QHash<QString, Script> scripts;
    QList<Request> requests;

    std::unique_ptr<httplib::Server> server;
    std::thread listener;
    // Set by the listener thread once listen_after_bind returns, so start() stops waiting on a
    // listener that ended without running.
    std::atomic<bool> listenerEnded{false};
    bool https = false;
    int port = 0;
};

void TestHttpServer::Private::record(const httplib::Request& req)
{
    Request entry;
    entry.method = toBytes(req.method);
    entry.path = QString::fromStdString(req.path);
    // The query comes from the raw target: "/a?x=1&y=2" records "x=1&y=2", and a target without
    // '?' leaves the query empty.
    const std::string::size_type mark = req.target.find('?');
    if (mark != std::string::npos)
        entry.query = toBytes(req.target.substr(mark + 1));
    for (const auto& header : req.headers)
        entry.headers.append(qMakePair(toBytes(header.first), toBytes(header.second)));
    entry.body = toBytes(req.body);
    std::lock_guard<std::mutex> lock(mutex);
    requests.append(entry);
}

Script TestHttpServer::Private::scriptFor(const QString& path) const
{
    std::lock_guard<std::mutex> lock(mutex);
    // Returned as a copy, so the handler works without the lock; an unscripted path gives the
    // default Script.
    return scripts.value(path);
}

void TestHttpServer::Private::handle(const httplib::Request& req, httplib::Response& res)
{
    record(req);
    const Script script = scriptFor(QString::fromStdString(req.path));
    if (script.delayMs > 0) {
        std::unique_lock<std::mutex> lock(mutex);
        // The delay ends early once stop() sets stopping, so stop() does not wait out a long
        // delay.
        wake.wait_for(lock, std::chrono::milliseconds(script.delayMs), [this] { return stopping; });
    }
    res.status = script.status;
    // The scripted headers are set before any body, so they also go with dropped and endless
    // answers.
    for (const auto& header : script.headers)
        res.set_header(toStd(header.first), toStd(header.second));
    if (script.drop) {
        // Announce a body after a success status, then fail to provide it: the server
        // closes the connection, and the lost body is the client's only failure.
        res.status = 200;
        // Announces one byte, then the provider fails on its first call.
        res.set_content_provider(1, "text/plain",
                                 [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    if (script.endless) {
        serveEndless(script, res);
        return;
    }
    // The content type is text/plain when none was scripted.
    res.set_content(toStd(script.body),
                    script.contentType.isEmpty() ? "text/plain" : script.contentType.constData());
}

bool TestHttpServer::Private::stopsWithin(int ms)
{
    std::unique_lock<std::mutex> lock(mutex);
    // True as soon as stopping is set, else false after ms; 0 only checks the flag.
    return wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
}

// The body goes on until a write fails (the client went away) or the server stops.
void TestHttpServer::Private::serveEndless(const Script& script, httplib::Response& res)
{
    res.status = 200;
    if (script.announcedLength >= 0) {
        // One byte per call after a 10 ms wait, so 1000 announced bytes take about ten seconds; a
        // stop or a failed write returns false and ends the response.
        res.set_content_provider(size_t(script.announcedLength), "application/octet-stream",
                                 [this](size_t, size_t, httplib::DataSink& sink) {
                                     return !stopsWithin(10) && sink.write("x", 1);
                                 });
        return;
    }
    const std::string chunk(size_t(script.chunkBytes), 'x');
    const qint64 heldAfter = script.heldAfter;
    res.set_chunked_content_provider(
        "application/octet-stream",
        [this, chunk, heldAfter](size_t offset, httplib::DataSink& sink) {
            // Past heldAfter bytes nothing more is written: each call waits 100 ms and keeps the
            // connection open until stop.
            if (heldAfter >= 0 && qint64(offset) >= heldAfter)
                return !stopsWithin(100);
            // The last chunk before the hold is cut to reach heldAfter exactly: with 64-byte
            // chunks and heldAfter 100, the sizes are 64 and then 36.
            const size_t size = heldAfter >= 0 ? std::min(chunk.size(), size_t(heldAfter) - offset)
                                               : chunk.size();
            return !stopsWithin(0) && sink.write(chunk.data(), size);
        });
}

QByteArray TestHttpServer::Request::header(const QByteArray& name) const
{
    // Names compare case-insensitively, and the first match wins.
    const QByteArray wanted = name.toLower();
    for (const auto& header : headers)
        if (header.first.toLower() == wanted)
            return header.second;
    return QByteArray();
}

TestHttpServer::TestHttpServer()
    : d(new Private)
{
}

TestHttpServer::~TestHttpServer()
{
    stop();
}

bool TestHttpServer::start(bool https)
{
    // A second start() first stops the running server, and the new one may bind another port.
    stop();
    if (https)
        d->server.reset(new httplib::SSLServer(serverCertificateFile().toLocal8Bit().constData(),
                                               serverKeyFile().toLocal8Bit().constData()));
    else
        d->server.reset(new httplib::Server);
    // Fails, for example, when an SSLServer cannot load its certificate or key.
    if (!d->server->is_valid()) {
        d->server.reset();
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stopping = false;
    }
    // One request per connection, so stop() never waits for an idle keep-alive connection.
    d->server->set_keep_alive_max_count(1);
    d->server->set_read_timeout(2, 0);
    const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        d->handle(req, res);
    };
    // Every path matches, so each method's requests all reach handle().
    const std::string any = ".*";
    d->server->Get(any, handler);
    d->server->Post(any, handler);
    d->server->Put(any, handler);
    d->server->Patch(any, handler);
    d->server->Delete(any, handler);
    d->server->Options(any, handler);

    // Port 0 or less means binding failed.
    d->port = d->server->bind_to_any_port("127.0.0.1");
    if (d->port <= 0) {
        d->server.reset();
        d->port = 0;
        return false;
    }
    d->https = https;
    httplib::Server* server = d->server.get();
    // The thread takes the server and the flag rather than this; both outlive it, since stop()
    // joins the thread before resetting the server.
    std::atomic<bool>* ended = &d->listenerEnded;
    *ended = false;
    d->listener = std::thread([server, ended] {
        server->listen_after_bind();
        *ended = true;
    });
    // The listener marks itself running first thing; stop() only reaches a running server.
    while (!server->is_running() && !*ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void TestHttpServer::stop()
{
    if (!d->server)
        return;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stopping = true;
    }
    d->wake.notify_all();
    // stopping is set and the waiters are woken first, so a handler blocked in a delay or an
    // endless body returns and the server can finish.
    d->server->stop();
    // Joining before the reset keeps the server alive until listen_after_bind has returned.
    d->listener.join();
    d->server.reset();
    d->port = 0;
}

bool TestHttpServer::isHttps() const
{
    return d->https;
}

int TestHttpServer::port() const
{
    return d->port;
}

QUrl TestHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(d->https ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(d->port)
                    .arg(path));
}

void TestHttpServer::setReply(const QString& path, int status, const QByteArray& body,
                              const QByteArray& contentType)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // operator[] creates a default script for a path that had none; fields not set here keep their
    // values.
    Script& script = d->scripts[path];
    script.status = status;
    script.body = body;
    script.contentType = contentType;
}

void TestHttpServer::setHeader(const QString& path, const QByteArray& name, const QByteArray& value)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->scripts[path].headers.append(qMakePair(name, value));
}

void TestHttpServer::setDelay(const QString& path, int ms)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->scripts[path].delayMs = ms;
}

void TestHttpServer::setDrop(const QString& path)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->scripts[path].drop = true;
}

void TestHttpServer::setEndlessBody(const QString& path, qint64 announcedLength, int chunkBytes)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    Script& script = d->scripts[path];
    script.endless = true;
    script.announcedLength = announcedLength;
    script.chunkBytes = chunkBytes;
}

void TestHttpServer::setHeldBody(const QString& path, qint64 bytes)
{
    // A chunked endless body with no announced length that stops sending after bytes; the lock is
    // taken separately for each of the two steps.
    setEndlessBody(path, -1);
    std::lock_guard<std::mutex> lock(d->mutex);
    d->scripts[path].heldAfter = bytes;
}

QList<TestHttpServer::Request> TestHttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->requests;
}

QList<TestHttpServer::Request> TestHttpServer::requestsTo(const QString& path) const
{
    QList<Request> found;
    // Filters a copy of the log, so the lock is not held during the loop.
    for (const Request& request : requests())
        if (request.path == path)
            found.append(request);
    return found;
}

void TestHttpServer::clearRequests()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->requests.clear();
}

bool TestHttpServer::waitForRequest(const QString& path, int timeoutMs) const
{
    // qWaitFor processes events between checks and returns false once timeoutMs has passed without
    // a match.
    return QTest::qWaitFor([&] { return !requestsTo(path).isEmpty(); }, timeoutMs);
}

QString TestHttpServer::caCertificateFile()
{
    // The folder comes from the build's LUMADOCK_TEST_CERT_DIR definition.
    return QStringLiteral(LUMADOCK_TEST_CERT_DIR "/ca.pem");
}

QString TestHttpServer::serverCertificateFile()
{
    return QStringLiteral(LUMADOCK_TEST_CERT_DIR "/server.pem");
}

QString TestHttpServer::serverKeyFile()
{
    return QStringLiteral(LUMADOCK_TEST_CERT_DIR "/server.key");
}
