// Command options and meeting links as the running program takes them: each command only
// in the states it is meant for, a link never as a command.
#include "app/DovSingletonManage.h"
#include "command/DovCmdManager.h"
#include "command/DovSingleApp.h"
#include "config/ConfigManage.h"
#include "config/RestfulConfig.h"
#include "controller/DovControl.h"
#include "system/InMemorySecretStore.h"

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

private:
    DovControl* m_control = nullptr;
};

void tst_DovCmdManager::initTestCase()
{
    static InMemorySecretStore secrets;
    DovSingletonManage::setSecretStore(&secrets);
    DovSingletonManage* core = DovSingletonManage::instance();
    // Requests go nowhere: a closed port answers every one with an error, later.
    core->configManage()->restfulConfig()->setValue("dov/domain_ip", "127.0.0.1:1");
    m_control = core->control();
    m_control->setCloseGuardInterval(3600 * 1000);
    DovCmdManager::instance();
}

void tst_DovCmdManager::init()
{
    m_control->updateConferenceState(DovControl::eConference_Idle);
    m_control->setLoginState(DovControl::eLogin_None);
}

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

    QTest::newRow("end, in a meeting") << "-e" << 7 << 2 << "endmeeting"
                                       << "conference 4";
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

    m_control->updateConferenceState(Conference(conference));
    m_control->setLoginState(Login(login));
    QStringList effects;
    const auto onConference = connect(
        m_control, &DovControl::ConferenceStateChanged, this,
        [&](Conference state) { effects << QString("conference %1").arg(state); });
    const auto onLogin = connect(m_control, &DovControl::LoginStateChanged, this,
                                 [&](Login state) { effects << QString("login %1").arg(state); });
    LogCapture log;

    DovSingleApp::dispatch(text);
    disconnect(onConference);
    disconnect(onLogin);

    QCOMPARE(effects.value(0), effect);
    const QStringList lines = log.lines().filter("Receive cmdOption:");
    QCOMPARE(lines.size(), logged.isEmpty() ? 0 : 1);
    if (!logged.isEmpty())
        QVERIFY2(lines.first().endsWith("Receive cmdOption:" + logged), qPrintable(lines.first()));
    // A command's values are never logged.
    QVERIFY(!log.contains("pw13579"));
    QVERIFY(!DovCmdManager::instance()->isLeaveTimed());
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

    for (const QString& text : texts)
        QVERIFY(DovSingleApp::dispatch(text));
    QVERIFY(DovCmdManager::instance()->isLeaveTimed());
    QCOMPARE(states.size(), 0);

    QTRY_VERIFY(!states.isEmpty());
    QCOMPARE(states.first().first().value<Conference>(), DovControl::eConference_Leaving);
    QVERIFY(!DovCmdManager::instance()->isLeaveTimed());
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    tst_DovCmdManager test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DovCmdManager.moc"
