/*
 * Builds and drives one meeting on the program's singleton controller for share tests. setUp
 * points the configuration at a local test server, serves meeting requests and installs a window
 * factory that makes the real share overlay only on request. enter chains open, addPeer, setMaster
 * and one projecting helper. Each helper acts through the controller or the call-server harness
 * and polls until the controller reflects the change.
 */
#include "ShareMeeting.h"

#include "settings/settingManager.h"
#include "share/MeetingShareWindow.h"

#include "ControlFixture.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowFactory.h"
#include "app/DovWindowsManage.h"
#include "config/ConfigManage.h"
#include "config/PrivacyConfig.h"
#include "config/RestfulConfig.h"
#include "controller/DovControl.h"
#include "system/InMemorySecretStore.h"

#include "CallServerHarness.h"

#include <QtTest>

namespace {

class ShareWindows : public DovWindowFactory
{
public:
    // realOverlay chooses, for the share type only, between the real MeetingShareWindow and a
    // plain widget.
    explicit ShareWindows(bool realOverlay)
        : m_realOverlay(realOverlay)
    {
    }

    QWidget* createWindow(int type, QWidget* parent) override
    {
        if (type == DovWindowsManage::eWindow_MeetingShare && m_realOverlay)
            return new MeetingShareWindow(parent);
        if (type == DovWindowsManage::eWindow_Setting)
            return new settingManager(parent);
        auto* window = new QWidget(parent);
        window->setObjectName(QStringLiteral("window%1").arg(type));
        return window;
    }
    void gotoHome(QWidget*) override { }

private:
    bool m_realOverlay;
};

// Wait used for opening, joins, chair changes and projector changes; close() waits 20 s for idle
// instead.
constexpr int kWaitMs = 10000;

} // namespace

// The windows go while the application still runs, their render threads with them.
ShareMeeting::~ShareMeeting()
{
    for (int type = DovWindowsManage::eWindow_Login; type <= DovWindowsManage::eWindow_Setting;
         ++type)
        delete window(type);
    server.stop();
}

bool ShareMeeting::setUp(bool realOverlay)
{
    // Off X11 nothing reaches an X server that happens to be there: screen capture fails
    // as it does without one.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        qunsetenv("DISPLAY");
    // Static, so the pointer handed to the singleton stays valid after setUp returns and after
    // this object is destroyed.
    static InMemorySecretStore secrets;
    DovSingletonManage::setSecretStore(&secrets);
    if (!folder.isValid() || !server.start())
        return false;
    ConfigManage* config = DovSingletonManage::instance()->configManage();
    config->restfulConfig()->setValue(QStringLiteral("dov/domain_ip"),
                                      QStringLiteral("127.0.0.1:%1").arg(server.port()));
    config->privacyConfig()->setValue(PrivacyConfig::eKey_RestfulTimeout, 5000);
    if (!ControlFixture::serveMeetings(server,
                                       folder.filePath(QStringLiteral("PaasRestfulConfig.json"))))
        return false;
    DovWindowsManage* windows = DovSingletonManage::instance()->windowsManage();
    windows->setWindowFactory(std::make_unique<ShareWindows>(realOverlay));
    windows->init();
    CallServerHarness::reset();
    return true;
}

bool ShareMeeting::open()
{
    if (!control()->startMeeting())
        return false;
    // The meeting opens on the join answer; this terminal's own id comes with the
    // terminal list that follows it.
    return QTest::qWaitFor(
               [] {
                   return control()->conferenceState() == DovControl::eConference_In && ownId() > 0;
               },
               kWaitMs)
           && CallServerHarness::waitIdle();
}

bool ShareMeeting::close()
{
    const DovControl::eConferenceState state = control()->conferenceState();
    // Only a meeting in progress is ended; in any other state the controller must still reach idle
    // on its own.
    if (state == DovControl::eConference_In)
        control()->endConference();
    return QTest::qWaitFor(
               [] { return control()->conferenceState() == DovControl::eConference_Idle; }, 20000)
           && CallServerHarness::waitIdle();
}

DovControl* ShareMeeting::control()
{
    return DovSingletonManage::instance()->control();
}

QWidget* ShareMeeting::window(int type)
{
    return DovSingletonManage::instance()->windowsManage()->window(type);
}

MeetingShareWindow* ShareMeeting::overlay()
{
    // Null when the factory made a plain widget for this type, which happens when setUp got
    // realOverlay false.
    return qobject_cast<MeetingShareWindow*>(window(DovWindowsManage::eWindow_MeetingShare));
}

int ShareMeeting::ownId()
{
    return control()->currentTerminalInfo().termId();
}

bool ShareMeeting::addPeer(int id, const QString& nickName)
{
    CallServerHarness::addTerminal(
        {id, QStringLiteral("u%1:%2:icon_02").arg(id).arg(nickName).toStdString()});
    return QTest::qWaitFor(
        [id] { return control()->meetingInfo().terminalInfo(id).termId() == id; }, kWaitMs);
}

bool ShareMeeting::setMaster(int id)
{
    CallServerHarness::setChair(id);
    // Success means the controller's master terminal has this id and the harness has then gone
    // idle.
    return QTest::qWaitFor([id] { return control()->masterTerminalInfo().termId() == id; }, kWaitMs)
           && CallServerHarness::waitIdle();
}

bool ShareMeeting::peerProjects(int id)
{
    // Any current projector is stopped first, so a peer never starts while another terminal
    // projects.
    if (!nobodyProjects())
        return false;
    CallServerHarness::remoteShareStart(id);
    return QTest::qWaitFor([id] { return control()->projectorTerminalInfo().termId() == id; },
                           kWaitMs)
           && CallServerHarness::waitIdle();
}

bool ShareMeeting::ownProjects()
{
    if (!nobodyProjects() || !control()->applyShare(0))
        return false;
    return QTest::qWaitFor([] { return control()->projectorTerminalInfo().termId() == ownId(); },
                           kWaitMs)
           && CallServerHarness::waitIdle();
}

bool ShareMeeting::nobodyProjects()
{
    const int projector = control()->projectorTerminalInfo().termId();
    if (projector == 0)
        return true;
    // This terminal stops through its controller; a peer's stop is sent through the harness.
    if (projector == ownId())
        control()->stopSharing();
    else
        CallServerHarness::remoteShareStop(projector);
    return QTest::qWaitFor([] { return control()->projectorTerminalInfo().termId() == 0; }, kWaitMs)
           && CallServerHarness::waitIdle();
}

void ShareMeeting::hideWindows()
{
    for (int type = DovWindowsManage::eWindow_Login; type <= DovWindowsManage::eWindow_Setting;
         ++type) {
        if (QWidget* shown = window(type))
            shown->hide();
    }
}

bool ShareMeeting::enter(Mode mode, bool master)
{
    // Each step runs only when needed: the meeting is reopened only when not in it, and kPeer is
    // added only when the meeting info lacks it.
    if (control()->conferenceState() != DovControl::eConference_In && !open())
        return false;
    if (control()->meetingInfo().terminalInfo(kPeer).termId() != kPeer
        && !addPeer(kPeer, QStringLiteral("Peer")))
        return false;
    // For example, enter(Watching, false) makes kPeer (7) master and has it project, while
    // enter(Projecting, true) makes this terminal both master and projector.
    if (!setMaster(master ? ownId() : kPeer))
        return false;
    if (!(mode == Projecting ? ownProjects() : peerProjects(kPeer)))
        return false;
    hideWindows();
    DovSingletonManage::instance()->windowsManage()->showWindow(
        DovWindowsManage::eWindow_MeetingShare);
    return true;
}
