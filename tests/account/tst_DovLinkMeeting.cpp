/*
 * Runs meeting links through the link handler as a table of cases. A link option with an id
 * arrives, the handler checks the id and looks the screen up with the account service, signing in
 * a temporary user first when not logged in. It then starts the own meeting, joins the screen's
 * meeting, or asks first when a meeting is already open. Links come in through VokOptions' option
 * signal or DovSingleApp::dispatch. Outcomes are read from the HTTP server's recorded requests,
 * the controller's state and signals, the shown tip and the modal question. init gives every test
 * a known screen answer and slow, failing meeting answers, and cleanup demands an idle controller
 * and no open question. Most tests end with nextLinkIsTaken to prove that nothing stays pending.
 */
#include "TestServices.h"
#include "TestWindows.h"

#include "home/DovLinkMeeting.h"
#include "home/DovPersonHome.h"

#include "prompt/DovInfoPopupWidget.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "command/DovSingleApp.h"

#include "VokButtonsBar.h"
#include "VokOptions.h"
#include "VokParameter.h"
#include "VokShowTipWidget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

namespace {

// The account-service paths the handler calls: the screen lookup and the temporary-user sign-in.
const QString kLookup = TestServices::path("screen", "screeninfo");
const QString kTmpUser = TestServices::path("user", "tmpuser");
// A screen whose confId equals the account's own conference id starts that meeting; any other
// confId is joined.
const QString kOwnConf = QStringLiteral("80000001");
const QString kOtherConf = QStringLiteral("80000002");
// The two tips a link can end with: one for an invalid id or an unknown screen, and one for every
// other failure.
const QString kUnknownScreen = QStringLiteral("ScreenName is not exist");
const QString kLinkFailed = QStringLiteral("The meeting link could not be opened");
// A lookup answer whose respCode is not "200"; the handler treats it as an unknown screen.
const QByteArray kRefused("{\"respCode\":\"30008\",\"codeDesc\":\"no screen\"}");

// A successful lookup answer for one screen. An empty name or confId makes the handler report the
// screen as unknown, as the rows of linkOutsideAMeeting show.
QByteArray screenReply(const QString& name, const QString& confId)
{
    const QJsonObject screen{{"screenName", name},
                             {"confId", confId},
                             {"screenPwd", "Sp-2"},
                             {"ownerNickname", QStringLiteral("李四")},
                             {"shareUrl", "http://s/joinmeeting?id=20002"}};
    // Compact JSON, the same form the server hands back as the answer body.
    return QJsonDocument(
               QJsonObject{{"respCode", "200"}, {"token", "tk-link-3c1d"}, {"screen", screen}})
        .toJson(QJsonDocument::Compact);
}

// Delivers a link the way the option table does: short name "jm" with the id inside the value
// object.
void sendLink(const QString& id)
{
    VokOption option;
    option.setShortName(QStringLiteral("jm"));
    option.setValue(QJsonObject{{QStringLiteral("id"), id}});
    emit VokOptions::instance()->signal_optionRecieved(option);
}

// The link's question is the application-modal info popup; popups with any other modality are
// passed over. Returns null when none exists.
DovInfoPopupWidget* question()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* popup = qobject_cast<DovInfoPopupWidget*>(widget)) {
            if (popup->windowModality() == Qt::ApplicationModal)
                return popup;
        }
    }
    return nullptr;
}

QString label(QWidget* parent, const char* name)
{
    return parent->findChild<QLabel*>(QLatin1String(name))->text();
}

// The meeting service's start or join request, "" when none was sent.
QString meetingRequest(const TestHttpServer& server)
{
    // A start is reported once however many start requests there were, while each join reports its
    // own confId. A duplicate or mixed request therefore shows up as, for example, "start,join
    // 80000002".
    QStringList sent;
    if (!server.requestsTo(TestServices::startPath).isEmpty())
        sent << QStringLiteral("start");
    for (const TestHttpServer::Request& request : server.requestsTo(TestServices::joinPath))
        sent << QStringLiteral("join ") + TestServices::formValue(request.body, "confId");
    return sent.join(QLatin1Char(','));
}

} // namespace

