#include "StandInServer.h"

#include "ConnectionPool.h"
#include "ConnectionReception.h"
#include "ConnectionStream.h"
#include "FormService.h"
#include "RequestLog.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

#include <chrono>
#include <climits>
#include <set>
#include <type_traits>
#include <utility>

#include <sys/socket.h>

namespace {

// The largest request body taken, however it arrives (with a length, in chunks, as a
// form or not): room for every body the program sends, a long feedback included.
// Larger ones get 413.
const size_t kMaxBodyBytes = 1024 * 1024;
// How much of a body past the limit is read and dropped before the connection is given up.
const size_t kDropBytes = 4 * kMaxBodyBytes;
// A client that sends nothing for this long, or cannot take the answer, is let go. A
// client on a loaded machine may pause for seconds before its first request or between a
// request's head and its body (a program whose own thread is busy hands its body over
// late): the wait is as long as the longest wait for an answer a client here is given.
const time_t kReadTimeoutSeconds = 20;
const time_t kWriteTimeoutSeconds = 2;
// Connections served at the same time, each on its own thread.
const size_t kMaxConnections = 64;
// A request and its answer, or a TLS handshake, may take as long as one read may wait,
// plus the time its bytes would take at the low rate, however the client dribbles them.
const auto kExchangeTime = std::chrono::seconds(kReadTimeoutSeconds);
const size_t kLowRateBytesPerSecond = 64 * 1024;

QByteArray statusBody(int status, const QString& description)
{
    const QString code = QString::number(status);
    return QJsonDocument(QJsonObject{{QStringLiteral("code"), code},
                                     {QStringLiteral("respCode"), code},
                                     {QStringLiteral("codeDesc"), description}})
        .toJson(QJsonDocument::Compact);
}

// The library's server with three changes. It listens with a backlog of five: a burst of
// connections overflows it, and the ones the kernel drops come again only a second later,
// too late for their first request; once bound, the socket is given the system's full
// backlog. A new connection waits for its first request in the reception, which holds no
// thread of the pool for it, so that clients slow to send a request, or silent, never keep
// one that has sent its own waiting for a thread. And each connection is served through a
// ConnectionStream, whose waits all end by a deadline, so a client that keeps sending a
// byte now and then holds its thread not much longer than one that sends nothing. A
// connection whose request could not be read whole is closed after the refusal: the rest
// of that request is no request.
template <class Base> class BoundedServer : public Base
{
public:
    using Base::Base;

    void widenBacklog() { ::listen(Base::svr_sock_, SOMAXCONN); }

    // The pool that serves the connections of one listening, fed by the reception until
    // it shuts down.
    httplib::TaskQueue* newPool()
    {
        auto* pool = new ConnectionPool(kMaxConnections, [this] { m_reception.stop(); });
        m_reception.start([this, pool](std::unique_ptr<ConnectionStream> stream) {
            pool->enqueue(
                [this, shared = std::shared_ptr<ConnectionStream>(std::move(stream))]() mutable {
                    // Closed here, on the pool's thread, not where the task is dropped.
                    const auto owned = std::exchange(shared, nullptr);
                    serve(*owned);
                });
        });
        return pool;
    }

private:
    bool process_and_close_socket(socket_t socket) override
    {
        SSL_CTX* tls = nullptr;
        if constexpr (std::is_base_of_v<httplib::SSLServer, Base>)
            tls = Base::ssl_context();
        const auto seconds = [](time_t whole, time_t micro) {
            return std::chrono::seconds(whole) + std::chrono::microseconds(micro);
        };
        auto stream = std::make_unique<ConnectionStream>(
            socket, tls,
            ConnectionStream::Limits{std::chrono::seconds(Base::keep_alive_timeout_sec_),
                                     seconds(Base::read_timeout_sec_, Base::read_timeout_usec_),
                                     seconds(Base::write_timeout_sec_, Base::write_timeout_usec_),
                                     kExchangeTime, kLowRateBytesPerSecond});
        if (!stream->start())
            return false;
        m_reception.admit(std::move(stream));
        return true;
    }

    void serve(ConnectionStream& stream)
    {
        const auto stopping = [this] { return Base::svr_sock_ == INVALID_SOCKET; };
        for (size_t left = Base::keep_alive_max_count_; left > 0 && stream.awaitRequest(stopping);
             --left) {
            bool closed = false;
            const bool served = Base::process_request(stream, left == 1, closed, nullptr);
            if (!served || closed || stream.failed())
                break;
        }
    }

    ConnectionReception m_reception;
};

// A body whose size is only known once it has all arrived.
bool isChunked(const httplib::Request& request)
{
    return request.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos;
}

} // namespace

