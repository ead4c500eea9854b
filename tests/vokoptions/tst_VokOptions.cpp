/*
 * Tests the VokOptions singleton, which loads an option table from the JSON file given to
 * setOptionsConfig and answers lookups by long or short name. init points each test at a fresh,
 * absent file, so the compiled-in table is installed and loaded first. hasDefaultTable tells that
 * table apart from the custom one that several tests write. The tests cover installing the default
 * file, reading an existing file, falling back when a file is bad or unusable, copying an entry
 * into a caller's option, and parseOption. parseOption matches a command or link against the
 * table, fills the caller's option and emits signal_optionRecieved once on success.
 */
#include "FifoInPlace.h"
#include "LogCapture.h"
#include "TestFiles.h"
#include "RecordingOption.h"
#include "VokOptions.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace {

// Long and short names of the compiled-in entries, in pairs. '-' is the short name of
// -joinmeeting, and 'jm' is the short name of the link joinmeeting.
const QString kDefaultNames[] = {
    QStringLiteral("-login"),        QStringLiteral("-l"),
    QStringLiteral("-joinmeeting"),  QStringLiteral("-"),
    QStringLiteral("-startmeeting"), QStringLiteral("-s"),
    QStringLiteral("-quitmeeting"),  QStringLiteral("-q"),
    QStringLiteral("-endmeeting"),   QStringLiteral("-e"),
    QStringLiteral("-timerquit"),    QStringLiteral("-t"),
    QStringLiteral("joinmeeting"),   QStringLiteral("jm"),
};

// Commands sit under VokClientCMD and links under URL. Two commands share the short name -c, one
// entry has no ID, and the link has no ShortName, so lookups can be checked for order, defaults
// and empty names.
const QByteArray kCustomTable = R"({
    "VokClientCMD": [
        { "ID": 7, "LongName": "-custom", "ShortName": "-c", "Description": "first" },
        { "ID": 8, "LongName": "-custom2", "ShortName": "-c", "Description": "second" },
        { "LongName": "-noid", "ShortName": "-n", "Description": "no id" }
    ],
    "URL": [
        { "ID": 3, "LongName": "open", "Description": "link without short name" }
    ]
})";

// True only when every built-in name resolves and -custom, which only kCustomTable defines, does
// not. This tells the two tables apart in both directions.
bool hasDefaultTable()
{
    for (const QString& name : kDefaultNames)
        if (!VokOptions::instance()->opetionExist(name))
            return false;
    return !VokOptions::instance()->opetionExist(QStringLiteral("-custom"));
}

} // namespace

class tst_VokOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void firstUseCopiesDefaultIntoAppData();
    void missingFileInstallsWritableDefault_data();
    void missingFileInstallsWritableDefault();
    void uncreatableFolderStillGivesDefaultTable();
    void existingFileIsReadAsIs();
    void badFileLeavesTableUnchanged_data();
    void badFileLeavesTableUnchanged();
    void unusableTableGivesTheBuiltInOne_data();
    void unusableTableGivesTheBuiltInOne();
    void entryWithoutIdReadsAsZero();
    void optionCopiesEntryButKeepsValue();
    void emptyNameNeverMatches();

    void parseOption_data();
    void parseOption();

private:
    // Root for every file these tests write. QTemporaryDir removes it when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    // Counts up across all tests to give unique folder and file names, because the singleton and
    // its table outlive each test.
    int m_counter = 0;
};

void tst_VokOptions::initTestCase()
{
    // Test mode moves standard locations into a test area. Clearing its app-data folder means the
    // check in firstUseCopiesDefaultIntoAppData can only see files written during this run.
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    QVERIFY(m_dir.isValid());
}

void tst_VokOptions::init()
{
    // Every test starts from the compiled-in table, loaded into a fresh folder.
    VokOptions::instance()->setOptionsConfig(
        m_dir.filePath(QStringLiteral("init%1/Options.json").arg(++m_counter)));
    // The counter names a folder never used before, so the file is absent and the default is
    // installed. This check stops any test from starting with the table left by the one before.
    QVERIFY(hasDefaultTable());
}

