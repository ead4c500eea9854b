/*
 * Exercises the meeting share overlay through Qt Test. Each test slot enters a meeting in watching
 * or projecting mode through prepare, then either emits the controller's signals directly or
 * clicks the overlay's buttons. It then checks which overlay parts, toolbar buttons, tips, popups
 * and application windows show, and which requests reach the CallServerHarness journal. The
 * anonymous-namespace helpers read that state back as lists of names or numbers, so one QCOMPARE
 * covers a whole screen. All slots share one program set up in initTestCase, so several of them
 * restore what they change (timer intervals, the URL handler, the capture folder) for the slots
 * after them, and each data row relies on prepare to start from a known meeting.
 */
#include "TestMeeting.h"
#include "TestServices.h"
#include "TestWindows.h"
#include "ShareParts.h"

#include "common/CustomRectLabel.h"
#include "common/ProjectedScreen.h"
#include "settings/settingManager.h"
#include "share/MeetingShareBallWidget.h"
#include "share/MeetingShareTopBarWidget.h"
#include "share/MeetingShareWindow.h"
#include "share/MeetingShareWlg.h"
#include "share/ShareBarTracker.h"
#include "screenshot/ScreenSaveTipWidget.h"
#include "screenshot/VokMarkShadeWidget.h"
#include "screenshot/VokScreenCapture.h"
#include "screenshot/VokScreenCenterWidget.h"

#include "prompt/DovInfoPanel.h"
#include "prompt/DovInfoPopupWidget.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "config/ConfigManage.h"
#include "config/PrivacyConfig.h"
#include "config/SettingConfig.h"
#include "config/UserConfig.h"
#include "controller/DovControl.h"

#include "CallServerHarness.h"
#include "VokOverlayLayer.h"
#include "VokButtonsBar.h"
#include "VokGLVideoRender.h"
#include "VokGraphicsMark.h"
#include "VokShowTipWidget.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGraphicsScene>
#include <QDesktopWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace {

using Op = CallServerHarness::Op;

using TestMeeting::control;

// The overlay's top strip, as shareWindow finds it by this type and object name; stripText,
// visibleParts and the geometry checks read it.
MeetingShareTopBarWidget* strip()
{
    return shareWindow<MeetingShareTopBarWidget>(QStringLiteral("MeetingShareTopBarWidget"));
}

// The render widget, found by type alone; visibleParts and the frame checks in speakerAndFrames
// look at whether it shows.
Vok::VokGLVideoRender* render()
{
    return shareWindow<Vok::VokGLVideoRender>();
}

// Returns the first visible popup among the overlay's popups, or nullptr when none shows, so a
// caller can both fetch the open popup and assert that no popup is open.
DovInfoPopupWidget* shownPopup()
{
    for (DovInfoPopupWidget* popup : shareWindows<DovInfoPopupWidget>()) {
        if (popup->isVisible())
            return popup;
    }
    return nullptr;
}

// Text of the strip's screenNameLabel, which projectingState compares with the screen name or a
// pause notice; the label must exist, since findChild's result is used directly.
QString stripText()
{
    return strip()->findChild<QLabel*>(QStringLiteral("screenNameLabel"))->text();
}

// Names of the bar's end, leave, quit, pause and stop buttons that are not hidden, in this fixed
// order, so each row's expected list must follow the same order. isHidden is used rather than
// isVisible because it reflects only the button's own state, which stays meaningful while the bar
// window itself is closed.
QStringList shownToolbarButtons()
{
    QStringList shown;
    for (const char* name :
         {"endPBtn", "leavePBtn", "quitAllPBtn", "pausePBtn", "pauseingPBtn", "stopPBtn"}) {
        if (!shareBar()->findChild<QPushButton*>(QLatin1String(name))->isHidden())
            shown << QLatin1String(name);
    }
    return shown;
}

// The overlay's parts that show: render widget, frame, strip, ball, bar.
QStringList visibleParts()
{
    QStringList shown;
    // The order of these checks fixes the order of the returned names, which the rows compare as
    // whole lists: watching rows expect all five, projecting rows all but "render".
    if (render()->isVisible())
        shown << QStringLiteral("render");
    if (shareWindow<CustomRectLabel>()->isVisible())
        shown << QStringLiteral("frame");
    if (strip()->isVisible())
        shown << QStringLiteral("strip");
    if (shareBall()->isVisible())
        shown << QStringLiteral("ball");
    if (shareBar()->isVisible())
        shown << QStringLiteral("bar");
    return shown;
}

// Which of the application windows 0, 1, 2, 4 and 5 are visible, in that order; type 3 is never
// looked at. An empty list means none of them shows.
QList<int> shownWindows()
{
    QList<int> shown;
    for (int type : {0, 1, 2, 4, 5}) {
        if (TestMeeting::window(type)->isVisible())
            shown << type;
    }
    return shown;
}

// Sets the user config's registered flag; in the rows that end the meeting it decides whether
// window 4 or window 0 is expected afterwards.
void setRegistered(bool registered)
{
    TestServices::program().config()->userConfig()->setIsRegister(registered);
}

// The host's end button or another terminal's leave button of the bar, and the popup it
// opens.
DovInfoPopupWidget* openLeavePopup(bool master)
{
    // The popup is read right after the click, so the click must open it synchronously; a null
    // return means no popup showed.
    shareBar()
        ->findChild<QPushButton*>(master ? QStringLiteral("endPBtn") : QStringLiteral("leavePBtn"))
        ->click();
    return shownPopup();
}

// A button of the popup's button bar by object name ("accept", "stop" or "reject"); the tests use
// the row's choice string as that name.
QPushButton* popupButton(DovInfoPopupWidget* popup, const char* name)
{
    return popup->buttonsBar()->findChild<QPushButton*>(QLatin1String(name));
}

// Active QTimer children of owner at the moment of the call; applyPopup takes this list before and
// after a request and removes the earlier timers to isolate the one the request started.
QList<QTimer*> runningTimers(QObject* owner)
{
    QList<QTimer*> running;
    // findChildren searches recursively, so timers owned by child widgets count as well.
    for (QTimer* timer : owner->findChildren<QTimer*>()) {
        if (timer->isActive())
            running << timer;
    }
    return running;
}

} // namespace

// The share overlay in a meeting on the stand-ins: what it shows and which controller call
// follows, in both modes, for the controller's signals emitted directly and for the
// user's commands.
class tst_MeetingShareWindow : public QObject
{
    Q_OBJECT

private:
    // One program with its services serves every slot; it is started once in initTestCase and
    // stays up until the test object ends.
    TestServices m_services{TestServices::Program, 5000};
    // Every URL handed to openUrl, that is every local folder the program asked QDesktopServices
    // to open while openUrl was the file handler.
    QList<QUrl> m_opened;

    // In the meeting, in the mode, this terminal master or not, the overlay shown and in
    // use, nothing else shown.
    bool prepare(TestMeeting::Mode mode, bool master)
    {
        // Clears any tip a previous slot left, so shownTip starts empty for each check.
        VokShowTipWidget::hideTip();
        // Each slot starts as a guest; slots that need a registered user call setRegistered after
        // prepare.
        setRegistered(false);
        // Fails the caller's QVERIFY unless entering the meeting succeeded and the share ball
        // shows, which the slots treat as the overlay being in use.
        return TestMeeting::enter(mode, master) && shareBall()->isVisible();
    }

public slots:
    // File-scheme URL handler installed in initTestCase: it records the URL instead of opening it,
    // so the slots can count and compare opened folders. It must stay a slot, as QDesktopServices
    // invokes it by name.
    void openUrl(const QUrl& url) { m_opened << url; }

private slots:
    void initTestCase()
    {
        // Installed before the program starts, so no folder is opened on the desktop during the
        // run.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
        // Starts the program with a TestWindows built on the list {3, 5}; if this fails,
        // initTestCase fails and no test slot runs.
        QVERIFY(m_services.start(std::make_unique<TestWindows>(m_services, QList<int>{3, 5})));
        m_services.serveMeetings();
        TestMeeting::resetStandIns();
        // Screenshots go to a shots folder under the test folder; screenshotWhileWatching counts
        // files there, and failedSaveIsReported points elsewhere and then back.
        QVERIFY(m_services.config()->settingConfig()->setCaptureScreenLocation(
            m_services.folder.filePath(QStringLiteral("shots"))));
        // The overlay must exist before the meeting is opened, because every slot reaches its
        // parts through shareOverlay.
        QVERIFY(shareOverlay());
        QVERIFY(TestMeeting::open());
    }

    // Runs after the last slot; the meeting opened in initTestCase must close cleanly.
    void cleanupTestCase() { QVERIFY(TestMeeting::close()); }

    // Rows: mode, role, the parts expected to show, the visible toolbar buttons in
    // shownToolbarButtons' order, and whether the two eraser buttons show.
    void shownParts_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("master");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QStringList>("toolbar");
        QTest::addColumn<bool>("otherErasers");

