// The screen-watching window on the watch road through the controller, the account service
// (a test server) and the stand-ins: history, lookup, password, join, and every failure
// sending the user back to the watch page with its notice.
#include "LogCapture.h"
#include "TestMeeting.h"
#include "TestServices.h"
#include "TestWindows.h"

#include "look/LookScreenWidget.h"

#include "prompt/DovInfoPanel.h"
#include "prompt/DovInfoPopupWidget.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "config/ConfigManage.h"
#include "config/SettingConfig.h"
#include "config/UserConfig.h"
#include "controller/DovControl.h"
#include "history/DovSqlite.h"

#include "CallServerHarness.h"
#include "VokButtonsBar.h"
#include "VokLineEditIcon.h"
#include "VokShowTipWidget.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// The lookup endpoint for screen names. Slots set replies and delays on this path and read back
// the requests sent to it.
const QString kLookupPath = TestServices::path("screen", "screenConfId");

LookScreenWidget* watch()
{
    // The watch window is slot 1 of the window list. qobject_cast gives null if the slot holds
    // another class, which initTestCase checks.
    return qobject_cast<LookScreenWidget*>(TestMeeting::window(1));
}

template <typename T> T* part(const char* name)
{
    return watch()->findChild<T*>(QLatin1String(name));
}

int page()
{
    // Page 0 is the watch form. Page 1 is the entering page, shown while a join or start is under
    // way.
    return part<QStackedWidget>("stackedWidget")->currentIndex();
}

DovInfoPopupWidget* passwordPrompt()
{
    return part<DovInfoPopupWidget>("passwordPrompt");
}

QLineEdit* passwordField()
{
    // The password field is the QLineEdit named input inside the prompt's info panel.
    return passwordPrompt()->infoPanel()->findChild<QLineEdit*>(QStringLiteral("input"));
}

QByteArray screenReply(const QString& confId, const QString& password)
{
    // A successful lookup reply: respCode 200 and a screen whose PaaSConfID and screenPwd are the
    // two arguments. An empty confId gives a screen without a conference.
    return QStringLiteral("{\"respCode\":\"200\",\"token\":\"tk-look-1\",\"screen\":{"
                          "\"PaaSConfID\":\"%1\",\"screenPwd\":\"%2\","
                          "\"screenOwnerNickName\":\"Owner\","
                          "\"shareUrl\":\"http://s/joinmeeting?id=20009\"}}")
        .arg(confId, password)
        .toUtf8();
}

void setOwnScreen(const QString& confId)
{
    // Copies the controller's account, changes the conference id of the user's own screen and sets
    // the account back. An empty id means the user owns no screen, so any screen found belongs to
    // someone else.
    DovAccountInfo account = *TestMeeting::control()->accountInfo();
    account.setConfId(confId);
    TestMeeting::control()->setAccountInfo(account);
}

void lookAt(const QString& screenName, const QString& nickName)
{
    part<VokLineEditIcon>("screenName")->setText(screenName);
    part<VokLineEditIcon>("nickName")->setText(nickName);
    // Clicking look is the entry point of every watch attempt.
    part<QPushButton>("look")->click();
}

} // namespace