void tst_VokOptions::firstUseCopiesDefaultIntoAppData()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                         + QStringLiteral("/config/Options.json");
    // The default file is expected under AppData/config and must equal the resource byte for byte.
    QVERIFY(QFile::exists(path));
    QCOMPARE(readFile(path), readFile(QStringLiteral(":/config/Options.json")));
}

void tst_VokOptions::missingFileInstallsWritableDefault_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::newRow("missing folder") << false;
    QTest::newRow("missing file") << true;
}

void tst_VokOptions::missingFileInstallsWritableDefault()
{
    QFETCH(bool, folderExists);

    // Three levels below a fresh case folder, so the 'missing folder' row needs every level
    // created.
    const QString folder = m_dir.filePath(QStringLiteral("case%1/deeper/config").arg(++m_counter));
    if (folderExists)
        QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Options.json");
    writeFile(m_dir.filePath(QStringLiteral("custom.json")), kCustomTable);
    VokOptions::instance()->setOptionsConfig(m_dir.filePath(QStringLiteral("custom.json")));
    // Loading the custom table first proves that the following load really replaces it.
    QVERIFY(!hasDefaultTable());

    VokOptions::instance()->setOptionsConfig(path);

    QVERIFY(hasDefaultTable());
    QCOMPARE(readFile(path), readFile(QStringLiteral(":/config/Options.json")));
    // The owner must be able to write the installed copy, and the next lines do exactly that.
    QVERIFY(QFile::permissions(path) & QFileDevice::WriteOwner);
    // The copy is the user's own: an edit takes effect on the next load.
    writeFile(path, kCustomTable);
    VokOptions::instance()->setOptionsConfig(path);
    QVERIFY(VokOptions::instance()->opetionExist(QStringLiteral("-custom")));
}

void tst_VokOptions::uncreatableFolderStillGivesDefaultTable()
{
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    writeFile(blocker, "not a folder");
    writeFile(m_dir.filePath(QStringLiteral("custom.json")), kCustomTable);
    VokOptions::instance()->setOptionsConfig(m_dir.filePath(QStringLiteral("custom.json")));
    LogCapture log;

    // blocker is a plain file, so no folder can be created beneath it. The load must still end
    // with the built-in table and log that the copy failed.
    VokOptions::instance()->setOptionsConfig(blocker + QStringLiteral("/config/Options.json"));

    QVERIFY(hasDefaultTable());
    QVERIFY(log.contains(QStringLiteral("cannot copy the default options")));
}

void tst_VokOptions::existingFileIsReadAsIs()
{
    const QString path = m_dir.filePath(QStringLiteral("existing.json"));
    writeFile(path, kCustomTable);

    VokOptions::instance()->setOptionsConfig(path);

    // Loading must leave an existing file's bytes untouched.
    QCOMPARE(readFile(path), kCustomTable);
    // The loaded file replaces the whole table, so none of the built-in names remain.
    QVERIFY(!VokOptions::instance()->opetionExist(QStringLiteral("-login")));
    QVERIFY(!VokOptions::instance()->opetionExist(QStringLiteral("jm")));
    VokOption found;
    QVERIFY(VokOptions::instance()->option(QStringLiteral("-c"), found));
    QCOMPARE(found.id(), 7); // the first entry of that name wins
    QVERIFY(VokOptions::instance()->option(QStringLiteral("open"), found));
    // Entries under URL are loaded with the link kind.
    QCOMPARE(found.optionType(), eOption_Url);
}

void tst_VokOptions::badFileLeavesTableUnchanged_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<QString>("message");

    // Each message is matched as a substring of the captured log, one for each of three failures:
    // unparsable JSON, a top-level value that is not an object, and a failed open.
    QTest::newRow("malformed") << QByteArray("{ \"VokClientCMD\": [ ") << false
                               << QStringLiteral("VokOptions配置文件不是正确的Json文件");
    QTest::newRow("array") << QByteArray("[ { \"ID\": 1, \"LongName\": \"-x\" } ]") << false
                           << QStringLiteral("VokOptions配置文件内容不是正确的JsonObject");
    QTest::newRow("unreadable") << QByteArray() << true
                                << QStringLiteral("VokOptions配置文件打开失败：");
}

