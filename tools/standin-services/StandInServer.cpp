#include "StandInServer.h"

#include "FormService.h"
#include "RequestLog.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

namespace {

// Bodies larger than this are refused with 413.
const size_t kMaxBodyBytes = 1024 * 1024;

QByteArray statusBody(int status, const QString& description)
{
    const QString code = QString::number(status);
    return QJsonDocument(QJsonObject{{QStringLiteral("code"), code},
                                     {QStringLiteral("respCode"), code},
                                     {QStringLiteral("codeDesc"), description}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

StandInServer::StandInServer(const QString& certificateFile, const QString& keyFile)
{
    if (certificateFile.isEmpty()) {
        m_server = std::make_unique<httplib::Server>();
    } else {
        m_server = std::make_unique<httplib::SSLServer>(certificateFile.toLocal8Bit().constData(),
                                                        keyFile.toLocal8Bit().constData());
        m_https = true;
    }
    m_server->set_payload_max_length(kMaxBodyBytes);
    // An idle connection is closed after a second, so a stop never waits long for one.
    m_server->set_keep_alive_timeout(1);
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    };
    const std::string any = ".*";
    m_server->Get(any, handler);
    m_server->Post(any, handler);
    m_server->Put(any, handler);
    m_server->Patch(any, handler);
    m_server->Delete(any, handler);
    m_server->Options(any, handler);
    // Answers the server gives by itself (a request it cannot parse, a body too large)
    // get a JSON body too.
    const httplib::Server::HandlerWithResponse refused = [](const httplib::Request& request,
                                                            httplib::Response& response) {
        if (!response.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        answer(response, response.status,
               statusBody(response.status, QStringLiteral("the request was refused")));
        RequestLog::write(QByteArray::fromStdString(request.method),
                          QString::fromStdString(request.path), response.status,
                          QString::number(response.status), nullptr, int(request.body.size()));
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

void StandInServer::stop()
{
    m_server->stop();
}

void StandInServer::answer(httplib::Response& response, int status, const QByteArray& json)
{
    response.status = status;
    response.set_content(json.toStdString(), "application/json; charset=utf-8");
}

void StandInServer::handle(const httplib::Request& request, httplib::Response& response)
{
    const QByteArray method = QByteArray::fromStdString(request.method);
    const QString path = QString::fromStdString(request.path);
    const QByteArray body = QByteArray::fromStdString(request.body);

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

    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_failures.value(path) > 0) {
        --m_failures[path];
        answer(response, 500, statusBody(500, QStringLiteral("the service failed")));
        RequestLog::write(method, path, 500, QStringLiteral("500"), nullptr, body.size());
        return;
    }
    FormDecoder::Form form;
    QString error;
    const bool decoded = FormDecoder::decode(body, &form, &error);
    const QJsonObject reply = decoded ? service->reply(path, form) : service->malformedReply(error);
    answer(response, 200, QJsonDocument(reply).toJson(QJsonDocument::Compact));
    RequestLog::write(method, path, 200, service->resultCode(reply), decoded ? &form : nullptr,
                      body.size());
}