        // The projecting list differs from the watching one only by lacking the render widget.
        const QStringList watching{"render", "frame", "strip", "ball", "bar"};
        const QStringList projecting{"frame", "strip", "ball", "bar"};
        QTest::newRow("watching, master") << int(TestMeeting::Watching) << true << watching
                                          << QStringList{"endPBtn", "quitAllPBtn"} << false;
        QTest::newRow("watching, other") << int(TestMeeting::Watching) << false << watching
                                         << QStringList{"leavePBtn", "quitAllPBtn"} << false;
        QTest::newRow("projecting, master")
            << int(TestMeeting::Projecting) << true << projecting
            << QStringList{"endPBtn", "pausePBtn", "stopPBtn"} << true;
        QTest::newRow("projecting, other")
            << int(TestMeeting::Projecting) << false << projecting
            << QStringList{"leavePBtn", "pausePBtn", "stopPBtn"} << true;
    }

    // Shown by the window manager after the projector became known.
    void shownParts()
    {
        QFETCH(int, mode);
        QFETCH(bool, master);
        QFETCH(QStringList, parts);
        QFETCH(QStringList, toolbar);
        QFETCH(bool, otherErasers);

        QVERIFY(prepare(TestMeeting::Mode(mode), master));
        // Re-announces the current projector with its own id; the window manager reacts by showing
        // the overlay's parts as it does once a projector becomes known.
        emit control()->signal_projectorChanged(control()->projectorTerminalInfo().termId(), 0);
        QCOMPARE(visibleParts(), parts);
        QCOMPARE(shownToolbarButtons(), toolbar);
        // Both eraser buttons show in the projecting rows and neither in the watching rows.
        QCOMPARE(
            !shareBar()->findChild<QPushButton*>(QStringLiteral("eraserOtherPBtn"))->isHidden(),
            otherErasers);
        QCOMPARE(!shareBar()->findChild<QPushButton*>(QStringLiteral("rubberPBtn"))->isHidden(),
                 otherErasers);
        // Right after the projector is announced, the mark canvas is not shown in either mode.
        QVERIFY(!shareWindow<Vok::VokGraphicsMark>()->isVisible());
        // The ball sits at the top right, the strip at the top centre.
        const int w = QApplication::desktop()->width();
        // The ball sits at a fixed offset from the desktop's right edge: on a 1920-wide desktop,
        // at (1678, 20).
        QCOMPARE(shareBall()->pos(), QPoint(w - 242, 20));
        // Centred by integer division: a 1920-wide desktop and a 401-wide strip give 960 - 200 =
        // 760.
        QCOMPARE(strip()->x(), w / 2 - strip()->width() / 2);
        QCOMPARE(strip()->y(), 5);

        // Hiding the overlay must take every part down with it, leaving visibleParts empty.
        shareOverlay()->hide();
        QCOMPARE(visibleParts(), QStringList());
    }

    // Rows: mode and whether Escape on the ball leaves the overlay.
    void escape_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("watching") << int(TestMeeting::Watching) << true;
        QTest::newRow("projecting") << int(TestMeeting::Projecting) << false;
    }

    // Escape leaves a watched screen for the in-meeting window; a projector stays.
    void escape()
    {
        QFETCH(int, mode);
        QFETCH(bool, leaves);
        QVERIFY(prepare(TestMeeting::Mode(mode), true));
        // Sent to the ball; when watching, the ball then hides and only window 2 shows.
        QTest::keyClick(shareBall(), Qt::Key_Escape);
        QCOMPARE(shareBall()->isVisible(), !leaves);
        QCOMPARE(shownWindows(), leaves ? QList<int>{2} : QList<int>{});
        // When projecting, Escape sent to the bar must not take the overlay down either.
        if (!leaves) {
            QTest::keyClick(shareBar(), Qt::Key_Escape);
            QVERIFY(shareBall()->isVisible());
        }
    }

    // Each row names its event as words that meetingEvents decodes: "exit", "end", "error N", "dov
    // N", "dov N idle" or "projector N", where N is cast to the controller's enum or used as a
    // terminal id. The expected values are the shown windows, whether the overlay stays in use,
    // and the tip text.
    void meetingEvents_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QList<int>>("windows");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<QString>("tip");

        const QList<int> none;
        // The same rows for both modes; the mode prefix keeps row names unique.
        for (int mode : {int(TestMeeting::Watching), int(TestMeeting::Projecting)}) {
            const char* m = mode == TestMeeting::Watching ? "watching: " : "projecting: ";
            // Rows that end the meeting expect window 0 for a guest and window 4 for a registered
            // user, with the overlay out of use.
            QTest::addRow("%sleft, guest", m)
                << mode << "exit" << false << QList<int>{0} << false << "";
            QTest::addRow("%sleft, registered", m)
                << mode << "exit" << true << QList<int>{4} << false << "";
            QTest::addRow("%sended, guest", m)
                << mode << "end" << false << QList<int>{0} << false << "";
            QTest::addRow("%sconnection lost, guest", m)
                << mode << "error 1" << false << QList<int>{0} << false
                << "Paas server connect error";
            QTest::addRow("%sconnection lost, registered", m)
                << mode << "error 1" << true << QList<int>{4} << false
                << "Paas server connect error";
            QTest::addRow("%sleaving failed", m)
                << mode << "error 10" << false << QList<int>{0} << false << "离开会议错误";
            QTest::addRow("%sending failed", m)
                << mode << "error 11" << true << QList<int>{4} << false << "结束会议错误";
            // Rows such as error 13 and dov 4 expect nothing to change: no window, no tip, and the
            // overlay still in use.
            QTest::addRow("%sanother meeting error", m)
                << mode << "error 13" << false << none << true << "";
            // A failed account request does not end the meeting.
            QTest::addRow("%snetwork error in the meeting", m)
                << mode << "dov 2" << false << none << true << "Network error";
            QTest::addRow("%snetwork error after the meeting", m)
                << mode << "dov 2 idle" << true << QList<int>{4} << false << "Network error";
            QTest::addRow("%sanother account error", m)
                << mode << "dov 4" << false << none << true << "";
            // A projector id of 0 leads to window 2; id 8, another terminal, leaves the overlay as
            // it is.
            QTest::addRow("%snobody projects", m)
                << mode << "projector 0" << false << QList<int>{2} << false << "";
            QTest::addRow("%sanother projector", m)
                << mode << "projector 8" << false << none << true << "";
        }
    }

    void meetingEvents()
    {
        QFETCH(int, mode);
        QFETCH(QString, event);
        QFETCH(bool, registered);
        QFETCH(QList<int>, windows);
        QFETCH(bool, inUse);
        QFETCH(QString, tip);

        // Entered as master; the row's registration is set afterwards, because prepare always
        // starts as a guest.
        QVERIFY(prepare(TestMeeting::Mode(mode), true));
        setRegistered(registered);
        // Split on spaces: "dov 2 idle" gives {"dov", "2", "idle"}, so that branch reads the code
        // from words.at(1), while every other branch reads words.last().
        const QStringList words = event.split(QLatin1Char(' '));
        // Only the first matching branch runs, so the "dov … idle" test must come before the plain
        // "dov" branch, which would otherwise read "idle" as the code.
        if (event == QLatin1String("exit"))
            emit control()->signal_exitConferenceSuccessed();
        else if (event == QLatin1String("end"))
            emit control()->signal_endConferenceSuccesed();
        else if (words.first() == QLatin1String("error"))
            emit control()->signal_meetingError(VokPaas::eMeetingError(words.last().toInt()));
        else if (words.first() == QLatin1String("dov") && words.last() == QLatin1String("idle")) {
            // The meeting is over for the controller, not yet for the stand-ins.
            control()->updateConferenceState(DovControl::eConference_Idle);
            // The error arrives while the controller reports Idle; the state is then set back to
            // In so later rows find the meeting running.
            emit control()->signal_DovError(DovControl::eDovError(words.at(1).toInt()));
            control()->updateConferenceState(DovControl::eConference_In);
        } else if (words.first() == QLatin1String("dov"))
            emit control()->signal_DovError(DovControl::eDovError(words.last().toInt()));
        else if (words.first() == QLatin1String("projector"))
            emit control()->signal_projectorChanged(words.last().toInt(), TestMeeting::kPeer);

        // Checked right after emitting, with no QTRY: the handlers are expected to act
        // synchronously.
        QCOMPARE(shownWindows(), windows);
        QCOMPARE(shareBall()->isVisible(), inUse);
        // The render widget shows only while watching with the overlay in use.
        QCOMPARE(render()->isVisible(), inUse && mode == TestMeeting::Watching);
        QCOMPARE(shownTip<VokShowTipWidget>(), tip);
        // No event in these rows may leave a popup open.
        QVERIFY(!shownPopup());
    }

    // Out of use, the overlay ignores the meeting's events.
    void eventsWhileNotInUse()
    {
        QVERIFY(prepare(TestMeeting::Watching, true));
        MeetingShareWindow* overlay = shareOverlay();
        // Hidden by hand, the overlay is out of use while the meeting goes on.
        overlay->hide();
        emit control()->signal_meetingError(VokPaas::eMeetingError_StackConnectError);
        emit control()->signal_exitConferenceSuccessed();
        // Neither the error nor the exit changed the windows or showed a tip.
        QCOMPARE(shownWindows(), QList<int>{});
        QCOMPARE(shownTip<VokShowTipWidget>(), QString());
        overlay->show();
        // Shown again, the same exit now takes the guest, prepare's default, to window 0.
        emit control()->signal_exitConferenceSuccessed();
        QCOMPARE(shownWindows(), QList<int>{0});
    }

    // Rows: mode, the projecting state as an int cast to VokPaas::eProjectingState, the strip's
    // expected text and background colour, and whether the render widget's picture changes.
    void projectingState_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("color");
        QTest::addColumn<bool>("renderStopped");

        QTest::newRow("watching, paused")
            << int(TestMeeting::Watching) << 2 << "对方暂停了桌面投影，请等待对方恢复"
            << "#ef812e" << true;
        // Every state but the paused one shows the join screen name set in projectingState, on the
        // same colour.
        QTest::newRow("watching, running") << int(TestMeeting::Watching) << 1 << "投影幕20001"
                                           << "#28b4d7" << false;
        // State 0 gets the same text and colour as the running state.
        QTest::newRow("watching, over") << int(TestMeeting::Watching) << 0 << "投影幕20001"
                                        << "#28b4d7" << false;
        QTest::newRow("projecting, paused")
            << int(TestMeeting::Projecting) << 2 << "您的桌面投影已暂停，不会被其他人看到"
            << "#ef812e" << false;
        QTest::newRow("projecting, running") << int(TestMeeting::Projecting) << 1 << "投影幕20001"
                                             << "#28b4d7" << false;
    }

    void projectingState()
    {
        QFETCH(int, mode);
        QFETCH(int, state);
        QFETCH(QString, text);
        QFETCH(QString, color);
        QFETCH(bool, renderStopped);

        QVERIFY(prepare(TestMeeting::Mode(mode), true));
        // Grabbed before the state change, so a changed picture can be detected afterwards.
        const QImage before = render()->grab().toImage();
        // Copies the account, changes its join screen name and writes the copy back, so the strip
        // has a known name to show.
        DovAccountInfo account = *control()->accountInfo();
        account.setJoinScreenName(QStringLiteral("投影幕20001"));
        control()->setAccountInfo(account);
        // The new state comes from the row; the second argument is Projecting in every row.
        emit control()->signal_projectingStateChanged(VokPaas::eProjectingState(state),
                                                      VokPaas::eProjectingState_Projecting);
        QCOMPARE(stripText(), text);
        // Only a substring of the style sheet is matched, so other rules in it do not affect the
        // check.
        QVERIFY(strip()->styleSheet().contains(QStringLiteral("background-color: ") + color));
        // Stopped, the render widget paints its pause notice instead of its waiting one.
        if (mode == TestMeeting::Watching)
            QCOMPARE(render()->grab().toImage() != before, renderStopped);
        // The strip stays centred on its new width.
        QCOMPARE(strip()->x(), QApplication::desktop()->width() / 2 - strip()->width() / 2);
    }

    // Rows: mode, the new role, whether the projection is paused first, the expected toolbar
    // buttons, and whether mute-all shows. The paused row expects pauseingPBtn in place of
    // pausePBtn.
    void masterChanged_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("master");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QStringList>("toolbar");
        QTest::addColumn<bool>("muteAll");

        QTest::newRow("watching, master") << int(TestMeeting::Watching) << true << false
                                          << QStringList{"endPBtn", "quitAllPBtn"} << true;
        QTest::newRow("watching, other") << int(TestMeeting::Watching) << false << false
                                         << QStringList{"leavePBtn", "quitAllPBtn"} << false;
        QTest::newRow("projecting, master")
            << int(TestMeeting::Projecting) << true << false
            << QStringList{"endPBtn", "pausePBtn", "stopPBtn"} << true;
        QTest::newRow("projecting, other")
            << int(TestMeeting::Projecting) << false << false
            << QStringList{"leavePBtn", "pausePBtn", "stopPBtn"} << false;
        QTest::newRow("projecting, master, paused")
            << int(TestMeeting::Projecting) << true << true
            << QStringList{"endPBtn", "pauseingPBtn", "stopPBtn"} << true;
    }

    // The toolbar follows the role; the list offers mute-all to the master only.
    void masterChanged()
    {
        QFETCH(int, mode);
        QFETCH(bool, master);
        QFETCH(bool, paused);
        QFETCH(QStringList, toolbar);
        QFETCH(bool, muteAll);

        // Entered in the opposite role, so the signal below really switches it.
        QVERIFY(prepare(TestMeeting::Mode(mode), !master));
        // As in shownParts, re-announcing the projector first brings up the overlay's parts.
        emit control()->signal_projectorChanged(control()->projectorTerminalInfo().termId(), 0);
        // Makes this terminal or the peer the master before the signal below announces it.
        QVERIFY(TestMeeting::setMaster(master ? TestMeeting::ownId() : TestMeeting::kPeer));
        if (paused) {
            QVERIFY(control()->pauseShare());
            // The pause takes effect asynchronously, so QTRY waits until the controller reports
            // Paused.
            QTRY_COMPARE(control()->projectingState(), VokPaas::eProjectingState_Paused);
        }
        // The signal carries the new master's id as read back from the controller.
        emit control()->signal_masterChanged(control()->masterTerminalInfo().termId(), 0);
        QCOMPARE(shownToolbarButtons(), toolbar);
        // Uses isHidden for the same reason as shownToolbarButtons: the answer must not depend on
        // whether the bar is open.
        QCOMPARE(!shareBar()->findChild<QPushButton*>(QStringLiteral("muteAllPBtn"))->isHidden(),
                 muteAll);
        // Resumed so that the next row starts from a running projection.
        if (paused)
            QVERIFY(control()->restoreShare());
    }

    // Rows: role, the choice ("accept", "stop", "reject", or "close" for the popup's own close
    // signal), the button texts expected in accept-stop-reject order, the conference state right
    // after, and the expected request, with 0 for none.
    void leavePopup_data()
    {
        QTest::addColumn<bool>("master");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("request");

        const QStringList masterButtons{"结束投影", "暂时离开", "取消"};
        const QStringList otherButtons{"离开", "取消"};
        // 0 stands for no request; leavePopup tests request != 0 throughout.
        const int none = 0;
        QTest::newRow("master ends")
            << true << "accept" << masterButtons << int(DovControl::eConference_Ending)
            << int(Op::ReqChairEndConf);
        QTest::newRow("master leaves for a while")
            << true << "stop" << masterButtons << int(DovControl::eConference_Leaving)
            << int(Op::ReqExitConf);
        QTest::newRow("master cancels")
            << true << "reject" << masterButtons << int(DovControl::eConference_In) << none;
        // Another terminal's "离开" leaves; it does not end the meeting for everybody.
        QTest::newRow("other leaves")
            << false << "accept" << otherButtons << int(DovControl::eConference_Leaving)
            << int(Op::ReqExitConf);
        QTest::newRow("other cancels")
            << false << "reject" << otherButtons << int(DovControl::eConference_In) << none;
        QTest::newRow("other closes")
            << false << "close" << otherButtons << int(DovControl::eConference_In) << none;
    }

    void leavePopup()
    {
        QFETCH(bool, master);
        QFETCH(QString, choice);
        QFETCH(QStringList, buttons);
        QFETCH(int, state);
        QFETCH(int, request);

        QVERIFY(prepare(TestMeeting::Watching, master));
        DovInfoPopupWidget* popup = openLeavePopup(master);
        QVERIFY(popup);
        QStringList shown;
        // Texts of the shown buttons in accept, stop, reject order: the master's rows expect
        // three, the other rows two.
        for (const char* name : {"accept", "stop", "reject"}) {
            if (!popupButton(popup, name)->isHidden())
                shown << popupButton(popup, name)->text();
        }
        QCOMPARE(shown, buttons);
        if (!master)
            QCOMPARE(popup->findChild<QLabel*>(QStringLiteral("info"))->text(),
                     QStringLiteral("确定要离开该投影室吗"));

        // Counted before the choice, so only requests this row causes are compared.
        const int ends = CallServerHarness::requestCount(Op::ReqChairEndConf);
        const int exits = CallServerHarness::requestCount(Op::ReqExitConf);
        // "close" emits the popup's close signal instead of clicking a button; any other choice
        // doubles as the button's object name.
        if (choice == QLatin1String("close"))
            emit popup->signal_close();
        else
            popupButton(popup, choice.toLatin1().constData())->click();
        QVERIFY(!popup->isVisible());
        // The state right after the choice: Ending or Leaving when a request follows, In when
        // cancelled.
        QCOMPARE(int(control()->conferenceState()), state);
        // Waits for the first new request of the expected kind: exits + 1 for an exit, ends + 1
        // for an end.
        if (request != 0)
            QVERIFY(CallServerHarness::waitForRequest(
                Op(request), request == int(Op::ReqExitConf) ? exits + 1 : ends + 1));
        QVERIFY(CallServerHarness::waitIdle());
        // The bool adds 0 or 1: with ends at 2 before, "master ends" expects 3 and every other row
        // 2.
        QCOMPARE(CallServerHarness::requestCount(Op::ReqChairEndConf),
                 ends + (request == int(Op::ReqChairEndConf)));
        // Whoever goes, leaves with an exit request: the chair who ends the meeting too,
        // right after the end (the engine may send both in one pass).
        QTRY_COMPARE(CallServerHarness::requestCount(Op::ReqExitConf), exits + (request != 0));
        // Each row with a request must reach Idle and each cancel must stay In; the 20 s timeout
        // gives the leaving time to finish.
        QTRY_COMPARE_WITH_TIMEOUT(
            control()->conferenceState(),
            request ? DovControl::eConference_Idle : DovControl::eConference_In, 20000);
    }

    // A refused leave is told in a box, not taken for done.
    void refusedLeaveIsWarned()
    {
        QVERIFY(prepare(TestMeeting::Watching, true));
        shareBar()->findChild<QPushButton*>(QStringLiteral("endPBtn"))->click();
        DovInfoPopupWidget* popup = shownPopup();
        QVERIFY(popup);
        // Leaves behind the popup's back, so the conference is already Leaving when the popup's
        // "stop" is pressed.
        QVERIFY(control()->leaveConference());
        QCOMPARE(control()->conferenceState(), DovControl::eConference_Leaving);
        popupButton(popup, "stop")->click();
        QMessageBox* box = nullptr;
        // Waits for the box to show; the assignment inside the condition keeps the found box for
        // the checks below.
        QTRY_VERIFY((box = shareWindow<QMessageBox>()) && box->isVisible());
        QCOMPARE(box->text(), QStringLiteral("Conference current state is not In"));
        // Once the box is closed, the earlier leave must still finish and reach Idle.
        box->close();
        QTRY_COMPARE_WITH_TIMEOUT(control()->conferenceState(), DovControl::eConference_Idle,
                                  20000);
    }

    // The account service does not answer the end report: until the meeting is over
    // (the report's time-out), the overlay shows that it is being left; then the user is
    // home.
    void leavingWaitsWithASign_data()
    {
        // Rows: role, the button pressed, and the tip expected while the end report waits. The
        // master's end shows one sign, and a leave by either role shows another.
        QTest::addColumn<bool>("master");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("sign");
        QTest::newRow("master ends") << true << "accept"
                                     << "正在结束投影...";
        QTest::newRow("master leaves for a while") << true << "stop"
                                                   << "正在离开投影室...";
        QTest::newRow("other leaves") << false << "accept"
                                      << "正在离开投影室...";
    }

    void leavingWaitsWithASign()
    {
        QFETCH(bool, master);
        QFETCH(QString, choice);
        QVERIFY(prepare(TestMeeting::Projecting, master));
        // Scripts the screen service's end report with a status, a body and a true flag; the guard
        // below calls answerAtOnce for the same report to undo it.
        QVERIFY(m_services.script("screen", "end",
                                  {200, R"({"respCode":"200","token":"tk-end-9a2c"})", true}));
        // Whatever the row's outcome, the next one finds the meeting over and the end
        // report answered at once.
        auto answerAgain = qScopeGuard([this] {
            // Runs when the slot returns, also after a failed check: it restores immediate answers
            // and waits up to 20 s for Idle, only warning if the meeting is still on.
            m_services.answerAtOnce("screen", "end");
            if (!QTest::qWaitFor(
                    [] { return control()->conferenceState() == DovControl::eConference_Idle; },
                    20000))
                qWarning("the meeting did not end: the next row starts in it");
        });
        DovInfoPopupWidget* popup = openLeavePopup(master);
        QVERIFY(popup);
        popupButton(popup, choice.toLatin1().constData())->click();
        // QTEST compares with the row's "sign" column, once right after the click and again once
        // the server has received the end request.
        QTEST(shownTip<VokShowTipWidget>(), "sign");
        QVERIFY(m_services.server.waitForRequest(TestServices::path("screen", "end")));
        QTEST(shownTip<VokShowTipWidget>(), "sign");
        QTRY_COMPARE_WITH_TIMEOUT(control()->conferenceState(), DovControl::eConference_Idle,
                                  20000);
        // Once Idle, the sign is gone, the guest is on window 0, and the overlay is out of use.
        QCOMPARE(shownTip<VokShowTipWidget>(), QString());
        QCOMPARE(shownWindows(), QList<int>{0});
        QVERIFY(!shareBall()->isVisible());
    }

    // The conference is lost: the overlay says so while it is in use, then takes the user
    // home (the guest home page for a user without an account); the meeting is over after
    // that.
    void lostConferenceIsToldBeforeTheMeetingEnds_data()
    {
        // Rows for both modes: registered users expect window 4, guests window 0.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QList<int>>("windows");
        for (int mode : {int(TestMeeting::Watching), int(TestMeeting::Projecting)}) {
            const char* m = mode == TestMeeting::Watching ? "watching" : "projecting";
            QTest::addRow("%s, registered", m) << mode << true << QList<int>{4};
            QTest::addRow("%s, guest", m) << mode << false << QList<int>{0};
        }
    }

    void lostConferenceIsToldBeforeTheMeetingEnds()
    {
        QFETCH(int, mode);
        QFETCH(bool, registered);
        QVERIFY(prepare(TestMeeting::Mode(mode), true));
        setRegistered(registered);
        // Clears the event recorder, so the order check below sees only this slot's events.
        m_services.recorder().clear();
        // Calls the controller's handler directly rather than emitting its signal.
        control()->onMeetingError(VokPaas::eMeetingError_StackConnectError);
        // The tip and the window show at once, before the meeting has reached Idle.
        QCOMPARE(shownTip<VokShowTipWidget>(), QStringLiteral("Paas server connect error"));
        QTEST(shownWindows(), "windows");
        QVERIFY(!shareBall()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(control()->conferenceState(), DovControl::eConference_Idle,
                                  20000);
        const QStringList events = m_services.recorder().events();
        // indexOf gives -1 for a missing event: the first check requires the error to be recorded,
        // and the second fails unless an exit is recorded after it, because a missing exit makes
        // the right side -1.
        const int told = events.indexOf(QStringLiteral("meetingError 1"));
        QVERIFY(told >= 0);
        QVERIFY(told < events.indexOf(QStringLiteral("exitConferenceSuccessed")));
        // The same windows still show once the meeting has ended.
        QTEST(shownWindows(), "windows");
        // The harness must have nothing pending before the next row starts.
        QVERIFY(CallServerHarness::waitIdle());
    }

    // Rows: how the popup is answered ("wait" lets its timer run out), whether the answer agrees,
    // and the reason text sent with the reply.
    void applyPopup_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("accept") << "accept" << true << "Accept Share";
        QTest::newRow("reject") << "reject" << false << "Reject Share";
        QTest::newRow("close") << "close" << false << "Reject Share";
        QTest::newRow("no answer in time") << "wait" << false << "has not respond for long time";
    }

    // Another terminal's request to project: the popup names it, the answer goes out once.
    void applyPopup()
    {
        QFETCH(QString, answer);
        QFETCH(bool, agreed);
        QFETCH(QString, reason);

        QVERIFY(prepare(TestMeeting::Watching, true));
        // Sets the wait for an answer to 300 ms, so the "wait" row ends quickly; the new timer's
        // interval is compared with it below.
        TestServices::program().config()->privacyConfig()->setValue(
            PrivacyConfig::eKey_WaitShareReplayTime, 300);
        VokPaas::TerminalInfo applicant = control()->meetingInfo().terminalInfo(TestMeeting::kPeer);
        // Timers already running now are removed from the later list, leaving only those the
        // request started.
        const QList<QTimer*> before = runningTimers(shareOverlay());
        emit control()->signal_applyShareRecieved(applicant);
        // The one timer the request started waits for the answer as long as configured.
        QList<QTimer*> started = runningTimers(shareOverlay());
        for (QTimer* timer : before)
            started.removeAll(timer);
        QCOMPARE(started.size(), 1);
        // The request's timer takes its interval from the privacy config, 300 ms here.
        QCOMPARE(started.first()->interval(), 300);
        DovInfoPopupWidget* popup = shownPopup();
        QVERIFY(popup);
        QCOMPARE(popup->findChild<QLabel*>(QStringLiteral("applyNickName"))->text(),
                 QStringLiteral("Peer"));
        QCOMPARE(popup->findChild<QLabel*>(QStringLiteral("info"))->text(),
                 QStringLiteral("请求投影，是否同意"));
        QCOMPARE(popupButton(popup, "accept")->text(), QStringLiteral("同意"));
        QCOMPARE(popupButton(popup, "reject")->text(), QStringLiteral("不同意"));
        QVERIFY(popupButton(popup, "stop")->isHidden());

        // Counted before answering, so exactly one new reply can be required.
        const int replies = CallServerHarness::requestCount(Op::RspAssistVideoProxy);
        if (answer == QLatin1String("close"))
            emit popup->signal_close();
        else if (answer != QLatin1String("wait"))
            popupButton(popup, answer.toLatin1().constData())->click();
        // QTRY, because in the "wait" row the reply goes out only when the 300 ms timer fires.
        QTRY_COMPARE(CallServerHarness::requestCount(Op::RspAssistVideoProxy), replies + 1);
        // The answer itself, not the journal's last request: a heartbeat may follow it.
        CallServerHarness::Request sent;
        // Fetches the reply numbered replies + 1 itself into sent, instead of reading the
        // journal's last entry.
        QVERIFY(CallServerHarness::waitForRequest(Op::RspAssistVideoProxy, replies + 1, 0, &sent));
        QVERIFY(!popup->isVisible());
        // The reply's third int carries the agreement, 1 or 0.
        QCOMPARE(sent.ints.at(2), (long long)agreed);
        // Unanswered, the reason names this terminal.
        const QString nickName = answer == QLatin1String("wait")
                                     ? control()->currentTerminalInfo().nickName()
                                     : QString();
        // The first text is the reason. Only in the "wait" row is it prefixed with this terminal's
        // nickname, with no space between them: a nickname N gives N directly followed by the
        // reason.
        QCOMPARE(QString::fromStdString(sent.texts.at(0)), nickName + reason);
        // The timer is stopped by an answer: no second one follows.
        QVERIFY(!started.first()->isActive());
        // Still one reply: the answer stopped the timer, so the timer cannot send a second one.
        QCOMPARE(CallServerHarness::requestCount(Op::RspAssistVideoProxy), replies + 1);
    }

    // This terminal's paused projection resumes before it stops for the applicant, and the
    // agreement goes out after both.
    void agreeingWhilePausedResumesTheProjectionFirst()
    {
        QVERIFY(prepare(TestMeeting::Projecting, true));
        // Journal position before pausing, so that only entries from the pause on are searched for
        // its status.
        const size_t beforePause = CallServerHarness::journal().size();
        QVERIFY(control()->pauseShare());
        QTRY_COMPARE(control()->projectingState(), VokPaas::eProjectingState_Paused);
        // The pause's own status reaches the stand-in on its thread, maybe after the state
        // changed here: it is waited for, so that what follows is the agreement's alone.
        const auto pauseSent = [beforePause] {
            const std::vector<CallServerHarness::Request> journal = CallServerHarness::journal();
            // Scans only the entries after beforePause and reports true once an IndRunningStatus
            // is among them.
            for (size_t index = beforePause; index < journal.size(); ++index) {
                if (journal.at(index).op == Op::IndRunningStatus)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY(pauseSent());
        // Marks where the agreement's requests begin in the journal.
        const size_t before = CallServerHarness::journal().size();
        const int replies = CallServerHarness::requestCount(Op::RspAssistVideoProxy);
        emit control()->signal_applyShareRecieved(
            control()->meetingInfo().terminalInfo(TestMeeting::kPeer));
        DovInfoPopupWidget* popup = shownPopup();
        QVERIFY(popup);
        popupButton(popup, "accept")->click();
        // Waited for by count: a heartbeat may follow the agreement at any time.
        QTRY_COMPARE(CallServerHarness::requestCount(Op::RspAssistVideoProxy), replies + 1);
        QStringList sent;
        const std::vector<CallServerHarness::Request> journal = CallServerHarness::journal();
        // Reduces each request after before to a word: a status with its last int, "stop", or the
        // reply's reason; anything else, such as a heartbeat, is skipped.
        for (size_t index = before; index < journal.size(); ++index) {
            const CallServerHarness::Request& request = journal.at(index);
            if (request.op == Op::IndRunningStatus)
                sent << QStringLiteral("status %1").arg(request.ints.back());
            else if (request.op == Op::IndSendAssistVideoOff)
                sent << QStringLiteral("stop");
            else if (request.op == Op::RspAssistVideoProxy)
                sent << QString::fromStdString(request.texts.at(0));
        }
        // The order is part of the check: the status before the stop, and both before the
        // agreement.
        QCOMPARE(sent, (QStringList{"status 3", "stop", "Accept Share"}));
    }

    // Each bar command reaches the controller or the server: mute-all, pause and resume, the
    // invite, settings, and stopping the projection.
    void barCommands()
    {
        QVERIFY(prepare(TestMeeting::Projecting, true));
        const int mutes = CallServerHarness::requestCount(Op::ReqMuteAll);
        // The bar's mute-all signal, emitted directly, must reach the server as ReqMuteAll.
        emit shareBar()->signal_muteAllTerminal(true);
        QVERIFY(CallServerHarness::waitForRequest(Op::ReqMuteAll, mutes + 1));

        // Pause and resume are separate buttons; each click must change the controller's
        // projecting state.
        shareBar()->findChild<QPushButton*>(QStringLiteral("pausePBtn"))->click();
        QTRY_COMPARE(control()->projectingState(), VokPaas::eProjectingState_Paused);
        shareBar()->findChild<QPushButton*>(QStringLiteral("pauseingPBtn"))->click();
        QTRY_COMPARE(control()->projectingState(), VokPaas::eProjectingState_Projecting);

        // Cleared first, so the check below sees only what the invite button copied.
        QApplication::clipboard()->clear();
        shareBar()->findChild<QPushButton*>(QStringLiteral("invitePBtn"))->click();
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("投影幕20001")));
        QCOMPARE(shownTip<VokShowTipWidget>(), QStringLiteral("邀请信息已经复制到粘贴板"));

        // Settings open above the overlay, on the mark page; the dialog shows its first page
        // and leaves the profile and the screen as they are.
        auto* settings = qobject_cast<settingManager*>(
            TestMeeting::window(DovWindowsManage::eWindow_Setting));
        QVERIFY(settings);
        // Enables modification and picks the screen tab first, so the checks below show that
        // opening from the bar reverses both.
        settings->setModifyDisabled(false);
        settings->setCurrentTab(settingManager::eTab_Screen);
        // Moves the bar to another page, so the later check that it is back on page 0 proves
        // something.
        shareBar()->findChild<QPushButton*>(QStringLiteral("attendeePBtn"))->click();
        shareBar()->findChild<QPushButton*>(QStringLiteral("setPBtn"))->click();
        QVERIFY(settings->isVisible());
        // While shown from the bar, the dialog is one of the overlay's layers.
        QVERIFY(VokOverlayLayer::isLayer(*settings));
        QCOMPARE(settings->findChild<QTabWidget*>(QStringLiteral("tabWidget"))->currentIndex(),
                 int(settingManager::eTab_Audio));
        const QList<QPushButton*> modify = settings->findChildren<QPushButton*>(
            QStringLiteral("pushButton_modify"));
        // The dialog has exactly two modify buttons, and both must be disabled.
        QCOMPARE(modify.size(), 2);
        for (QPushButton* button : modify)
            QVERIFY(!button->isEnabled());
        QCOMPARE(shareBar()->findChild<QStackedWidget*>()->currentIndex(), 0);

        // Stopping the projection hands over to the in-meeting window.
        shareBar()->findChild<QPushButton*>(QStringLiteral("stopPBtn"))->click();
        // Once stopped, the projector id becomes 0, only window 2 shows and the ball is gone.
        QTRY_COMPARE(control()->projectorTerminalInfo().termId(), 0);
        QCOMPARE(shownWindows(), QList<int>{2});
        QVERIFY(!shareBall()->isVisible());
    }

    void settingsStayOnTopOnceClosed_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("watching") << int(TestMeeting::Watching);
        QTest::newRow("projecting") << int(TestMeeting::Projecting);
    }

    // Opened from the share bar, the settings dialog is one of the overlay's windows while it
    // shows; closed, it is an ordinary window again, with its own flags and on top for good.
    void settingsStayOnTopOnceClosed()
    {
        QFETCH(int, mode);
        QVERIFY(prepare(TestMeeting::Mode(mode), true));
        QWidget* settings = TestMeeting::window(DovWindowsManage::eWindow_Setting);
        // Starts from a hidden dialog and waits until it is no longer one of the overlay's layers.
        settings->hide();
        QTRY_VERIFY(!VokOverlayLayer::isLayer(*settings));
        // The flags without the stay-on-top hint, kept as the baseline for after closing.
        const Qt::WindowFlags ordinary = settings->windowFlags() & ~Qt::WindowStaysOnTopHint;
        shareBar()->findChild<QPushButton*>(QStringLiteral("setPBtn"))->click();
        QVERIFY(VokOverlayLayer::isLayer(*settings));
        settings->hide();
        QTRY_VERIFY(!VokOverlayLayer::isLayer(*settings));
        // Closed, the dialog has its earlier flags plus the stay-on-top hint.
        QCOMPARE(settings->windowFlags(), ordinary | Qt::WindowStaysOnTopHint);
    }

    // The settings dialog brings the bar's mark page however it is opened, also from
    // another window while the overlay is up.
    void settingsShownBringTheMarkPage()
    {
        QVERIFY(prepare(TestMeeting::Watching, true));
        QWidget* settings = TestMeeting::window(DovWindowsManage::eWindow_Setting);
        settings->hide();
        auto* pages = shareBar()->findChild<QStackedWidget*>();
        // Moves the bar off page 0, so the later check that it is back on page 0 has something to
        // prove.
        shareBar()->findChild<QPushButton*>(QStringLiteral("attendeePBtn"))->click();
        QVERIFY(pages->currentIndex() != 0);
        // Opened through the window manager rather than from the bar.
        TestServices::program().windows()->showWindow(DovWindowsManage::eWindow_Setting);
        QVERIFY(settings->isVisible());
        QCOMPARE(pages->currentIndex(), 0);
        // Hidden again, so later slots find the dialog closed.
        settings->hide();
    }

    // Pointer over the ball opens the bar next to it; 1500 ms after the pointer left the
    // bar closes unless the pointer entered the bar.
    void ballOpensTheBar()
    {
        QVERIFY(prepare(TestMeeting::Watching, true));
        MeetingShareWindow* overlay = shareOverlay();
        auto* hideTimer = overlay->findChild<QTimer*>(QStringLiteral("barHideTimer"));
        QVERIFY(hideTimer);
        // The default interval is checked before it is shortened.
        QCOMPARE(hideTimer->interval(), 1500);
        // 50 ms keeps the QTRY below short; the guard puts 1500 back even when a check fails and
        // the slot returns early.
        overlay->setBarHideInterval(50);
        const auto restore = qScopeGuard([overlay] { overlay->setBarHideInterval(1500); });
        // Closes the bar, so that the Enter event has something to open.
        overlay->slot_hide();
        QVERIFY(!shareBar()->isVisible());
        // Enter and leave are synthetic events sent straight to the widgets, with no real pointer
        // involved.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(shareBall(), &enter);
        QVERIFY(shareBar()->isVisible());
        // Beside the ball, moved up as far as it takes to lie on the screen.
        const QRect beside = ShareBarTracker::barGeometry(
            shareBall()->geometry(), shareBar()->size(), QApplication::desktop()->size());
        // The lowest top that keeps the bar on the available area: a bottom of 1039 and a height
        // of 638 give 402. The bar takes the smaller of this and barGeometry's y.
        const int lowest = ProjectedScreen::available().bottom() + 1 - shareBar()->height();
        QCOMPARE(shareBar()->pos(), QPoint(beside.x(), qMin(beside.y(), lowest)));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(shareBall(), &leave);
        // Leaving the ball starts the hide timer instead of hiding the bar at once.
        QVERIFY(hideTimer->isActive());
        // The pointer reached the bar in time: nothing hides it.
        QApplication::sendEvent(shareBar(), &enter);
        QVERIFY(!hideTimer->isActive());
        QVERIFY(shareBar()->isVisible());
        QApplication::sendEvent(shareBar(), &leave);
        // Leaving the bar hides it after the 50 ms interval.
        QTRY_VERIFY(!shareBar()->isVisible());

        // A click opens it, a drag closes it.
        QTest::mouseClick(shareBall(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
        QVERIFY(shareBar()->isVisible());
        // Pressed at (30, 40) and moved 20 px left with the button held: the move alone must close
        // the bar, and the release must leave it closed.
        QTest::mousePress(shareBall(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
        QMouseEvent drag(QEvent::MouseMove, QPoint(10, 40),
                         shareBall()->mapToGlobal(QPoint(10, 40)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(shareBall(), &drag);
        QVERIFY(!shareBar()->isVisible());
        QTest::mouseRelease(shareBall(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 40));
        QVERIFY(!shareBar()->isVisible());
    }

    // Rows: desktop size, ball geometry, and the geometry ShareBarTracker must return for a 254 x
    // 638 bar. Where x differs from the ball's, the row follows an edge: 1666 = 1920 - 254 and
    // 1446 = 1700 - 254. Beside the ball, x is 1000 + 70 = 1070; above it, y is 900 - 612 = 288.
    void barGeometry_data()
    {
        QTest::addColumn<QSize>("desktop");
        QTest::addColumn<QRect>("ball");
        QTest::addColumn<QRect>("bar");
        // The bar is 254 x 638, of which 612 count.
        const QSize full(1920, 1080);
        const QSize low(1920, 600);
        QTest::newRow("room below") << full << QRect(1000, 20, 70, 88) << QRect(1000, 76, 254, 612);
        QTest::newRow("room below, at the right edge")
            << full << QRect(1800, 20, 70, 88) << QRect(1666, 76, 254, 612);
        QTest::newRow("room above")
            << full << QRect(1000, 900, 70, 88) << QRect(1000, 288, 254, 612);
        QTest::newRow("neither: beside, centred")
            << full << QRect(1000, 400, 70, 88) << QRect(1070, 94, 254, 612);
        QTest::newRow("neither: left of it at the right edge")
            << full << QRect(1700, 400, 70, 88) << QRect(1446, 94, 254, 612);
        QTest::newRow("neither: never above the top")
            << low << QRect(1000, 100, 70, 88) << QRect(1070, 8, 254, 612);
        QTest::newRow("neither: near the bottom, never above the top")
            << low << QRect(1000, 300, 70, 88) << QRect(1070, 8, 254, 612);
    }

    void barGeometry()
    {
        QFETCH(QSize, desktop);
        QFETCH(QRect, ball);
        QFETCH(QRect, bar);
        // A pure geometry function, so no meeting and no prepare are needed.
        QCOMPARE(ShareBarTracker::barGeometry(ball, QSize(254, 638), desktop), bar);
    }

    void barLiesInsideTheScreen_data()
    {
        QTest::addColumn<QPoint>("ball");
        QTest::addColumn<bool>("folded");
        // The ball's own place at the top right, and low at the left.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // On a 1920-wide screen this is (1678, 20), the ball's place checked in shownParts.
        const QPoint start(screen.right() + 1 - 242, 20);
        const QPoint low(100, screen.bottom() - 150);
        QTest::newRow("at its place") << start << false;
        QTest::newRow("at its place, folded") << start << true;
        QTest::newRow("low") << low << false;
    }

    // Opened from the ball, the bar lies inside the screen's available area, the palette's
    // and the toolbar's buttons within it, also on a screen lower than the bar.
    void barLiesInsideTheScreen()
    {
        QFETCH(QPoint, ball);
        QFETCH(bool, folded);
        QVERIFY(prepare(TestMeeting::Projecting, true));
        // The guard calls slot_pushWlg when the slot returns, undoing the folded row's
        // slot_stretchWlg for later rows.
        const auto restore = qScopeGuard([] { shareBar()->slot_pushWlg(); });
        if (folded)
            shareBar()->slot_stretchWlg();
        shareBall()->move(ball);
        // Opens the bar as a click on the ball does.
        shareOverlay()->slot_iconClicked(true);
        QVERIFY(shareBar()->isVisible());
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // frameGeometry includes the window frame; on failure the message gives the bar's place
        // and size.
        QVERIFY2(available.contains(shareBar()->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(shareBar()->x())
                                .arg(shareBar()->y())
                                .arg(shareBar()->width())
                                .arg(shareBar()->height())));
        // Each named button's rectangle, in global coordinates, must lie inside the available area
        // too.
        for (const char* button : {"arrowBtn", "eraserOtherPBtn", "stopPBtn"}) {
            auto* shown = shareBar()->findChild<QPushButton*>(QLatin1String(button));
            QVERIFY2(available.contains(QRect(shown->mapToGlobal(QPoint()), shown->size())),
                     button);
        }
    }

    // Rows: the screen's device pixels, the scale, and the expected area size. For example, 1366 x
    // 768 at 1.25 gives 1093 x 614 points after rounding, and the area is expected at 1092 x 612.
    void withinDevicePixels_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSize>("within");
        QTest::newRow("1920x1080 at 1") << QSize(1920, 1080) << 1.0 << QSize(1920, 1080);
        QTest::newRow("1366x768 at 1.25") << QSize(1366, 768) << 1.25 << QSize(1092, 612);
        QTest::newRow("1920x1080 at 1.25") << QSize(1920, 1080) << 1.25 << QSize(1535, 863);
        QTest::newRow("2560x1440 at 1.5") << QSize(2560, 1440) << 1.5 << QSize(1706, 959);
        QTest::newRow("1920x1080 at 1.75") << QSize(1920, 1080) << 1.75 << QSize(1096, 616);
        QTest::newRow("3840x2160 at 2") << QSize(3840, 2160) << 2.0 << QSize(1919, 1079);
    }

    // A window flush with the right or bottom edge of the part of a screen that the overlay's
    // windows take ends within the screen's device pixels, wherever the toolkit's rounding of
    // its place and size falls.
    void withinDevicePixels()
    {
        QFETCH(QSize, pixels);
        QFETCH(qreal, scale);
        QFETCH(QSize, within);
        // The screen in points as the toolkit gives it: its size rounded.
        const QRect points(QPoint(0, 0), pixels / scale);
        const QRect area = ProjectedScreen::withinDevicePixels(points, QPoint(0, 0), scale);
        QCOMPARE(area.size(), within);
        // The device-pixel end of a window as the toolkit rounds it: place and length are rounded
        // separately and then added.
        const auto end = [scale](int start, int length) {
            return qRound(start * scale) + qRound(length * scale);
        };
        // For each size, windows flush with the area's right and bottom edges and up to 3 px
        // inside them. At 1366 and 1.25, with area width 1092 and length 70: left is 1022, and
        // qRound(1277.5) + qRound(87.5) = 1278 + 88 = 1366, just within.
        for (int length : {70, 254, 638}) {
            for (int shift = 0; shift < 4; ++shift) {
                const int left = area.right() + 1 - length - shift;
                const int top = area.bottom() + 1 - length - shift;
                QVERIFY2(end(left, length) <= pixels.width(), qPrintable(QString::number(left)));
                QVERIFY2(end(top, length) <= pixels.height(), qPrintable(QString::number(top)));
            }
        }
    }

    void speakerAndFrames()
    {
        QVERIFY(prepare(TestMeeting::Watching, true));
        QLabel* speaking = strip()->findChild<QLabel*>(QStringLiteral("speakingLabel"));
        // The speaker becomes the peer, with no earlier speaker.
        emit control()->signal_speakerChanged(TestMeeting::kPeer, 0);
        QCOMPARE(speaking->text(), QStringLiteral("Peer正在讲话..."));
        emit control()->signal_speakerChanged(0, TestMeeting::kPeer);
        // With no speaker, the label holds 13 spaces rather than being empty.
        QCOMPARE(speaking->text(), QString(13, QLatin1Char(' ')));

        // A received frame brings the render widget back unless a prompt is open.
        render()->hide();
        // A frame signal with these arguments is enough to bring the hidden render widget back.
        emit control()->signal_shareDataRecieved(4, nullptr, nullptr, nullptr, 0, 0);
        QVERIFY(render()->isVisible());
        render()->hide();
        // Opens the apply popup, which must keep the next frame from showing the render widget.
        emit control()->signal_applyShareRecieved(
            control()->meetingInfo().terminalInfo(TestMeeting::kPeer));
        emit control()->signal_shareDataRecieved(4, nullptr, nullptr, nullptr, 0, 0);
        QVERIFY(!render()->isVisible());
        // Rejecting closes the popup before the slot re-enters the meeting.
        popupButton(shownPopup(), "reject")->click();

        // A frame of the peer that projected before this terminal took over, come late,
        // leaves the desktop being projected uncovered.
        QVERIFY(prepare(TestMeeting::Projecting, true));
        // The late frame arrives after the slot re-entered the meeting in projecting mode.
        emit control()->signal_shareDataRecieved(4, nullptr, nullptr, nullptr, 0, 0);
        QVERIFY(!render()->isVisible());
    }

    // The windows screen capture leaves out: every own window but the render widget, each
    // a live window of this process.
    void excludedWindows()
    {
        QVERIFY(prepare(TestMeeting::Projecting, true));
        const QList<uint> ids = shareOverlay()->excludedWindows();
        // Twelve ids, and the set built from them must also have twelve, so no id repeats.
        QCOMPARE(ids.size(), 12);
        QCOMPARE(QSet<uint>(ids.begin(), ids.end()).size(), 12);
        // Every id must belong to one of this process's current windows.
        QList<uint> live;
        for (QWindow* window : QGuiApplication::allWindows())
            live << uint(window->winId());
        for (uint id : ids)
            QVERIFY(live.contains(id));
        // Uses the render widget's window handle when it has one, otherwise its own winId.
        QVERIFY(!ids.contains(uint(render()->windowHandle() ? render()->windowHandle()->winId()
                                                            : render()->winId())));
        // The ball, strip, bar and frame must each be among the excluded windows.
        for (QWidget* shown : {static_cast<QWidget*>(shareBall()), static_cast<QWidget*>(strip()),
                               static_cast<QWidget*>(shareBar()),
                               static_cast<QWidget*>(shareWindow<CustomRectLabel>())})
            QVERIFY(ids.contains(uint(shown->windowHandle()->winId())));
    }

    // Rows: the handler slot's name, how many URLs openUrl must receive, and the expected tip,
    // with %1 standing for the folder.
    void screenshotWhileWatching_data()
    {
        QTest::addColumn<QByteArray>("handler");
        QTest::addColumn<int>("opened");
        QTest::addColumn<QString>("told");
        QTest::newRow("folder opens") << QByteArray("openUrl") << 1 << QString();
        // A handler that cannot be called makes opening fail.
        QTest::newRow("folder does not open")
            << QByteArray("noSuchSlot") << 0
            << QStringLiteral("The screenshot folder %1 could not be opened");
    }

    // TestMeeting::Watching: the screen is taken at once; saved, the tip offers the folder, which
    // opens in place of the watched screen, or the user is told it could not be opened.
    void screenshotWhileWatching()
    {
        QFETCH(QByteArray, handler);
        QVERIFY(prepare(TestMeeting::Watching, true));
        m_opened.clear();
        // Installed just for the click; a name with no matching slot makes
        // QDesktopServices::openUrl fail.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, handler.constData());
        // When watching, the click takes the screen at once: the shade shows and the bar closes.
        shareBar()->findChild<QPushButton*>(QStringLiteral("screenshotsPBtn"))->click();
        VokMarkShadeWidget* shade = shareWindow<VokMarkShadeWidget>(
            QStringLiteral("VokMarkShadeWidget"));
        QVERIFY(shade->isVisible());
        QVERIFY(!shareBar()->isVisible());
        const QDir shots(m_services.folder.filePath(QStringLiteral("shots")));
        // The file count before saving, so exactly one new file can be required.
        const int saved = shots.entryList(QDir::Files).size();
        // Saving must write one file into the shots folder and show the saved tip.
        shade->capture()->findChild<QPushButton*>(QStringLiteral("savePbtn"))->click();
        auto* tip = shareWindow<ScreenSaveTipWidget>(QStringLiteral("ScreenSaveTipWidget"));
        QVERIFY(tip->isVisible());
        QCOMPARE(shots.entryList(QDir::Files).size(), saved + 1);
        // Asks to open the folder through the tip's button, which goes through QDesktopServices.
        tip->findChild<QPushButton*>(QStringLiteral("checkImagePbtn"))->click();
        // Restored before any check, so a failing row does not leave a broken handler for later
        // slots.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
        QTEST(int(m_opened.size()), "opened");
        // The only URL that may have been opened is the shots folder itself.
        QVERIFY(m_opened.isEmpty()
                || m_opened.first() == QUrl::fromLocalFile(shots.absolutePath()));
        // A failure names the folder.
        QFETCH(QString, told);
        // The success row expects an empty tip; the failure row expects %1 filled with the
        // folder's absolute path.
        QCOMPARE(shownTip<VokShowTipWidget>(),
                 told.isEmpty() ? told : told.arg(shots.absolutePath()));
        QVERIFY(!shade->isVisible());
        // After the folder is opened, the shade closes and window 2 shows.
        QCOMPARE(shownWindows(), QList<int>{2});
    }

    // TestMeeting::Projecting: the next captured picture, once, however often the button is
    // pressed.
    void screenshotWhileProjecting()
    {
        QVERIFY(prepare(TestMeeting::Projecting, true));
        VokMarkShadeWidget* shade = shareWindow<VokMarkShadeWidget>(
            QStringLiteral("VokMarkShadeWidget"));
        QPushButton* button = shareBar()->findChild<QPushButton*>(
            QStringLiteral("screenshotsPBtn"));
        // Pressed twice, yet at most one picture may open.
        button->click();
        button->click();
        // Nothing shows until the controller delivers a picture.
        QVERIFY(!shade->isVisible());
        QImage picture(320, 200, QImage::Format_ARGB32);
        picture.fill(Qt::darkGreen);
        emit control()->signal_onCaptrueSuccessed(picture);
        QVERIFY(shade->isVisible());
        // The shade's canvas shows the emitted picture.
        QCOMPARE(shade->capture()->canvas()->grab().toImage().pixelColor(10, 10),
                 QColor(Qt::darkGreen));
        shade->capture()->findChild<QPushButton*>(QStringLiteral("quitPbtn"))->click();
        QVERIFY(!shade->isVisible());
        // After quitting, a second picture opens nothing, although the button was pressed twice.
        emit control()->signal_onCaptrueSuccessed(picture);
        QVERIFY(!shade->isVisible());
        QVERIFY(shareBall()->isVisible());
    }

    // Taken while projecting, the saved picture holds the marks the screen shows over the
    // captured desktop, which screen capture leaves them out of, and has the size of the
    // panel's canvas, 70% of the screen less the panel's frame and buttons.
    void screenshotWhileProjectingHoldsTheMarks()
    {
        QVERIFY(prepare(TestMeeting::Projecting, true));
        auto* canvas = shareWindow<Vok::VokGraphicsMark>();
        shareBar()->findChild<QPushButton*>(QStringLiteral("textBtn"))->click();
        // Half the canvas height: the press at x 100, the moves to 300 and 500, and the release at
        // 500 all lie on this row.
        const int row = canvas->height() / 2;
        for (const auto& step :
             {qMakePair(QEvent::MouseButtonPress, 100), qMakePair(QEvent::MouseMove, 300),
              qMakePair(QEvent::MouseMove, 500), qMakePair(QEvent::MouseButtonRelease, 500)}) {
            const QPoint at(step.second, row);
            // The left button is held during the press and the moves and released in the last
            // event.
            QMouseEvent event(step.first, at, canvas->mapToGlobal(at), Qt::LeftButton,
                              step.first == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                       : Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(canvas, &event);
        }
        // The drag must leave exactly one item in the mark scene.
        QCOMPARE(canvas->scene()->items().size(), 1);

        shareBar()->findChild<QPushButton*>(QStringLiteral("screenshotsPBtn"))->click();
        const QRect screen = QApplication::desktop()->geometry();
        // A picture the size of the desktop, so it maps one to one onto the screen.
        QImage picture(screen.size(), QImage::Format_ARGB32);
        picture.fill(Qt::darkGreen);
        emit control()->signal_onCaptrueSuccessed(picture);
        VokMarkShadeWidget* shade = shareWindow<VokMarkShadeWidget>(
            QStringLiteral("VokMarkShadeWidget"));
        QVERIFY(shade->isVisible());
        // The spy records the signal; its first argument is read below as the saved file's path.
        QSignalSpy saved(shade, &VokMarkShadeWidget::signal_screenSaveFinished);
        shade->capture()->findChild<QPushButton*>(QStringLiteral("savePbtn"))->click();
        QCOMPARE(saved.count(), 1);
        const QImage written(saved.first().first().toString());
        // On a 1920 x 1080 desktop this is 1344 - 78 = 1266 by 756 - 8 = 748.
        QCOMPARE(written.size(),
                 QSize(int(screen.width() * 0.7) - 78, int(screen.height() * 0.7) - 8));
        // The line, scaled down with the picture, in red where it lies, darkGreen elsewhere.
        const int lineRow = (canvas->y() + row) * written.height() / screen.height();
        // Screen coordinates mapped into the picture by integer scaling: with the canvas at x 0,
        // 300 * 1266 / 1920 gives 197.
        const int middle = (canvas->x() + 300) * written.width() / screen.width();
        int red = 0;
        // Looks at five rows around the line, since the scaling may shift it by a pixel or two.
        for (int y = lineRow - 2; y <= lineRow + 2; ++y) {
            const QColor shown = written.pixelColor(middle, y);
            // Counts pixels that are clearly red: red above 150 and green below 100.
            red += shown.red() > 150 && shown.green() < 100 ? 1 : 0;
        }
        QVERIFY2(red > 0, qPrintable(written.pixelColor(middle, lineRow).name()));
        // Forty rows lower, only the captured picture shows.
        QCOMPARE(written.pixelColor(middle, lineRow + 40), QColor(Qt::darkGreen));
        shade->capture()->findChild<QPushButton*>(QStringLiteral("quitPbtn"))->click();
        // Switches the bar from the tool picked through textBtn back to MouseBtn's.
        shareBar()->findChild<QPushButton*>(QStringLiteral("MouseBtn"))->click();
    }

    // A screenshot taken while the last one's saved tip still shows: the tip goes, and its
    // end cannot close the new screenshot.
    void savedTipOfTheLastScreenshotLeavesTheNextOpen()
    {
        QVERIFY(prepare(TestMeeting::Projecting, true));
        const QRect screen = QApplication::desktop()->geometry();
        QImage picture(screen.size(), QImage::Format_ARGB32);
        picture.fill(Qt::darkGreen);
        auto* shade = shareWindow<VokMarkShadeWidget>(QStringLiteral("VokMarkShadeWidget"));
        auto* tip = shareWindow<ScreenSaveTipWidget>(QStringLiteral("ScreenSaveTipWidget"));
        auto* screenshot = shareBar()->findChild<QPushButton*>(QStringLiteral("screenshotsPBtn"));
        screenshot->click();
        emit control()->signal_onCaptrueSuccessed(picture);
        QVERIFY(shade->isVisible());
        shade->capture()->findChild<QPushButton*>(QStringLiteral("savePbtn"))->click();
        QVERIFY(tip->isVisible());
        // Quits while the saved tip of this first screenshot still shows.
        shade->capture()->findChild<QPushButton*>(QStringLiteral("quitPbtn"))->click();

        screenshot->click();
        emit control()->signal_onCaptrueSuccessed(picture);
        QVERIFY(shade->isVisible());
        // The second picture hides the tip and stops its hideTimer, so the timer cannot close the
        // new shade when it runs out.
        QVERIFY(!tip->isVisible());
        QVERIFY(!tip->findChild<QTimer*>(QStringLiteral("hideTimer"))->isActive());
        shade->capture()->findChild<QPushButton*>(QStringLiteral("quitPbtn"))->click();
    }

    // No picture in time: the user is told, and a late one opens nothing.
    void screenshotWithoutAPicture()
    {
        QVERIFY(prepare(TestMeeting::Projecting, true));
        // 200 ms brings the failure tip quickly; 5000 is set again at the end of the slot.
        shareOverlay()->setScreenshotTimeout(200);
        shareBar()->findChild<QPushButton*>(QStringLiteral("screenshotsPBtn"))->click();
        QTRY_COMPARE(shownTip<VokShowTipWidget>(),
                     QStringLiteral("The screenshot could not be taken"));
        QImage picture(32, 20, QImage::Format_ARGB32);
        picture.fill(Qt::black);
        // This picture arrives after the timeout and must not open the shade.
        emit control()->signal_onCaptrueSuccessed(picture);
        QVERIFY(
            !shareWindow<VokMarkShadeWidget>(QStringLiteral("VokMarkShadeWidget"))->isVisible());
        shareOverlay()->setScreenshotTimeout(5000);
    }

    // A picture that cannot be written is reported instead of the saved tip.
    void failedSaveIsReported()
    {
        QVERIFY(prepare(TestMeeting::Watching, true));
        // A plain file: a path under it cannot become a folder, so the save fails.
        QFile blocker(m_services.folder.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SettingConfig* settings = TestServices::program().config()->settingConfig();
        // The setter accepts this path even though no folder can be made there.
        QVERIFY(settings->setCaptureScreenLocation(blocker.fileName() + QStringLiteral("/shots")));
        shareBar()->findChild<QPushButton*>(QStringLiteral("screenshotsPBtn"))->click();
        VokMarkShadeWidget* shade = shareWindow<VokMarkShadeWidget>(
            QStringLiteral("VokMarkShadeWidget"));
        shade->capture()->findChild<QPushButton*>(QStringLiteral("savePbtn"))->click();
        QVERIFY(
            !shareWindow<ScreenSaveTipWidget>(QStringLiteral("ScreenSaveTipWidget"))->isVisible());
        QCOMPARE(shownTip<VokShowTipWidget>(), QStringLiteral("The screenshot could not be saved"));
        // The shots folder is set again before quitting, for later slots.
        QVERIFY(settings->setCaptureScreenLocation(
            m_services.folder.filePath(QStringLiteral("shots"))));
        shade->capture()->findChild<QPushButton*>(QStringLiteral("quitPbtn"))->click();
    }
};

// Creates the application and runs initTestCase, then each test slot with every data row, then
// cleanupTestCase.
QTEST_MAIN(tst_MeetingShareWindow)
#include "tst_MeetingShareWindow.moc"
