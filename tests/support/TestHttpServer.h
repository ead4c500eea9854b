#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>

// A real HTTP or HTTPS server on 127.0.0.1 and a free port, for tests of code that talks
// to web services. Replies are scripted per path; every request that reaches a handler is
// recorded. Requests are served on the server's own threads, so every member may be
// called from the test thread while requests are under way.
//
// The HTTPS side presents a certificate for 127.0.0.1 and localhost signed by a test CA
// made at build time (caCertificateFile()); a client trusts it only when told to.
class TestHttpServer
{
public:
    struct Request
    {
        QByteArray method;
        QString path;     // without the query
        QByteArray query; // raw, without the "?"
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body; // raw bytes as received

        // Value of the first header of that name (case-insensitive), or empty.
        QByteArray header(const QByteArray& name) const;
    };

    TestHttpServer();
    ~TestHttpServer();

    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // Listens on 127.0.0.1 and a free port; false when the server could not start.
    bool start(bool https = false);
    // Stops listening, wakes delayed replies and joins every server thread.
    void stop();

    bool isHttps() const;
    int port() const;
    // "http(s)://127.0.0.1:<port>" + path; path starts with "/".
    QUrl url(const QString& path) const;

    // Script for a path. An unscripted path answers 404 with an empty body.
    void setReply(const QString& path, int status, const QByteArray& body,
                  const QByteArray& contentType = QByteArrayLiteral("application/json"));
    void setHeader(const QString& path, const QByteArray& name, const QByteArray& value);
    // The reply waits this long (cut short by stop()).
    void setDelay(const QString& path, int ms);
    // The connection is closed after a 200 status line and the headers, before the body.
    void setDrop(const QString& path);
    // A 200 reply whose body never ends: with announcedLength 0 or more it announces that
    // many bytes and sends one every 10 ms; with -1 it streams chunks of chunkBytes without
    // a length as fast as the client takes them. Either until the client goes away or
    // stop().
    void setEndlessBody(const QString& path, qint64 announcedLength, int chunkBytes = 64 * 1024);
    // A 200 reply that streams `bytes` in 64 KB chunks without a length, then holds the
    // connection open, its body never ended, until the client goes away or stop().
    void setHeldBody(const QString& path, qint64 bytes);

    QList<Request> requests() const;
    QList<Request> requestsTo(const QString& path) const;
    void clearRequests();
    // Runs the Qt event loop until a request to path has arrived or timeoutMs has passed.
    bool waitForRequest(const QString& path, int timeoutMs = 5000) const;

    static QString caCertificateFile();
    static QString serverCertificateFile();
    static QString serverKeyFile();

private:
    class Private;
    std::unique_ptr<Private> d;
};
