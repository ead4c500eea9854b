/*
 * Tests VokParameter through its public calls. It covers command-line parsing into the getters,
 * the tick counter behind slot_timerCountTime with its quit and end signals, the QTimer that
 * drives that counter, the test log written by saveParameter and writeMyrecord, and the get/set
 * helpers for INI files in the config folder. Every test builds its own VokParameter. The shared
 * setup fixes the locale codec, enables QStandardPaths test mode and creates the config folder
 * once, so the file cases work in test locations rather than the user's real folders.
 */
#include "Argv.h"
#include "LogCapture.h"
#include "TestFiles.h"
#include "VokParameter.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>

namespace {

// The app data location with "/config" appended. Once test mode is on, this points to a test
// location.
QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
           + QStringLiteral("/config");
}

} // namespace

class tst_VokParameter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void dealCommandLine_data();
    void dealCommandLine();
    void passwordNeverReachesTheLog();
    void clearParmeterForgetsTheLogin();

    void tickSignals_data();
    void tickSignals();
    void minutePassedEverySixtyTicks();
    void runningTimerDrivesTheTicks();
    void timerIsConnectedOnce();

    void testLogHoldsExactCrLfBytes();
    void testLogInMissingFolderIsSkipped();

    void propertyHelpers_data();
    void propertyHelpers();
    void propertyHelpersStayInsideTheConfigFolder_data();
    void propertyHelpersStayInsideTheConfigFolder();

private:
    // Holds the test log written in testLogHoldsExactCrLfBytes. QTemporaryDir removes the folder
    // when the test object is destroyed.
    QTemporaryDir m_dir;
};

void tst_VokParameter::initTestCase()
{
    // Fixes the locale codec to UTF-8, so conversions between QString and local 8-bit bytes (as
    // used for the non-ASCII argument rows and file texts) do not depend on the machine's locale.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // The property helpers treat a missing file as "empty", so the folder must exist before the
    // Auto.ini cases write into it.
    QVERIFY(QDir().mkpath(configFolder()));
}

// The rows pin down the parsing rules. Login is true only when both -u and -p carry values; -h is
// not needed, as the non-ASCII row shows. An option with no value, or followed by another option,
// leaves its field empty or 0. Ticks that are not numbers give 0.
void tst_VokParameter::dealCommandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("login");
    QTest::addColumn<bool>("startMeeting");
    QTest::addColumn<bool>("share");
    QTest::addColumn<QString>("join");
    QTest::addColumn<uint>("leaveTick");
    QTest::addColumn<uint>("endTick");

    QTest::newRow("nothing") << QStringList{} << ""
                             << ""
                             << "" << false << false << false << "" << 0u << 0u;
    QTest::newRow("user and password log in")
        << QStringList{"-u", "alice", "-p", "pw1", "-h", "10.0.0.1"} << "alice"
        << "pw1"
        << "10.0.0.1" << true << false << false << "" << 0u << 0u;
    QTest::newRow("user alone does not") << QStringList{"-u", "alice"} << "alice"
                                         << ""
                                         << "" << false << false << false << "" << 0u << 0u;
    QTest::newRow("password without value does not")
        << QStringList{"-u", "alice", "-p"} << "alice"
        << ""
        << "" << false << false << false << "" << 0u << 0u;
    QTest::newRow("non-ASCII user name") << QStringList{"-u", "张三", "-p", "密码"} << "张三"
                                         << "密码"
                                         << "" << true << false << false << "" << 0u << 0u;
    QTest::newRow("-j starts a meeting") << QStringList{"-j", "12345"} << ""
                                         << ""
                                         << "" << false << true << false << "12345" << 0u << 0u;
    // "-c" is not taken as the meeting number, so join stays empty. startMeeting is still true
    // here, as it is for "-c" alone.
    QTest::newRow("-j without value does not") << QStringList{"-j", "-c"} << ""
                                               << ""
                                               << "" << false << true << false << "" << 0u << 0u;
    QTest::newRow("-c starts a meeting") << QStringList{"-c"} << ""
                                         << ""
                                         << "" << false << true << false << "" << 0u << 0u;
    QTest::newRow("-share") << QStringList{"-share"} << ""
                            << ""
                            << "" << false << false << true << "" << 0u << 0u;
    QTest::newRow("leave and end ticks") << QStringList{"-l", "30", "-e", "90"} << ""
                                         << ""
                                         << "" << false << false << false << "" << 30u << 90u;
    // "-l" is the last argument, so it has no value and its tick stays 0, while "-e 5" before it
    // still counts.
    QTest::newRow("-l last has no value") << QStringList{"-e", "5", "-l"} << ""
                                          << ""
                                          << "" << false << false << false << "" << 0u << 5u;
    QTest::newRow("non-numeric tick is 0") << QStringList{"-l", "soon", "-e", "x1"} << ""
                                           << ""
                                           << "" << false << false << false << "" << 0u << 0u;
}

