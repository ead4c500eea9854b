#include "config/RestfulConfig.h"
#include "net/DovNetProbe.h"
#include "net/DovNetTest.h"
#include "net/DovSystemNetProbe.h"

#include "LogCapture.h"
#include "StoreFolder.h"

#include <QtTest>

#include <QTcpServer>
#include <QTemporaryDir>

#include <atomic>
#include <future>

namespace {

// Answers as the test sets it, from any thread, and counts the look-ups.
class ScriptedProbe : public DovNetProbe
{
public:
    // The look-up count is read at the moment of a report, on the test's own thread.
    bool resolves(const QString&) override
    {
        ++lookups;
        return resolve;
    }
    // The port is recorded so the TCP check's port can be asserted.
    bool connects(const QString&, quint16 port, int) override
    {
        lastPort = port;
        return connect;
    }
    bool answersPing(const QString&, int) override { return ping; }
    bool isOnline() override { return online; }

    // Atomic because the running test thread reads these while the test thread changes them.
    std::atomic<bool> resolve{true};
    std::atomic<bool> connect{true};
    std::atomic<bool> ping{true};
    std::atomic<bool> online{true};
    std::atomic<int> lookups{0};
    std::atomic<int> lastPort{0};
};

using Report = QPair<bool, int>;
using Reports = QList<Report>;

// "ttf..." drives one check per letter (t: the probe answers, f: it fails) and returns
// what was reported, as "call:fail" or "call:ok" words.
QString drive(const QString& script, std::atomic<bool>& answer, DovNetTest& test,
              const std::function<void()>& check)
{
    QStringList reports;
    int call = 0;
    // call is captured by reference, so each report is tagged with the number of the check that
    // emitted it.
    QObject::connect(&test, &DovNetTest::signal_NetError, &test,
                     [&](bool fail, DovNetTest::eNETERROR) {
                         reports << QString("%1:%2").arg(call).arg(fail ? "fail" : "ok");
                     });
    for (const QChar letter : script) {
        ++call;
        // Sets the probe's answer before each check; for example "fffffftf" gives "6:fail 7:ok
        // 8:fail".
        answer = letter == 't';
        check();
    }
    // An empty string means nothing was reported.
    return reports.join(' ');
}

} // namespace

class tst_DovNetTest : public QObject
{
    Q_OBJECT

private slots:
    void checkReportsChangesAfterItsThreshold_data();
    void checkReportsChangesAfterItsThreshold();
    void pingCheckReportsEveryFailure();
    void signalsAreTheDesignedOnes();
    void runningTestReportsAcrossThreadsAndStops();
    void stopEndsAThreadBlockedInALookup();
    void accountAddressComesFromTheServiceConfig();
    void systemProbeResolvesAndConnectsLocally();
    void systemPingIsJudgedByExitStatus_data();
    void systemPingIsJudgedByExitStatus();
};

void tst_DovNetTest::checkReportsChangesAfterItsThreshold_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("reports");
    // The name test forgives five failures; after its first report, every first failure counts.
    QTest::newRow("name, up all the time") << "name"
                                           << "tttttttttt"
                                           << "";
    QTest::newRow("name, five failures not reported") << "name"
                                                      << "ffffft"
                                                      << "";
    QTest::newRow("name, the sixth is, once") << "name"
                                              << "ffffffff"
                                              << "6:fail";
    QTest::newRow("name, recovery, next failure at once") << "name"
                                                          << "fffffftf"
                                                          << "6:fail 7:ok 8:fail";
    // Four failures, an unreported success, then two more: the sixth failure falls on call 7, so a
    // success before any report does not reset the count.
    QTest::newRow("name, failures before a success count") << "name"
                                                           << "fffftff"
                                                           << "7:fail";
    // The TCP check reports the fourth failure since the last recovery.
    QTest::newRow("tcp, three failures not reported") << "tcp"
                                                      << "ffft"
                                                      << "";
    QTest::newRow("tcp, the fourth is, once") << "tcp"
                                              << "ffffff"
                                              << "4:fail";
    // Unlike the name check, recovery starts a fresh count: failures on calls 6 to 9 make the
    // fourth at call 9.
    QTest::newRow("tcp, recovery starts the count again") << "tcp"
                                                          << "fffftffff"
                                                          << "4:fail 5:ok 9:fail";
    // Two failures, a success, two more: the fourth failure is call 5.
    QTest::newRow("tcp, an unreported success keeps the count") << "tcp"
                                                                << "fftff"
                                                                << "5:fail";
    // The online check reports each change.
    QTest::newRow("online") << "online"
                            << "ttt"
                            << "";
    QTest::newRow("offline, reported once") << "online"
                                            << "fff"
                                            << "1:fail";
    // Call 3 repeats the offline state and is not reported; call 4 is the return online.
    QTest::newRow("back online") << "online"
                                 << "tfftf"
                                 << "2:fail 4:ok 5:fail";
}

