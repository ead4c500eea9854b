/*
 * Runs the program's services against a loopback test server. start() brings up the folder and
 * server, then writes the meeting SDK's path table. It then either builds a controller of its own
 * or points the program's configuration at the server, and finally hands the window manager a
 * factory. In each accessor, Kind chooses between the program's singleton services and the members
 * owned here. The scripting helpers set per-path replies and delays on the server and set the
 * single request time-out in the privacy configuration, so a late answer can be made to miss it.
 */
#include "TestServices.h"

#include "MeetingPathTable.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowFactory.h"
#include "app/DovWindowsManage.h"
#include "config/ConfigManage.h"
#include "config/PrivacyConfig.h"
#include "config/RestfulConfig.h"
#include "controller/DovControl.h"
#include "system/InMemorySecretStore.h"

#include "VokOptions.h"
#include "VokPaasSDK.h"
#include "VokShowTipWidget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QUrl>

namespace {

// The program's services keep their secret store for the whole run.
InMemorySecretStore& programSecrets()
{
    // Made on first call and shared by every Program fixture of the process, as the program's
    // services it is handed to live for the whole run.
    static InMemorySecretStore secrets;
    return secrets;
}

} // namespace

const QString TestServices::startPath = QStringLiteral("/api/v1/conference/startmeeting");
const QString TestServices::joinPath = QStringLiteral("/api/v1/conference/joinmeeting");
const QString TestServices::kAnswered = QStringLiteral("answered");
// Carries the same screen name, share link and confId that ownScreenAccount and serveMeetings use,
// so the two stay consistent with each other.
const QByteArray TestServices::signedInTemporary = QStringLiteral(
                                                       R"({"respCode":"200","token":"tk-tmp-7f6e",
        "user":{"uid":"10001","phone":"13800000001","serviceId":"svc-10001","email":"",
                "nickName":"游客10001","pic":"icon_01"},
        "screen":{"shareUrl":"http://s/joinmeeting?id=20001","confId":"80000001",
                  "screenName":"投影幕20001","screenPwd":"Sp-1"}})")
                                                       .toUtf8();

TestServices::TestServices(Kind kind, int timeoutMs)
    : m_kind(kind)
    , m_timeoutMs(timeoutMs)
{
    // Each makeController hands this store to a fresh ConfigManage, so secrets outlive a rebuilt
    // controller; Program fixtures use programSecrets() instead.
    if (kind == Own)
        m_ownSecrets = std::make_unique<InMemorySecretStore>();
}

// The windows go while the application still runs, their render threads with them.
TestServices::~TestServices()
{
    // The recorder watches the controller, so it goes first; the controller goes before the
    // configuration it was built on, and the server's threads are joined last.
    m_recorder.reset();
    if (m_kind == Program && m_windowsGiven) {
        for (int type = DovWindowsManage::eWindow_Login; type <= DovWindowsManage::eWindow_Setting;
             ++type)
            delete window(type);
    }
    m_ownWindows.reset();
    m_ownControl.reset();
    m_ownConfig.reset();
    server.stop();
}

bool TestServices::start(std::unique_ptr<DovWindowFactory> windows)
{
    // Fails before any global state is changed when the folder or the server cannot start.
    if (!folder.isValid() || !server.start())
        return false;
    // Off X11 nothing reaches an X server that happens to be there: screen capture fails as
    // it does without one.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        qunsetenv("DISPLAY");
    // The store is set before anything below reaches DovSingletonManage through config() or
    // control().
    if (m_kind == Program)
        DovSingletonManage::setSecretStore(&programSecrets());
    // The SDK must read server URLs before a controller is made or pointed, so the table comes
    // first.
    if (!writeMeetingTable(folder.filePath(QStringLiteral("PaasRestfulConfig.json"))))
        return false;
    // Own: makeController points its new configuration itself and ignores the result. Program: a
    // failed domain or time-out write ends start() with false.
    if (m_kind == Own)
        makeController();
    else if (pointAtServer())
        m_recorder = std::make_unique<ControlRecorder>(control());
    else
        return false;
    if (windows) {
        m_windowsGiven = true;
        // Only with a factory does an Own fixture get a window manager; otherwise windows() stays
        // null.
        if (m_kind == Own)
            m_ownWindows = std::make_unique<DovWindowsManage>();
        this->windows()->setWindowFactory(std::move(windows));
        this->windows()->init();
    }
    return true;
}

void TestServices::makeController()
{
    // The recorder and the old controller go before the configuration they point to is replaced.
    m_recorder.reset();
    m_ownControl.reset();
    m_ownConfig = std::make_unique<ConfigManage>(nullptr, m_ownSecrets.get());
    // Pointing happens before the controller is constructed, so it starts with the server address
    // and the fixture's time-out.
    pointAtServer();
    m_ownControl = std::make_unique<DovControl>(m_ownConfig.get());
    m_recorder = std::make_unique<ControlRecorder>(m_ownControl.get());
}

