// A process that leaves the engine running and returns from main must end cleanly, the
// engine used directly or through the conference SDK: the helper programs do exactly that
// in a child process.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class tst_EngineExit : public QObject
{
    Q_OBJECT

private slots:
    void returningFromMainWithTheEngineRunningExitsCleanly_data();
    void returningFromMainWithTheEngineRunningExitsCleanly();
};

void tst_EngineExit::returningFromMainWithTheEngineRunningExitsCleanly_data()
{
    QTest::addColumn<QString>("helper");
    QTest::addColumn<QString>("mode"); // the helper's argument after the base folder
    QTest::addColumn<QByteArray>("ini");

    const QString engine = QStringLiteral("vokengine_exit_helper");
    const QString sdk = QStringLiteral("voksdk_exit_helper"); // its mode: a burst's size
    const QByteArray log("[debug]\nen_log=1\n");
    QTest::newRow("initialised only") << engine << "init" << log;
    QTest::newRow("in a meeting, sharing") << engine << "share" << log;
    QTest::newRow("in a meeting, watching a peer's share")
        << engine << "watch" << log + "[simpeer]\nenabled=1\nid=90\nname=90:Peer:\nproject=1\n";
    QTest::newRow("through the SDK, in a quiet meeting") << sdk << "0" << log;
    QTest::newRow("through the SDK, behind 5000 share starts and stops") << sdk << "5000" << log;
}

void tst_EngineExit::returningFromMainWithTheEngineRunningExitsCleanly()
{
    QFETCH(QString, helper);
    QFETCH(QString, mode);
    QFETCH(QByteArray, ini);

    QTemporaryDir base;
    QVERIFY(base.isValid());
    QFile file(base.filePath(QStringLiteral("vokengine.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(ini), qint64(ini.size()));
    file.close();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LUMADOCK_LOG_STDERR"), QStringLiteral("off"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + helper,
                {base.path(), mode});
    QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
    // A hang at exit shows as a child that never finishes.
    const bool finished = child.waitForFinished(60000);
    if (!finished) {
        child.kill();
        child.waitForFinished();
    }
    const QByteArray errors = child.readAllStandardError();
    QVERIFY2(finished, errors.constData());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit, errors.constData());
    QVERIFY2(!errors.contains("Sanitizer") && !errors.contains("runtime error"),
             errors.constData());
    QVERIFY2(child.exitCode() == 0, errors.constData());

    // The engine took itself down: its log ends with the teardown's last line.
    const QFileInfoList logs =
        QDir(base.filePath(QStringLiteral("logs/vok"))).entryInfoList(QDir::Files);
    QCOMPARE(logs.size(), 1);
    QFile logFile(logs.front().filePath());
    QVERIFY(logFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = logFile.readAll().trimmed().split('\n');
    QCOMPARE(lines.last(), QByteArray("*INFO: Free all Resource OK!."));
}

QTEST_GUILESS_MAIN(tst_EngineExit)
#include "tst_EngineExit.moc"