StandInServer::StandInServer(const QString& certificateFile, const QString& keyFile)
{
    if (certificateFile.isEmpty()) {
        auto server = std::make_unique<BoundedServer<httplib::Server>>();
        m_widenBacklog = [raw = server.get()] { raw->widenBacklog(); };
        server->new_task_queue = [raw = server.get()] { return raw->newPool(); };
        m_server = std::move(server);
    } else {
        auto server = std::make_unique<BoundedServer<httplib::SSLServer>>(
            certificateFile.toLocal8Bit().constData(), keyFile.toLocal8Bit().constData());
        m_widenBacklog = [raw = server.get()] { raw->widenBacklog(); };
        server->new_task_queue = [raw = server.get()] { return raw->newPool(); };
        m_server = std::move(server);
        m_https = true;
    }
    m_server->set_tcp_nodelay(true);
    // The library refuses a body that says it is longer than this before reading it; the
    // reader below keeps the services' own limit and drops the rest of a longer body.
    m_server->set_payload_max_length(kDropBytes);
    m_server->set_read_timeout(kReadTimeoutSeconds, 0);
    m_server->set_write_timeout(kWriteTimeoutSeconds, 0);
    // An idle connection is closed after a second, so a stop never waits long for one.
    m_server->set_keep_alive_timeout(1);
    // Bodies are read here, bounded, for every method that may carry one; the library's
    // own reading bounds chunked bodies nowhere and forms at 8 KiB.
    const auto reading = [this](const httplib::Request& request, httplib::Response& response,
                                const httplib::ContentReader& reader) {
        QByteArray body;
        size_t received = 0;
        // Past the limit the rest is read and dropped, up to a few times the limit, so
        // that the client has sent all before the refusal comes and sees it.
        const bool whole = reader([&](const char* data, size_t length) {
            received += length;
            if (received <= kMaxBodyBytes)
                body.append(data, int(length));
            return received <= kDropBytes;
        });
        const bool tooLarge = received > kMaxBodyBytes;
        if (!whole || tooLarge) {
            // The library tells a length over the limit by 413 before anything is read.
            const bool overLimit = tooLarge || response.status == 413;
            refuse(request, response, overLimit ? 413 : 400, int(qMin<size_t>(received, INT_MAX)));
            return;
        }
        handle(request, body, response);
    };
    // The library reads these methods' bodies itself, up to its own limit.
    const auto bodiless = [this](const httplib::Request& request, httplib::Response& response) {
        if (request.body.size() > kMaxBodyBytes)
            refuse(request, response, 413, int(request.body.size()));
        else
            handle(request, QByteArray(), response);
    };
    const std::string any = ".*";
    m_server->Get(any, bodiless);
    m_server->Options(any, bodiless);
    m_server->Post(any, reading);
    m_server->Put(any, reading);
    m_server->Patch(any, reading);
    m_server->Delete(any, reading);
    // Any other method's body would be read whole by the library: a chunked one, whose
    // size nothing bounds, is refused before it is read.
    m_server->set_pre_routing_handler(
        [](const httplib::Request& request, httplib::Response& response) {
            static const std::set<std::string> reading{"POST", "PUT", "PATCH", "DELETE"};
            if (!isChunked(request) || reading.count(request.method))
                return httplib::Server::HandlerResponse::Unhandled;
            refuse(request, response, 413, 0);
            return httplib::Server::HandlerResponse::Handled;
        });
    // Answers the server gives by itself (a request it cannot parse, a body too large)
    // get a JSON body too.
    const httplib::Server::HandlerWithResponse refused = [](const httplib::Request& request,
                                                            httplib::Response& response) {
        if (!response.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        refuse(request, response, response.status, int(request.body.size()));
        return httplib::Server::HandlerResponse::Handled;
    };
    m_server->set_error_handler(refused);
    m_server->set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
            answer(response, 500, statusBody(500, QStringLiteral("internal error")));
            RequestLog::write(QByteArray::fromStdString(request.method),
                              QString::fromStdString(request.path), 500, QStringLiteral("500"),
                              nullptr, int(request.body.size()));
        });
}