// Meeting links as a table: what the link handler asks of the account service and the
// controller, and how each link ends — in the meeting or with a tip, after which the next
// link is taken.
class tst_DovLinkMeeting : public QObject
{
    Q_OBJECT

private:
    TestServices m_fixture{TestServices::Program, 2000};
    // The link handler, on the fixture's services as the program's start-up makes it.
    std::unique_ptr<DovLinkMeeting> m_link;

    // With the fixture built as Program, this is the program's own controller.
    DovControl* control() { return m_fixture.control(); }

    // The meeting service answers the start and join a second late, so that the test
    // reports the meeting open first; the late answer then finds nothing pending.
    void slowMeetings()
    {
        // A 500 answer with an empty body makes each meeting request fail. That late failure is
        // the signal_meetingError that openMeeting waits for.
        m_fixture.server.setDelay(TestServices::startPath, 1000);
        m_fixture.server.setDelay(TestServices::joinPath, 1000);
        m_fixture.server.setReply(TestServices::startPath, 500, QByteArray());
        m_fixture.server.setReply(TestServices::joinPath, 500, QByteArray());
    }

    // An ended link leaves nothing pending: the next link is looked up. The probe's screen
    // is unknown, so it ends with its tip once its answer is in.
    bool nextLinkIsTaken()
    {
        // Makes the lookup refuse at once, clears the tip, and puts the controller idle and logged
        // in, so the probe id 20003 is looked up immediately. If an earlier link were still
        // pending, no lookup would go out and no error would arrive within the 5 seconds.
        m_fixture.server.setDelay(kLookup, 0);
        m_fixture.server.setReply(kLookup, 200, kRefused);
        VokShowTipWidget::hideTip();
        control()->updateConferenceState(DovControl::eConference_Idle);
        control()->setLoginState(DovControl::eLogin_Logined);
        QSignalSpy errors(control(), &DovControl::signal_DovError);
        sendLink(QStringLiteral("20003"));
        return errors.wait(5000) && TestServices::shownTipText() == kUnknownScreen;
    }

    // Reports the meeting open before the meeting service's late failure, which then
    // finds no link pending and shows nothing.
    void openMeeting()
    {
        QSignalSpy late(control(), &DovControl::signal_meetingError);
        // Reports the meeting as open before the one-second-late failure. The 8-second wait covers
        // that delay, and resetting to idle afterwards keeps cleanup from waiting.
        control()->updateConferenceState(DovControl::eConference_In);
        emit control()->signal_openConferenceSuccessed();
        QVERIFY(late.wait(8000));
        QVERIFY(!TestServices::shownTip());
        control()->updateConferenceState(DovControl::eConference_Idle);
    }