void tst_VokOptions::badFileLeavesTableUnchanged()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, isFolder);
    QFETCH(QString, message);

    const QString path = m_dir.filePath(QStringLiteral("bad%1.json").arg(++m_counter));
    if (isFolder)
        QVERIFY(QDir().mkpath(path)); // exists, but cannot be opened as a file
    else
        writeFile(path, content);
    LogCapture log;

    VokOptions::instance()->setOptionsConfig(path);

    // init loaded the default table, so finding it still in place shows that the bad file changed
    // nothing.
    QVERIFY(hasDefaultTable());
    QVERIFY2(log.contains(message), qPrintable(log.lines().join(QLatin1Char('\n'))));
    // For a failed open, the path must follow the message directly.
    if (isFolder)
        QVERIFY(log.contains(message + path));
}

void tst_VokOptions::unusableTableGivesTheBuiltInOne_data()
{
    QTest::addColumn<QString>("kind"); // "file", "folder" or "fifo"
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("not JSON") << "file" << QByteArray("{ \"VokClientCMD\": [ ");
    QTest::newRow("not an object")
        << "file" << QByteArray("[ { \"ID\": 1, \"LongName\": \"-x\" } ]");
    QTest::newRow("a folder") << "folder" << QByteArray();
    QTest::newRow("a FIFO") << "fifo" << QByteArray();
    // From here on each file parses as a JSON object but yields no usable entry, through missing,
    // empty or wrongly typed arrays, entries, names or ids.
    QTest::newRow("an empty object") << "file" << QByteArray("{}");
    QTest::newRow("empty arrays") << "file" << QByteArray(R"({"VokClientCMD": [], "URL": []})");
    QTest::newRow("arrays of the wrong type")
        << "file" << QByteArray(R"({"VokClientCMD": {"ID": 1}, "URL": "jm"})");
    QTest::newRow("entries that are no objects")
        << "file" << QByteArray(R"({"VokClientCMD": ["-login", 1], "URL": [null]})");
    QTest::newRow("a name of the wrong type")
        << "file"
        << QByteArray(R"({"VokClientCMD": [{"ID": 1, "LongName": 5, "ShortName": "-l"}]})");
    QTest::newRow("an id of the wrong type")
        << "file"
        << QByteArray(R"({"VokClientCMD": [{"ID": "1", "LongName": "-x", "ShortName": "-y"}]})");
    // One broken entry makes the whole file unusable, even beside a good one.
    QTest::newRow("one good entry beside a broken one")
        << "file" << QByteArray(R"({"VokClientCMD": [{"ID": 1, "LongName": "-x"}, {"ID": []}]})");
    // An entry with an ID but neither LongName nor ShortName still counts as unusable.
    QTest::newRow("entries without names")
        << "file" << QByteArray(R"({"VokClientCMD": [{"ID": 1, "Description": "x"}]})");
}

// Whatever was loaded before, the program's commands and links keep working.
void tst_VokOptions::unusableTableGivesTheBuiltInOne()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    writeFile(m_dir.filePath(QStringLiteral("custom.json")), kCustomTable);
    VokOptions::instance()->setOptionsConfig(m_dir.filePath(QStringLiteral("custom.json")));
    // Starting from the custom table shows that the fallback installs the built-in table instead
    // of keeping whatever was loaded before.
    QVERIFY(!hasDefaultTable());

    const QString path = m_dir.filePath(QStringLiteral("unusable%1.json").arg(++m_counter));
    // A FIFO is created only for the FIFO row and is removed when this pointer goes out of scope.
    std::unique_ptr<FifoInPlace> fifo;
    if (kind == QLatin1String("file"))
        writeFile(path, content);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else
        fifo = std::make_unique<FifoInPlace>(path);
    LogCapture log;

    const auto load = [&path] { VokOptions::instance()->setOptionsConfig(path); };
    if (fifo)
        QVERIFY2(fifo->endsWithin(5000, load), "the load waited on the FIFO");
    else
        load();

    QVERIFY(hasDefaultTable());
    // Only a Warn-level entry counts, and its text must contain the path followed by the fixed
    // fallback sentence.
    bool warned = false;
    for (const LogCapture::Entry& entry : log.entries())
        warned = warned
                 || (entry.level == Vok::LogLevel::Warn
                     && entry.line.contains(path
                                            + QStringLiteral(" cannot be used; the built-in "
                                                             "option table is used")));
    QVERIFY2(warned, qPrintable(log.lines().join(QLatin1Char('\n'))));
}

