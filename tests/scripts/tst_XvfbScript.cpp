#include <QFile>
#include <QProcess>
#include <QtTest>

// scripts/lib/xvfb.sh: the desktops a script starts (the virtual X servers, the window
// manager and the compositing manager on them) go with the script, which then ends as it
// would have without them, and so does the server's framebuffer file.
class tst_XvfbScript : public QObject
{
    Q_OBJECT

private slots:
    void strictScriptEndsWellAfterStoppingItsDesktop_data()
    {
        QTest::addColumn<QString>("desktop");
        for (const char* desktop : {"bare", "openbox", "composited", "scale2", "dual"})
            QTest::newRow(desktop) << QString(desktop);
    }

    // As the gallery does: a subshell of a script that stops at the first failing command
    // starts a desktop and ends well; stopping it on its way out fails nothing.
    void strictScriptEndsWellAfterStoppingItsDesktop()
    {
        QFETCH(QString, desktop);
        QProcess bash;
        bash.start("bash", {"-c",
                            "set -euo pipefail; . \"$1\"; (start_desktop \"$2\"; "
                            "test -s \"$LUMADOCK_FRAMEBUFFER\"; echo \"$LUMADOCK_FRAMEBUFFER\"; "
                            "exit 0); echo ended",
                            "bash", XVFB_SCRIPT, desktop});
        QVERIFY(bash.waitForFinished(60000));
        const QStringList lines = QString(bash.readAllStandardOutput()).split('\n');
        QCOMPARE(lines.value(1), QString("ended"));
        QCOMPARE(bash.exitCode(), 0);
        QVERIFY2(!QFile::exists(lines.value(0)), qPrintable(lines.value(0)));
    }

    void unknownDesktopIsRefused()
    {
        QProcess bash;
        bash.start("bash", {"-c", ". \"$1\"; start_desktop nothing", "bash", XVFB_SCRIPT});
        QVERIFY(bash.waitForFinished(60000));
        QCOMPARE(bash.exitCode(), 2);
        QVERIFY(bash.readAllStandardError().contains("no desktop named 'nothing'"));
    }
};

QTEST_GUILESS_MAIN(tst_XvfbScript)
#include "tst_XvfbScript.moc"
