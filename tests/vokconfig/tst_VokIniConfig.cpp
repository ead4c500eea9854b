/*
 * Tests Vok::VokIniConfig, an INI store that resolves file names against a base folder shared by
 * the whole process, reads the file afresh on every value call and skips the write when the file
 * already holds the value. init points the base folder at a fresh temporary directory and cleanup
 * sets it back to empty, so every test depends on that order. The IniFile subclass only opens
 * exists and restrictToOwner. Further cases cover a FIFO or folder in the file's place, a folder
 * that cannot be made, and owner-only modes under an open umask.
 */
#include "FifoInPlace.h"
#include "LogCapture.h"
#include "OpenUmask.h"
#include "VokIniConfig.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Opens the protected parts for the tests.
class IniFile : public Vok::VokIniConfig
{
public:
    using Vok::VokIniConfig::exists;
    using Vok::VokIniConfig::restrictToOwner;
    using Vok::VokIniConfig::VokIniConfig;
};

// Gives an empty array when the file cannot be opened, so a missing file reads as empty bytes.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Readable and writable by its owner (who runs the test), and by nobody else.
bool ownerOnly(const QString& path)
{
    // Exact equality: any group, other or execute bit makes it false; the User bits are listed too
    // because the test's user is the owner.
    return QFile::permissions(path)
           == (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
               | QFileDevice::WriteUser);
}

} // namespace

class tst_VokIniConfig : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaultBaseFolderIsTheUsersApplicationData();
    void fileNameResolves_data();
    void fileNameResolves();
    void existsTellsAboutTheFileAtConstruction();
    void groupedKeyIsTheKeyInItsSection();
    void setGroupPrefixesKeys();
    void textIsStoredAsUtf8();
    void everyReadGoesToTheFile();
    void valueAlreadyStoredIsNotWrittenAgain_data();
    void valueAlreadyStoredIsNotWrittenAgain();
    void unwritableFileIsReported();
    void restrictToOwnerLeavesOwnerOnlyAccess();
    void fifoInPlaceOfTheFileIsLeftAlone();
    void folderInPlaceOfTheFileIsLeftAlone();
    void filesAndFoldersAreTheUsersAloneWhateverTheUmask_data();
    void filesAndFoldersAreTheUsersAloneWhateverTheUmask();

private:
    // Recreated for every test, so no file carries over from one test to the next.
    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_VokIniConfig::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The base folder is static and shared by every VokIniConfig, which is why cleanup has to
    // reset it.
    Vok::VokIniConfig::setBaseFolder(m_dir->path());
}

void tst_VokIniConfig::cleanup()
{
    // An empty base folder means the default location, as the next test checks.
    Vok::VokIniConfig::setBaseFolder(QString());
}

void tst_VokIniConfig::defaultBaseFolderIsTheUsersApplicationData()
{
    Vok::VokIniConfig::setBaseFolder(QString());
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                             + "/config";
    QCOMPARE(Vok::VokIniConfig::baseFolder(), expected);
    QCOMPARE(IniFile("a.ini").fullFileName(), expected + "/a.ini");
    // The default must not lie beside the executable.
    QVERIFY(!expected.startsWith(QCoreApplication::applicationDirPath()));
}

void tst_VokIniConfig::fileNameResolves_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("relative"); // to the base folder; empty for absolute names

    QTest::newRow("bare name") << "a.ini"
                               << ""
                               << "a.ini";
    // The text becomes a sub-folder: base/History/ApplicationHistory.ini.
    QTest::newRow("text is a sub-folder") << "ApplicationHistory.ini"
                                          << "History"
                                          << "History/ApplicationHistory.ini";
    QTest::newRow("absolute name stands") << "/elsewhere/b.ini"
                                          << "History"
                                          << "";
}

void tst_VokIniConfig::fileNameResolves()
{
    QFETCH(QString, fileName);
    QFETCH(QString, text);
    QFETCH(QString, relative);
    const IniFile ini(fileName, text);
    // Absolute names are compared unchanged; the others are joined to the temporary base folder.
    QCOMPARE(ini.fullFileName(), relative.isEmpty() ? fileName : m_dir->filePath(relative));
}

void tst_VokIniConfig::existsTellsAboutTheFileAtConstruction()
{
    IniFile first("a.ini");
    QVERIFY(!first.exists());
    QVERIFY(first.setValue("g/k", 1));
    // exists reports the file as it was at construction, so only a new object sees what first
    // wrote.
    QVERIFY(!first.exists());
    QVERIFY(IniFile("a.ini").exists());
}

