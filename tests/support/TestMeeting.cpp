#include "TestMeeting.h"

#include "app/DovServices.h"
#include "app/DovWindowsManage.h"
#include "controller/DovControl.h"

#include "TestServices.h"

#include "CallServerHarness.h"
#include "MedaloHarness.h"

#include <QTest>
#include <QWidget>

namespace {

constexpr int kWaitMs = 10000;
constexpr int kOpenOrCloseMs = 20000;

// The projector and the projecting state reach the meeting's mirror by separate queued
// calls: a projection has settled once both say so.
bool projectionSettledOn(int projector)
{
    const VokPaas::eProjectingState state = projector == 0 ? VokPaas::eProjectingState_None
                                                           : VokPaas::eProjectingState_Projecting;
    return QTest::qWaitFor(
        [projector, state] {
            DovControl* control = TestServices::program().control();
            return control->projectorTerminalInfo().termId() == projector
                   && control->projectingState() == state;
        },
        kWaitMs);
}

} // namespace

namespace TestMeeting {

DovControl* control()
{
    return TestServices::program().control();
}

QWidget* window(int type)
{
    return TestServices::program().windows()->window(type);
}

QList<int> shownWindows()
{
    return TestServices::shownWindows(TestServices::program().windows());
}

QString shownTip()
{
    return TestServices::shownTipText();
}

void resetStandIns()
{
    CallServerHarness::reset();
    MedaloHarness::reset();
}

bool open()
{
    // The services' requests give up after a while, as the program's own design has it; a
    // loaded test machine may keep the answer from this thread that long. A start that ended
    // on a network error, or whose meeting the program left again when its report to the
    // account service went unanswered, is tried again.
    constexpr int kStarts = 3;
    for (int start = 0; start < kStarts; ++start) {
        if (control()->conferenceState() == DovControl::eConference_In)
            break;
        bool startAgain = false;
        const QMetaObject::Connection watch = QObject::connect(
            control(), &DovControl::signal_meetingError,
            [&startAgain](VokPaas::eMeetingError error) {
                startAgain = startAgain || error == VokPaas::eMeetingError_NetworkError;
            });
        const QMetaObject::Connection left = QObject::connect(
            control(), &DovControl::ConferenceStateChanged,
            [&startAgain](DovControl::eConferenceState state) {
                startAgain = startAgain || state == DovControl::eConference_Idle;
            });
        const bool started = control()->startMeeting();
        // The meeting opens on the join answer; this terminal's own id comes with the
        // terminal list that follows it.
        if (started) {
            // Whether the meeting opened is read from its state below.
            static_cast<void>(QTest::qWaitFor(
                [&startAgain] {
                    return startAgain
                           || (control()->conferenceState() == DovControl::eConference_In
                               && ownId() > 0);
                },
                kOpenOrCloseMs));
        }
        QObject::disconnect(watch);
        QObject::disconnect(left);
        if (!started || !startAgain)
            break;
        if (!QTest::qWaitFor(
                [] { return control()->conferenceState() == DovControl::eConference_Idle; },
                kOpenOrCloseMs))
            return false;
    }
    return control()->conferenceState() == DovControl::eConference_In && ownId() > 0
           && CallServerHarness::waitIdle();
}

bool close()
{
    if (control()->conferenceState() == DovControl::eConference_In)
        control()->endOrLeaveConference();
    return QTest::qWaitFor(
               [] { return control()->conferenceState() == DovControl::eConference_Idle; },
               kOpenOrCloseMs)
           && CallServerHarness::waitIdle();
}

int ownId()
{
    return control()->currentTerminalInfo().termId();
}

bool addPeer(int id, const QString& nickName)
{
    CallServerHarness::addTerminal(
        {id, QStringLiteral("u%1:%2:icon_02").arg(id).arg(nickName).toStdString()});
    return QTest::qWaitFor(
        [id] { return control()->meetingInfo().terminalInfo(id).termId() == id; }, kWaitMs);
}

bool setMaster(int id)
{
    CallServerHarness::setChair(id);
    return QTest::qWaitFor([id] { return control()->masterTerminalInfo().termId() == id; }, kWaitMs)
           && CallServerHarness::waitIdle();
}

bool peerProjects(int id)
{
    if (!nobodyProjects())
        return false;
    CallServerHarness::remoteShareStart(id);
    return projectionSettledOn(id) && CallServerHarness::waitIdle();
}

bool ownProjects()
{
    if (!nobodyProjects() || !control()->applyShare(0))
        return false;
    return projectionSettledOn(ownId()) && CallServerHarness::waitIdle();
}

bool nobodyProjects()
{
    const int projector = control()->projectorTerminalInfo().termId();
    if (projector == 0)
        return true;
    if (projector == ownId())
        control()->stopSharing();
    else
        CallServerHarness::remoteShareStop(projector);
    return projectionSettledOn(0) && CallServerHarness::waitIdle();
}

void hideWindows()
{
    for (int type = DovWindowsManage::eWindow_Login; type <= DovWindowsManage::eWindow_Setting;
         ++type) {
        if (QWidget* shown = window(type))
            shown->hide();
    }
}

bool enter(Mode mode, bool master)
{
    if (!open())
        return false;
    if (control()->meetingInfo().terminalInfo(kPeer).termId() != kPeer
        && !addPeer(kPeer, QStringLiteral("Peer")))
        return false;
    if (!setMaster(master ? ownId() : kPeer))
        return false;
    if (!(mode == Projecting ? ownProjects() : peerProjects(kPeer)))
        return false;
    hideWindows();
    TestServices::program().windows()->showWindow(DovWindowsManage::eWindow_MeetingShare);
    return true;
}

} // namespace TestMeeting
