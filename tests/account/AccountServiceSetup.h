#pragma once

#include "app/DovSingletonManage.h"
#include "config/ConfigManage.h"
#include "config/PrivacyConfig.h"
#include "config/RestfulConfig.h"
#include "controller/DovControl.h"
#include "system/InMemorySecretStore.h"

#include "TestHttpServer.h"

#include <QByteArray>
#include <QMetaType>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QUrlQuery>

// One scripted answer of the account service; a late one comes after the request's
// time-out.
struct ServiceAnswer
{
    int status = 200;
    QByteArray body;
    bool late = false;
};
Q_DECLARE_METATYPE(ServiceAnswer)

// The program's singletons on this test's own stores and an in-memory secret store, with
// the account service on a TestHttpServer.
namespace AccountServiceSetup {

// Call before anything reaches DovSingletonManage::instance().
inline bool start(TestHttpServer& server)
{
    static InMemorySecretStore secrets;
    DovSingletonManage::setSecretStore(&secrets);
    if (!server.start())
        return false;
    return DovSingletonManage::instance()->configManage()->restfulConfig()->setValue(
        QStringLiteral("dov/domain_ip"), QStringLiteral("127.0.0.1:%1").arg(server.port()));
}

// How long the next requests wait for an answer.
inline bool setTimeout(int ms)
{
    return DovSingletonManage::instance()->configManage()->privacyConfig()->setValue(
        PrivacyConfig::eKey_RestfulTimeout, ms);
}

inline DovControl* control()
{
    return DovSingletonManage::instance()->control();
}

// "/dov/v1/user/<function>"
inline QString userPath(const char* function)
{
    return QStringLiteral("/dov/v1/user/") + QLatin1String(function);
}

// A form item of a request body, decoded.
inline QString formItem(const TestHttpServer::Request& request, const QString& key)
{
    return QUrlQuery(QString::fromUtf8(request.body)).queryItemValue(key, QUrl::FullyDecoded);
}

inline ServiceAnswer answered(const QByteArray& body)
{
    return ServiceAnswer{200, body, false};
}

inline ServiceAnswer refused(const QString& respCode, const QString& codeDesc)
{
    return answered(
        QStringLiteral(R"({"respCode":"%1","codeDesc":"%2"})").arg(respCode, codeDesc).toUtf8());
}

inline ServiceAnswer notAnObject()
{
    return answered("[1]");
}

inline ServiceAnswer httpError()
{
    return ServiceAnswer{500, QByteArray(), false};
}

inline ServiceAnswer tooLate()
{
    return ServiceAnswer{200, R"({"respCode":"200"})", true};
}

// A data table of the ways a page's own request can fail, with the page's message: a
// refusal shows the service's text.
inline void addFailureRows(const QString& codeDesc)
{
    QTest::addColumn<ServiceAnswer>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << refused(QStringLiteral("10011"), codeDesc) << codeDesc;
    QTest::newRow("not an object") << notAnObject() << "Server Error";
    QTest::newRow("network error") << httpError() << "Network error";
    QTest::newRow("time-out") << tooLate() << "server time out";
}

// The code request is answered with the code from now on.
inline void answerCode(TestHttpServer& server, const QString& code)
{
    server.setReply(userPath("sendcode"), 200,
                    QStringLiteral(R"({"respCode":"200","verifyCode":"%1"})").arg(code).toUtf8());
}

// Before each test of a page that asks for a code and then sends its own request to the
// user function: no request seen yet, and the code "4321" and the page's request answered
// at once.
inline bool answerAllAtOnce(TestHttpServer& server, const char* function)
{
    server.clearRequests();
    answerCode(server, QStringLiteral("4321"));
    server.setDelay(userPath("sendcode"), 0);
    server.setDelay(userPath(function), 0);
    server.setReply(userPath(function), 200, R"({"respCode":"200"})");
    return setTimeout(5000);
}

// While a page's own request waits for its answer, another request of the controller fails
// for the network: the profile read that follows a login, answered with status 500. True
// once its error has been reported.
inline bool anotherRequestFails(TestHttpServer& server)
{
    server.setReply(userPath("info"), 500, QByteArray());
    server.setDelay(userPath("info"), 0);
    QSignalSpy errors(control(), &DovControl::signal_DovError);
    control()->userInfo();
    return errors.wait(5000)
           && errors.first().first().value<DovControl::eDovError>()
                  == DovControl::eDovError_Network;
}

// The answer the path gives from now on, and the time-out of the next requests: 300 ms for
// a late answer, which comes after 3 s, and 5 s otherwise.
inline bool script(TestHttpServer& server, const QString& path, const ServiceAnswer& answer)
{
    server.setReply(path, answer.status, answer.body);
    server.setDelay(path, answer.late ? 3000 : 0);
    return setTimeout(answer.late ? 300 : 5000);
}

} // namespace AccountServiceSetup
