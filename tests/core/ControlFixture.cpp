/*
 * Builds a DovControl against a local TestHttpServer. start checks the temporary folder and the
 * server, then makeController points ConfigManage's restful domain at the server's port with the
 * fixture's timeout and layers a DovControl and a ControlRecorder on top. serveMeetings writes the
 * route table VokPaasSDK reads and sets canned JSON replies for the sign-in, start, join, report
 * and end paths. The destructor frees the objects in reverse order of creation and stops the
 * server last.
 */
#include "ControlFixture.h"

#include "config/PrivacyConfig.h"
#include "config/RestfulConfig.h"

#include "VokPaasSDK.h"

#include <QFile>
#include <QUrl>

// Paths the SDK builds from the route table: the Version, Module and Function entries joined under
// /api.
const QString ControlFixture::startPath = QStringLiteral("/api/v1/conference/startmeeting");
const QString ControlFixture::joinPath = QStringLiteral("/api/v1/conference/joinmeeting");
// Signed-in body served for the temporary-user path, with respCode, token, user and screen
// objects.
const QByteArray ControlFixture::signedInTemporary = QStringLiteral(
                                                         R"({"respCode":"200","token":"tk-tmp-7f6e",
        "user":{"uid":"10001","phone":"13800000001","serviceId":"svc-10001","email":"",
                "nickName":"游客10001","pic":"icon_01"},
        "screen":{"shareUrl":"http://s/joinmeeting?id=20001","confId":"80000001",
                  "screenName":"投影幕20001","screenPwd":"Sp-1"}})")
                                                         .toUtf8();

ControlFixture::ControlFixture(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

ControlFixture::~ControlFixture()
{
    // The recorder watches the control and the control uses the config, so they are released in
    // that order before the server stops.
    recorder.reset();
    control.reset();
    config.reset();
    server.stop();
}

bool ControlFixture::start()
{
    if (!folder.isValid() || !server.start())
        return false;
    makeController();
    return true;
}

void ControlFixture::makeController()
{
    // Dropping recorder and control first keeps the old control from outliving the config it
    // points at while config is replaced.
    recorder.reset();
    control.reset();
    config = std::make_unique<ConfigManage>(nullptr, &secrets);
    config->restfulConfig()->setValue(QStringLiteral("dov/domain_ip"),
                                      QStringLiteral("127.0.0.1:%1").arg(server.port()));
    config->privacyConfig()->setValue(PrivacyConfig::eKey_RestfulTimeout, m_timeoutMs);
    control = std::make_unique<DovControl>(config.get());
    recorder = std::make_unique<ControlRecorder>(control.get());
}

bool ControlFixture::serveMeetings()
{
    return serveMeetings(server, folder.filePath(QStringLiteral("PaasRestfulConfig.json")));
}

bool ControlFixture::serveMeetings(TestHttpServer& server, const QString& tableFile)
{
    QFile table(tableFile);
    if (!table.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    table.write(QStringLiteral(R"({"Domain":{"Velnor":"%1"},"Version":{"Version1":"v1"},
        "Module":{"Conference":"conference"},
        "Function":{"StartMeeting":"startmeeting","JoinMeeting":"joinmeeting"}})")
                    .arg(server.url(QStringLiteral("/api")).toString())
                    .toUtf8());
    table.close();
    // The route table is given to the process-wide SDK instance, so it applies to every later
    // request in the test.
    VokPaas::VokPaasSDK::instance()->setRestfulConfig(table.fileName());
    const QByteArray opened =
        "{\"code\":\"200\",\"paasToken\":\"pt-77a1c3\",\"paasUid\":\"42\","
        "\"conference\":{\"confId\":\"80000001\",\"mcAddr\":\"42949673035060\","
        "\"relaymcAddr\":[\"10.0.0.1:5000\"],\"relayServer\":[\"relay-a\"]}}";
    server.setReply(path("user", "tmpuser"), 200, signedInTemporary);
    server.setReply(startPath, 200, opened);
    // Start and join return the same conference body.
    server.setReply(joinPath, 200, opened);
    server.setReply(path("screen", "reportmeeting"), 200,
                    R"({"respCode":"200","token":"tk-report-51f0","screenReportId":"R1"})");
    server.setReply(path("screen", "end"), 200, R"({"respCode":"200","token":"tk-end-9a2c"})");
    return true;
}

QString ControlFixture::path(const char* module, const char* function)
{
    // For example, path("screen", "end") gives "/dov/v1/screen/end".
    return QStringLiteral("/dov/v1/%1/%2").arg(QLatin1String(module), QLatin1String(function));
}

ControlFixture::Items ControlFixture::decode(const QByteArray& body)
{
    Items items;
    // An empty body yields no items rather than one empty pair.
    if (body.isEmpty())
        return items;
    for (const QByteArray& pair : body.split('&')) {
        const int equals = pair.indexOf('=');
        // Splits at the first '=': "k=a=b" gives ("k", "a=b"), and a bare "b" gives ("b", "").
        const QByteArray key = equals < 0 ? pair : pair.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        items << qMakePair(QUrl::fromPercentEncoding(key), QUrl::fromPercentEncoding(value));
    }
    return items;
}
