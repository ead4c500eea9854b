/*
 * Implements the account tests' fixture. HomeWindows builds the real login, home and settings
 * windows only for the types it was given, LinkLeaveWindow recorders for the projecting and
 * meeting-share types, and named, sized plain widgets for the rest. start must run before the
 * other helpers: it points the singletons at an in-memory secret store and at the test server,
 * then hands the factory to the window manager and initializes it. reset brings the shared
 * windows, the tip, the controller and the server log back to a known state between tests, and the
 * static helpers read the singletons' controller and windows by type.
 */
#include "HomeFixture.h"

#include "ControlFixture.h"

#include "home/DovPersonHome.h"
#include "login/LoginMainWindow.h"
#include "settings/settingManager.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "config/ConfigManage.h"
#include "config/PrivacyConfig.h"
#include "config/RestfulConfig.h"
#include "system/InMemorySecretStore.h"

#include "VokShowTipWidget.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

QWidget* HomeWindows::createWindow(int type, QWidget* parent)
{
    if (m_realTypes.contains(type)) {
        switch (type) {
        case DovWindowsManage::eWindow_Login:
            return new LoginMainWindow(parent);
        case DovWindowsManage::eWindow_PersonHome:
            return new DovPersonHome(parent);
        case DovWindowsManage::eWindow_Setting:
            return new settingManager(parent);
        default:
            break;
        }
    }
    // Projecting and meeting-share windows are LinkLeaveWindow, so tests can read what each was
    // told through DovLinkLeaveReceiver. Every other type gets a plain QWidget.
    QWidget* window = nullptr;
    if (type == DovWindowsManage::eWindow_Projecting
        || type == DovWindowsManage::eWindow_MeetingShare)
        window = new LinkLeaveWindow(parent);
    else
        window = new QWidget(parent);
    // Name and size both vary with the type so that windows can be told apart. For example, type 3
    // is named window3 and sized 360 by 230.
    window->setObjectName(QStringLiteral("window%1").arg(type));
    window->resize(300 + 20 * type, 200 + 10 * type);
    return window;
}

bool HomeFixture::start(int timeoutMs, std::unique_ptr<DovWindowFactory> windows)
{
    // Static, so the address handed to setSecretStore stays valid after start returns.
    static InMemorySecretStore secrets;
    DovSingletonManage::setSecretStore(&secrets);
    // Fails early if the temporary folder could not be made or the server did not start, because
    // the steps below need both.
    if (!folder.isValid() || !server.start())
        return false;
    ConfigManage* config = DovSingletonManage::instance()->configManage();
    // The account service's address uses the local server's port, and the time-out is set from
    // timeoutMs. If either setValue is rejected, start fails.
    if (!config->restfulConfig()->setValue(QStringLiteral("dov/domain_ip"),
                                           QStringLiteral("127.0.0.1:%1").arg(server.port()))
        || !config->privacyConfig()->setValue(PrivacyConfig::eKey_RestfulTimeout, timeoutMs))
        return false;
    // Has the same server answer meeting requests, with a file path inside the temporary folder.
    if (!ControlFixture::serveMeetings(server,
                                       folder.filePath(QStringLiteral("PaasRestfulConfig.json"))))
        return false;
    DovWindowsManage* manage = DovSingletonManage::instance()->windowsManage();
    // Ownership of the factory passes to the window manager, and the factory is set before init is
    // called.
    manage->setWindowFactory(std::move(windows));
    manage->init();
    return true;
}

void HomeFixture::reset()
{
    // Types 0 to 5 are the windows the tests use. Each is hidden and re-enabled, since a test may
    // have disabled one.
    for (int type = 0; type <= 5; ++type) {
        window(type)->hide();
        window(type)->setEnabled(true);
    }
    for (int type : {2, 3}) {
        if (LinkLeaveWindow* standIn = leaveWindow(type))
            standIn->told.clear();
    }
    VokShowTipWidget::hideTip();
    control()->updateConferenceState(DovControl::eConference_Idle);
    control()->setLoginState(DovControl::eLogin_None);
    control()->setAccountInfo(DovAccountInfo());
    server.clearRequests();
}

DovAccountInfo HomeFixture::ownScreenAccount(int loginState, int conferenceState)
{
    DovAccountInfo account;
    account.setScreenName(QStringLiteral("投影幕20001"));
    account.setMeetingNickName(QStringLiteral("张三"));
    account.setShareUrl(QStringLiteral("http://s/joinmeeting?id=20001"));
    control()->setAccountInfo(account);
    // The ints are cast straight to the controller's enums, so callers pass DovControl enum
    // values.
    control()->setLoginState(DovControl::eLoginState(loginState));
    control()->updateConferenceState(DovControl::eConferenceState(conferenceState));
    return account;
}

bool HomeFixture::endMeeting()
{
    // endConference is called only while in a meeting. The wait then allows up to 20 seconds for
    // the state to reach idle, and it succeeds at once if the state is already idle.
    if (control()->conferenceState() == DovControl::eConference_In)
        control()->endConference();
    return QTest::qWaitFor(
        [] { return control()->conferenceState() == DovControl::eConference_Idle; }, 20000);
}

DovControl* HomeFixture::control()
{
    return DovSingletonManage::instance()->control();
}

QWidget* HomeFixture::window(int type)
{
    return DovSingletonManage::instance()->windowsManage()->window(type);
}

QList<int> HomeFixture::windowsShownAfterOpening(int shownType)
{
    // Exactly one window is visible before the signal, or none when shownType lies outside 0 to 5.
    for (int type = 0; type <= 5; ++type)
        window(type)->setVisible(type == shownType);
    // Visibility is read right after emit, so the result shows only what the signal's handlers did
    // synchronously.
    emit control()->signal_openConferenceSuccessed();
    QList<int> shown;
    for (int type = 0; type <= 5; ++type) {
        if (window(type)->isVisible())
            shown << type;
    }
    return shown;
}

LinkLeaveWindow* HomeFixture::leaveWindow(int type)
{
    // Uses dynamic_cast because LinkLeaveWindow has no Q_OBJECT. A plain widget gives null.
    return dynamic_cast<LinkLeaveWindow*>(window(type));
}

DovPersonHome* HomeFixture::home()
{
    // Null when the home window is not a DovPersonHome, for example when type 4 is not among
    // HomeWindows' real types.
    return qobject_cast<DovPersonHome*>(window(DovWindowsManage::eWindow_PersonHome));
}

QWidget* HomeFixture::shownTip()
{
    // The tip is found among the top-level widgets by its object name. A hidden tip counts as
    // absent.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("ShowTipWidget") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

QString HomeFixture::shownTipText()
{
    QWidget* tip = shownTip();
    // With no tip shown this returns an empty string; otherwise it reads the tip's child QLabel
    // named label.
    return tip ? tip->findChild<QLabel*>(QStringLiteral("label"))->text() : QString();
}

QString HomeFixture::formValue(const QByteArray& body, const QString& key)
{
    // The first item whose key matches wins. A missing key gives a null QString.
    for (const auto& item : ControlFixture::decode(body)) {
        if (item.first == key)
            return item.second;
    }
    return QString();
}
