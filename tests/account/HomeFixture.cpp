#include "HomeFixture.h"

#include "ControlFixture.h"

#include "home/DovPersonHome.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "config/ConfigManage.h"
#include "config/PrivacyConfig.h"
#include "config/RestfulConfig.h"
#include "system/InMemorySecretStore.h"

#include "VokShowTipWidget.h"

#include <QApplication>
#include <QLabel>

QWidget* HomeWindows::createWindow(int type, QWidget* parent)
{
    QWidget* window = nullptr;
    if (type == DovWindowsManage::eWindow_PersonHome)
        window = new DovPersonHome(parent);
    else if (type == DovWindowsManage::eWindow_Projecting
             || type == DovWindowsManage::eWindow_MeetingShare)
        window = new LinkLeaveWindow(parent);
    else
        window = new QWidget(parent);
    if (type != DovWindowsManage::eWindow_PersonHome) {
        window->setObjectName(QStringLiteral("window%1").arg(type));
        window->resize(300 + 20 * type, 200 + 10 * type);
    }
    return window;
}

bool HomeFixture::start(int timeoutMs)
{
    static InMemorySecretStore secrets;
    DovSingletonManage::setSecretStore(&secrets);
    if (!folder.isValid() || !server.start())
        return false;
    ConfigManage* config = DovSingletonManage::instance()->configManage();
    if (!config->restfulConfig()->setValue(QStringLiteral("dov/domain_ip"),
                                           QStringLiteral("127.0.0.1:%1").arg(server.port()))
        || !config->privacyConfig()->setValue(PrivacyConfig::eKey_RestfulTimeout, timeoutMs))
        return false;
    if (!ControlFixture::serveMeetings(server,
                                       folder.filePath(QStringLiteral("PaasRestfulConfig.json"))))
        return false;
    DovWindowsManage* windows = DovSingletonManage::instance()->windowsManage();
    windows->setWindowFactory(std::make_unique<HomeWindows>());
    windows->init();
    return true;
}

void HomeFixture::reset()
{
    for (int type = 0; type <= 5; ++type) {
        window(type)->hide();
        window(type)->setEnabled(true);
    }
    for (int type : {2, 3})
        leaveWindow(type)->told.clear();
    VokShowTipWidget::hideTip();
    control()->updateConferenceState(DovControl::eConference_Idle);
    control()->setLoginState(DovControl::eLogin_None);
    control()->setAccountInfo(DovAccountInfo());
    server.clearRequests();
}

DovControl* HomeFixture::control()
{
    return DovSingletonManage::instance()->control();
}

QWidget* HomeFixture::window(int type)
{
    return DovSingletonManage::instance()->windowsManage()->window(type);
}

LinkLeaveWindow* HomeFixture::leaveWindow(int type)
{
    return dynamic_cast<LinkLeaveWindow*>(window(type));
}

DovPersonHome* HomeFixture::home()
{
    return qobject_cast<DovPersonHome*>(window(DovWindowsManage::eWindow_PersonHome));
}

QWidget* HomeFixture::shownTip()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("ShowTipWidget") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

QString HomeFixture::shownTipText()
{
    QWidget* tip = shownTip();
    return tip ? tip->findChild<QLabel*>(QStringLiteral("label"))->text() : QString();
}

QString HomeFixture::formValue(const QByteArray& body, const QString& key)
{
    for (const auto& item : ControlFixture::decode(body)) {
        if (item.first == key)
            return item.second;
    }
    return QString();
}