void tst_VokParameter::dealCommandLine()
{
    QFETCH(QStringList, args);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, host);
    QFETCH(bool, login);
    QFETCH(bool, startMeeting);
    QFETCH(bool, share);
    QFETCH(QString, join);
    QFETCH(uint, leaveTick);
    QFETCH(uint, endTick);

    // Makes argv[0] the program path, as in a real launch. The rows list only the options that
    // follow it.
    args.prepend(QStringLiteral("/opt/lumadock/lumadock"));
    Argv argv(args);
    VokParameter parameter;
    parameter.dealCommandLine(argv.argc(), argv.argv());

    QCOMPARE(parameter.getUsername(), user);
    QCOMPARE(parameter.getPassword(), password);
    QCOMPARE(parameter.getHost(), host);
    QCOMPARE(parameter.getCommandLineLogin(), login);
    QCOMPARE(parameter.getStartMeeting(), startMeeting);
    QCOMPARE(parameter.getStartApplyShare(), share);
    QCOMPARE(parameter.getJionMeetingNumber(), join);
    QCOMPARE(parameter.getLeaveMeetingMinis(), leaveTick);
    QCOMPARE(parameter.getEndMeetingMinis(), endTick);
}

// Uses a password unlikely to appear anywhere else, so any log line containing it can only come
// from the password. The username and its field name must appear in the log, which shows that
// logging did happen.
void tst_VokParameter::passwordNeverReachesTheLog()
{
    LogCapture log;
    Argv argv({QStringLiteral("lumadock"), QStringLiteral("-u"), QStringLiteral("alice"),
               QStringLiteral("-p"), QStringLiteral("Zq9-unique-pw")});
    VokParameter parameter;
    parameter.dealCommandLine(argv.argc(), argv.argv());
    // Calls the getters and saveParameter as well, so any logging these calls do falls under the
    // check below.
    parameter.getUsername();
    parameter.getPassword();
    parameter.saveParameter(QStringLiteral("1"), QString());

    QVERIFY(log.contains(QStringLiteral("m_strUsername")));
    QVERIFY(log.contains(QStringLiteral("alice")));
    for (const QString& line : log.lines())
        QVERIFY2(!line.contains(QStringLiteral("Zq9-unique-pw")), qPrintable(line));
}

// clearParmeter must empty the username and password but keep the host given with -h.
void tst_VokParameter::clearParmeterForgetsTheLogin()
{
    Argv argv({QStringLiteral("lumadock"), QStringLiteral("-u"), QStringLiteral("alice"),
               QStringLiteral("-p"), QStringLiteral("pw"), QStringLiteral("-h"),
               QStringLiteral("host")});
    VokParameter parameter;
    parameter.dealCommandLine(argv.argc(), argv.argv());
    parameter.clearParmeter();
    QVERIFY(parameter.getUsername().isEmpty());
    QVERIFY(parameter.getPassword().isEmpty());
    QCOMPARE(parameter.getHost(), QStringLiteral("host"));
}

// Each call to slot_timerCountTime is one tick. Quit fires on the tick equal to leaveTick and end
// on the tick equal to endTick, and 0 disables a signal. The counter starts over after 65000. With
// leave 3 and end 7, 65003 ticks reach tick 3 twice (at call 3 and at call 65003), but reach tick
// 7 only once, because call 65007 is never made. A target of 65001 is never reached.
void tst_VokParameter::tickSignals_data()
{
    QTest::addColumn<uint>("leaveTick");
    QTest::addColumn<uint>("endTick");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("quits");
    QTest::addColumn<int>("ends");

    QTest::newRow("one tick early") << 5u << 6u << 4 << 0 << 0;
    QTest::newRow("exact tick") << 5u << 6u << 5 << 1 << 0;
    QTest::newRow("both ticks") << 5u << 6u << 6 << 1 << 1;
    QTest::newRow("same tick fires both") << 3u << 3u << 3 << 1 << 1;
    QTest::newRow("0 never fires") << 0u << 0u << 200 << 0 << 0;
    QTest::newRow("last tick before the wrap") << 65000u << 65000u << 65000 << 1 << 1;
    QTest::newRow("counting starts over after 65000") << 3u << 7u << 65003 << 2 << 1;
    QTest::newRow("65001 is never reached") << 65001u << 0u << 65005 << 0 << 0;
}

