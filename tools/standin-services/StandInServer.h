#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <mutex>

namespace httplib {
class Server;
struct Request;
struct Response;
}

class FormService;

// The HTTP or HTTPS server of the stand-in services on 127.0.0.1. It hands each POST to
// the service that owns its path, one request at a time, and logs every request. Whatever
// a client sends, the answer is JSON: unknown paths get 404, other methods 405, a body
// over the one limit every body has (1 MiB, however it arrives) 413; a service failure is
// a 200 carrying the service's failure code. A path can be made to fail: its next
// requests get 500, as from a service in trouble. A connection gets a thread of its own
// once its first request's head has come; a client that stops sending, or sends too
// slowly to finish a request within a few seconds, is let go: slow clients hold nobody up.
class StandInServer
{
public:
    // With a certificate and key (PEM files) the server speaks HTTPS.
    StandInServer(const QString& certificateFile = QString(), const QString& keyFile = QString());
    ~StandInServer();

    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    // False when the certificate or key could not be loaded.
    bool isValid() const;
    // Binds 127.0.0.1 and port (0 picks a free one); the port bound, or -1.
    int bind(int port);
    // "http://127.0.0.1:<port>" or "https://...".
    QString baseUrl() const;
    // The service is not owned and must outlive the server.
    void addService(FormService* service);
    // The next request on the path is answered with status 500 and not served; each call
    // adds one such request.
    void failOnce(const QString& path);
    // Serves until stop(); false when serving failed.
    bool serve();
    // Whether serve() serves: a stop asked before it does is not taken.
    bool isServing() const;
    void stop();

private:
    void handle(const httplib::Request& request, const QByteArray& body,
                httplib::Response& response);
    static void answer(httplib::Response& response, int status, const QByteArray& json);
    // A JSON answer with the status, for a request refused before any service saw it.
    static void refuse(const httplib::Request& request, httplib::Response& response, int status,
                       int bodyBytes);

    std::unique_ptr<httplib::Server> m_server;
    std::function<void()> m_widenBacklog;
    bool m_https = false;
    int m_port = -1;
    QVector<FormService*> m_services;
    QHash<QString, int> m_failures; // path -> requests still to fail
    std::mutex m_mutex;             // one request at a time reaches the services
};