class tst_LookScreenWidget : public QObject
{
    Q_OBJECT

private:
    TestServices m_services{TestServices::Program, 5000};

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start(std::make_unique<TestWindows>(m_services, QList<int>{1, 2, 5})));
        m_services.serveMeetings();
        TestMeeting::resetStandIns();
        // Every slot works through this window, so its absence fails the run early.
        QVERIFY(watch());
    }

    void init()
    {
        // Runs before every slot and data row: hides all windows and any tip, returns to the form
        // page and shows the watch window. Clearing the requests means counts and requestsTo see
        // only this slot's traffic.
        TestMeeting::hideWindows();
        VokShowTipWidget::hideTip();
        part<QStackedWidget>("stackedWidget")->setCurrentIndex(0);
        TestServices::program().windows()->showWindow(1);
        QVERIFY(QTest::qWaitForWindowExposed(watch()));
        m_services.server.clearRequests();
    }

    void cleanup()
    {
        passwordPrompt()->hide();
        // Closes any meeting the slot opened, so the next slot starts idle.
        QVERIFY(TestMeeting::close());
    }

    void historyListsTheUsersScreensNewestFirst()
    {
        DovSqlite* history = TestServices::program().screenHistory();
        history->setUserId(99);
        // The entry saved under user 99 must not appear. Only the three saved under 10001 are
        // listed, newest first.
        QVERIFY(history->saveScreenHistory(ScreenHistoryItem(0, "someone else's", "X")));
        history->setUserId(10001);
        for (const char* name : {"first", "second", "third"})
            QVERIFY(history->saveScreenHistory(
                ScreenHistoryItem(0, QString::fromLatin1(name), QStringLiteral("nick-") + name)));
        DovAccountInfo account = *TestMeeting::control()->accountInfo();
        account.setNickName(QStringLiteral("Me"));
        TestMeeting::control()->setAccountInfo(account);

        // Hiding and showing the window again reloads the list and the nick name from the account.
        watch()->hide();
        TestServices::program().windows()->showWindow(1);
        auto* list = part<QListWidget>("listWidget");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), QStringLiteral("third"));
        QCOMPARE(list->item(2)->text(), QStringLiteral("first"));
        // Each item's UserRole holds the nick name saved with it.
        QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), QStringLiteral("nick-third"));
        QCOMPARE(part<VokLineEditIcon>("nickName")->text(), QStringLiteral("Me"));

        // A click fills the fields, a double click watches with them.
        const QPoint second = list->visualItemRect(list->item(1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(part<VokLineEditIcon>("screenName")->text(), QStringLiteral("second"));
        QCOMPARE(part<VokLineEditIcon>("nickName")->text(), QStringLiteral("nick-second"));
        // The 60 s delay keeps the lookup unanswered so its request can be inspected. The
        // controller later reports a timeout.
        m_services.server.setDelay(kLookupPath, 60000);
        QSignalSpy unanswered(TestMeeting::control(), &DovControl::signal_DovTimeout);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
        QVERIFY(m_services.server.waitForRequest(kLookupPath));
        const TestServices::Items sent = TestServices::decode(
            m_services.server.requestsTo(kLookupPath).first().body);
        // The first decoded item of the body is the screen name field.
        QCOMPARE(sent.first(), qMakePair(QStringLiteral("screenName"), QStringLiteral("second")));
        // The double-clicked item's nick name becomes the account's meeting nick name before any
        // reply arrives.
        QCOMPARE(TestMeeting::control()->accountInfo()->meetingNickName(),
                 QStringLiteral("nick-second"));
        m_services.server.setDelay(kLookupPath, 0);
        // The look-up ends here, so that its time-out reaches no later test.
        QTRY_VERIFY_WITH_TIMEOUT(!unanswered.isEmpty(), 10000);

        // Hiding empties the fields and gives the home windows back.
        TestMeeting::window(0)->setEnabled(false);
        TestMeeting::window(4)->setEnabled(false);
        watch()->hide();
        QVERIFY(part<VokLineEditIcon>("screenName")->text().isEmpty());
        QVERIFY(TestMeeting::window(0)->isEnabled() && TestMeeting::window(4)->isEnabled());
        // Resets the history user id so that later use of the history is not tied to 10001.
        history->setUserId(0);
    }

    void blankFieldsAreRefused_data()
    {
        QTest::addColumn<QString>("screenName");
        QTest::addColumn<QString>("nickName");
        // A field that is empty after trimming counts as empty, for either field.
        QTest::newRow("blank screen name") << "   "
                                           << "me";
        QTest::newRow("no nick name") << "screen"
                                      << "";
        QTest::newRow("blank nick name") << "screen"
                                         << " \t ";
    }

    void blankFieldsAreRefused()
    {
        QFETCH(QString, screenName);
        QFETCH(QString, nickName);
        lookAt(screenName, nickName);
        QCOMPARE(TestMeeting::shownTip(),
                 QStringLiteral("ScreenName and nickName can not be empty"));
        // init cleared the requests, so zero means no lookup was sent.
        QCOMPARE(m_services.server.requests().size(), 0);
    }

    void unknownScreenIsNamed_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("tip");
        // All three rows end on the form: an error respCode, a 200 reply whose PaaSConfID is
        // empty, and a different error respCode with its own tip.
        QTest::newRow("service knows no such screen")
            << QByteArray("{\"respCode\":\"30003\",\"codeDesc\":\"no screen\"}")
            << "ScrrenName is not exit";
        QTest::newRow("screen without a conference")
            << screenReply("", "") << "ScreenName is not exist";
        QTest::newRow("lookup failed")
            << QByteArray("{\"respCode\":\"10003\",\"codeDesc\":\"bad token\"}")
            << "Get conferenceId by screenName Failed";
    }

    void unknownScreenIsNamed()
    {
        QFETCH(QByteArray, reply);
        m_services.server.setReply(kLookupPath, 200, reply);
        lookAt(QStringLiteral("nowhere"), QStringLiteral("me"));
        QFETCH(QString, tip);
        QTRY_COMPARE(TestMeeting::shownTip(), tip);
        // No join starts: the form page stays, there is no prompt and the controller stays idle.
        QCOMPARE(page(), 0);
        QVERIFY(!passwordPrompt()->isVisible());
        QCOMPARE(TestMeeting::control()->conferenceState(), DovControl::eConference_Idle);
    }

    void passwordPromptThenJoin()
    {
        // A local capture, so only this slot's log lines are searched for the password.
        LogCapture log;
        // No own screen, so the screen found is another user's and asks for its password.
        setOwnScreen(QString());
        m_services.server.setReply(kLookupPath, 200, screenReply("80000002", "Sp-9"));
        // The name is trimmed and its inner spaces collapsed, which gives "their screen" as the
        // join screen name.
        lookAt(QStringLiteral("  their   screen "), QStringLiteral("me"));
        QTRY_VERIFY(passwordPrompt()->isVisible());
        QCOMPARE(passwordField()->echoMode(), QLineEdit::Password);
        QCOMPARE(passwordPrompt()->infoPanel()->findChild<QLabel*>("info")->text(),
                 QStringLiteral("Please enter ConfPwd"));
        QCOMPARE(TestMeeting::control()->accountInfo()->joinScreenName(),
                 QStringLiteral("their screen"));

        // A wrong password is refused at once: a tip appears, the prompt stays open with its text,
        // and nothing is joined.
        passwordField()->setText(QStringLiteral("wrong"));
        passwordPrompt()->buttonsBar()->findChild<QPushButton*>("accept")->click();
        QCOMPARE(TestMeeting::shownTip(), QStringLiteral("ConfPwd Error"));
        QVERIFY(passwordPrompt()->isVisible());
        QCOMPARE(passwordField()->text(), QStringLiteral("wrong"));
        QCOMPARE(TestMeeting::control()->conferenceState(), DovControl::eConference_Idle);

        passwordField()->setText(QStringLiteral("Sp-9"));
        // The recorder is cleared first, so waitFor sees only this join's success signal.
        m_services.recorder().clear();
        passwordPrompt()->buttonsBar()->findChild<QPushButton*>("accept")->click();
        // The right password closes and clears the prompt, switches to the entering page and
        // starts a join.
        QVERIFY(!passwordPrompt()->isVisible());
        QVERIFY(passwordField()->text().isEmpty());
        QCOMPARE(page(), 1);
        QCOMPARE(TestMeeting::control()->conferenceState(), DovControl::eConference_Joining);
        QVERIFY(m_services.recorder().waitFor(QStringLiteral("openConferenceSuccessed"), 20000));
        // Once the conference is open, only window 2 is shown and the watch window is back on its
        // form page. The last join request carries the conference id.
        QCOMPARE(TestMeeting::shownWindows(), QList<int>{2});
        QCOMPARE(page(), 0);
        const QByteArray join = m_services.server.requestsTo(TestServices::joinPath).last().body;
        QVERIFY(join.contains("80000002"));
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("Sp-9")), qPrintable(line));
    }

    void ownScreenStartsWithoutPassword()
    {
        // The conference id found equals the account's own, so the window starts that conference
        // without a prompt, and a start request reaches the server.
        setOwnScreen(QStringLiteral("80000001"));
        m_services.server.setReply(kLookupPath, 200, screenReply("80000001", "Sp-1"));
        m_services.recorder().clear();
        lookAt(QStringLiteral("my screen"), QStringLiteral("me"));
        QTRY_COMPARE(page(), 1);
        QVERIFY(!passwordPrompt()->isVisible());
        QCOMPARE(TestMeeting::control()->conferenceState(), DovControl::eConference_Starting);
        QVERIFY(m_services.recorder().waitFor(QStringLiteral("openConferenceSuccessed"), 20000));
        QCOMPARE(TestMeeting::shownWindows(), QList<int>{2});
        QVERIFY(!m_services.server.requestsTo(TestServices::startPath).isEmpty());
    }

    void openedMeetingGoesToItsWindow_data()
    {
        QTest::addColumn<bool>("projecting"); // another terminal projects
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QList<int>>("windows");
        // Window 3 is chosen only when another terminal projects and full screen is set. Otherwise
        // window 2 is chosen. With the watch window hidden, nothing is shown and the page stays at
        // 1.
        QTest::newRow("nobody projects") << false << false << true << QList<int>{2};
        QTest::newRow("nobody projects, full screen") << false << true << true << QList<int>{2};
        QTest::newRow("another projects") << true << false << true << QList<int>{2};
        QTest::newRow("another projects, full screen") << true << true << true << QList<int>{3};
        QTest::newRow("watch window hidden") << true << false << false << QList<int>{};
    }

    void openedMeetingGoesToItsWindow()
    {
        QFETCH(bool, projecting);
        QFETCH(bool, fullScreen);
        QFETCH(bool, visible);
        watch()->hide();
        // The call server is reset and a meeting opened directly. When the row asks, peer 7 joins
        // and projects.
        CallServerHarness::reset();
        QVERIFY(TestMeeting::open());
        if (projecting) {
            QVERIFY(TestMeeting::addPeer(7, QStringLiteral("Peer7")));
            QVERIFY(TestMeeting::peerProjects(7));
        }
        SettingConfig* settings = TestServices::program().config()->settingConfig();
        settings->setFullScreenOnMeeting(fullScreen);
        TestMeeting::hideWindows();
        if (visible)
            TestServices::program().windows()->showWindow(1);
        part<QStackedWidget>("stackedWidget")->setCurrentIndex(1);

        // Emitted by hand, so only the window's reaction to an opened conference is exercised.
        emit TestMeeting::control()->signal_openConferenceSuccessed();
        QFETCH(QList<int>, windows);
        QCOMPARE(TestMeeting::shownWindows(), windows);
        QCOMPARE(page(), visible ? 0 : 1);
        // In window 2, the render widget is shown exactly when another terminal projects.
        if (windows == QList<int>{2})
            QCOMPARE(!TestMeeting::window(2)->findChild<QWidget*>("renderWidget")->isHidden(),
                     projecting);
        // Restores the setting for the slots that follow.
        settings->setFullScreenOnMeeting(false);
    }

    void busyControllerSendsBackToTheWatchPage()
    {
        setOwnScreen(QString());
        m_services.server.setReply(kLookupPath, 200, screenReply("80000002", ""));
        // With the controller in Leaving, the lookup result is refused with a tip and the form
        // page. The state is set back to Idle afterwards.
        TestMeeting::control()->updateConferenceState(DovControl::eConference_Leaving);
        lookAt(QStringLiteral("their screen"), QStringLiteral("me"));
        QTRY_COMPARE(TestMeeting::shownTip(),
                     QStringLiteral("Conference Current state is not idle"));
        QCOMPARE(page(), 0);
        TestMeeting::control()->updateConferenceState(DovControl::eConference_Idle);
    }

    void failuresReturnToTheWatchPage_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<int>("request"); // the request a controller error is the failure of
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("tip"); // empty: nothing happens
        using R = RestfulConfig;
        const int lookup = R::eFunc_Dov_ScreenConfId;
        // Rows use three signals: requestEnded carrying a request type and an error code,
        // meetingError carrying a meeting error code, and DovTimeout carrying a request type in
        // the code column. An empty tip means the entering page stays: an unrelated request's
        // error, the token refresh timeout, or any signal while the window is hidden.
        QTest::newRow("screen unknown")
            << "error" << lookup << 1 << true << "ScrrenName is not exit";
        QTest::newRow("network") << "error" << lookup << 2 << true << "Network error";
        QTest::newRow("temporary user")
            << "error" << int(R::eFunc_Dov_TmpUser) << 3 << true << "Login tempUser Failed";
        QTest::newRow("report") << "error" << int(R::eFunc_Dov_ReportMeeting) << 14 << true
                                << "Report Conference Failed";
        QTest::newRow("lookup") << "error" << lookup << 16 << true
                                << "Get conferenceId by screenName Failed";
        QTest::newRow("other 4") << "error" << int(R::eFunc_Dov_Login) << 4 << true
                                 << "Server Error";
        QTest::newRow("other 15") << "error" << int(R::eFunc_Dov_ScreenEnd) << 15 << true
                                  << "Server Error";
        QTest::newRow("other 17") << "error" << lookup << 17 << true << "Server Error";
        QTest::newRow("another request's error")
            << "error" << int(R::eFunc_Dov_Feedback) << 12 << true << "";
        QTest::newRow("error, hidden") << "error" << lookup << 2 << false << "";
        QTest::newRow("reply illegal") << "meeting" << -1 << 6 << true << "ServerReplyIllegal";
        QTest::newRow("reply invalid") << "meeting" << -1 << 7 << true << "ServerReplyInvalid";
        QTest::newRow("open failed") << "meeting" << -1 << 9 << true << "OpenConferenceError";
        QTest::newRow("not started") << "meeting" << -1 << 12 << true << "Conference has not start";
        QTest::newRow("meeting, other") << "meeting" << -1 << 5 << true << "Server Error";
        QTest::newRow("meeting, hidden") << "meeting" << -1 << 9 << false << "";
        QTest::newRow("lookup unanswered") << "timeout" << -1 << 16 << true << "Network error";
        QTest::newRow("sign-in unanswered") << "timeout" << -1 << 0 << true << "Network error";
        QTest::newRow("report unanswered") << "timeout" << -1 << 11 << true << "Network error";
        QTest::newRow("token refresh unanswered") << "timeout" << -1 << 8 << true << "";
    }

    void failuresReturnToTheWatchPage()
    {
        QFETCH(QString, signal);
        QFETCH(int, request);
        QFETCH(int, code);
        QFETCH(bool, visible);
        QFETCH(QString, tip);
        part<QStackedWidget>("stackedWidget")->setCurrentIndex(1);
        watch()->setVisible(visible);
        if (signal == QLatin1String("error")) {
            // Builds a failed outcome for the row's request type and sets the row's error code on
            // it.
            DovRequestOutcome failure(DovRequest(RestfulConfig::eFuncType(request), 100000),
                                      DovRequestOutcome::eResult_Invalid);
            failure.setError(DovControl::eDovError(code));
            emit TestMeeting::control()->signal_requestEnded(failure);
        } else if (signal == QLatin1String("meeting")) {
            emit TestMeeting::control()->signal_meetingError(VokPaas::eMeetingError(code));
        } else {
            emit TestMeeting::control()->signal_DovTimeout(RestfulConfig::eFuncType(code));
        }
        QCOMPARE(TestMeeting::shownTip(), tip);
        // A tip always comes with the form page. No tip leaves the page at 1.
        QCOMPARE(page(), tip.isEmpty() ? 1 : 0);
    }

    void homeAndClose_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<int>("home");
        // Registered users go home to window 4, guests to window 0.
        QTest::newRow("registered") << true << 4;
        QTest::newRow("guest") << false << 0;
    }

    void homeAndClose()
    {
        QFETCH(bool, registered);
        QFETCH(int, home);
        QVERIFY(TestServices::program().config()->userConfig()->setIsRegister(registered));
        part<VokLineEditIcon>("screenName")->setText(QStringLiteral("kept?"));
        // The home button shows the home window and empties the fields.
        part<QToolButton>("home")->click();
        QCOMPARE(TestMeeting::shownWindows(), QList<int>{home});
        QVERIFY(part<VokLineEditIcon>("screenName")->text().isEmpty());

        TestMeeting::window(home)->hide();
        TestServices::program().windows()->showWindow(1);
        part<QStackedWidget>("stackedWidget")->setCurrentIndex(1);
        // Closing from the entering page also goes home and returns to the form page.
        part<QWidget>("topBar")->findChild<QToolButton*>(QStringLiteral("toolBtnClose"))->click();
        QCOMPARE(TestMeeting::shownWindows(), QList<int>{home});
        QCOMPARE(page(), 0);
        // Restores the guest flag for the slots that follow.
        QVERIFY(TestServices::program().config()->userConfig()->setIsRegister(false));
    }

    void logoutEmptiesTheFields()
    {
        part<VokLineEditIcon>("screenName")->setText(QStringLiteral("screen"));
        // Logging out empties both fields.
        emit TestMeeting::control()->signal_logoutSuccessed();
        QVERIFY(part<VokLineEditIcon>("screenName")->text().isEmpty());
        QVERIFY(part<VokLineEditIcon>("nickName")->text().isEmpty());
    }

    // A join whose conference goes back to idle without a word ends on the watch page with
    // a tip.
    void enteringPageFollowsTheConferenceBackToIdle()
    {
        part<QStackedWidget>("stackedWidget")->setCurrentIndex(1);
        // Joining, then Idle with no error signal: the window treats the drop as a failure and
        // shows the generic tip.
        TestMeeting::control()->updateConferenceState(DovControl::eConference_Joining);
        TestMeeting::control()->updateConferenceState(DovControl::eConference_Idle);
        QTRY_COMPARE(page(), 0);
        QCOMPARE(TestMeeting::shownTip(), QStringLiteral("Server Error"));
    }

    void linkJoinShowsTheEnteringPage()
    {
        DovAccountInfo account = *TestMeeting::control()->accountInfo();
        account.setJoinScreenName(QStringLiteral("linked"));
        TestMeeting::control()->setAccountInfo(account);
        // When the window is visible, the link join signal shows the entering page with the join
        // screen name. When it is hidden, the page stays at 0.
        emit TestServices::program().windows()->signal_linkJoinMeeting();
        QCOMPARE(page(), 1);
        QCOMPARE(part<QLabel>("screenName_label")->text(), QStringLiteral("linked"));
        watch()->hide();
        part<QStackedWidget>("stackedWidget")->setCurrentIndex(0);
        emit TestServices::program().windows()->signal_linkJoinMeeting();
        QCOMPARE(page(), 0);
    }
};

QTEST_MAIN(tst_LookScreenWidget)
#include "tst_LookScreenWidget.moc"