void tst_DovNetTest::checkReportsChangesAfterItsThreshold()
{
    QFETCH(QString, check);
    QFETCH(QString, script);
    QFETCH(QString, reports);
    DovNetTest test(QStringLiteral("host.test"));
    auto* probe = new ScriptedProbe;
    // The test takes ownership of the probe; the raw pointer stays valid for as long as the test
    // object lives and is used to set the answers.
    test.setProbe(std::unique_ptr<DovNetProbe>(probe));
    if (check == "name") {
        QCOMPARE(drive(script, probe->resolve, test, [&] { test.nameCheck("host.test"); }),
                 reports);
    } else if (check == "tcp") {
        QCOMPARE(drive(script, probe->connect, test, [&] { test.tcpCheck("host.test"); }), reports);
        // The TCP check connects on port 80.
        QCOMPARE(probe->lastPort.load(), 80);
    } else {
        QCOMPARE(drive(script, probe->online, test, [&] { test.onlineCheck(); }), reports);
    }
}

void tst_DovNetTest::pingCheckReportsEveryFailure()
{
    DovNetTest test(QStringLiteral("host.test"));
    auto* probe = new ScriptedProbe;
    test.setProbe(std::unique_ptr<DovNetProbe>(probe));
    LogCapture log;
    // Every failed ping is reported, and the success at call 4 brings no recovery report.
    QCOMPARE(drive("tfft", probe->ping, test, [&] { test.pingCheck("peer.test"); }),
             QString("2:fail 3:fail"));
    // Both outcomes of a ping are logged with the peer's name.
    QVERIFY(log.contains("可以ping通 peer.test"));
    QVERIFY(log.contains("无法ping通 peer.test"));
}

// Receivers connect to these by name; the second is never emitted.
void tst_DovNetTest::signalsAreTheDesignedOnes()
{
    const QMetaObject& meta = DovNetTest::staticMetaObject;
    // The signature strings carry the enum's class-qualified name, as receivers connecting by name
    // must write it.
    QVERIFY(meta.indexOfSignal("signal_NetError(bool,DovNetTest::eNETERROR)") >= 0);
    QVERIFY(meta.indexOfSignal("signal_NetOk(DovNetTest::eNETERROR)") >= 0);
}

void tst_DovNetTest::runningTestReportsAcrossThreadsAndStops()
{
    DovNetTest test(QStringLiteral("host.test"));
    auto* probe = new ScriptedProbe;
    probe->resolve = false;
    test.setProbe(std::unique_ptr<DovNetProbe>(probe));

    // Counted on the test's thread at the moment of the report; received on this one.
    std::atomic<int> lookupsAtReport{0};
    // A direct connection runs on the emitting thread, so the count is the one at the instant of
    // the report.
    connect(
        &test, &DovNetTest::signal_NetError, &test,
        [&](bool, DovNetTest::eNETERROR) { lookupsAtReport = probe->lookups.load(); },
        Qt::DirectConnection);
    Reports received;
    QThread* receivedOn = nullptr;
    // This connection targets an object on the main thread, so the report is queued and delivered
    // while the QTRY macros spin the event loop.
    connect(&test, &DovNetTest::signal_NetError, this, [&](bool fail, DovNetTest::eNETERROR e) {
        received << Report(fail, int(e));
        receivedOn = QThread::currentThread();
    });

    test.startTest(1);
    test.start();
    QTRY_COMPARE(received, Reports({{true, DovNetTest::eNetError_Name}}));
    // Six look-ups at the first report, matching the name check's five forgiven failures.
    QCOMPARE(lookupsAtReport.load(), 6);
    QCOMPARE(receivedOn, QThread::currentThread());

    // Once resolving succeeds, the next report is the recovery.
    probe->resolve = true;
    QTRY_COMPARE(received.size(), 2);
    QCOMPARE(received.last(), Report(false, DovNetTest::eNetError_Name));

    test.stop();
    // stop() returns only after the thread has finished.
    QVERIFY(test.isFinished());
}

