/*
 * Drives the personal home page through one shared TestServices fixture. The fixture starts the
 * program with windows 0, 4 and 5, runs a local HTTP server with canned replies, and the helpers
 * look up the page's child widgets by object name. Each slot acts on the page by clicking its
 * buttons or by emitting the controller's, network tester's or window manager's signals directly.
 * It then checks the stack's current page, the four action buttons' enabled state, the tip text
 * and the other windows. init puts the page back on its first page with buttons enabled and the
 * token timer stopped, and cleanup waits for the conference to return to idle.
 */
#include "TestServices.h"
#include "TestWindows.h"

#include "home/DovHome.h"
#include "home/DovPersonHome.h"
#include "home/logoutPanel.h"
#include "settings/settingManager.h"

#include "avatar/UserHeadImage.h"
#include "prompt/DovInfoPanel.h"
#include "prompt/DovInfoPopupWidget.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"

#include "VokButtonsBar.h"

#include "VokReadQssFile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QScopeGuard>
#include <QtTest>

namespace {

// The token refresh endpoint: initTestCase gives it a success reply, and the token test counts the
// requests that reach it.
const QString kUpdateToken = TestServices::path("user", "updatetoken");

// The program's controller; every controller signal the slots emit goes out through this one
// object.
DovControl* control()
{
    return TestServices::program().control();
}

// Looked up again on each call as window 4 of the program's window manager; qobject_cast gives
// null if that window is of another type.
DovPersonHome* home()
{
    return qobject_cast<DovPersonHome*>(TestServices::program().windows()->window(4));
}

// Searches the page's descendants recursively by object name, as findChild does; the result is
// null when no child of type T carries that name.
template <class T = QWidget> T* part(const char* name)
{
    return home()->findChild<T*>(QLatin1String(name));
}

// Index 0 is the home content and 2 the entering page (object name enterMeeting), which a start
// shows, as formHasItsDesignedParts and projecting check.
int page()
{
    return part<QStackedWidget>("stackedWidget")->currentIndex();
}

// The four buttons that go together, each enabled or not.
QList<bool> buttonsEnabled()
{
    // The order here matches kAllEnabled and kAllDisabled, so a failed comparison shows which
    // button differs.
    QList<bool> enabled;
    for (const char* name : {"pushButton_logoutpanel", "btn_setting", "btn_iTake", "btn_seeother"})
        enabled << part(name)->isEnabled();
    return enabled;
}

const QList<bool> kAllEnabled{true, true, true, true};
const QList<bool> kAllDisabled{false, false, false, false};

// Centres compared give or take the rounding of odd sizes.
bool sameCentre(const QRect& a, const QRect& b)
{
    // For example, centres at (470, 500) and (471, 501) differ by a Manhattan length of 2 and
    // still count as the same.
    return (a.center() - b.center()).manhattanLength() <= 2;
}

void showHome()
{
    // 340 by 600 is the designed size that formHasItsDesignedParts checks, and the centring checks
    // compare against this geometry.
    home()->setGeometry(300, 200, 340, 600);
    home()->show();
}

} // namespace

// The personal home page's reactions to its buttons and to the controller's signals.
class tst_DovPersonHome : public QObject
{
    Q_OBJECT

private:
    // One fixture serves the whole run: its program, windows and server outlive each slot, and
    // init only resets their state.
    TestServices m_fixture;

private slots:
    void initTestCase()
    {
        // If the start fails, initTestCase fails and QtTest runs none of the other slots.
        QVERIFY(m_fixture.start(std::make_unique<TestWindows>(m_fixture, QList<int>{0, 4, 5})));
        m_fixture.serveMeetings();
        // Meetings fail at the meeting service, so every start returns to idle.
        m_fixture.server.setReply(TestServices::startPath, 500, QByteArray());
        // Answers every refresh with a success reply, so timer ticks get replies the page can
        // accept.
        m_fixture.server.setReply(kUpdateToken, 200, R"({"respCode":"200","token":"tk-renew-5a"})");
    }