void tst_VokOptions::entryWithoutIdReadsAsZero()
{
    const QString path = m_dir.filePath(QStringLiteral("noid.json"));
    writeFile(path, kCustomTable);
    VokOptions::instance()->setOptionsConfig(path);

    VokOption found;
    // Preset to 99, so reading back 0 shows that the lookup wrote a zero id rather than leaving
    // the old one.
    found.setId(99);
    QVERIFY(VokOptions::instance()->option(QStringLiteral("-noid"), found));
    QCOMPARE(found.id(), 0);
    QCOMPARE(found.description(), QStringLiteral("no id"));
}

void tst_VokOptions::optionCopiesEntryButKeepsValue()
{
    VokOption found;
    found.setValue(QStringLiteral("kept"));
    QVERIFY(VokOptions::instance()->option(QStringLiteral("-t"), found));
    // -t is the short name of -timerquit, whose built-in entry has id 6 and the command kind.
    QCOMPARE(found.id(), 6);
    QCOMPARE(found.longName(), QStringLiteral("-timerquit"));
    QCOMPARE(found.shortName(), QStringLiteral("-t"));
    QCOMPARE(found.description(), QStringLiteral("定时退会"));
    QCOMPARE(found.optionType(), eOption_Cmd);
    // The lookup copies id, names, description and kind but leaves the caller's value as it was.
    QCOMPARE(found.value(), QVariant(QStringLiteral("kept")));
}

void tst_VokOptions::emptyNameNeverMatches()
{
    const QString path = m_dir.filePath(QStringLiteral("emptyname.json"));
    writeFile(path, kCustomTable);
    VokOptions::instance()->setOptionsConfig(path);
    QSignalSpy spy(VokOptions::instance(), &VokOptions::signal_optionRecieved);

    VokOption found;
    // In kCustomTable the link open has no short name, yet an empty lookup name must not match
    // that empty field.
    QVERIFY(!VokOptions::instance()->option(QString(), found));
    QVERIFY(!VokOptions::instance()->opetionExist(QString()));
    RecordingOption link(eOption_Url);
    // A link whose path names nothing must not match an entry with an empty name, with or without
    // a query.
    QVERIFY(!VokOptions::instance()->parseOption(QStringLiteral("lumadock://host/?id=1"), link));
    QVERIFY(!VokOptions::instance()->parseOption(QStringLiteral("lumadock://host/"), link));
    // None of the failed parses may emit the signal.
    QCOMPARE(spy.count(), 0);
}