// Calls the slot directly instead of running a timer, so the exact number of ticks is under the
// test's control.
void tst_VokParameter::tickSignals()
{
    QFETCH(uint, leaveTick);
    QFETCH(uint, endTick);
    QFETCH(int, ticks);
    QFETCH(int, quits);
    QFETCH(int, ends);

    VokParameter parameter;
    parameter.setQuitMeetingMinis(leaveTick);
    parameter.setEndMeetingMinis(endTick);
    QSignalSpy quitSpy(&parameter, &VokParameter::signal_testQuitMeeting);
    QSignalSpy endSpy(&parameter, &VokParameter::signal_testEndMeeting);

    for (int i = 0; i < ticks; ++i)
        parameter.slot_timerCountTime();

    QCOMPARE(quitSpy.count(), quits);
    QCOMPARE(endSpy.count(), ends);
}

// "1 minute passed!" must be logged on the 60th tick, not on any of the first 59, and exactly
// once.
void tst_VokParameter::minutePassedEverySixtyTicks()
{
    VokParameter parameter;
    LogCapture log;
    for (int i = 0; i < 59; ++i)
        parameter.slot_timerCountTime();
    QVERIFY(!log.contains(QStringLiteral("1 minute passed!")));
    parameter.slot_timerCountTime();
    QCOMPARE(log.lines().filter(QStringLiteral("1 minute passed!")).size(), 1);
}

// invorkTimer must start a timer whose ticks reach the quit target of 3. QTRY_COMPARE keeps the
// event loop running for up to its default five seconds while it waits.
void tst_VokParameter::runningTimerDrivesTheTicks()
{
    VokParameter parameter;
    parameter.setQuitMeetingMinis(3);
    QSignalSpy quitSpy(&parameter, &VokParameter::signal_testQuitMeeting);
    parameter.invorkTimer(1);
    QTRY_COMPARE(quitSpy.count(), 1);
}

// If iniBase connected the timer a second time, each timeout would run the tick slot twice. The
// first timeout would then reach tick 2 and emit signal_testEndMeeting.
void tst_VokParameter::timerIsConnectedOnce()
{
    VokParameter parameter;
    parameter.iniBase();
    parameter.iniBase();
    parameter.setQuitMeetingMinis(1);
    parameter.setEndMeetingMinis(2);
    // Assumes the timer is VokParameter's only QTimer child.
    auto* timer = parameter.findChild<QTimer*>();
    QVERIFY(timer);
    QSignalSpy endSpy(&parameter, &VokParameter::signal_testEndMeeting);
    int endsAtFirstTick = -1;
    // Stop at tick 1: a second connection would count tick 2 in the same timeout.
    connect(&parameter, &VokParameter::signal_testQuitMeeting, timer, [&] { timer->stop(); });
    // The queued call runs only after the timeout emission has finished and every direct handler
    // has run. It therefore records how many end signals that first timeout produced.
    connect(
        timer, &QTimer::timeout, this, [&] { endsAtFirstTick = endSpy.count(); },
        Qt::QueuedConnection);

    parameter.invorkTimer(1);

    QTRY_COMPARE(endsAtFirstTick, 0);
    QVERIFY(!timer->isActive());
    QCOMPARE(endSpy.count(), 0);
}

// Checks the bytes written to Testlog.txt in m_dir. saveParameter writes "strConfID is :<id>\r\n",
// then the username, the host and the text, then "\r\n", with Chinese text encoded as UTF-8.
// writeMyrecord adds one line ending in "\r\n". By the end, a QTimer child must be running at a
// 1000 ms interval.
void tst_VokParameter::testLogHoldsExactCrLfBytes()
{
    Argv argv({QStringLiteral("lumadock"), QStringLiteral("-u"), QStringLiteral("alice"),
               QStringLiteral("-h"), QStringLiteral("10.0.0.1")});
    VokParameter parameter;
    parameter.dealCommandLine(argv.argc(), argv.argv());
    parameter.setTestLogFolder(m_dir.path());
    const QString path = m_dir.filePath(QStringLiteral("Testlog.txt"));

    parameter.saveParameter(QStringLiteral("7777"), QStringLiteral("first"));
    // The second saveParameter replaces the file, so "7777" and "first" must no longer appear in
    // it.
    parameter.saveParameter(QStringLiteral("8888"), QStringLiteral("加入会议成功"));
    QCOMPARE(readFile(path), QByteArray("strConfID is :8888\r\nalice10.0.0.1")
                                 + QStringLiteral("加入会议成功").toUtf8() + QByteArray("\r\n"));

    // writeMyrecord appends to the file and keeps the saved parameter lines.
    parameter.writeMyrecord(QStringLiteral("start applySharing!"));
    QCOMPARE(readFile(path), QByteArray("strConfID is :8888\r\nalice10.0.0.1")
                                 + QStringLiteral("加入会议成功").toUtf8()
                                 + QByteArray("\r\nstart applySharing!\r\n"));

    auto* timer = parameter.findChild<QTimer*>();
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 1000);
}

