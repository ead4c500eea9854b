/*
 * Drives the program's singletons through one meeting for tests. start points the configuration at
 * a local test server, installs the secret store, a recorder on the controller and a window
 * factory, and resets both harnesses. open, addPeer and close each act through the controller or
 * the call-server harness, then poll with QTest::qWaitFor until the controller shows the result.
 * The window and tip queries read widgets directly.
 */
#include "MeetingRoad.h"

#include "look/LookScreenWidget.h"
#include "projecting/ProjectingWidget.h"
#include "settings/settingManager.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowFactory.h"
#include "app/DovWindowsManage.h"
#include "config/ConfigManage.h"
#include "config/PrivacyConfig.h"
#include "config/RestfulConfig.h"
#include "controller/DovControl.h"

#include "CallServerHarness.h"
#include "MedaloHarness.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

namespace {

// Counts gotoHome calls for the whole process. Nothing here resets it, so it adds up over every
// test in the run.
int g_guestHomes = 0;

class MeetingWindows : public DovWindowFactory
{
public:
    QWidget* createWindow(int type, QWidget* parent) override
    {
        if (type == DovWindowsManage::eWindow_LookScreen)
            return new LookScreenWidget(parent);
        if (type == DovWindowsManage::eWindow_Projecting)
            return new ProjectingWidget(parent);
        if (type == DovWindowsManage::eWindow_Setting)
            return new settingManager(parent);
        // Any other type gets a bare widget; for example, type 4 is named "window4".
        auto* window = new QWidget(parent);
        window->setObjectName(QStringLiteral("window%1").arg(type));
        return window;
    }
    void gotoHome(QWidget*) override { ++g_guestHomes; }
};

} // namespace

bool MeetingRoad::start()
{
    // The checks short-circuit: the server starts only when the temporary folder is valid, and
    // meetings are served only once the server runs.
    if (!fixture.folder.isValid() || !fixture.server.start() || !fixture.serveMeetings())
        return false;
    DovSingletonManage::setSecretStore(&fixture.secrets);
    ConfigManage* config = DovSingletonManage::instance()->configManage();
    if (!config->restfulConfig()->setValue(
            QStringLiteral("dov/domain_ip"),
            QStringLiteral("127.0.0.1:%1").arg(fixture.server.port()))
        || !config->privacyConfig()->setValue(PrivacyConfig::eKey_RestfulTimeout, 5000))
        return false;
    // open() waits on this recorder, so start() must run before the first open().
    recorder = std::make_unique<ControlRecorder>(control());
    CallServerHarness::reset();
    MedaloHarness::reset();
    DovWindowsManage* windows = DovSingletonManage::instance()->windowsManage();
    windows->setWindowFactory(std::make_unique<MeetingWindows>());
    windows->init();
    return true;
}

bool MeetingRoad::open()
{
    if (control()->conferenceState() == DovControl::eConference_In)
        return true;
    // Cleared first, so an openConferenceSuccessed recorded by an earlier meeting cannot end the
    // wait below.
    recorder->clear();
    if (!control()->startMeeting())
        return false;
    if (!recorder->waitFor(QStringLiteral("openConferenceSuccessed"), 20000))
        return false;
    // Being in the meeting is not enough: open() also fails when this terminal is not its host.
    return control()->currentTerminalInfo().bMaster();
}

bool MeetingRoad::close()
{
    // In any other state nothing is sent, but the wait below still needs the controller to reach
    // idle within 20 s.
    if (control()->conferenceState() == DovControl::eConference_In)
        control()->leaveConference();
    return QTest::qWaitFor(
               [] { return control()->conferenceState() == DovControl::eConference_Idle; }, 20000)
           && CallServerHarness::waitIdle();
}

bool MeetingRoad::addPeer(int terminalId, const QString& nickName)
{
    // The user string packs id, nick name and icon, for example "u7:Peer:icon_02" for addPeer(7,
    // "Peer").
    CallServerHarness::addTerminal(
        {terminalId, QStringLiteral("u%1:%2:icon_02").arg(terminalId).arg(nickName).toStdString(),
         false, false, false, false});
    return QTest::qWaitFor(
        [terminalId] {
            return control()->meetingInfo().terminalInfo(terminalId).termId() == terminalId;
        },
        10000);
}

DovControl* MeetingRoad::control()
{
    return DovSingletonManage::instance()->control();
}

QWidget* MeetingRoad::window(int type)
{
    return DovSingletonManage::instance()->windowsManage()->window(type);
}

QList<int> MeetingRoad::shownWindows()
{
    QList<int> shown;
    // Only the fixed types 0 to 5 are checked; with just type 2 visible, the result is {2}.
    for (int type = 0; type <= 5; ++type) {
        if (window(type)->isVisible())
            shown << type;
    }
    return shown;
}

QString MeetingRoad::shownTip()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("ShowTipWidget") && widget->isVisible())
            return widget->findChild<QLabel*>(QStringLiteral("label"))->text();
    }
    return QString();
}

int MeetingRoad::guestHomes()
{
    return g_guestHomes;
}