void tst_VokOptions::parseOption_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("foundKind");
    QTest::addColumn<QString>("value");

    // Kinds are stored as int in the rows and cast back to eOptionType in parseOption.
    const int cmd = eOption_Cmd;
    const int url = eOption_Url;
    const int unset = eOption_Unset;

    // The first token picks the entry, and the text after it becomes the command value.
    QTest::newRow("long name with user and password")
        << "-login alice s3cret" << cmd << true << 1 << cmd << "cmd:alice s3cret";
    QTest::newRow("short name without value") << "-l" << cmd << true << 1 << cmd << "cmd:";
    // '-' alone is the short name of -joinmeeting, id 2.
    QTest::newRow("bare dash is joinmeeting") << "-" << cmd << true << 2 << cmd << "cmd:";
    QTest::newRow("bare dash with screen and password")
        << "- screen pwd" << cmd << true << 2 << cmd << "cmd:screen pwd";
    // Only the single blank after the name is dropped. The rest, its leading blank included, is
    // passed on unchanged, giving ' 5000 x'.
    QTest::newRow("value keeps inner blanks")
        << "-t  5000 x" << cmd << true << 6 << cmd << "cmd: 5000 x";
    QTest::newRow("endmeeting") << "-endmeeting" << cmd << true << 5 << cmd << "cmd:";
    QTest::newRow("case-sensitive") << "-LOGIN alice s3cret" << cmd << false << 0 << cmd << "";
    QTest::newRow("command needs a dash") << "login alice s3cret" << cmd << false << 0 << cmd << "";
    QTest::newRow("unknown command") << "-nosuch x" << cmd << false << 0 << cmd << "";
    // jm names a link, so even with a dash it is not found as a command.
    QTest::newRow("link name is not a command") << "-jm id=1" << cmd << false << 0 << cmd << "";
    QTest::newRow("link given as command")
        << "lumadock://host/joinmeeting?id=1" << cmd << false << 0 << cmd << "";
    QTest::newRow("empty command") << "" << cmd << false << 0 << cmd << "";

    // For links the name is the last path segment, and the value is the query without its '?'.
    QTest::newRow("link long name")
        << "lumadock://host/joinmeeting?id=42" << url << true << 1 << url << "url:id=42";
    QTest::newRow("link short name")
        << "lumadock://host/jm?id=42&pwd=1" << url << true << 1 << url << "url:id=42&pwd=1";
    // A link without a query hands the whole text to the link parser.
    QTest::newRow("link without query takes the whole text")
        << "lumadock://host/jm" << url << true << 1 << url << "url:lumadock://host/jm";
    // An unset kind is tried as a link, the scheme need not be lumadock, and a match sets the kind
    // to link.
    QTest::newRow("unset kind parses as link")
        << "https://example.org/jm?id=7" << unset << true << 1 << url << "url:id=7";
    QTest::newRow("link with unknown path")
        << "lumadock://host/other?id=1" << url << false << 0 << url << "";
    // The path is empty and '/jm' sits inside the query, so no name matches.
    QTest::newRow("link with query before path")
        << "lumadock://host?x=/jm" << url << false << 0 << url << "";
    // Without a scheme the text is not taken as a link.
    QTest::newRow("text without scheme") << "jm?id=1" << url << false << 0 << url << "";
    QTest::newRow("command given as link")
        << "-login alice s3cret" << url << false << 0 << url << "";

    // A link must never reach a command option, whatever its path names.
    QTest::newRow("link naming -login")
        << "lumadock://host/-login?alice s3cret" << url << false << 0 << url << "";
    QTest::newRow("link naming -l") << "lumadock://host/-l?alice" << url << false << 0 << url << "";
    QTest::newRow("link naming -endmeeting")
        << "lumadock://host/-endmeeting" << url << false << 0 << url << "";
    QTest::newRow("link naming -") << "lumadock://host/-?screen" << url << false << 0 << url << "";
    // Even with an unset kind, a link path that names a command finds nothing, and the kind stays
    // unset.
    QTest::newRow("unset link naming -timerquit")
        << "lumadock://host/-timerquit?1" << unset << false << 0 << unset << "";
}

void tst_VokOptions::parseOption()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(bool, found);
    QFETCH(int, id);
    QFETCH(int, foundKind);
    QFETCH(QString, value);

    // The spy is created before the call so that an emission from parseOption is counted.
    QSignalSpy spy(VokOptions::instance(), &VokOptions::signal_optionRecieved);
    RecordingOption option{eOptionType(kind)};

    QCOMPARE(VokOptions::instance()->parseOption(text, option), found);

    QCOMPARE(option.id(), id);
    QCOMPARE(int(option.optionType()), foundKind);
    // An empty expected text means the value must stay an invalid QVariant, not become an empty
    // string.
    QCOMPARE(option.value(), value.isEmpty() ? QVariant() : QVariant(value));
    QCOMPARE(spy.count(), found ? 1 : 0);
    if (found) {
        // The signal's first argument, read as a VokOption, must carry the same id, kind and value
        // as the caller's option.
        const auto announced = spy.at(0).at(0).value<VokOption>();
        QCOMPARE(announced.id(), id);
        QCOMPARE(int(announced.optionType()), foundKind);
        QCOMPARE(announced.value(), QVariant(value));
    }
}

QTEST_GUILESS_MAIN(tst_VokOptions)
#include "tst_VokOptions.moc"