// When the log folder does not exist, neither call may create it or write anything.
void tst_VokParameter::testLogInMissingFolderIsSkipped()
{
    VokParameter parameter;
    const QString folder = m_dir.filePath(QStringLiteral("absent"));
    parameter.setTestLogFolder(folder);
    parameter.saveParameter(QStringLiteral("1"), QStringLiteral("x"));
    parameter.writeMyrecord(QStringLiteral("y"));
    QVERIFY(!QFile::exists(folder));
}

// An existing key returns its value and a missing key returns the given default. A missing file
// returns an empty string instead of the default. In propertyHelpers, writing to a missing file
// must fail and must not create the file.
void tst_VokParameter::propertyHelpers_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("existing key") << "Auto.ini"
                                  << "Test/name"
                                  << "张三";
    QTest::newRow("missing key gives the default") << "Auto.ini"
                                                   << "Test/none"
                                                   << "fallback";
    QTest::newRow("missing file gives empty, not the default") << "Absent.ini"
                                                               << "Test/name"
                                                               << "";
}

void tst_VokParameter::propertyHelpers()
{
    QFETCH(QString, file);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    // Rewrites Auto.ini for every row, so a "Test/written" key saved by an earlier row does not
    // carry over into the next.
    writeFile(configFolder() + QStringLiteral("/Auto.ini"),
              QStringLiteral("[Test]\nname=张三\n").toUtf8());
    VokParameter parameter;
    QCOMPARE(parameter.getPropertyFromConfigFile(file, key, QStringLiteral("fallback")), expected);

    // Only the rows with an existing file expect a non-empty result, so a non-empty expectation
    // marks "file exists". The set call, the read-back and the file check all follow from that
    // flag.
    const bool exists = !expected.isEmpty();
    QCOMPARE(parameter.setPropertyToConfigFile(file, QStringLiteral("Test/written"),
                                               QStringLiteral("值")),
             exists);
    QCOMPARE(parameter.getPropertyFromConfigFile(file, QStringLiteral("Test/written"), QString()),
             exists ? QStringLiteral("值") : QString());
    QCOMPARE(QFile::exists(configFolder() + QLatin1Char('/') + file), exists);
}

// The rows name a parent folder, a sub-folder, an absolute path, "..", and an empty name. Every
// one of them must be refused.
void tst_VokParameter::propertyHelpersStayInsideTheConfigFolder_data()
{
    QTest::addColumn<QString>("file");

    QTest::newRow("parent folder") << "../Escape.ini";
    QTest::newRow("sub folder") << "sub/Escape.ini";
    QTest::newRow("absolute") << "/Escape.ini";
    QTest::newRow("dots only") << "..";
    QTest::newRow("empty") << "";
}

void tst_VokParameter::propertyHelpersStayInsideTheConfigFolder()
{
    QFETCH(QString, file);

    const QByteArray outside = "[Test]\nname=outside\n";
    // Places readable files both beside the config folder and in a sub-folder of it. A helper that
    // followed the given name would then read "outside" or overwrite it, and the byte checks below
    // would catch that.
    const QString escapePath =
        QDir(configFolder()).absoluteFilePath(QStringLiteral("../Escape.ini"));
    writeFile(escapePath, outside);
    QVERIFY(QDir().mkpath(configFolder() + QStringLiteral("/sub")));
    writeFile(configFolder() + QStringLiteral("/sub/Escape.ini"), outside);

    VokParameter parameter;
    // A refused name gives an empty string, not the default "d", which matches the result for a
    // missing file.
    QCOMPARE(
        parameter.getPropertyFromConfigFile(file, QStringLiteral("Test/name"), QStringLiteral("d")),
        QString());
    QVERIFY(!parameter.setPropertyToConfigFile(file, QStringLiteral("Test/name"),
                                               QStringLiteral("changed")));
    QCOMPARE(readFile(escapePath), outside);
    QCOMPARE(readFile(configFolder() + QStringLiteral("/sub/Escape.ini")), outside);
}

QTEST_GUILESS_MAIN(tst_VokParameter)
#include "tst_VokParameter.moc"
