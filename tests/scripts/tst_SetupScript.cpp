// scripts/setup, run with stand-ins for apt-get, dpkg-query and sudo that record what they
// were asked: it installs what is missing, brings the named packages to the versions of a
// freshly read index and says which it upgraded, stays quick while a check is recent, goes
// on with a warning when the index cannot be reached and nothing is missing, and goes
// through sudo when it does not run as root.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeScript(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size()
           && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class tst_SetupScript : public QObject
{
    Q_OBJECT

private slots:
    void installsAndUpgradesAsNeeded_data();
    void installsAndUpgradesAsNeeded();
};

// Columns, in order: the one package dpkg-query leaves out (empty for none), whether the stamp is
// an hour old, whether apt-get update succeeds, whether id reports root, the lines a simulated
// install prints, the exit code, the expected apt-get calls, and text stdout and stderr must hold.
// An empty said or warned means that stream must stay empty.
void tst_SetupScript::installsAndUpgradesAsNeeded_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<bool>("checkedLately");
    QTest::addColumn<bool>("indexReached");
    QTest::addColumn<bool>("root");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<int>("exitCode");
    // Each call of apt-get: whether through sudo, the front end asked for, its arguments.
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("warned");

    const QString upgrade = "libssl3 [3.0.19-1] (3.0.22-1 Debian-Security [amd64])\n"
                            "openssl [3.0.19-1] (3.0.22-1 Debian-Security [amd64])";
    // Each call starts with 0 or 1 for sudo, then the front end ('-' when unset), then the
    // arguments. These are compared as prefixes, so "install -y" also matches when package names
    // follow.
    const QString update = "0 noninteractive update";
    const QString simulate = "0 - -s install";
    const QString install = "0 noninteractive install -y";
    // A recent stamp and nothing missing: apt-get is never run and nothing is printed.
    QTest::newRow("all present, checked lately")
        << "" << true << true << true << "" << 0 << QStringList{} << ""
        << "";
    QTest::newRow("all present, upgradable")
        << "" << false << true << true << upgrade << 0 << QStringList{update, simulate, install}
        << "setup: upgraded to Debian's current versions: libssl3 openssl\n"
        << "";
    QTest::newRow("all present and current")
        << "" << false << true << true << "" << 0 << QStringList{update, simulate}
        << "are at Debian's current versions\n"
        << "";
    // A missing package outweighs the recent stamp, so the full update, simulate and install
    // sequence runs.
    QTest::newRow("one missing, though checked lately")
        << "xfwm4" << true << true << true << "xfwm4 (4.18.0-1 Debian [amd64])" << 0
        << QStringList{update, simulate, install} << "setup: installing xfwm4\n"
        << "";
    // Only the failed update is recorded. The simulation is never asked, so the plan goes unused,
    // and the script warns and exits 0.
    QTest::newRow("index unreachable, all present")
        << "" << false << false << true << upgrade << 0 << QStringList{update} << ""
        << "setup: warning: the package index could not be refreshed; the installed packages";
    QTest::newRow("index unreachable, one missing")
        << "metacity" << false << false << true << "metacity (1:3.46.1-1 Debian [amd64])" << 0
        << QStringList{update, simulate, install} << "setup: installing metacity\n"
        << "installing from the one this machine has";
    QTest::newRow("not root") << "" << false << true << false << upgrade << 0
                              << QStringList{"1 noninteractive update", simulate,
                                             "1 noninteractive install -y"}
                              << "setup: upgraded to Debian's current versions: libssl3 openssl\n"
                              << "";
}