    void init()
    {
        m_fixture.reset();
        // Stops a refresh timer left running by the token test, which would otherwise keep sending
        // requests during later slots.
        home()->stopTokenTimer();
        home()->setButtonsEnabled(true);
        // Slots that need the entering page set index 2 themselves after this reset.
        part<QStackedWidget>("stackedWidget")->setCurrentIndex(0);
    }

    void cleanup()
    {
        // With the meeting service answering 500, any start a slot began falls back to idle; ten
        // seconds bounds that wait.
        QTRY_COMPARE_WITH_TIMEOUT(control()->conferenceState(), DovControl::eConference_Idle,
                                  10000);
    }

    void formHasItsDesignedParts()
    {
        QCOMPARE(home()->windowTitle(), QStringLiteral("DovPersonHome"));
        QVERIFY(home()->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(home()->testAttribute(Qt::WA_AlwaysShowToolTips));
        QCOMPARE(home()->size(), QSize(340, 600));
        auto* stack = part<QStackedWidget>("stackedWidget");
        // These three indices are the values page() is compared against throughout the slots.
        QCOMPARE(stack->count(), 3);
        QCOMPARE(stack->widget(0)->objectName(), QStringLiteral("page_3"));
        QCOMPARE(stack->widget(1)->objectName(), QStringLiteral("page_4"));
        QCOMPARE(stack->widget(2)->objectName(), QStringLiteral("enterMeeting"));
        // The entering page is 550 high, 50 less than the form.
        QCOMPARE(stack->widget(2)->size(), QSize(340, 550));
        const QList<QPair<const char*, QSize>> sizes{
            {"label_icon", {38, 38}},       {"pushButton_logoutpanel", {8, 6}},
            {"btn_setting", {54, 24}},      {"label_level", {162, 124}},
            {"btn_seeother", {106, 100}},   {"btn_iTake", {106, 100}},
            {"label_seeother", {106, 100}}, {"label_Itake", {106, 100}}};
        for (const auto& size : sizes)
            QCOMPARE(part(size.first)->size(), size.second);
        QCOMPARE(part<QPushButton>("btn_setting")->text(), QStringLiteral("setting"));
        QCOMPARE(part<QLabel>("label_seeother")->text(), QStringLiteral("seeother"));
        QCOMPARE(part<QLabel>("label_Itake")->text(), QStringLiteral("I take"));
        QVERIFY(part("userframe")->minimumSize() == QSize(90, 30));
        QVERIFY(part("userInfoFrame")->maximumHeight() == 50);
    }

    // The picture buttons of both home pages, the guest start page's and this one's: on this
    // one the picture leaves the bottom of the button to the caption.
    void pictureButtonsShowTheirPictures_data()
    {
        // guestPage selects the guest start page, DovHome, built fresh for each row, instead of
        // the shared personal page.
        QTest::addColumn<bool>("guestPage");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QRect>("pictureArea");
        const QString watch = QStringLiteral(":/image/image/look-normal.png");
        const QString project = QStringLiteral(":/image/image/toprojector-normal.png");
        // The picture fills an 82 by 76 area starting 12 pixels from the left. That leaves the
        // lowest 24 of the button's 100 pixels for the caption.
        const QRect aboveCaption(12, 0, 82, 76);
        const QRect whole(0, 0, 106, 100);
        QTest::newRow("watch") << false << "btn_seeother" << watch << aboveCaption;
        QTest::newRow("project") << false << "btn_iTake" << project << aboveCaption;
        QTest::newRow("guest page: see others") << true << "btn_seeOther" << watch << whole;
        QTest::newRow("guest page: I want") << true << "btn_iTake" << project << whole;
    }

    void pictureButtonsShowTheirPictures()
    {
        QFETCH(bool, guestPage);
        QFETCH(QString, button);
        QFETCH(QString, picture);
        QFETCH(QRect, pictureArea);
        // The pictures come from the program's style sheet.
        qApp->setStyleSheet(VokReadQssFile().readAllQssFile(QStringLiteral(":/qss/lumadock/")));
        // Clears the application style sheet when the slot returns, also on a failed comparison,
        // so later slots see unstyled widgets.
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        // Parented to nothing and never shown; grab still renders it.
        DovHome guestHome(nullptr, m_fixture.services());
        QWidget* page = guestPage ? static_cast<QWidget*>(&guestHome) : home();
        QWidget* shown = page->findChild<QWidget*>(button);
        // For the watch row the reference image is the resource scaled to 82 by 76.
        const QImage expected = QImage(picture).scaled(pictureArea.size());
        const QImage image = shown->grab().toImage();
        // A point of the picture's circle above its sign, away from a caption and an edge.
        const QPoint point(expected.width() / 2, expected.height() / 8);
        // An opaque reference pixel means a match cannot come from the button's background showing
        // through.
        QCOMPARE(expected.pixelColor(point).alpha(), 255);
        // Only rgb is compared, so alpha in the grabbed image does not count.
        QCOMPARE(image.pixelColor(pictureArea.topLeft() + point).rgb(),
                 expected.pixelColor(point).rgb());
    }

    void projecting_data()
    {
        QTest::addColumn<int>("loginState");
        QTest::addColumn<int>("conferenceState");
        QTest::addColumn<bool>("copyStored");
        QTest::addColumn<bool>("started");

        // States go in as plain integers; started is true only for conference state 0, whatever
        // the login state.
        QTest::newRow("logged in") << 2 << 0 << true << true;
        QTest::newRow("counted as logged in") << 4 << 0 << true << true;
        QTest::newRow("not logged in: no copy") << 0 << 0 << false << true;
        QTest::newRow("already starting") << 2 << 1 << true << false;
        QTest::newRow("joining") << 2 << 2 << true << false;
        QTest::newRow("leaving") << 2 << 3 << true << false;
        QTest::newRow("ending") << 2 << 4 << true << false;
    }

    void projecting()
    {
        QFETCH(int, loginState);
        QFETCH(int, conferenceState);
        QFETCH(bool, copyStored);
        QFETCH(bool, started);

        // The fixture stores an own-screen account with these states in the controller and returns
        // it for the comparisons.
        const DovAccountInfo account = m_fixture.ownScreenAccount(loginState, conferenceState);
        showHome();

        QTest::mouseClick(part("btn_iTake"), Qt::LeftButton);

        QCOMPARE(part<QLabel>("screenName_label")->text(), account.screenName());
        QCOMPARE(part<QLabel>("ScreenOwner_label")->text(), account.meetingNickName());
        // The share link is copied into the account info for login states 2 and 4; with state 0 it
        // stays empty.
        QCOMPARE(control()->accountInfo()->joinShareUrl(),
                 copyStored ? account.shareUrl() : QString());
        // The buttons end enabled both when a start begins and when it is refused.
        QCOMPARE(buttonsEnabled(), kAllEnabled);
        if (started) {
            QCOMPARE(control()->conferenceState(), DovControl::eConference_Starting);
            QCOMPARE(page(), 2);
            QVERIFY(!TestServices::shownTip());
            // The meeting service refuses: the page comes back.
            QTRY_COMPARE_WITH_TIMEOUT(page(), 0, 10000);
        } else {
            QCOMPARE(control()->conferenceState(), DovControl::eConferenceState(conferenceState));
            QCOMPARE(page(), 0);
            QCOMPARE(TestServices::shownTipText(),
                     QStringLiteral("Conference Current state is not idle"));
            // The tip is centred on the page: the difference between the two global centres must
            // stay within 2.
            const QPoint offset = TestServices::shownTip()->geometry().center()
                                  - home()->mapToGlobal(home()->rect().center());
            QVERIFY(offset.manhattanLength() <= 2);
            // No start was made here that could fail back, so the state is set to idle by hand for
            // cleanup's wait.
            control()->updateConferenceState(DovControl::eConference_Idle);
        }
    }

    void watchingOpensTheWatchWindowOverThePage()
    {
        showHome();
        QTest::mouseClick(part("btn_seeother"), Qt::LeftButton);
        QVERIFY(!home()->isVisible());
        QWidget* watch = m_fixture.window(1);
        QVERIFY(watch->isVisible());
        // The page is hidden, but its geometry still holds the position the watch window is
        // centred on.
        QVERIFY(sameCentre(watch->geometry(), home()->geometry()));
    }

    // The dialog opens on its first tab, its tabs and modify buttons usable; the buttons
    // are off while it is shown, whoever opened it.
    void settingsDialogDisablesTheButtons()
    {
        showHome();
        // Window 5 is the settings dialog.
        auto* settings = qobject_cast<settingManager*>(m_fixture.window(5));
        auto* tabs = settings->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        auto* nickName = settings->findChild<QLineEdit*>(QStringLiteral("lineEdit_nickname"));
        // Leaves the dialog on tab 2, with its tabs disabled and modifying off. The click must
        // undo all three.
        tabs->setCurrentIndex(2);
        tabs->setEnabled(false);
        settings->setModifyDisabled(true);
        QTest::mouseClick(part("btn_setting"), Qt::LeftButton);
        QVERIFY(settings->isVisible());
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(tabs->isEnabled());
        QVERIFY(!nickName->isReadOnly());
        QCOMPARE(buttonsEnabled(), kAllDisabled);
        // A second open goes through the slot directly on a minimised dialog: the dialog is
        // restored and the buttons stay off.
        settings->showMinimized();
        home()->on_btn_setting_clicked();
        QVERIFY(settings->isVisible());
        QVERIFY(!settings->isMinimized());
        QCOMPARE(buttonsEnabled(), kAllDisabled);
        // Hiding and showing the dialog alone switches the buttons, so the page follows the
        // dialog's visibility rather than its own click.
        settings->hide();
        QCOMPARE(buttonsEnabled(), kAllEnabled);
        settings->show();
        QCOMPARE(buttonsEnabled(), kAllDisabled);
        settings->hide();
    }

    // With no meeting in the SDK nobody projects: the in-meeting window takes over.
    void meetingOpened_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::newRow("page shown") << true;
        QTest::newRow("page hidden: only the buttons") << false;
    }

