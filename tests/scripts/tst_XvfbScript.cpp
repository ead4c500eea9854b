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
        for (const char* desktop :
             {"bare", "openbox", "composited", "scale2", "dual", "xfwm4comp", "icewm"})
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
        // A desktop that did not start says why on the error output.
        const QString told = QString("exit code %1: %2")
                                 .arg(bash.exitCode())
                                 .arg(QString(bash.readAllStandardError()));
        QVERIFY2(lines.value(1) == "ended", qPrintable(told));
        QVERIFY2(bash.exitCode() == 0, qPrintable(told));
        QVERIFY2(!QFile::exists(lines.value(0)), qPrintable(lines.value(0)));
    }

    // A manager that ends before it has registered, as one may on a loaded machine, is
    // started once more; one that never comes up fails the start, saying so each time.
    void managerThatEndsBeforeRegisteringIsStartedAgain_data()
    {
        QTest::addColumn<int>("endingStarts");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("told");
        QTest::newRow("ends once") << 1 << 0 << 1;
        QTest::newRow("ends every time") << 2 << 1 << 2;
    }

    void managerThatEndsBeforeRegisteringIsStartedAgain()
    {
        QFETCH(int, endingStarts);
        QFETCH(int, exitCode);
        QFETCH(int, told);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Each start counts itself; those past the ending ones register and stay.
        const QString manager = "n=$(($(cat starts 2>/dev/null || echo 0) + 1)); echo $n > starts; "
                                "[ $n -gt \"$1\" ] && touch registered && exec sleep 60";
        QProcess bash;
        bash.setWorkingDirectory(folder.path());
        bash.start("bash", {"-c",
                            "set -euo pipefail; . \"$1\"; "
                            "registered() { test -e registered; }; "
                            "launch_manager '' registered sh -c \"$2\" manager \"$3\"",
                            "bash", XVFB_SCRIPT, manager, QString::number(endingStarts)});
        QVERIFY(bash.waitForFinished(60000));
        QCOMPARE(bash.exitCode(), exitCode);
        QCOMPARE(QString(bash.readAllStandardError()).count("launch_manager: sh ended"), told);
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