void tst_DovNetTest::stopEndsAThreadBlockedInALookup()
{
    // A look-up that lasts until the test is stopping: stop() waits for it, then for the
    // thread's end.
    struct Lookup
    {
        std::promise<void> stopping;
        std::atomic<bool> started{false};
        std::atomic<bool> finished{false};
    };
    class BlockedProbe : public ScriptedProbe
    {
    public:
        explicit BlockedProbe(Lookup& lookup)
            : m_lookup(lookup)
            , m_stopping(lookup.stopping.get_future().share())
        {
        }
        bool resolves(const QString& host) override
        {
            m_lookup.started = true;
            // Blocks the look-up on the test's thread until the promise is set.
            m_stopping.wait();
            m_lookup.finished = true;
            return ScriptedProbe::resolves(host);
        }

    private:
        Lookup& m_lookup;
        std::shared_future<void> m_stopping;
    };
    Lookup lookup;
    auto* test = new DovNetTest(QStringLiteral("host.test"));
    test->setProbe(std::make_unique<BlockedProbe>(lookup));
    std::atomic<bool> threadEnded{false};
    connect(
        test, &QThread::finished, test, [&] { threadEnded = true; }, Qt::DirectConnection);
    test->startTest(1);
    test->start();
    // Waits until the thread is inside the look-up before stopping it.
    QTRY_VERIFY(lookup.started);

    lookup.stopping.set_value();
    test->stop();
    // By the time stop() returns, both the look-up and the thread have ended.
    QVERIFY(lookup.finished);
    QVERIFY(threadEnded);
    QVERIFY(test->isFinished());
    delete test;
}

void tst_DovNetTest::accountAddressComesFromTheServiceConfig()
{
    StoreFolder folder;
    QVERIFY(folder.isValid());
    {
        // The config object is scoped so it is gone before the value is read back by the test
        // objects.
        const RestfulConfig config("RestfulConfig.ini");
        StoreFolder::plainReader(config.fullFileName())->setValue("dov/domain_ip", "10.1.2.3:4567");
    }
    // Built without a host, it takes the account address from the config, has no host name, and
    // tests the fallback host.
    const DovNetTest configured;
    QCOMPARE(configured.accountAddress(), QString("10.1.2.3:4567"));
    QCOMPARE(configured.hostName(), QString());
    QCOMPARE(configured.testedHost(), QString("www.example.com"));

    // Given a host, it tests that host and has no account address.
    const DovNetTest given(QStringLiteral("host.test"));
    QCOMPARE(given.accountAddress(), QString());
    QCOMPARE(given.testedHost(), QString("host.test"));
}

void tst_DovNetTest::systemProbeResolvesAndConnectsLocally()
{
    DovSystemNetProbe probe;
    QVERIFY(probe.resolves("localhost"));
    QVERIFY(probe.resolves("127.0.0.1"));

    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QVERIFY(probe.connects("127.0.0.1", server.serverPort(), 3000));
    // The port is kept, then the server is closed, so a connection to it is refused.
    const quint16 closed = server.serverPort();
    server.close();
    QVERIFY(!probe.connects("127.0.0.1", closed, 3000));
}

void tst_DovNetTest::systemPingIsJudgedByExitStatus_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("answered");
    QTest::newRow("replies") << "echo '4 received, 0% packet loss'; exit 0" << 10000 << true;
    // The output holds "0%" too, but no reply came.
    QTest::newRow("all lost") << "echo '0 received, 100% packet loss'; exit 1" << 10000 << false;
    QTest::newRow("no route") << "echo 'Network is unreachable' >&2; exit 2" << 10000 << false;
    // Time enough for the stand-in to start and write its arguments on a busy machine.
    QTest::newRow("outlasts its time") << "exec sleep 30" << 3000 << false;
    QTest::newRow("no ping program") << "" << 10000 << false;
}

void tst_DovNetTest::systemPingIsJudgedByExitStatus()
{
    QFETCH(QString, script);
    QFETCH(int, timeoutMs);
    QFETCH(bool, answered);

    // A stand-in "ping" first on the search path records its arguments and answers.
    QTemporaryDir bin;
    const QString arguments = bin.filePath("arguments");
    if (!script.isEmpty()) {
        QFile ping(bin.filePath("ping"));
        QVERIFY(ping.open(QIODevice::WriteOnly));
        // The script writes each argument on its own line to the arguments file, then runs the
        // row's commands.
        ping.write(QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n%2\n")
                       .arg(arguments, script)
                       .toUtf8());
        ping.close();
        QVERIFY(ping.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    // The folder goes first on the search path; with no script it is the whole path.
    qputenv("PATH", QFile::encodeName(bin.path()) + (script.isEmpty() ? "" : ":" + path));

    DovSystemNetProbe probe;
    // A host starting with '-' checks that the probe ends its options with "--" so the host is not
    // read as an option.
    const bool result = probe.answersPing("-peer.test", timeoutMs);
    // PATH is restored before any comparison, because a failing QCOMPARE returns from the test.
    qputenv("PATH", path);
    QCOMPARE(result, answered);
    if (!script.isEmpty()) {
        // The probe must call ping with "-c 4 -- host".
        QCOMPARE(StoreFolder::bytes(arguments), QByteArray("-c\n4\n--\n-peer.test\n"));
    }
}

QTEST_GUILESS_MAIN(tst_DovNetTest)
#include "tst_DovNetTest.moc"