    void meetingOpened()
    {
        QFETCH(bool, visible);
        // Sets up a start in progress: buttons off, the entering page current and the watch window
        // open.
        home()->setButtonsEnabled(false);
        part<QStackedWidget>("stackedWidget")->setCurrentIndex(2);
        if (visible)
            showHome();
        m_fixture.window(1)->show();

        emit control()->signal_openConferenceSuccessed();

        QCOMPARE(buttonsEnabled(), kAllEnabled);
        // Only a shown page returns its stack to index 0; a hidden one keeps index 2.
        QCOMPARE(page(), visible ? 0 : 2);
        QVERIFY(!home()->isVisible());
        // On a shown page, window 2 opens and window 1 closes. On a hidden page, window 1 stays
        // open and window 2 stays closed. Window 3 opens in neither case.
        QCOMPARE(m_fixture.window(1)->isVisible(), !visible);
        QCOMPARE(m_fixture.window(2)->isVisible(), visible);
        QVERIFY(!m_fixture.window(3)->isVisible());
    }

    // Controller errors and meeting errors: the buttons come back in any case, the tip
    // only while the page is shown; a controller error also brings the home content back
    // on a hidden page.
    void errors_data()
    {
        QTest::addColumn<bool>("meeting");
        QTest::addColumn<int>("request"); // the request a controller error is the failure of
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("tip");
        using R = RestfulConfig;
        // The code column is cast to DovControl::eDovError; codes 4 and 15 give the same Server
        // Error tip for different requests.
        QTest::newRow("controller 1")
            << false << int(R::eFunc_Dov_ScreenConfId) << 1 << "ScrrenName is not exit";
        QTest::newRow("controller 2") << false << int(R::eFunc_Dov_TmpUser) << 2 << "Network error";
        QTest::newRow("controller 3")
            << false << int(R::eFunc_Dov_TmpUser) << 3 << "Login tempUser Failed";
        QTest::newRow("controller 14")
            << false << int(R::eFunc_Dov_ReportMeeting) << 14 << "Report Conference Failed";
        QTest::newRow("controller 16") << false << int(R::eFunc_Dov_ScreenConfId) << 16
                                       << "Get conferenceId by screenName Failed";
        QTest::newRow("controller 4") << false << int(R::eFunc_Dov_Login) << 4 << "Server Error";
        QTest::newRow("controller 15")
            << false << int(R::eFunc_Dov_ScreenEnd) << 15 << "Server Error";
        // Meeting rows carry no request; their codes are cast to VokPaas::eMeetingError, and codes
        // 4 and 22 share one tip.
        QTest::newRow("meeting 1") << true << -1 << 1 << "onStackConnectError";
        QTest::newRow("meeting 5") << true << -1 << 5 << "Network error";
        QTest::newRow("meeting 12") << true << -1 << 12 << "Conference has not start";
        QTest::newRow("meeting 4") << true << -1 << 4 << "startMeeting Failed";
        QTest::newRow("meeting 22") << true << -1 << 22 << "startMeeting Failed";
    }