void tst_SetupScript::installsAndUpgradesAsNeeded()
{
    QFETCH(QString, missing);
    QFETCH(bool, checkedLately);
    QFETCH(bool, indexReached);
    QFETCH(bool, root);
    QFETCH(QString, plan);
    QFETCH(int, exitCode);
    QFETCH(QStringList, calls);
    QFETCH(QString, said);
    QFETCH(QString, warned);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString bin = folder.filePath("bin");
    QVERIFY(QDir().mkpath(bin));
    // dpkg-query knows every package as installed but the missing one.
    QVERIFY(writeScript(bin + "/dpkg-query",
                        "#!/bin/sh\nshift 2\nfor p; do [ \"$p\" = \"$MISSING\" ] || "
                        "echo \"$p=install ok installed\"; done\n"));
    QVERIFY(writeScript(bin + "/apt-get",
                        "#!/bin/sh\nfor a; do case $a in -qq) ;; *) set -- \"$@\" \"$a\" ;; "
                        "esac; shift; done\n"
                        "echo \"${SUDOED:-0} ${DEBIAN_FRONTEND:--} $*\" | "
                        "sed 's/ -o [^ ]*//g' >>\"$CALLS\"\n"
                        "case \" $* \" in *' update '*) [ -n \"$INDEX_REACHED\" ] ;;\n"
                        "*' -s '*) printf '%s\\n' \"$PLAN\" | sed '/^$/d; s/^/Inst /' ;; esac\n"));
    // This marks the command as run through sudo by setting SUDOED=1, without changing user.
    QVERIFY(writeScript(bin + "/sudo", "#!/bin/sh\nSUDOED=1 exec \"$@\"\n"));
    // The other rows use the system's own id.
    if (!root)
        QVERIFY(writeScript(bin + "/id", "#!/bin/sh\necho 1000\n"));
    // This path lies under the XDG_CACHE_HOME set below.
    const QString stamp = folder.filePath("cache/lumadock/setup-checked");
    QVERIFY(QDir().mkpath(folder.filePath("cache/lumadock")));
    QFile stampFile(stamp);
    // Opening for writing creates the empty stamp, so its time can be set.
    QVERIFY(stampFile.open(QIODevice::WriteOnly));
    // Checked lately: an hour ago; otherwise a day ago.
    QVERIFY(
        stampFile.setFileTime(QDateTime::currentDateTime().addSecs(checkedLately ? -3600 : -86400),
                              QFileDevice::FileModificationTime));
    stampFile.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", bin + ":" + environment.value("PATH"));
    environment.insert("XDG_CACHE_HOME", folder.filePath("cache"));
    environment.insert("MISSING", missing);
    environment.insert("PLAN", plan);
    environment.insert("INDEX_REACHED", indexReached ? "1" : "");
    environment.insert("CALLS", folder.filePath("calls"));
    // With the variable removed, any front end a call records must come from the script itself.
    environment.remove("DEBIAN_FRONTEND");
    QProcess setup;
    setup.setProcessEnvironment(environment);
    setup.start("bash", {SETUP_SCRIPT});
    QVERIFY(setup.waitForFinished(60000));
    const QString out = setup.readAllStandardOutput();
    const QString err = setup.readAllStandardError();
    // On failure, the script's whole output becomes the message.
    QVERIFY2(setup.exitCode() == exitCode, qPrintable(out + err));

    QFile callFile(folder.filePath("calls"));
    // If the calls file is missing, no apt-get call was made, which is the quick row's
    // expectation.
    const QStringList made = callFile.open(QIODevice::ReadOnly)
                                 ? QString(callFile.readAll()).split('\n', Qt::SkipEmptyParts)
                                 : QStringList{};
    QCOMPARE(made.size(), calls.size());
    for (int i = 0; i < calls.size(); ++i)
        QVERIFY2(made[i].startsWith(calls[i]), qPrintable(made[i]));
    // When said is empty, stdout must be empty.
    QVERIFY2(said.isEmpty() ? out.isEmpty() : out.contains(said), qPrintable(out));
    QVERIFY2(warned.isEmpty() ? err.isEmpty() : err.contains(warned), qPrintable(err));
    // A check that read a fresh index counts as a recent one.
    const bool quick = missing.isEmpty() && checkedLately;
    // The stamp must be renewed within ten minutes exactly when a check ran and reached the index.
    // For example, "one missing, though checked lately" has quick false and reached true, so the
    // stamp is renewed. "index unreachable, one missing" leaves it a day old.
    QCOMPARE(QFileInfo(stamp).lastModified() > QDateTime::currentDateTime().addSecs(-600),
             !quick && indexReached);
}

QTEST_GUILESS_MAIN(tst_SetupScript)
#include "tst_SetupScript.moc"