bool TestServices::pointAtServer()
{
    return config()->restfulConfig()->setValue(QStringLiteral("dov/domain_ip"),
                                               QStringLiteral("127.0.0.1:%1").arg(server.port()))
           && setTimeout(m_timeoutMs);
}

DovServices TestServices::services() const
{
    if (m_kind == Program)
        return program();
    DovServices own(control(), windows(), config());
    // Own services take their options from the process-wide VokOptions instance.
    own.setOptions(VokOptions::instance());
    return own;
}

DovServices TestServices::program()
{
    return DovSingletonManage::instance()->services();
}

DovControl* TestServices::control() const
{
    return m_kind == Program ? program().control() : m_ownControl.get();
}

ConfigManage* TestServices::config() const
{
    return m_kind == Program ? program().config() : m_ownConfig.get();
}

DovWindowsManage* TestServices::windows() const
{
    return m_kind == Program ? program().windows() : m_ownWindows.get();
}

QWidget* TestServices::window(int type) const
{
    DovWindowsManage* manage = windows();
    return manage ? manage->window(type) : nullptr;
}

InMemorySecretStore& TestServices::secrets() const
{
    return m_kind == Program ? programSecrets() : *m_ownSecrets;
}

ControlRecorder& TestServices::recorder() const
{
    // Only valid after a successful start() or a makeController(); it is not checked for null.
    return *m_recorder;
}

void TestServices::reset()
{
    // Types eWindow_Login through eWindow_Setting, the header's 0 to 5; a missing window is
    // skipped.
    for (int type = DovWindowsManage::eWindow_Login; type <= DovWindowsManage::eWindow_Setting;
         ++type) {
        if (QWidget* shown = window(type)) {
            shown->hide();
            shown->setEnabled(true);
        }
    }
    VokShowTipWidget::hideTip();
    control()->updateConferenceState(DovControl::eConference_Idle);
    control()->setLoginState(DovControl::eLogin_None);
    control()->setAccountInfo(DovAccountInfo());
    server.clearRequests();
}

DovAccountInfo TestServices::ownScreenAccount(int loginState, int conferenceState)
{
    DovAccountInfo account;
    account.setScreenName(QStringLiteral("投影幕20001"));
    account.setMeetingNickName(QStringLiteral("张三"));
    account.setShareUrl(QStringLiteral("http://s/joinmeeting?id=20001"));
    control()->setAccountInfo(account);
    control()->setLoginState(DovControl::eLoginState(loginState));
    control()->updateConferenceState(DovControl::eConferenceState(conferenceState));
    return account;
}

QList<int> TestServices::windowsShownAfterOpening(int shownType)
{
    // Every type must have a window here, that is, start() must have been given a factory.
    for (int type = DovWindowsManage::eWindow_Login; type <= DovWindowsManage::eWindow_Setting;
         ++type)
        window(type)->setVisible(type == shownType);
    // Emitting the controller's own signal stands for a meeting opening; the result is whatever
    // the window manager shows in response.
    emit control()->signal_openConferenceSuccessed();
    return shownWindows(windows());
}

QList<int> TestServices::shownWindows(const DovWindowsManage* windows)
{
    QList<int> types;
    for (int type = DovWindowsManage::eWindow_Login; type <= DovWindowsManage::eWindow_Setting;
         ++type) {
        const QWidget* window = windows->window(type);
        if (window && window->isVisible())
            types << type;
    }
    return types;
}

