// cmake/run_test.sh, which runs every test: a test's widget windows load no OpenGL driver
// (whose own memory, left behind when the driver is unloaded, the leak check would blame
// on the test, as the driver's version decides), and a leak of the program's own is
// still reported and fails the test.
#include <QFile>
#include <QProcess>
#include <QWidget>
#include <QtTest>

class tst_TestRunner : public QObject
{
    Q_OBJECT

private slots:
    void widgetWindowsLoadNoOpenGlDriver();
    void programsOwnLeakFailsTheTest_data();
    void programsOwnLeakFailsTheTest();
};

void tst_TestRunner::widgetWindowsLoadNoOpenGlDriver()
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const char* driver : {"_dri.so", "libGLX_mesa", "libLLVM"})
        QVERIFY2(!mapped.contains(driver), driver);
}

void tst_TestRunner::programsOwnLeakFailsTheTest_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("allocation");
    QTest::newRow("new, offscreen") << "offscreen"
                                    << "new";
    QTest::newRow("realloc, window on the X server") << "xcb"
                                                     << "realloc";
}

void tst_TestRunner::programsOwnLeakFailsTheTest()
{
#ifndef __SANITIZE_ADDRESS__
    QSKIP("the leak check comes with the address sanitizer");
#endif
    QFETCH(QString, platform);
    QFETCH(QString, allocation);
    QProcess runner;
    runner.setProcessChannelMode(QProcess::MergedChannels);
    runner.start(QStringLiteral(TEST_RUNNER),
                 {platform, QStringLiteral(LEAKING_PROGRAM), allocation});
    QVERIFY(runner.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(runner.readAll());
    QVERIFY2(output.contains(QLatin1String("program ends")), qPrintable(output));
    QVERIFY2(output.contains(QLatin1String("ERROR: LeakSanitizer: detected memory leaks")),
             qPrintable(output));
    // The size the program leaks, so that no other block stands for it.
    QVERIFY2(output.contains(QLatin1String("Direct leak of 4242 byte(s) in 1 object(s)")),
             qPrintable(output));
    QVERIFY2(runner.exitStatus() == QProcess::NormalExit && runner.exitCode() != 0,
             qPrintable(output));
}

QTEST_MAIN(tst_TestRunner)
#include "tst_TestRunner.moc"
