// A process that leaves the engine running and returns from main must end cleanly: the
// helper program does exactly that in a child process.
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
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("ini");

    const QByteArray log("[debug]\nen_log=1\n");
    QTest::newRow("initialised only") << "init" << log;
    QTest::newRow("in a meeting, sharing") << "share" << log;
    QTest::newRow("in a meeting, watching a peer's share")
        << "watch" << log + "[simpeer]\nenabled=1\nid=90\nname=90:Peer:\nproject=1\n";
}

void tst_EngineExit::returningFromMainWithTheEngineRunningExitsCleanly()
{
    QFETCH(QString, mode);
    QFETCH(QByteArray, ini);

    QTemporaryDir base;
    QVERIFY(base.isValid());
    QFile file(base.filePath(QStringLiteral("vokengine.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(ini), qint64(ini.size()));
    file.close();

    QProcess child;
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vokengine_exit_helper"),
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
