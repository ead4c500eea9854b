#include <QProcess>
#include <QtTest>

// scripts/lib/xvfb.sh: the virtual X server, and the compositing manager on it, that a
// script starts go with the script, which then ends as it would have without them.
class tst_XvfbScript : public QObject
{
    Q_OBJECT

private slots:
    void strictScriptEndsWellAfterStoppingItsServers_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("bare") << QString("start_xvfb");
        QTest::newRow("composited") << QString("start_xvfb && start_compositor");
    }

    // As the gallery does: a subshell of a script that stops at the first failing command
    // starts the servers and ends well; stopping them on its way out fails nothing.
    void strictScriptEndsWellAfterStoppingItsServers()
    {
        QFETCH(QString, start);
        QProcess bash;
        bash.start("bash",
                   {"-c", "set -euo pipefail; . \"$1\"; (" + start + "; exit 0); echo ended",
                    "bash", XVFB_SCRIPT});
        QVERIFY(bash.waitForFinished(60000));
        QCOMPARE(bash.readAllStandardOutput(), QByteArray("ended\n"));
        QCOMPARE(bash.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_XvfbScript)
#include "tst_XvfbScript.moc"
