/*
 * Checks the autostart helpers against a throwaway XDG config home. Turning autostart on writes
 * one desktop entry under autostart, turning it off removes it, and a blocked autostart path makes
 * turning it on fail. The Exec value must quote and escape the program path. initTestCase has to
 * run first, because it points XDG_CONFIG_HOME at the temporary folder and fixes the application
 * name that the entry's file name and Name key are checked against. The later slots all share that
 * folder.
 */
#include "system/DovTools.h"

#include <QtTest>

#include <QTemporaryDir>

class tst_DovTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void autoStartOnWritesTheEntryOffRemovesIt();
    void unwritableAutostartFolderIsReported();
    void execQuotesTheProgramPath_data();
    void execQuotesTheProgramPath();

private:
    // Config home shared by every slot; QTemporaryDir deletes it and its contents when the test
    // object is destroyed.
    QTemporaryDir m_config;
};

void tst_DovTools::initTestCase()
{
    QVERIFY(m_config.isValid());
    // autoStartFile is compared against a path under this folder, so the variable must be set
    // before the first DovTools call.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    QCoreApplication::setApplicationName("lumadock");
}

void tst_DovTools::autoStartOnWritesTheEntryOffRemovesIt()
{
    const QString entry = m_config.filePath("autostart/lumadock.desktop");
    QCOMPARE(DovTools::autoStartFile(), entry);

    QVERIFY(DovTools::setAutoStart(true));
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // SkipEmptyParts drops blank lines, so lines.value(0) is the first non-blank line, which must
    // be the group header.
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    file.close();
    QCOMPARE(lines.value(0), QString("[Desktop Entry]"));
    QVERIFY(lines.contains("Type=Application"));
    QVERIFY(lines.contains("Name=lumadock"));
    const QString program = QCoreApplication::applicationFilePath();
    QVERIFY(QFileInfo(program).isAbsolute());
    // The Exec line is checked through autoStartExec itself, so its quoting rules are tested on
    // their own in execQuotesTheProgramPath.
    QVERIFY(lines.contains("Exec=" + DovTools::autoStartExec(program)));

    QVERIFY(DovTools::setAutoStart(true)); // again: rewritten, still one entry
    QCOMPARE(QDir(m_config.filePath("autostart")).entryList(QDir::Files),
             QStringList{"lumadock.desktop"});

    QVERIFY(DovTools::setAutoStart(false));
    QVERIFY(!QFile::exists(entry));
    QVERIFY(DovTools::setAutoStart(false)); // nothing to remove is no failure
}

void tst_DovTools::unwritableAutostartFolderIsReported()
{
    // A file where the autostart folder should be stops every writer, whatever its rights.
    QDir(m_config.filePath("autostart")).removeRecursively();
    QFile blocker(m_config.filePath("autostart"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The autostart directory cannot be created while a plain file holds its name, so turning
    // autostart on reports false.
    QVERIFY(!DovTools::setAutoStart(true));
    // Turning it off still succeeds, because there is no entry file to remove.
    QVERIFY(DovTools::setAutoStart(false));
    QVERIFY(blocker.remove());
}

void tst_DovTools::execQuotesTheProgramPath_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/opt/lumadock/lumadock"
                           << "\"/opt/lumadock/lumadock\"";
    QTest::newRow("blank") << "/home/a b/lumadock"
                           << "\"/home/a b/lumadock\"";
    // Read as plain strings, the expected values wrap the path in double quotes. They put two
    // backslashes before each quote, dollar sign and backtick, and four backslashes in place of
    // one.
    QTest::newRow("double quote") << "/x/a\"b"
                                  << "\"/x/a\\\\\"b\"";
    QTest::newRow("dollar and backtick") << "/x/$HOME`id`"
                                         << "\"/x/\\\\$HOME\\\\`id\\\\`\"";
    QTest::newRow("backslash") << "/x/a\\b"
                               << "\"/x/a\\\\\\\\b\"";
    // The percent sign is doubled so that %u is not taken as a desktop entry field code.
    QTest::newRow("percent is no field code") << "/x/100%u"
                                              << "\"/x/100%%u\"";
    // A line break becomes the two characters backslash and n, so the Exec line stays on one line.
    QTest::newRow("line break") << "/x/a\nb"
                                << "\"/x/a\\nb\"";
    QTest::newRow("CJK") << QString::fromUtf8("/home/用户/lumadock")
                         << QString::fromUtf8("\"/home/用户/lumadock\"");
}

void tst_DovTools::execQuotesTheProgramPath()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    QCOMPARE(DovTools::autoStartExec(program), exec);
}

QTEST_GUILESS_MAIN(tst_DovTools)
#include "tst_DovTools.moc"
