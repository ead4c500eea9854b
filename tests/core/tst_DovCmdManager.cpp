// Command options and meeting links as the running program takes them: each command only
// in the states it is meant for, a link never as a command.
#include "CallServerHarness.h"
#include "TestServices.h"

#include "command/DovCmdManager.h"
#include "command/DovSingleApp.h"
#include "controller/DovControl.h"

#include "LogCapture.h"

#include <QtTest>

namespace {

using Conference = DovControl::eConferenceState;
using Login = DovControl::eLoginState;

} // namespace

class tst_DovCmdManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void commandRunsOnlyInItsStates_data();
    void commandRunsOnlyInItsStates();
    void timedLeaveLeavesOnceAfterItsDelay_data();
    void timedLeaveLeavesOnceAfterItsDelay();
    void endEndsTheMeetingOnlyForTheHost_data();
    void endEndsTheMeetingOnlyForTheHost();

private:
    // Requests the test server is not told to answer fail, later.
    TestServices m_services{TestServices::Program, 5000};
    DovControl* m_control = nullptr;
};

// The close guard interval is set to 3600 × 1000 ms, one hour.
void tst_DovCmdManager::initTestCase()
{
    QVERIFY(m_services.start());
    m_control = m_services.control();
    m_control->setCloseGuardInterval(3600 * 1000);
}

// Each row starts idle and logged out, so no state carries over from the previous row.
void tst_DovCmdManager::init()
{
    m_control->updateConferenceState(DovControl::eConference_Idle);
    m_control->setLoginState(DovControl::eLogin_None);
}

// The conference and login columns are raw enum values. Login acts only at conference 0 with login
// 0, giving login 3. Join and start act only at conference 0, giving 2 and 1. Leave and end act
// only at 7, giving 3. A timed leave at 0 is logged but does nothing. A link is never logged as a
// command, even when it names one.
void tst_DovCmdManager::commandRunsOnlyInItsStates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("conference");
    QTest::addColumn<int>("login");
    QTest::addColumn<QString>("logged");
    // The first state the controller takes, "conference N" or "login N"; empty: none.
    QTest::addColumn<QString>("effect");

    const QString login = "-login 13800000000 pw13579";
    QTest::newRow("login, idle and logged out") << login << 0 << 0 << "login"
                                                << "login 3";
    QTest::newRow("login, logged in") << login << 0 << 2 << "login"
                                      << "";
    QTest::newRow("login, sent already") << login << 0 << 3 << "login"
                                         << "";
    QTest::newRow("login, in a meeting") << login << 7 << 0 << "login"
                                         << "";
    QTest::newRow("login, joining") << login << 2 << 0 << "login"
                                    << "";

    const QString join = "-joinmeeting 投影幕 pw";
    QTest::newRow("join, idle") << join << 0 << 2 << "joinmeeting"
                                << "conference 2";
    QTest::newRow("join, in a meeting") << join << 7 << 2 << "joinmeeting"
                                        << "";
    QTest::newRow("join, starting") << join << 1 << 2 << "joinmeeting"
                                    << "";

    QTest::newRow("start, idle") << "-s" << 0 << 2 << "startmeeting"
                                 << "conference 1";
    QTest::newRow("start, in a meeting") << "-startmeeting" << 7 << 2 << "startmeeting"
                                         << "";
    QTest::newRow("start, leaving") << "-startmeeting" << 3 << 2 << "startmeeting"
                                    << "";

    QTest::newRow("leave, in a meeting") << "-q" << 7 << 2 << "leavemeeting"
                                         << "conference 3";
    QTest::newRow("leave, idle") << "-quitmeeting" << 0 << 2 << "leavemeeting"
                                 << "";
    QTest::newRow("leave, joining") << "-quitmeeting" << 2 << 2 << "leavemeeting"
                                    << "";

    // Without a meeting record this terminal is not the host.
    QTest::newRow("end, in a meeting") << "-e" << 7 << 2 << "endmeeting"
                                       << "conference 3";
    QTest::newRow("end, idle") << "-endmeeting" << 0 << 2 << "endmeeting"
                               << "";
    QTest::newRow("end, ending") << "-endmeeting" << 4 << 2 << "endmeeting"
                                 << "";

    QTest::newRow("timed leave, idle") << "-timerquit 0" << 0 << 2 << "timerquit"
                                       << "";

    const QString link = "lumadock://127.0.0.1/joinmeeting?id=20001";
    for (int state : {0, 1, 2, 3, 4, 7})
        QTest::addRow("link, conference %d", state) << link << state << 0 << ""
                                                    << "";
    QTest::newRow("link naming a command") << "lumadock://127.0.0.1/-endmeeting?x" << 7 << 2 << ""
                                           << "";
}