void tst_VokIniConfig::groupedKeyIsTheKeyInItsSection()
{
    IniFile ini("a.ini");
    QVERIFY(ini.setValue("Audio/CurrentMic", "mic"));
    QVERIFY(ini.setValue("product", "top"));
    const QByteArray bytes = bytesOf(ini.fullFileName());
    // A key with a slash is stored under its section, and a bare key goes under General; the bare
    // lookup below does not find the sectioned key.
    QVERIFY2(bytes.contains("[Audio]\nCurrentMic=mic"), bytes.constData());
    QVERIFY2(bytes.contains("[General]\nproduct=top"), bytes.constData());
    QCOMPARE(ini.value("Audio/CurrentMic").toString(), QString("mic"));
    QCOMPARE(ini.value("CurrentMic", "none").toString(), QString("none"));
}

void tst_VokIniConfig::setGroupPrefixesKeys()
{
    IniFile ini("a.ini");
    ini.setGroup("user7");
    QVERIFY(ini.setValue("ScreenHistory/ScreenName", "s7"));
    QCOMPARE(ini.value("ScreenHistory/ScreenName").toString(), QString("s7"));
    ini.setGroup(QString());
    // Once the group is cleared, the value is found only under its full prefixed path.
    QVERIFY(!ini.value("ScreenHistory/ScreenName").isValid());
    QCOMPARE(ini.value("user7/ScreenHistory/ScreenName").toString(), QString("s7"));
}

void tst_VokIniConfig::textIsStoredAsUtf8()
{
    const QString text = QString::fromUtf8("邀请您加入 café ✓");
    IniFile ini("a.ini");
    QVERIFY(ini.setValue("Invite/str1", text));
    // The raw bytes hold the UTF-8 encoding itself, and a second object reads the same text back.
    QVERIFY(bytesOf(ini.fullFileName()).contains(text.toUtf8()));
    QCOMPARE(IniFile("a.ini").value("Invite/str1").toString(), text);
}

void tst_VokIniConfig::everyReadGoesToTheFile()
{
    IniFile reader("a.ini");
    IniFile writer("a.ini");
    QVERIFY(writer.setValue("dov/domain_ip", "one:1"));
    QCOMPARE(reader.value("dov/domain_ip").toString(), QString("one:1"));

    QFile byHand(reader.fullFileName());
    QVERIFY(byHand.open(QIODevice::WriteOnly | QIODevice::Truncate));
    byHand.write("[dov]\ndomain_ip=two:22\n");
    byHand.close();
    // The reader sees the writer's value and then a hand edit without being recreated, so nothing
    // is cached between reads.
    QCOMPARE(reader.value("dov/domain_ip").toString(), QString("two:22"));
}

void tst_VokIniConfig::valueAlreadyStoredIsNotWrittenAgain_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("written");
    QTest::newRow("same text") << "text/k" << QVariant("v") << false;
    QTest::newRow("same number") << "number/k" << QVariant(25) << false;
    QTest::newRow("same truth") << "truth/k" << QVariant(true) << false;
    QTest::newRow("same list") << "list/k" << QVariant(QStringList{"a", "b"}) << false;
    QTest::newRow("other text") << "text/k" << QVariant("w") << true;
    QTest::newRow("empty text") << "text/k" << QVariant("") << true;
    QTest::newRow("other number") << "number/k" << QVariant(26) << true;
    QTest::newRow("other list") << "list/k" << QVariant(QStringList{"a", "c"}) << true;
    QTest::newRow("new key") << "text/other" << QVariant("v") << true;
}

// Each write locks, rewrites and syncs the whole file: a value the file already holds
// leaves it untouched (its hand-made layout shows that).
void tst_VokIniConfig::valueAlreadyStoredIsNotWrittenAgain()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(bool, written);
    const QByteArray byHand = "[text]\r\nk = v\r\n[number]\r\nk = 25\r\n[truth]\r\nk = true\r\n"
                              "[list]\r\nk = a, b\r\n";
    IniFile ini("a.ini");
    QFile file(ini.fullFileName());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(byHand);
    file.close();

    QVERIFY(ini.setValue(key, value));
    // Unchanged bytes mean no write happened; the hand-made layout would not survive a rewrite by
    // QSettings.
    QCOMPARE(bytesOf(ini.fullFileName()) != byHand, written);
    const QVariant stored = IniFile("a.ini").value(key);
    // String lists are compared as lists, and every other value as text.
    if (value.type() == QVariant::StringList)
        QCOMPARE(stored.toStringList(), value.toStringList());
    else
        QCOMPARE(stored.toString(), value.toString());
}