    void enterMeeting(const QString& watched)
    {
        // Starts from the current account, so only the conference ids and the watched screen name
        // change.
        DovAccountInfo account = *control()->accountInfo();
        account.setConfId(kOwnConf);
        // The meeting conf id differs from kOwnConf, and the screen name is the one the question
        // must quote.
        account.setMeetingConfId(QStringLiteral("80000009"));
        account.setJoinScreenName(watched);
        control()->setAccountInfo(account);
        control()->setLoginState(DovControl::eLogin_Logined);
        control()->updateConferenceState(DovControl::eConference_In);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_fixture.start(std::make_unique<TestWindows>(m_fixture, QList<int>{4})));
        m_fixture.serveMeetings();
        // Built once for all tests and held in a unique_ptr, so the handler lives as long as the
        // test object.
        m_link = std::make_unique<DovLinkMeeting>(m_fixture.services());
        control()->setCloseGuardInterval(200);
    }

    void init()
    {
        // Each test starts from a cleared server with these defaults: a known screen in another
        // conference answered at once, a successful temporary sign-in, and slow, failing meetings.
        m_fixture.reset();
        m_fixture.server.setReply(kLookup, 200, screenReply("投影幕20002", kOtherConf));
        m_fixture.server.setDelay(kLookup, 0);
        m_fixture.server.setReply(kTmpUser, 200, TestServices::signedInTemporary);
        slowMeetings();
    }

    void cleanup()
    {
        QTRY_COMPARE_WITH_TIMEOUT(control()->conferenceState(), DovControl::eConference_Idle,
                                  10000);
        // Every test must leave the question answered or never asked.
        QVERIFY(!question()->isVisible());
    }

    void linkIdIsCheckedBeforeAnyRequest_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        QTest::newRow("digits") << "20002" << true;
        QTest::newRow("letters, underscore and dash") << "Ab_c-9" << true;
        // 64 characters is the longest id accepted, and 65 the shortest refused.
        QTest::newRow("64 characters") << QString(64, QLatin1Char('a')) << true;
        QTest::newRow("65 characters") << QString(65, QLatin1Char('a')) << false;
        QTest::newRow("path") << "../20002" << false;
        QTest::newRow("form item") << "1&token=x" << false;
        QTest::newRow("blank") << "200 02" << false;
        QTest::newRow("ideographs") << "投影幕" << false;
    }

    void linkIdIsCheckedBeforeAnyRequest()
    {
        QFETCH(QString, id);
        QFETCH(bool, valid);
        // The static check is tested on its own first; only the refused ids are then sent as real
        // links.
        QCOMPARE(DovLinkMeeting::isValidLinkId(id), valid);
        if (valid)
            return;
        control()->setLoginState(DovControl::eLogin_Logined);
        sendLink(id);
        // For an invalid id the tip is already shown when sendLink returns, with no turn of the
        // event loop.
        QCOMPARE(TestServices::shownTipText(), kUnknownScreen);
        // One zero-length wait lets any queued work run, so a request sent on a later turn would
        // still show up below.
        QTest::qWait(0);
        QVERIFY(m_fixture.server.requests().isEmpty());
        QVERIFY(nextLinkIsTaken());
    }

    // A link as the command line or a second start hands it over, through the option table.
    void linkTextReachesTheHandler_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lookedUp"); // empty: refused before any request
        QTest::newRow("share link") << "http://127.0.0.1:8080/joinmeeting?id=20002"
                                    << "20002";
        QTest::newRow("id with other items") << "lumadock://s/joinmeeting?from=mail&id=A_7-b"
                                             << "A_7-b";
        // %26 and %3D decode to "&" and "=", so the id carries a form item. The id check refuses
        // it, and no lookup is sent.
        QTest::newRow("hostile id") << "http://s/joinmeeting?id=20002%26token%3Dx"
                                    << "";
    }

    void linkTextReachesTheHandler()
    {
        QFETCH(QString, text);
        QFETCH(QString, lookedUp);
        control()->setLoginState(DovControl::eLogin_Logined);
        // The screen is unknown: the link ends with the answer.
        m_fixture.server.setReply(kLookup, 200, kRefused);
        QSignalSpy errors(control(), &DovControl::signal_DovError);
        // dispatch accepts all three texts, including the hostile one; the refusal happens inside
        // the handler.
        QVERIFY(DovSingleApp::dispatch(text));
        if (!lookedUp.isEmpty()) {
            QVERIFY(errors.wait(5000));
            // The lookup's form field screenId must carry the id taken from the link text.
            QCOMPARE(TestServices::formValue(m_fixture.server.requestsTo(kLookup).first().body,
                                             "screenId"),
                     lookedUp);
        }
        // One lookup for a good id, and none for the hostile one.
        QCOMPARE(m_fixture.server.requestsTo(kLookup).count(), lookedUp.isEmpty() ? 0 : 1);
        // Both paths end with the same tip: refused by the service, or refused before any request.
        QCOMPARE(TestServices::shownTipText(), kUnknownScreen);
        QVERIFY(nextLinkIsTaken());
    }

    // "id" with no "=" is a key without a value, not a screen named "id".
    void linkWithAnEmptyIdIsIgnored_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("bare key") << "lumadock://x/jm?id";
        QTest::newRow("bare key among others") << "lumadock://x/joinmeeting?from=mail&id";
        QTest::newRow("empty value") << "lumadock://x/jm?id=";
    }

    void linkWithAnEmptyIdIsIgnored()
    {
        QFETCH(QString, text);
        control()->setLoginState(DovControl::eLogin_Logined);
        // The empty id produces no request and no tip, so the only lookup must be the probe's, for
        // 20003.
        QVERIFY(DovSingleApp::dispatch(text));
        // The next link is the first the screen service hears of.
        QVERIFY(nextLinkIsTaken());
        const auto lookups = m_fixture.server.requestsTo(kLookup);
        QCOMPARE(lookups.count(), 1);
        QCOMPARE(TestServices::formValue(lookups.first().body, "screenId"),
                 QStringLiteral("20003"));
    }

    void otherOptionsAndLinksWithoutIdAreIgnored()
    {
        control()->setLoginState(DovControl::eLogin_Logined);
        VokOption command;
        command.setShortName(QStringLiteral("login"));
        command.setValue(QJsonObject{{QStringLiteral("id"), QStringLiteral("20002")}});
        // An option with another short name is ignored even when it carries an id.
        emit VokOptions::instance()->signal_optionRecieved(command);
        VokOption noId;
        noId.setShortName(QStringLiteral("jm"));
        noId.setValue(QJsonObject{{QStringLiteral("screen"), QStringLiteral("20002")}});
        // A "jm" option whose value has no "id" key is ignored as well.
        emit VokOptions::instance()->signal_optionRecieved(noId);
        // Ignored options end silently, with no tip.
        QVERIFY(!TestServices::shownTip());
        QVERIFY(nextLinkIsTaken());
        QCOMPARE(m_fixture.server.requestsTo(kLookup).count(), 1);
    }

    // A link outside a meeting: the screen is looked up (after a sign-in when needed) and
    // its meeting started or joined; a failure ends the link with a tip.
    void linkOutsideAMeeting_data()
    {
        QTest::addColumn<int>("loginState");
        QTest::addColumn<QString>("ownConf");
        QTest::addColumn<QByteArray>("lookupAnswer"); // empty: no answer in time
        QTest::addColumn<QByteArray>("tmpUserAnswer");
        QTest::addColumn<QStringList>("requests"); // account-service paths, in order
        QTest::addColumn<QString>("meeting");      // "start", "join <conf>" or ""
        QTest::addColumn<QString>("tip");

        const QByteArray other = screenReply("投影幕20002", kOtherConf);
        const QByteArray signedIn = TestServices::signedInTemporary;
        // Login state 2 is logged in and 0 is not. Comparing ownConf with the answer's confId
        // chooses the path: in the second row the own conference is kOtherConf, the screen's own,
        // so the own meeting is started.
        QTest::newRow("logged in: join the linked screen")
            << 2 << kOwnConf << other << signedIn << QStringList{kLookup} << "join " + kOtherConf
            << "";
        QTest::newRow("logged in: own screen starts the own meeting")
            << 2 << kOtherConf << other << signedIn << QStringList{kLookup} << "start"
            << "";
        QTest::newRow("not logged in: temporary user first")
            << 0 << "" << other << signedIn << QStringList{kTmpUser, kLookup}
            << "join " + kOtherConf << "";
        // The account starts with no conference id, so the own conference that makes this a start
        // must come from the sign-in answer.
        QTest::newRow("not logged in: own screen after the sign-in")
            << 0 << "" << screenReply("投影幕20001", kOwnConf) << signedIn
            << QStringList{kTmpUser, kLookup} << "start"
            << "";
        QTest::newRow("unknown screen refused by the service")
            << 2 << kOwnConf << kRefused << signedIn << QStringList{kLookup} << ""
            << kUnknownScreen;
        QTest::newRow("unknown screen: no conference")
            << 2 << kOwnConf << screenReply("投影幕20002", "") << signedIn << QStringList{kLookup}
            << "" << kUnknownScreen;
        QTest::newRow("unknown screen: no name")
            << 2 << kOwnConf << screenReply("", kOtherConf) << signedIn << QStringList{kLookup}
            << "" << kUnknownScreen;
        // An answer that is not JSON and an answer that never comes both end with the general
        // failure tip.
        QTest::newRow("lookup fails") << 2 << kOwnConf << QByteArray("not json") << signedIn
                                      << QStringList{kLookup} << "" << kLinkFailed;
        QTest::newRow("lookup unanswered") << 2 << kOwnConf << QByteArray() << signedIn
                                           << QStringList{kLookup} << "" << kLinkFailed;
        // A refused sign-in stops the link before the lookup, so only the temporary-user request
        // is sent.
        QTest::newRow("sign-in refused")
            << 0 << "" << other << QByteArray("{\"respCode\":\"10004\",\"codeDesc\":\"refused\"}")
            << QStringList{kTmpUser} << "" << kLinkFailed;
    }

    void linkOutsideAMeeting()
    {
        QFETCH(int, loginState);
        QFETCH(QString, ownConf);
        QFETCH(QByteArray, lookupAnswer);
        QFETCH(QByteArray, tmpUserAnswer);
        QFETCH(QStringList, requests);
        QFETCH(QString, meeting);
        QFETCH(QString, tip);

        DovAccountInfo account;
        account.setConfId(ownConf);
        control()->setAccountInfo(account);
        control()->setLoginState(DovControl::eLoginState(loginState));
        // An empty answer column keeps init's screen answer but delays it 4 seconds, and the row
        // expects the general failure tip to come first.
        if (lookupAnswer.isEmpty())
            m_fixture.server.setDelay(kLookup, 4000);
        else
            m_fixture.server.setReply(kLookup, 200, lookupAnswer);
        m_fixture.server.setReply(kTmpUser, 200, tmpUserAnswer);
        // Window 4 is shown so the test can see the home page hand over to window 2 once the
        // meeting opens.
        m_fixture.window(4)->show();
        QSignalSpy joining(m_link.get(), &DovLinkMeeting::signal_joinMeeting);
        // The meeting windows hear of it through the window manager.
        QSignalSpy told(TestServices::program().windows(),
                        &DovWindowsManage::signal_linkJoinMeeting);

        sendLink(QStringLiteral("20002"));
        if (meeting.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(TestServices::shownTipText(), tip, 8000);
            QCOMPARE(told.count(), 0);
        } else {
            // Polls until the meeting service has received exactly the expected start or join.
            QTRY_COMPARE_WITH_TIMEOUT(meetingRequest(m_fixture.server), meeting, 8000);
            QCOMPARE(joining.count(), 1);
            QCOMPARE(told.count(), 1);
            // The meeting opens: the link is done, the home page hands over.
            openMeeting();
            QVERIFY(m_fixture.window(2)->isVisible());
            QVERIFY(!m_fixture.window(4)->isVisible());
        }
        QStringList sent;
        for (const TestHttpServer::Request& request : m_fixture.server.requests()) {
            // Only account-service paths, which start with "/dov/", are compared. Meeting requests
            // are checked through meetingRequest.
            if (request.path.startsWith(QLatin1String("/dov/")))
                sent << request.path;
        }
        QCOMPARE(sent, requests);
        if (!meeting.isEmpty()) {
            QCOMPARE(TestServices::formValue(m_fixture.server.requestsTo(kLookup).first().body,
                                             "screenId"),
                     QStringLiteral("20002"));
        } else {
            QCOMPARE(joining.count(), 0);
            QCOMPARE(meetingRequest(m_fixture.server), QString());
        }
        // A link that waits for its answer takes no other; the answer of this one, late or
        // not, leaves nothing behind.
        QTRY_COMPARE_WITH_TIMEOUT(control()->conferenceState(), DovControl::eConference_Idle, 8000);
        QVERIFY(nextLinkIsTaken());
    }

    // In another meeting the user is asked; leaving goes on to the linked meeting after the
    // exit, staying keeps the meeting and the name of the screen being watched.
    void linkDuringAMeeting_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("meetingEndsMeanwhile");
        QTest::addColumn<QString>("meeting");
        QTest::addColumn<QString>("joinScreenName"); // after the answer
        QTest::addColumn<QString>("tip");

        // The answer column names the popup button to click, or "close" for the popup's close
        // signal.
        QTest::newRow("accept: leave, then join")
            << "accept" << false << "join " + kOtherConf << "投影幕20002"
            << "";
        QTest::newRow("reject: stay") << "reject" << false << ""
                                      << "投影幕9"
                                      << "";
        QTest::newRow("close button: stay") << "close" << false << ""
                                            << "投影幕9"
                                            << "";
        // The meeting is set idle while the question is open, so the accepted leave is refused.
        // The link fails with the general tip and the watched name is kept.
        QTest::newRow("accept after the meeting ended: leave refused") << "accept" << true << ""
                                                                       << "投影幕9" << kLinkFailed;
    }

    void linkDuringAMeeting()
    {
        QFETCH(QString, answer);
        QFETCH(bool, meetingEndsMeanwhile);
        QFETCH(QString, meeting);
        QFETCH(QString, joinScreenName);
        QFETCH(QString, tip);

        enterMeeting(QStringLiteral("投影幕9"));
        QSignalSpy joining(m_link.get(), &DovLinkMeeting::signal_joinMeeting);
        sendLink(QStringLiteral("20002"));
        DovInfoPopupWidget* popup = question();
        // The lookup comes first, so the question can name both the watched screen and the linked
        // one.
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), 8000);
        QCOMPARE(label(popup, "registyInfoFirst"), QStringLiteral("您当前正在观看【投影幕9】"));
        QCOMPARE(label(popup, "registyInfoSecond"),
                 QStringLiteral("确定要离开前往【投影幕20002】吗？"));
        QCOMPARE(popup->findChild<QPushButton*>(QStringLiteral("accept"))->text(),
                 QStringLiteral("确定"));
        QCOMPARE(popup->findChild<QPushButton*>(QStringLiteral("reject"))->text(),
                 QStringLiteral("取消"));
        QCOMPARE(joining.count(), 0);

        if (meetingEndsMeanwhile)
            control()->updateConferenceState(DovControl::eConference_Idle);
        if (answer == QLatin1String("close"))
            emit popup->signal_close();
        else
            popup->findChild<QPushButton*>(answer)->click();
        QVERIFY(!popup->isVisible());
        QCOMPARE(control()->accountInfo()->joinScreenName(), joinScreenName);

        if (!meeting.isEmpty()) {
            // Accepting moves the controller to leaving at once; the join is sent only after the
            // exit.
            QCOMPARE(control()->conferenceState(), DovControl::eConference_Leaving);
            QTRY_COMPARE_WITH_TIMEOUT(meetingRequest(m_fixture.server), meeting, 8000);
            openMeeting();
        } else if (!meetingEndsMeanwhile) {
            QCOMPARE(control()->conferenceState(), DovControl::eConference_In);
            // Staying changes nothing, so the test returns the controller to idle itself.
            control()->updateConferenceState(DovControl::eConference_Idle);
        }
        QCOMPARE(TestServices::shownTipText(), tip);
        QTRY_COMPARE_WITH_TIMEOUT(control()->conferenceState(), DovControl::eConference_Idle, 8000);
        QVERIFY(nextLinkIsTaken());
    }

    // What the program asks of the account service besides the link's own requests fails
    // while the link waits for the screen: the link goes on all the same.
    void failuresOfOtherRequestsLeaveTheLink_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("status"); // of the other request's answer
        QTest::addColumn<QByteArray>("body");
        // A refusal of the other request, with a respCode other than "200".
        const QByteArray refused("{\"respCode\":\"10003\",\"codeDesc\":\"x\"}");
        QTest::newRow("profile read refused") << "user"
                                              << "info" << 200 << refused;
        QTest::newRow("screen read refused") << "screen"
                                             << "info" << 200 << refused;
        QTest::newRow("token refresh, network error") << "user"
                                                      << "updatetoken" << 500 << QByteArray();
        QTest::newRow("profile read, network error") << "user"
                                                     << "info" << 500 << QByteArray();
    }

    void failuresOfOtherRequestsLeaveTheLink()
    {
        QFETCH(QString, module);
        QFETCH(QString, function);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        DovAccountInfo account;
        account.setConfId(kOwnConf);
        control()->setAccountInfo(account);
        control()->setLoginState(DovControl::eLogin_Logined);
        const QString other = TestServices::path(module.toLatin1().constData(),
                                                 function.toLatin1().constData());
        // The other request's reply is set while the lookup is delayed one second, so its failure
        // lands while the link is still waiting.
        m_fixture.server.setReply(other, status, body);
        m_fixture.server.setDelay(kLookup, 1000);
        sendLink(QStringLiteral("20002"));
        QSignalSpy errors(control(), &DovControl::signal_DovError);
        // Picks the controller call that sends the request named by the row.
        if (function == QLatin1String("updatetoken"))
            control()->updateToken();
        else if (module == QLatin1String("screen"))
            control()->screenInfo();
        else
            control()->userInfo();
        // The other request's failure raises signal_DovError. Yet no tip shows, and the link still
        // joins the screen's meeting.
        QVERIFY(errors.wait(5000));
        QVERIFY(!TestServices::shownTip());
        QTRY_COMPARE_WITH_TIMEOUT(meetingRequest(m_fixture.server), "join " + kOtherConf, 8000);
        openMeeting();
        QVERIFY(nextLinkIsTaken());
    }

    // Leaving a meeting for a link looks the screen up once, before the question, and
    // enters the linked meeting once, after the exit.
    void leavingForALinkLooksUpOnceAndJoinsOnce()
    {
        enterMeeting(QStringLiteral("投影幕9"));
        QSignalSpy joining(m_link.get(), &DovLinkMeeting::signal_joinMeeting);
        sendLink(QStringLiteral("20002"));
        QTRY_VERIFY_WITH_TIMEOUT(question()->isVisible(), 8000);
        question()->findChild<QPushButton*>(QStringLiteral("accept"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(meetingRequest(m_fixture.server), "join " + kOtherConf, 8000);
        QCOMPARE(joining.count(), 1);
        openMeeting();
        // Checked again after the meeting opens, to show the lookup and join were not repeated.
        QCOMPARE(m_fixture.server.requestsTo(kLookup).count(), 1);
        QCOMPARE(meetingRequest(m_fixture.server), "join " + kOtherConf);
        QCOMPARE(joining.count(), 1);
        QVERIFY(nextLinkIsTaken());
    }

    // A link's tip stands over the window the user is on, or the middle of the screen when
    // none is shown.
    void linkTipStandsWhereTheUserLooks_data()
    {
        QTest::addColumn<int>("shown"); // window type, -1 for none
        QTest::newRow("personal home") << int(DovWindowsManage::eWindow_PersonHome);
        QTest::newRow("login window") << int(DovWindowsManage::eWindow_Login);
        QTest::newRow("no window") << -1;
    }

    void linkTipStandsWhereTheUserLooks()
    {
        QFETCH(int, shown);
        // With no window shown, the tip is expected at the centre of the primary screen's
        // available area.
        QPoint expected = QGuiApplication::primaryScreen()->availableGeometry().center();
        if (shown >= 0) {
            QWidget* window = m_fixture.window(shown);
            // QRect's centre of 120,90 with size 340 by 400 is ((120+459)/2, (90+489)/2), which is
            // (289, 289).
            window->setGeometry(120, 90, 340, 400);
            window->show();
            expected = window->geometry().center();
        }
        // An earlier tip stood elsewhere.
        VokShowTipWidget::showTip(QStringLiteral("earlier"), QPoint(30, 20), 3000, QString(),
                                  QPixmap());
        control()->setLoginState(DovControl::eLogin_Logined);
        // "../x" fails the id check, so the tip is shown at once without any request.
        sendLink(QStringLiteral("../x"));
        QWidget* tip = TestServices::shownTip();
        QVERIFY(tip);
        QCOMPARE(TestServices::shownTipText(), kUnknownScreen);
        QVERIFY2((tip->geometry().center() - expected).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("tip at %1,%2")
                                .arg(tip->geometry().center().x())
                                .arg(tip->geometry().center().y())));
    }

    // A link that waits for an account's login looks the screen up once when it succeeds.
    void accountLoginLooksTheScreenUpOnce()
    {
        // dealCommandLine takes char*, so the five arguments are writable arrays: program, then -u
        // with a user and -p with a password.
        char program[] = "lumadock";
        char userSwitch[] = "-u";
        char user[] = "13800000002";
        char passwordSwitch[] = "-p";
        char password[] = "Secret-1";
        char* argv[] = {program, userSwitch, user, passwordSwitch, password};
        VokParameter* parameter = DovSingletonManage::instance()->parameter();
        parameter->dealCommandLine(5, argv);
        m_fixture.server.setReply(TestServices::path("user", "login"), 200,
                                  TestServices::signedInTemporary);
        QSignalSpy signedIn(control(), &DovControl::signal_loginSuccessed);
        sendLink(QStringLiteral("20002"));
        QTRY_COMPARE_WITH_TIMEOUT(meetingRequest(m_fixture.server), "join " + kOtherConf, 8000);
        // The command-line account is cleared, so no later test logs in with it.
        parameter->clearParmeter();
        // One login success and one lookup: the link waited for the login and looked the screen up
        // only after it.
        QCOMPARE(signedIn.count(), 1);
        QCOMPARE(m_fixture.server.requestsTo(kLookup).count(), 1);
        openMeeting();
        QVERIFY(nextLinkIsTaken());
    }

    void linkToTheOpenMeetingEndsWithoutAQuestion()
    {
        enterMeeting(QStringLiteral("投影幕9"));
        // The linked screen's confId, 80000009, is the meeting enterMeeting opened. The link ends
        // after the answer with no question and no meeting request.
        m_fixture.server.setReply(kLookup, 200, screenReply("投影幕9", "80000009"));
        QSignalSpy answered(control(), &DovControl::signal_screenlinkInfoSuccess);
        sendLink(QStringLiteral("20009"));
        QVERIFY(answered.wait(5000));
        QVERIFY(nextLinkIsTaken());
        QVERIFY(!question()->isVisible());
        QCOMPARE(meetingRequest(m_fixture.server), QString());
    }

    // A link that arrives while a meeting is being opened waits for it; the question then
    // names the meeting being watched.
    void linkWaitsForTheConferenceToSettle()
    {
        control()->setLoginState(DovControl::eLogin_Logined);
        control()->updateConferenceState(DovControl::eConference_Starting);
        sendLink(QStringLiteral("20002"));
        // While the meeting is starting the link waits, so no lookup goes out even after a turn of
        // the event loop.
        QTest::qWait(0);
        QVERIFY(m_fixture.server.requestsTo(kLookup).isEmpty());
        // Once the meeting is in, the waiting link goes on, and its question quotes the screen
        // being watched.
        enterMeeting(QStringLiteral("投影幕9"));
        QTRY_VERIFY_WITH_TIMEOUT(question()->isVisible(), 8000);
        QCOMPARE(label(question(), "registyInfoFirst"),
                 QStringLiteral("您当前正在观看【投影幕9】"));
        question()->findChild<QPushButton*>(QStringLiteral("reject"))->click();
        control()->updateConferenceState(DovControl::eConference_Idle);
    }

    // The user leaves the meeting before the screen's answer: only the linked meeting is
    // joined, never the one just left.
    void ownLeaveBeforeTheAnswerJoinsTheLinkedMeetingOnly()
    {
        enterMeeting(QStringLiteral("投影幕9"));
        DovAccountInfo account = *control()->accountInfo();
        // The join conf id is set to the meeting about to be left; the handler must not join it
        // again.
        account.setJoinConfId(QStringLiteral("80000009"));
        control()->setAccountInfo(account);
        m_fixture.server.setDelay(kLookup, 500);
        sendLink(QStringLiteral("20002"));
        // The user leaves during the 500 ms lookup delay, so the answer arrives outside any
        // meeting and no question is asked.
        control()->updateConferenceState(DovControl::eConference_Idle);
        emit control()->signal_exitConferenceSuccessed();
        QCOMPARE(control()->conferenceState(), DovControl::eConference_Idle);
        QTRY_COMPARE_WITH_TIMEOUT(meetingRequest(m_fixture.server), "join " + kOtherConf, 8000);
        QVERIFY(!question()->isVisible());
        // A meeting error after the join request ends the link with the general failure tip.
        emit control()->signal_meetingError(VokPaas::eMeetingError_NetworkError);
        QCOMPARE(TestServices::shownTipText(), kLinkFailed);
    }

    void unknownScreenTipIsTranslated()
    {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/translations/lumadock_zh.qm")));
        QCoreApplication::installTranslator(&translator);
        // The catalogue is installed only while the link is handled. The tip text is taken at that
        // moment, since an invalid id shows the tip synchronously.
        sendLink(QStringLiteral("../x"));
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(TestServices::shownTipText(), QStringLiteral("投影幕不存在或已失效"));
    }
};

QTEST_MAIN(tst_DovLinkMeeting)
#include "tst_DovLinkMeeting.moc"