    void errors()
    {
        QFETCH(bool, meeting);
        QFETCH(int, request);
        QFETCH(int, code);
        QFETCH(QString, tip);
        // Each row runs hidden first, then shown. Every pass restores disabled buttons and the
        // entering page first, so one pass cannot satisfy the next.
        for (bool visible : {false, true}) {
            home()->setButtonsEnabled(false);
            part<QStackedWidget>("stackedWidget")->setCurrentIndex(2);
            home()->setVisible(visible);
            if (meeting) {
                emit control()->signal_meetingError(VokPaas::eMeetingError(code));
            } else {
                // An invalid outcome for a request of the row's type, with id 100000, carrying the
                // row's error code.
                DovRequestOutcome failure(DovRequest(RestfulConfig::eFuncType(request), 100000),
                                          DovRequestOutcome::eResult_Invalid);
                failure.setError(DovControl::eDovError(code));
                emit control()->signal_requestEnded(failure);
            }
            QCOMPARE(buttonsEnabled(), kAllEnabled);
            // For example, a meeting error on a hidden page keeps index 2, while a controller
            // error returns to 0 whether shown or not.
            QCOMPARE(page(), visible || !meeting ? 0 : 2);
            // A hidden page shows no tip, so the expected text is empty.
            QCOMPARE(TestServices::shownTipText(), visible ? tip : QString());
        }
    }