void tst_VokIniConfig::unwritableFileIsReported()
{
    // A file where the folder should be stops every writer, whatever its rights.
    QFile blocker(m_dir->filePath("blocked"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The base folder is a regular file, so no folder can be created under it.
    Vok::VokIniConfig::setBaseFolder(m_dir->filePath("blocked"));

    LogCapture log;
    IniFile ini("a.ini");
    QVERIFY(!ini.setValue("g/k", "v"));
    QVERIFY(!ini.value("g/k").isValid());
    QVERIFY(log.contains("cannot write " + ini.fullFileName()));
    // The write fails, the value stays invalid because there is no file, the failure is logged,
    // and restrictToOwner fails as well.
    QVERIFY(!ini.restrictToOwner());
}

void tst_VokIniConfig::restrictToOwnerLeavesOwnerOnlyAccess()
{
    IniFile fresh("sub/new.ini");
    QVERIFY(fresh.restrictToOwner());
    QVERIFY(!fresh.exists());
    // restrictToOwner creates a missing file, together with its sub folder, yet exists still
    // reports how things stood at construction.
    QVERIFY(QFile::exists(fresh.fullFileName()));
    QVERIFY(fresh.setValue("g/k", "v")); // a rewrite keeps the rights
    QVERIFY(ownerOnly(fresh.fullFileName()));

    QFile old(m_dir->filePath("old.ini"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("[g]\nk=v\n");
    old.close();
    // Opens the file to group and others for reading, so the call below has bits to remove; the
    // content must survive it.
    QVERIFY(
        old.setPermissions(old.permissions() | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    IniFile existing("old.ini");
    QVERIFY(existing.restrictToOwner());
    QVERIFY(ownerOnly(existing.fullFileName()));
    QCOMPARE(existing.value("g/k").toString(), QString("v"));
}

void tst_VokIniConfig::fifoInPlaceOfTheFileIsLeftAlone()
{
    FifoInPlace fifo(m_dir->filePath("a.ini"));
    QVERIFY(fifo.isValid());
    LogCapture log;
    IniFile ini("a.ini");
    QVariant read;
    bool written = true;
    // Each call must return within 5000 ms: opening the FIFO would block. The read falls back to
    // the default, and the write fails.
    QVERIFY2(fifo.endsWithin(5000, [&] { read = ini.value("g/k", "default"); }),
             "a read waited on the FIFO");
    QVERIFY2(fifo.endsWithin(5000, [&] { written = ini.setValue("g/k", "v"); }),
             "a write waited on the FIFO");
    QCOMPARE(read.toString(), QString("default"));
    QVERIFY(!written);
    QVERIFY(log.contains(ini.fullFileName() + " is no regular file"));
}

void tst_VokIniConfig::folderInPlaceOfTheFileIsLeftAlone()
{
    // A folder named a.ini stands where the file would go.
    QVERIFY(QDir(m_dir->path()).mkdir("a.ini"));
    LogCapture log;
    IniFile ini("a.ini");
    QCOMPARE(ini.value("g/k", "default").toString(), QString("default"));
    QVERIFY(!ini.setValue("g/k", "v"));
    QVERIFY(log.contains(ini.fullFileName() + " is no regular file"));
}

void tst_VokIniConfig::filesAndFoldersAreTheUsersAloneWhateverTheUmask_data()
{
    QTest::addColumn<bool>("inApplicationData");
    QTest::newRow("in a folder of the test") << false;
    QTest::newRow("in the application data") << true;
}

void tst_VokIniConfig::filesAndFoldersAreTheUsersAloneWhateverTheUmask()
{
    QFETCH(bool, inApplicationData);
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // An application-data folder left open by an earlier version is closed as well.
    QVERIFY(QDir().mkpath(appData));
    // Widened so the in-application-data row can show that it is narrowed back to 0700.
    QVERIFY(QFile::setPermissions(appData, QFile::permissions(appData) | QFile::ReadOther
                                               | QFile::ExeOther));
    const QString base = inApplicationData ? appData + "/config" : m_dir->path();
    Vok::VokIniConfig::setBaseFolder(base);
    IniFile ini("deep/er/a.ini");
    {
        // The value is written under OpenUmask, so the modes checked below come from the config's
        // own choice rather than from the process umask.
        OpenUmask open;
        QVERIFY(ini.setValue("g/k", "v"));
    }
    const auto mode = &OpenUmask::modeOf;
    // The file gets 0600 and each folder made along the path gets 0700; in application data the
    // base and appData itself are checked too.
    QCOMPARE(mode(ini.fullFileName()), mode_t(0600));
    QCOMPARE(mode(base + "/deep"), mode_t(0700));
    QCOMPARE(mode(base + "/deep/er"), mode_t(0700));
    if (inApplicationData) {
        QCOMPARE(mode(base), mode_t(0700));
        QCOMPARE(mode(appData), mode_t(0700));
    }
}

// QTEST_GUILESS_MAIN sets up a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(tst_VokIniConfig)
#include "tst_VokIniConfig.moc"