void tst_DovCmdManager::commandRunsOnlyInItsStates()
{
    QFETCH(QString, text);
    QFETCH(int, conference);
    QFETCH(int, login);
    QFETCH(QString, logged);
    QFETCH(QString, effect);

    // The row's states are set before the connections are made, so these setup changes are not
    // recorded as effects.
    m_control->updateConferenceState(Conference(conference));
    m_control->setLoginState(Login(login));
    QStringList effects;
    const auto onConference = connect(
        m_control, &DovControl::ConferenceStateChanged, this,
        [&](Conference state) { effects << QString("conference %1").arg(state); });
    const auto onLogin = connect(m_control, &DovControl::LoginStateChanged, this,
                                 [&](Login state) { effects << QString("login %1").arg(state); });
    LogCapture log;
    QSignalSpy entering(m_services.services().commands(), &DovCmdManager::signal_enteringMeeting);

    DovSingleApp::dispatch(text);
    // Disconnecting here keeps the later fall back to idle out of effects.
    disconnect(onConference);
    disconnect(onLogin);

    // value(0) gives an empty string when nothing changed, which matches the rows that expect no
    // effect.
    QCOMPARE(effects.value(0), effect);
    // A start or join taken sends the home window to its entering page.
    QList<QList<QVariant>> expectedEntering;
    // The entering signal carries true for a start (conference 1) and false for a join (conference
    // 2).
    if (effect == QLatin1String("conference 1") || effect == QLatin1String("conference 2"))
        expectedEntering << QList<QVariant>{effect == QLatin1String("conference 1")};
    QCOMPARE(QList<QList<QVariant>>(entering), expectedEntering);
    // The start or join runs on against services that do not serve it and fails: it is let
    // end here, so that no request of it is still on its way when a later test serves them.
    if (!expectedEntering.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(m_control->conferenceState(), DovControl::eConference_Idle,
                                  20000);
    const QStringList lines = log.lines().filter("Receive cmdOption:");
    QCOMPARE(lines.size(), logged.isEmpty() ? 0 : 1);
    if (!logged.isEmpty())
        QVERIFY2(lines.first().endsWith("Receive cmdOption:" + logged), qPrintable(lines.first()));
    // A command's values are never logged.
    QVERIFY(!log.contains("pw13579"));
    // No row leaves a timed leave armed, including the timed leave at idle.
    QVERIFY(!m_services.services().commands()->isLeaveTimed());
}

void tst_DovCmdManager::timedLeaveLeavesOnceAfterItsDelay_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("a delay") << QStringList{"-timerquit 50"};
    QTest::newRow("a second delay is ignored") << QStringList{"-t 50", "-t 3600000"};
    QTest::newRow("no number: the next turn") << QStringList{"-timerquit soon"};
    QTest::newRow("below zero: the next turn") << QStringList{"-timerquit -5"};
}

void tst_DovCmdManager::timedLeaveLeavesOnceAfterItsDelay()
{
    QFETCH(QStringList, texts);
    m_control->updateConferenceState(DovControl::eConference_In);
    m_control->setLoginState(DovControl::eLogin_Logined);
    QSignalSpy states(m_control, &DovControl::ConferenceStateChanged);

    // dispatch accepts every text, the second delay included.
    for (const QString& text : texts)
        QVERIFY(DovSingleApp::dispatch(text));
    QVERIFY(m_services.services().commands()->isLeaveTimed());
    // Even a zero or missing delay changes no state before dispatch returns.
    QCOMPARE(states.size(), 0);

    // QTRY_VERIFY waits its default time. The row with a second delay of one hour passes only
    // because the first, 50 ms delay is kept.
    QTRY_VERIFY(!states.isEmpty());
    QCOMPARE(states.first().first().value<Conference>(), DovControl::eConference_Leaving);
    // The timer is disarmed once it has fired.
    QVERIFY(!m_services.services().commands()->isLeaveTimed());
}

void tst_DovCmdManager::endEndsTheMeetingOnlyForTheHost_data()
{
    QTest::addColumn<bool>("host");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("request");
    // The host ends the meeting for everyone with the chair's end request. A guest only leaves
    // with the exit request.
    QTest::newRow("host") << true << int(DovControl::eConference_Ending)
                          << int(CallServerHarness::Op::ReqChairEndConf);
    QTest::newRow("guest") << false << int(DovControl::eConference_Leaving)
                           << int(CallServerHarness::Op::ReqExitConf);
}

// A meeting on the stand-ins, with a test server as the account and meeting services.
void tst_DovCmdManager::endEndsTheMeetingOnlyForTheHost()
{
    QFETCH(bool, host);
    QFETCH(int, state);
    QFETCH(int, request);
    // The test server answers every meeting request, and the harness is cleared of earlier
    // terminals and counts.
    m_services.serveMeetings();
    CallServerHarness::reset();

    QVERIFY(m_control->startMeeting());
    QTRY_COMPARE_WITH_TIMEOUT(m_control->conferenceState(), DovControl::eConference_In, 20000);
    if (!host) {
        // A second terminal, 7, becomes chair, so this terminal is no longer master.
        CallServerHarness::addTerminal({7, "u7:Peer:icon_02", false, false, false, false});
        CallServerHarness::setChair(7);
    }
    // The master flag may update after the harness call, so the check polls for it.
    QTRY_COMPARE(m_control->currentTerminalInfo().bMaster(), host);
    QSignalSpy states(m_control, &DovControl::ConferenceStateChanged);

    QVERIFY(DovSingleApp::dispatch("-endmeeting"));
    QCOMPARE(states.value(0).value(0).value<Conference>(), Conference(state));
    QVERIFY(CallServerHarness::waitForRequest(CallServerHarness::Op(request)));
    QTRY_COMPARE_WITH_TIMEOUT(m_control->conferenceState(), DovControl::eConference_Idle, 10000);
    // A guest must never send the chair's end request.
    if (!host)
        QCOMPARE(CallServerHarness::requestCount(CallServerHarness::Op::ReqChairEndConf), 0);
    // The harness must have no request still pending before the next case runs.
    QVERIFY(CallServerHarness::waitIdle());
}

// A QApplication is used rather than a GUI-less core application.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    tst_DovCmdManager test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DovCmdManager.moc"
