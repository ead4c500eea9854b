/*
 * Holds the process-wide window-suite fixture: it points the program's singletons at a local test
 * server and a test secret store, builds the window manager, and lets tests read request forms and
 * script answers per account-service path. start must run before anything else uses
 * DovSingletonManage. Its 3000 ms request time-out is also the value answerAtOnce restores.
 */
#include "AccountWindowsFixture.h"

#include "HomeFixture.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "config/ConfigManage.h"
#include "config/PrivacyConfig.h"
#include "config/RestfulConfig.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

// Matches the codeDesc that replyAnswered scripts, so a test can recognize that answer.
const QString AccountWindowsFixture::kAnswered = QStringLiteral("answered");

// Never destroyed before the process ends: the services keep its secret store.
AccountWindowsFixture& AccountWindowsFixture::instance()
{
    static AccountWindowsFixture* const fixture = new AccountWindowsFixture;
    return *fixture;
}

bool AccountWindowsFixture::start()
{
    // The temporary folder, the server and the meeting replies come first, and any failure returns
    // false before a singleton is touched.
    if (!services.folder.isValid() || !services.server.start() || !services.serveMeetings())
        return false;
    // The secret store has to be set before instance() is first called.
    DovSingletonManage::setSecretStore(&services.secrets);
    DovSingletonManage* manage = DovSingletonManage::instance();
    ConfigManage* config = manage->configManage();
    config->restfulConfig()->setValue(QStringLiteral("dov/domain_ip"),
                                      QStringLiteral("127.0.0.1:%1").arg(services.server.port()));
    config->privacyConfig()->setValue(PrivacyConfig::eKey_RestfulTimeout, 3000);
    manage->windowsManage()->setWindowFactory(std::make_unique<HomeWindows>());
    manage->windowsManage()->init();
    return true;
}

DovControl* AccountWindowsFixture::control()
{
    return DovSingletonManage::instance()->control();
}

UserConfig* AccountWindowsFixture::userConfig()
{
    return DovSingletonManage::instance()->configManage()->userConfig();
}

QWidget* AccountWindowsFixture::window(int type)
{
    return DovSingletonManage::instance()->windowsManage()->window(type);
}

QString AccountWindowsFixture::shownTip()
{
    // Returns the label text of the first visible top-level widget named ShowTipWidget, which is
    // expected to have a child called label.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("ShowTipWidget") && widget->isVisible())
            return widget->findChild<QLabel*>(QStringLiteral("label"))->text();
    }
    return QString();
}

QList<ControlFixture::Items> AccountWindowsFixture::formsTo(const char* module,
                                                            const char* function) const
{
    QList<ControlFixture::Items> forms;
    // One decoded item set per request, in the order requestsTo returns them.
    for (const TestHttpServer::Request& request :
         services.server.requestsTo(ControlFixture::path(module, function)))
        forms << ControlFixture::decode(request.body);
    return forms;
}

void AccountWindowsFixture::reply(const char* module, const char* function, const QByteArray& body)
{
    services.server.setReply(ControlFixture::path(module, function), 200, body);
}

bool AccountWindowsFixture::script(const char* module, const char* function,
                                   const ServiceAnswer& answer)
{
    return AccountServiceSetup::script(services.server, ControlFixture::path(module, function),
                                       answer);
}

bool AccountWindowsFixture::answerAtOnce(const char* module, const char* function)
{
    services.server.setDelay(ControlFixture::path(module, function), 0);
    // 3000 ms is the time-out start sets, not the 5000 ms of AccountServiceSetup.
    return AccountServiceSetup::setTimeout(3000);
}

void AccountWindowsFixture::replyAnswered(const char* module, const char* function)
{
    // Recorded requests are cleared before the refusal is scripted, so formsTo sees only requests
    // sent afterwards.
    services.server.clearRequests();
    // Code 10099 with a codeDesc equal to kAnswered's text.
    reply(module, function, R"({"respCode":"10099","codeDesc":"answered"})");
}