StandInServer::~StandInServer() = default;

bool StandInServer::isValid() const
{
    return m_server->is_valid();
}

int StandInServer::bind(int port)
{
    if (port == 0)
        m_port = m_server->bind_to_any_port("127.0.0.1");
    else
        m_port = m_server->bind_to_port("127.0.0.1", port) ? port : -1;
    if (m_port >= 0)
        m_widenBacklog();
    return m_port;
}

QString StandInServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_https ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port);
}

void StandInServer::addService(FormService* service)
{
    m_services.append(service);
}

void StandInServer::failOnce(const QString& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_failures[path];
}

bool StandInServer::serve()
{
    return m_server->listen_after_bind();
}

bool StandInServer::isServing() const
{
    return m_server->is_running();
}

void StandInServer::stop()
{
    m_server->stop();
}

void StandInServer::answer(httplib::Response& response, int status, const QByteArray& json)
{
    response.status = status;
    response.set_content(json.toStdString(), "application/json; charset=utf-8");
}

void StandInServer::refuse(const httplib::Request& request, httplib::Response& response, int status,
                           int bodyBytes)
{
    answer(response, status,
           statusBody(status, status == 413 ? QStringLiteral("the body is too large")
                                            : QStringLiteral("the request was refused")));
    RequestLog::write(QByteArray::fromStdString(request.method),
                      QString::fromStdString(request.path), status, QString::number(status),
                      nullptr, bodyBytes);
}

// Only the services' own work is done under their lock: the body is decoded before it,
// the answer written and logged after it, so a long form holds up no other client.
void StandInServer::handle(const httplib::Request& request, const QByteArray& body,
                           httplib::Response& response)
{
    const QByteArray method = QByteArray::fromStdString(request.method);
    const QString path = QString::fromStdString(request.path);

    FormService* service = nullptr;
    for (FormService* candidate : qAsConst(m_services))
        if (candidate->handles(path))
            service = candidate;
    if (!service || method != "POST") {
        const int status = service ? 405 : 404;
        answer(response, status,
               statusBody(status, service ? QStringLiteral("only POST is served here")
                                          : QStringLiteral("no such request")));
        RequestLog::write(method, path, status, QString::number(status), nullptr, body.size());
        return;
    }

    FormDecoder::Form form;
    QString error;
    const bool decoded = FormDecoder::decode(body, &form, &error);
    QJsonObject reply;
    bool failing = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        failing = m_failures.value(path) > 0;
        if (failing)
            --m_failures[path];
        else
            reply = decoded ? service->reply(path, form) : service->malformedReply(error);
    }
    if (failing) {
        answer(response, 500, statusBody(500, QStringLiteral("the service failed")));
        RequestLog::write(method, path, 500, QStringLiteral("500"), nullptr, body.size());
        return;
    }
    answer(response, 200, QJsonDocument(reply).toJson(QJsonDocument::Compact));
    RequestLog::write(method, path, 200, service->resultCode(reply), decoded ? &form : nullptr,
                      body.size());
}