    // A start that waits for an answer that does not come ends on the home content with a
    // tip; other requests' time-outs leave it waiting. An end that cannot be reported in
    // time is told.
    void timeOuts_data()
    {
        QTest::addColumn<int>("type");
        // The expected stack index: 0 where the time-out ends the start, 2 where the page keeps
        // waiting.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("tip");
        QTest::newRow("temporary user") << 0 << 0 << "server time out";
        QTest::newRow("login") << 2 << 0 << "server time out";
        QTest::newRow("meeting report") << 11 << 0 << "server time out";
        QTest::newRow("meeting end") << 15 << 2 << "server time out";
        QTest::newRow("token refresh") << 8 << 2 << "";
    }

    void timeOuts()
    {
        QFETCH(int, type);
        home()->setButtonsEnabled(false);
        part<QStackedWidget>("stackedWidget")->setCurrentIndex(2);
        showHome();
        // The request id is 100000 plus the type, for example 100008 in the token refresh row.
        const DovRequest request(RestfulConfig::eFuncType(type), 100000 + type);
        emit control()->signal_requestEnded(
            DovRequestOutcome(request, DovRequestOutcome::eResult_TimedOut));
        // QTEST compares with the current row's column of that name.
        QTEST(page(), "page");
        QTEST(TestServices::shownTipText(), "tip");
        // The buttons follow the page: enabled only where it went back to index 0.
        QCOMPARE(buttonsEnabled(), page() == 0 ? kAllEnabled : kAllDisabled);
    }

    // A start whose conference goes back to idle without a word ends on the home content
    // with a tip.
    void enteringPageFollowsTheConferenceBackToIdle()
    {
        home()->setButtonsEnabled(false);
        part<QStackedWidget>("stackedWidget")->setCurrentIndex(2);
        showHome();
        // The conference goes from starting back to idle with no error signal in between.
        control()->updateConferenceState(DovControl::eConference_Starting);
        control()->updateConferenceState(DovControl::eConference_Idle);
        // QTRY polls with the event loop running, so a page that reacts to the state change later
        // still passes.
        QTRY_COMPARE(page(), 0);
        QCOMPARE(TestServices::shownTipText(), QStringLiteral("startMeeting Failed"));
        QCOMPARE(buttonsEnabled(), kAllEnabled);
    }

