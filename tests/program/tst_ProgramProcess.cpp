#include "ProgramProfile.h"
#include "ShownWindows.h"

#include <QtTest>

#include <unistd.h>

// The real program as a user starts it: a first start that stays, later starts that hand
// their arguments over and end, and "forcequit" that ends the first.
class tst_ProgramProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void firstStartShowsTheLoginWindow();
    void windowsLoadNoOpenGlRenderer();
    void laterStartHandsOverAndEnds_data();
    void laterStartHandsOverAndEnds();
    void argumentsTooLongToHandOverEndInAnError();
    void forceQuitEndsTheProgramWithZero();

private:
    // Everything the first start has logged so far.
    QString firstLog();
    // Starts the program again with the arguments and waits for it to end with the exit
    // code; what it wrote to stdout, and to stderr.
    QPair<QString, QString> startAgain(const QStringList& arguments, int exitCode = 0);

    ProgramProfile m_profile;
    // One connection for the whole run, opened before any child process ends: a connect
    // under way when a child ends can fail, and the windows would then look unshown.
    ShownWindows m_windows;
    std::unique_ptr<QProcess> m_first;
    QByteArray m_firstLog;
};

void tst_ProgramProcess::initTestCase()
{
    QVERIFY(m_windows.isConnected());
    QString error;
    QVERIFY2(m_profile.prepare(&error), qPrintable(error));
    m_first = m_profile.start("lumadock");
    QVERIFY2(m_first->waitForStarted(), qPrintable(m_first->errorString()));
    // The first start listens for later ones from early on, in a folder of the user's own.
    const QString socket = QStringLiteral("%1/lumadock-%2/lumadock")
                               .arg(m_profile.environment().value("XDG_RUNTIME_DIR"))
                               .arg(::geteuid());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(socket).exists(), 60000);
}

void tst_ProgramProcess::cleanupTestCase()
{
    if (m_first && m_first->state() != QProcess::NotRunning) {
        m_first->kill();
        m_first->waitForFinished();
    }
}

QString tst_ProgramProcess::firstLog()
{
    m_firstLog += m_first->readAllStandardError();
    return QString::fromLocal8Bit(m_firstLog);
}

QPair<QString, QString> tst_ProgramProcess::startAgain(const QStringList& arguments, int exitCode)
{
    const std::unique_ptr<QProcess> later = m_profile.start("lumadock", arguments);
    [&] {
        QVERIFY(later->waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(later->state(), QProcess::NotRunning, 60000);
        QCOMPARE(later->exitStatus(), QProcess::NormalExit);
        QCOMPARE(later->exitCode(), exitCode);
        QCOMPARE(m_windows.count(later->processId()), 0);
    }();
    return {QString::fromLocal8Bit(later->readAllStandardOutput()),
            QString::fromLocal8Bit(later->readAllStandardError())};
}

void tst_ProgramProcess::firstStartShowsTheLoginWindow()
{
    QTRY_COMPARE_WITH_TIMEOUT(m_windows.count(m_first->processId()), 1, 60000);
}

// The windows draw with the CPU: a software OpenGL renderer would cost the start-up its
// loading and the program tens of megabytes it never uses.
void tst_ProgramProcess::windowsLoadNoOpenGlRenderer()
{
    QTRY_COMPARE_WITH_TIMEOUT(m_windows.count(m_first->processId()), 1, 60000);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(m_first->processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QString mapped = QString::fromLocal8Bit(maps.readAll());
    for (const char* renderer : {"_dri.so", "libLLVM", "libGLX_mesa"})
        QVERIFY2(!mapped.contains(QLatin1String(renderer)), renderer);
}

void tst_ProgramProcess::laterStartHandsOverAndEnds_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("logged");
    // The log names the link without its query.
    QTest::newRow("meeting link") << QStringList{"lumadock://127.0.0.1/joinmeeting?id=20001"}
                                  << "The value is: lumadock://127.0.0.1/joinmeeting\n";
    QTest::newRow("command") << QStringList{"-quitmeeting"} << "Receive cmdOption:leavemeeting";
}

void tst_ProgramProcess::laterStartHandsOverAndEnds()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, logged);
    const QString told = startAgain(arguments).first;
    QVERIFY2(told.contains(QLatin1String("the arguments were handed to it")), qPrintable(told));
    QTRY_VERIFY2_WITH_TIMEOUT(firstLog().contains(logged), qPrintable(firstLog()), 60000);
    QCOMPARE(m_first->state(), QProcess::Running);
}

// Arguments past what a hand-over carries are refused: the start says so on stderr and
// ends in an error, and the running program hears nothing of them.
void tst_ProgramProcess::argumentsTooLongToHandOverEndInAnError()
{
    // Two arguments, each below the system's cap on one.
    const QString half = QStringLiteral("lumadock://127.0.0.1/joinmeeting?id=")
                         + QString(100 * 1024, QLatin1Char('7'));
    const QPair<QString, QString> told = startAgain({half, half}, 1);
    QVERIFY2(told.second.contains(QLatin1String("were not handed over")), qPrintable(told.second));
    QVERIFY(told.first.isEmpty());
    QCOMPARE(m_first->state(), QProcess::Running);
}

void tst_ProgramProcess::forceQuitEndsTheProgramWithZero()
{
    startAgain({"forcequit"});
    QTRY_COMPARE_WITH_TIMEOUT(m_first->state(), QProcess::NotRunning, 60000);
    QVERIFY2(m_first->exitStatus() == QProcess::NormalExit, qPrintable(firstLog()));
    QCOMPARE(m_first->exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_ProgramProcess)
#include "tst_ProgramProcess.moc"