QWidget* TestServices::shownTip()
{
    // The first visible top-level widget named "ShowTipWidget" counts as the tip.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("ShowTipWidget") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

QString TestServices::shownTipText()
{
    const QWidget* tip = shownTip();
    // The tip is expected to have a child QLabel named "label".
    return tip ? tip->findChild<QLabel*>(QStringLiteral("label"))->text() : QString();
}

void TestServices::serveMeetings()
{
    // Start and join get the same body, so either way the conference is 80000001.
    const QByteArray own = opened(QStringLiteral("80000001"));
    server.setReply(path("user", "tmpuser"), 200, signedInTemporary);
    server.setReply(startPath, 200, own);
    server.setReply(joinPath, 200, own);
    server.setReply(path("screen", "reportmeeting"), 200,
                    R"({"respCode":"200","token":"tk-report-51f0","screenReportId":"R1"})");
    server.setReply(path("screen", "end"), 200, R"({"respCode":"200","token":"tk-end-9a2c"})");
}

bool TestServices::writeMeetingTable(const QString& file)
{
    if (!MeetingPathTable::write(file, server.url(QStringLiteral("/api"))))
        return false;
    VokPaas::VokPaasSDK::instance()->setRestfulConfig(file);
    return true;
}

QByteArray TestServices::opened(const QString& confId)
{
    const QJsonObject conference{{"confId", confId},
                                 {"mcAddr", "42949673035060"},
                                 {"relaymcAddr", QJsonArray{"10.0.0.1:5000"}},
                                 {"relayServer", QJsonArray{"relay-a"}}};
    return QJsonDocument(QJsonObject{{"code", "200"},
                                     {"paasToken", "pt-77a1c3"},
                                     {"paasUid", "42"},
                                     {"conference", conference}})
        .toJson(QJsonDocument::Compact);
}

QString TestServices::path(const char* module, const char* function)
{
    // path("user", "sendcode") gives "/dov/v1/user/sendcode".
    return QStringLiteral("/dov/v1/%1/%2").arg(QLatin1String(module), QLatin1String(function));
}

TestServices::Items TestServices::decode(const QByteArray& body)
{
    Items items;
    if (body.isEmpty())
        return items;
    // "a=1&b&c=x%3Dy" gives (a,"1"), (b,""), (c,"x=y"). Only the first '=' splits a pair, and only
    // %XX escapes are decoded; '+' stays as it is.
    for (const QByteArray& pair : body.split('&')) {
        const int equals = pair.indexOf('=');
        const QByteArray key = equals < 0 ? pair : pair.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        items << qMakePair(QUrl::fromPercentEncoding(key), QUrl::fromPercentEncoding(value));
    }
    return items;
}

QString TestServices::formValue(const QByteArray& body, const QString& key)
{
    // The first match wins; a missing key and an empty value both give an empty string.
    for (const auto& item : decode(body)) {
        if (item.first == key)
            return item.second;
    }
    return QString();
}

QList<TestServices::Items> TestServices::formsTo(const char* module, const char* function) const
{
    QList<Items> forms;
    // The forms come in the order the server recorded the requests.
    for (const TestHttpServer::Request& request : server.requestsTo(path(module, function)))
        forms << decode(request.body);
    return forms;
}

void TestServices::reply(const char* module, const char* function, const QByteArray& body)
{
    server.setReply(path(module, function), 200, body);
}

bool TestServices::setTimeout(int ms)
{
    return config()->privacyConfig()->setValue(PrivacyConfig::eKey_RestfulTimeout, ms);
}

bool TestServices::script(const char* module, const char* function, const ServiceAnswer& answer)
{
    server.setReply(path(module, function), answer.status, answer.body);
    // The time-out is one setting for every path, so scripting a late answer also shortens the
    // wait of any other request sent meanwhile.
    server.setDelay(path(module, function), answer.late ? 3000 : 0);
    // Late: a 300 ms time-out against a 3000 ms delay, so the client gives up first; otherwise no
    // delay and the fixture's own time-out.
    return setTimeout(answer.late ? 300 : m_timeoutMs);
}

bool TestServices::answerAtOnce(const char* module, const char* function)
{
    server.setDelay(path(module, function), 0);
    return setTimeout(m_timeoutMs);
}

void TestServices::replyAnswered(const char* module, const char* function)
{
    // The log is cleared first, so a wait on the path sees only requests sent after this call.
    server.clearRequests();
    reply(module, function,
          QStringLiteral(R"({"respCode":"10099","codeDesc":"%1"})").arg(kAnswered).toUtf8());
}

void TestServices::answerCode(const QString& code)
{
    server.setReply(path("user", "sendcode"), 200,
                    QStringLiteral(R"({"respCode":"200","verifyCode":"%1"})").arg(code).toUtf8());
}

bool TestServices::answerAllAtOnce(const char* function)
{
    server.clearRequests();
    answerCode(QStringLiteral("4321"));
    server.setDelay(path("user", "sendcode"), 0);
    server.setDelay(path("user", function), 0);
    // The user function answers with respCode 200 alone; the code request answers "4321", both
    // without delay.
    server.setReply(path("user", function), 200, R"({"respCode":"200"})");
    return setTimeout(m_timeoutMs);
}

bool TestServices::anotherRequestFails()
{
    server.setReply(path("user", "info"), 500, QByteArray());
    server.setDelay(path("user", "info"), 0);
    // The spy exists before userInfo() is called, so an error emitted during the call is recorded.
    QSignalSpy errors(control(), &DovControl::signal_DovError);
    control()->userInfo();
    // Only the first reported error is checked, and it must be the network kind that a 500 from
    // "/dov/v1/user/info" leads to.
    return errors.wait(5000)
           && errors.first().first().value<DovControl::eDovError>()
                  == DovControl::eDovError_Network;
}