    // Requests that other pages send fail: the settings pages and the reads after a login
    // tell their own; the page, waiting for its start, is left alone. A failure of the
    // start's own request ends the start.
    void failuresOfOtherRequestsAreLeftToTheirPages()
    {
        // Three failing replies: the feedback endpoint returns 500, screen info returns a
        // non-success respCode, and the temporary user endpoint returns 500.
        m_fixture.server.setReply(TestServices::path("user", "feedback"), 500, QByteArray());
        m_fixture.server.setReply(TestServices::path("screen", "info"), 200,
                                  R"({"respCode":"10003","codeDesc":"x"})");
        m_fixture.server.setReply(TestServices::path("user", "tmpuser"), 500, QByteArray());
        home()->setButtonsEnabled(false);
        part<QStackedWidget>("stackedWidget")->setCurrentIndex(2);
        showHome();
        // Each wait returns on the next signal_DovError, so every request's failure has arrived
        // before the following step.
        QSignalSpy errors(control(), &DovControl::signal_DovError);
        control()->userFeedback(QStringLiteral("text"));
        QVERIFY(errors.wait(5000));
        control()->screenInfo();
        QVERIFY(errors.wait(5000));
        // After the feedback and screen info failures, the page is still on index 2 with no tip
        // and its buttons still off.
        QCOMPARE(page(), 2);
        QCOMPARE(TestServices::shownTipText(), QString());
        QCOMPARE(buttonsEnabled(), kAllDisabled);
        // The temporary user request failing ends the start: index 0, the Network error tip as in
        // the controller 2 row of errors, and buttons back.
        control()->loginTempUser();
        QVERIFY(errors.wait(5000));
        QCOMPARE(page(), 0);
        QCOMPARE(TestServices::shownTipText(), QStringLiteral("Network error"));
        QCOMPARE(buttonsEnabled(), kAllEnabled);
    }

    void networkNotices_data()
    {
        // kind is cast to DovNetTest::eNETERROR; timed says the notice timer runs; iconEnabled is
        // the avatar label's state afterwards.
        QTest::addColumn<bool>("failed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message"); // empty: no notice
        QTest::addColumn<bool>("timed");
        QTest::addColumn<bool>("iconEnabled");

        // Kind 1 notices stay until pressed, only a lost kind 0 disables the avatar label, and
        // kind 3 shows no notice at all.
        QTest::newRow("service lost") << true << 2 << "服务器连接失败,请稍后重试" << true << true;
        QTest::newRow("network lost") << true << 0 << "网络异常,请检查网络" << true << false;
        QTest::newRow("adapter lost") << true << 1 << "网卡异常" << false << true;
        QTest::newRow("service back") << false << 2 << "服务器已恢复" << true << true;
        QTest::newRow("network back") << false << 0 << "网络已恢复" << true << true;
        QTest::newRow("adapter back") << false << 1 << "网卡已恢复" << false << true;
        QTest::newRow("ping: nothing") << true << 3 << "" << false << true;
    }

    void networkNotices()
    {
        QFETCH(bool, failed);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, timed);
        QFETCH(bool, iconEnabled);
        showHome();
        DovInfoPopupWidget* notice = home()->netNotice();
        QVERIFY(notice->isWindow());
        QCOMPARE(notice->buttonsBar()->findChild<QPushButton*>(QStringLiteral("accept"))->text(),
                 QStringLiteral("确定"));
        // Clears a notice and timer left by the previous row, so the checks see only this signal's
        // effect.
        notice->hide();
        auto* timer = home()->findChild<QTimer*>(QStringLiteral("noticeTimer"));
        timer->stop();

        emit TestServices::program().netTest()->signal_NetError(failed,
                                                                DovNetTest::eNETERROR(kind));

        QCOMPARE(notice->isVisible(), !message.isEmpty());
        QCOMPARE(timer->isActive(), timed);
        QCOMPARE(part("label_icon")->isEnabled(), iconEnabled);
        // Re-enabled so the next row starts from an enabled avatar label.
        part("label_icon")->setEnabled(true);
        if (message.isEmpty())
            return;
        QCOMPARE(notice->infoPanel()->findChild<QLabel*>(QStringLiteral("info"))->text(), message);
        QVERIFY(sameCentre(notice->geometry(), home()->geometry()));
        if (timed) {
            // Three seconds, and the wait allows twice that before the notice must be gone and the
            // timer stopped.
            QCOMPARE(timer->interval(), 3000);
            QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisible(), 6000);
            QVERIFY(!timer->isActive());
        } else {
            // Stays until one of its buttons is pressed.
            notice->buttonsBar()->findChild<QPushButton*>(QStringLiteral("accept"))->click();
            QVERIFY(!notice->isVisible());
        }
    }

    // The page is not what the user is on (a guest at the login window, a meeting, a
    // minimised page): no notice shows, but the network's state still reaches the avatar;
    // and a notice shown goes when the page goes.
    void networkNoticesOnlyOverTheShownPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("never shown") << "hidden";
        QTest::newRow("minimised") << "minimised";
        QTest::newRow("hidden while a notice shows") << "hidden later";
    }

    void networkNoticesOnlyOverTheShownPage()
    {
        QFETCH(QString, page);
        DovInfoPopupWidget* notice = home()->netNotice();
        notice->hide();
        auto* timer = home()->findChild<QTimer*>(QStringLiteral("noticeTimer"));
        const auto lost = [](DovNetTest::eNETERROR kind) {
            emit TestServices::program().netTest()->signal_NetError(true, kind);
        };
        if (page == "hidden later") {
            showHome();
            // A notice shown over the visible page, which must then go when the page is hidden.
            lost(DovNetTest::eNetError_Online);
            QVERIFY(notice->isVisible());
            home()->hide();
        } else if (page == "minimised") {
            showHome();
            home()->showMinimized();
            QTRY_VERIFY(home()->isMinimized());
        } else {
            home()->hide();
        }
        QVERIFY(!notice->isVisible());

        // Three kinds lost while the page is not what the user sees.
        lost(DovNetTest::eNetError_Online);
        lost(DovNetTest::eNetError_Tcp);
        lost(DovNetTest::eNetError_Name);
        QVERIFY(!notice->isVisible());
        QVERIFY(!timer->isActive());
        // No notice showed, yet the avatar label still went disabled.
        QVERIFY(!part("label_icon")->isEnabled());
        part("label_icon")->setEnabled(true);
        // Showing the page again does not bring back a notice missed while it was away.
        home()->showNormal();
        QVERIFY(!notice->isVisible());
        home()->hide();
    }

    // One token refresh per tick, from the login window's start to the logout.
    void tokenIsRenewedOncePerTickUntilLogout()
    {
        DovAccountInfo account;
        // The same token the server hands back, so every refresh must send this one value.
        account.setToken(QStringLiteral("tk-renew-5a"));
        control()->setAccountInfo(account);
        control()->setLoginState(DovControl::eLogin_Logined);
        showHome();
        auto* timer = home()->findChild<QTimer*>(QStringLiteral("tokenTimer"));
        QSignalSpy ticks(timer, &QTimer::timeout);
        // A 40 ms interval yields the three ticks quickly; it is restored at the end.
        home()->setTokenInterval(40);
        home()->startTokenTimer();
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 3, 5000);

        emit control()->signal_logoutSuccessed();
        // The logout signal stops the timer.
        QVERIFY(!timer->isActive());
        const int sent = ticks.count();
        // The wait lets requests still in flight arrive. After that, the server must have seen
        // exactly one request per tick counted.
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.server.requestsTo(kUpdateToken).count(), sent, 5000);
        for (const TestHttpServer::Request& request : m_fixture.server.requestsTo(kUpdateToken))
            QCOMPARE(TestServices::formValue(request.body, "token"), account.token());
        // The login window comes back on its login page.
        QVERIFY(!home()->isVisible());
        QWidget* login = m_fixture.window(0);
        QVERIFY(login->isVisible());
        QCOMPARE(login->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))
                     ->currentWidget()
                     ->objectName(),
                 QStringLiteral("loginPage"));
        // Logout leaves the interval unchanged. The next lines restore the constant, which
        // starting the timer applies as 30 minutes, 1800000 ms.
        QCOMPARE(timer->interval(), 40);
        home()->setTokenInterval(DovPersonHome::kTokenIntervalMs);
        home()->startTokenTimer();
        QCOMPARE(timer->interval(), 30 * 60 * 1000);
    }

    void avatar_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QImage>("expected");
        // Each expected image is built with the same second argument, 2, as the page's rendering
        // is compared against.
        QTest::newRow("avatar key")
            << "icon_07" << userHeadImage(QStringLiteral("icon_07"), 2).toImage();
        QTest::newRow("picture file")
            << "05.jpg"
            << userHeadPixmap(QStringLiteral(":/image/image/userImage/05.jpg"), 2).toImage();
        // Expected to match the key rendering, not the file one: per the row names, 05.jpg is
        // taken as a picture file and 05.JPG as a key.
        QTest::newRow("capital JPG is a key")
            << "05.JPG" << userHeadImage(QStringLiteral("05.JPG"), 2).toImage();
    }

    // Each login's account shows at once: the page refreshes itself on the login signal.
    void avatar()
    {
        QFETCH(QString, picture);
        QFETCH(QImage, expected);
        DovAccountInfo account;
        account.setPic(picture);
        // The long nickname forces eliding, and appending the picture makes each row's name
        // differ.
        account.setNickName(QStringLiteral("一个很长很长很长很长很长很长的昵称") + picture);
        control()->setAccountInfo(account);
        emit control()->signal_loginSuccessed();
        const QPixmap shown = part<QLabel>("label_icon")->pixmap(Qt::ReturnByValue);
        QCOMPARE(shown.toImage(), expected);
        auto* nickName = part<QLabel>("label_nickName");
        QCOMPARE(nickName->toolTip(), account.nickName());
        // The label shows the name elided at its right end to the label's width, and the tooltip
        // keeps the full name.
        QCOMPARE(nickName->text(), nickName->fontMetrics().elidedText(
                                       account.nickName(), Qt::ElideRight, nickName->width()));
        QVERIFY(nickName->text() != account.nickName());
    }

    void accountPanelToggles()
    {
        showHome();
        auto* panel = home()->findChild<logoutPanel*>();
        QVERIFY(panel->isHidden());
        QTest::mouseClick(part("pushButton_logoutpanel"), Qt::LeftButton);
        QVERIFY(panel->isVisible());
        // Under the nickname's box, the menu's white frame on the box's left edge.
        QCOMPARE(panel->centerFrame()->mapTo(home(), QPoint(0, 0)),
                 part("userframe")->mapTo(home(), QPoint(0, part("userframe")->height() + 2)));
        // A press on the box hides the open panel, and a press on the nickname opens it again.
        QTest::mousePress(part("userframe"), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(panel->isHidden());
        QTest::mousePress(part("label_nickName"), Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(panel->isVisible());
        panel->hide();
    }

    void linkShowsTheEnteringPage_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::newRow("page shown") << true;
        QTest::newRow("page hidden") << false;
    }

    void linkShowsTheEnteringPage()
    {
        QFETCH(bool, visible);
        DovAccountInfo account;
        // The join screen and owner names are what the entering page must show.
        account.setJoinScreenName(QStringLiteral("投影幕20002"));
        account.setJoinOwnerNickName(QStringLiteral("李四"));
        control()->setAccountInfo(account);
        home()->setVisible(visible);
        emit TestServices::program().windows()->signal_linkJoinMeeting();
        // A hidden page ignores the link and stays on index 0; a shown one moves to the entering
        // page.
        QCOMPARE(page(), visible ? 2 : 0);
        if (visible) {
            QCOMPARE(part<QLabel>("screenName_label")->text(), account.joinScreenName());
            QCOMPARE(part<QLabel>("ScreenOwner_label")->text(), account.joinOwnerNickName());
        }
    }
};

// QTEST_MAIN creates the application and runs the slots in order. The moc include supplies
// meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(tst_DovPersonHome)
#include "tst_DovPersonHome.moc"
