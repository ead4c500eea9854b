/*
 * Tests VokLogManage, the shared logger. Each level and module must reach a LogCapture sink with
 * its text unchanged or escaped, and land in the log file as one timestamped line. One singleton
 * serves every test, so each test that moves the log folder moves it back to the temporary folder
 * set in initTestCase; a LogCapture receives lines only while it lives. Other tests cover
 * per-module loggers, whole lines from four writing threads, file and folder modes, and cut(). Two
 * helpers redirect stderr and cap file size, so a test can check that a broken log file brings a
 * single stderr notice.
 */
#include "LogCapture.h"
#include "OpenUmask.h"
#include "Log4Qt/Logger.h"
#include "VokLogManage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using Vok::LogLevel;

// Lets QFETCH and the data columns carry LogLevel values.
Q_DECLARE_METATYPE(Vok::LogLevel)
using Vok::VokLogManage;

class tst_VokLogManage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sinkReceivesLevelModuleAndText_data();
    void sinkReceivesLevelModuleAndText();
    void moduleLoggerIsKeptPerModule();
    void removedSinkReceivesNothing();
    void linesGoToTheLogFile();
    void fourThreadsWriteWholeLines();
    void controlAndFormatCharactersCannotForgeLines_data();
    void controlAndFormatCharactersCannotForgeLines();
    void logFolderAndFileAreTheUsersAloneWhateverTheUmask();
    void cutKeepsTheStartOfALongValue_data();
    void cutKeepsTheStartOfALongValue();
    void aLogFileThatTakesNoLinesIsToldOnceOnStderr_data();
    void aLogFileThatTakesNoLinesIsToldOnceOnStderr();

private:
    // Holds the log file for every test; QTemporaryDir removes it and its contents when the test
    // object is destroyed.
    QTemporaryDir m_folder;
};

void tst_VokLogManage::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // Read once, when the logger is made: keep the thousand lines below off the console.
    qputenv("LUMADOCK_LOG_STDERR", "off");
    // This is the test run's first instance() call and comes after qputenv, so the logger sees the
    // setting.
    VokLogManage::instance()->setLogFolder(m_folder.path());
}

void tst_VokLogManage::sinkReceivesLevelModuleAndText_data()
{
    // way picks one of the eight calls below: 0 to 3 go through the manager, which logs as module
    // 0, and 4 to 7 go through the logger of module 7.
    QTest::addColumn<int>("way");
    QTest::addColumn<LogLevel>("level");
    QTest::addColumn<int>("module");

    QTest::newRow("debug") << 0 << LogLevel::Debug << 0;
    QTest::newRow("info") << 1 << LogLevel::Info << 0;
    QTest::newRow("warn") << 2 << LogLevel::Warn << 0;
    QTest::newRow("error") << 3 << LogLevel::Error << 0;
    QTest::newRow("module debug") << 4 << LogLevel::Debug << 7;
    QTest::newRow("module info") << 5 << LogLevel::Info << 7;
    QTest::newRow("module warn") << 6 << LogLevel::Warn << 7;
    QTest::newRow("module error") << 7 << LogLevel::Error << 7;
}

void tst_VokLogManage::sinkReceivesLevelModuleAndText()
{
    QFETCH(int, way);
    QFETCH(LogLevel, level);
    QFETCH(int, module);

    LogCapture capture;
    VokLogManage* manage = VokLogManage::instance();
    const Log4Qt::Logger* logger = manage->moduleLogger(7);
    // The way number makes each row's text distinct, and the CJK characters check that non-ASCII
    // text reaches the sink unescaped.
    const QString text = QStringLiteral("Class::method value %1 数据").arg(way);
    switch (way) {
    case 0:
        manage->debug(text);
        break;
    case 1:
        manage->info(text);
        break;
    case 2:
        manage->warn(text);
        break;
    case 3:
        manage->error(text);
        break;
    case 4:
        logger->debug(text);
        break;
    case 5:
        logger->info(text);
        break;
    case 6:
        logger->warn(text);
        break;
    default:
        logger->error(text);
        break;
    }

    // One call must give exactly one entry, carrying the level, module and text it was made with.
    const QList<LogCapture::Entry> entries = capture.entries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.at(0).level, level);
    QCOMPARE(entries.at(0).module, module);
    QCOMPARE(entries.at(0).line, text);
}

void tst_VokLogManage::moduleLoggerIsKeptPerModule()
{
    VokLogManage* manage = VokLogManage::instance();
    // A logger is made once per module number and handed out again after that, and its module() is
    // the number it was asked for.
    Log4Qt::Logger* first = manage->moduleLogger(3);
    QCOMPARE(manage->moduleLogger(3), first);
    QCOMPARE(first->module(), 3);
    QVERIFY(manage->moduleLogger(4) != first);
}

void tst_VokLogManage::removedSinkReceivesNothing()
{
    // kept lives through both calls, but removed is destroyed at the end of the inner block. So
    // only kept gets the second line, and kept's list shows both lines in order.
    LogCapture kept;
    {
        LogCapture removed;
        VokLogManage::instance()->info(QStringLiteral("while both listen"));
        QCOMPARE(removed.lines().size(), 1);
    }
    VokLogManage::instance()->info(QStringLiteral("after one left"));
    QCOMPARE(kept.lines(),
             QStringList({QStringLiteral("while both listen"), QStringLiteral("after one left")}));
}

void tst_VokLogManage::linesGoToTheLogFile()
{
    VokLogManage* manage = VokLogManage::instance();
    // setLogFolder in initTestCase put the file directly in the temporary folder.
    QVERIFY(manage->logFilePath().startsWith(m_folder.path() + QLatin1Char('/')));
    manage->moduleLogger(5)->warn(QStringLiteral("Class::method file check 文件"));

    // The file is read straight after warn() returns, so the line must already be written out by
    // then.
    QFile file(manage->logFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(file.readAll());
    // Each line is a timestamp with milliseconds, the level in brackets, the module in brackets
    // and the text, ended by a line feed.
    QVERIFY(content.contains(QRegularExpression(QStringLiteral(
        R"(\n?\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[WARN\] \[5\] Class::method file check 文件\n)"))));
}

void tst_VokLogManage::fourThreadsWriteWholeLines()
{
    // 4 writers of 200 lines each give 800 lines. The 300-character padding makes each line long,
    // so a line split by another thread's write fails the pattern below.
    const int threads = 4;
    const int linesPerThread = 200;
    const QString padding(300, QLatin1Char('x'));
    VokLogManage* manage = VokLogManage::instance();
    LogCapture capture;

    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back([=] {
            // Writer t logs as module 10 + t, so in the file its module shows as [1t] and must
            // match the writer number in the text.
            Log4Qt::Logger* logger = manage->moduleLogger(10 + t);
            for (int i = 0; i < linesPerThread; ++i)
                logger->info(QStringLiteral("writer %1 line %2 %3").arg(t).arg(i).arg(padding));
        });
    for (std::thread& writer : writers)
        writer.join();

    // The sink gets every line from every thread: 4 × 200 = 800.
    QCOMPARE(capture.lines().size(), threads * linesPerThread);

    QFile file(manage->logFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QRegularExpression whole(
        QStringLiteral(R"(^\S+ \S+ \[INFO\] \[1(\d)\] writer (\d) line (\d+) x{300}$)"));
    QVector<QVector<int>> seen(threads);
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& bytes : lines) {
        const QString line = QString::fromUtf8(bytes);
        // Lines left by other tests in the same file are skipped. Every writer line must match the
        // whole pattern; otherwise its first 120 characters are shown.
        if (!line.contains(QLatin1String(" writer ")))
            continue;
        const QRegularExpressionMatch m = whole.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line.left(120)));
        QCOMPARE(m.captured(1), m.captured(2));
        // seen[t] collects writer t's line numbers in file order, which must run from 0 to 199.
        seen[m.captured(2).toInt()].append(m.captured(3).toInt());
    }
    for (int t = 0; t < threads; ++t) {
        QCOMPARE(seen[t].size(), linesPerThread);
        for (int i = 0; i < linesPerThread; ++i)
            QCOMPARE(seen[t][i], i); // each writer's lines in its own order
    }
}

void tst_VokLogManage::controlAndFormatCharactersCannotForgeLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");

    // A line feed followed by text shaped like a log header must not start a new line in the file.
    QTest::newRow("line feed") << QStringLiteral("a\n2024-01-01 00:00:00.000 [INFO] [0] forged")
                               << QStringLiteral("a\\n2024-01-01 00:00:00.000 [INFO] [0] forged");
    QTest::newRow("carriage return") << QStringLiteral("a\rb") << QStringLiteral("a\\rb");
    QTest::newRow("terminal escape") << QStringLiteral("a\x1b[2Jb") << QStringLiteral("a\\x1b[2Jb");
    QTest::newRow("tab and bell") << QStringLiteral("a\tb\ac") << QStringLiteral("a\\tb\\x07c");
    QTest::newRow("nul") << QString(QStringLiteral("a_b")).replace(QLatin1Char('_'), QChar(0))
                         << QStringLiteral("a\\x00b");
    QTest::newRow("delete and C1 escape")
        << QStringLiteral("a\x7f\u009b2Jb") << QStringLiteral("a\\x7f\\x9b2Jb");
    QTest::newRow("unicode line separators")
        << QStringLiteral("a\u2028b\u2029c") << QStringLiteral("a\\u2028b\\u2029c");
    QTest::newRow("right-to-left override")
        << QStringLiteral("peer \u202Egnp.exe") << QStringLiteral("peer \\u202egnp.exe");
    QTest::newRow("bidirectional isolates and marks")
        << QStringLiteral("a\u2066b\u2067c\u2068d\u2069e\u200Ff\u061Cg")
        << QStringLiteral("a\\u2066b\\u2067c\\u2068d\\u2069e\\u200ff\\u061cg");
    QTest::newRow("zero-width characters and byte order mark")
        << QStringLiteral("a\u200Bb\u2060c\uFEFFd") << QStringLiteral("a\\u200bb\\u2060c\\ufeffd");
    QTest::newRow("format character beyond the basic plane")
        << QStringLiteral("a\U000E0041b") << QStringLiteral("a\\U000e0041b");
    QTest::newRow("characters beyond the basic plane stay")
        << QStringLiteral("a\U0001F600b") << QStringLiteral("a\U0001F600b");
    QTest::newRow("plain text and CJK stay")
        << QStringLiteral("a b\\n 数据") << QStringLiteral("a b\\n 数据");
}

void tst_VokLogManage::controlAndFormatCharactersCannotForgeLines()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    VokLogManage* manage = VokLogManage::instance();
    LogCapture capture;
    // The data tag in the marker lets the file check find this row's line among all the others.
    const QString marker = QStringLiteral("escape check %1: ").arg(QTest::currentDataTag());
    manage->info(marker + text);

    QCOMPARE(capture.lines(), QStringList{marker + written});
    QFile file(manage->logFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Exactly one file line may hold the marker, and from the marker on it must equal the escaped
    // text, so nothing in the text broke the line.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QStringList found;
    for (const QString& line : lines)
        if (line.contains(marker))
            found << line.mid(line.indexOf(marker));
    QCOMPARE(found, QStringList{marker + written});
}

void tst_VokLogManage::logFolderAndFileAreTheUsersAloneWhateverTheUmask()
{
    VokLogManage* manage = VokLogManage::instance();
    // Neither open nor open/logs exists yet, so the logger must create both levels.
    const QString folder = m_folder.filePath(QStringLiteral("open/logs"));
    QString file;
    {
        // The folder and file are made while the OpenUmask object lives; the modes checked below
        // must still be 0700 and 0600.
        OpenUmask open;
        manage->setLogFolder(folder);
        manage->info(QStringLiteral("a line in a new folder"));
        file = manage->logFilePath();
    }
    // Later tests log in the shared temporary folder again.
    manage->setLogFolder(m_folder.path());

    QVERIFY(QFile::exists(file));
    QCOMPARE(OpenUmask::modeOf(file), mode_t(0600));
    QCOMPARE(OpenUmask::modeOf(folder), mode_t(0700));
    QCOMPARE(OpenUmask::modeOf(m_folder.filePath(QStringLiteral("open"))), mode_t(0700));
}

void tst_VokLogManage::cutKeepsTheStartOfALongValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("expected");

    // A value no longer than maxLength is returned as it is. A longer one keeps its first
    // maxLength characters and adds ... and its full length, so abcdef cut at 3 gives abc...(6
    // characters).
    QTest::newRow("short") << QStringLiteral("abc") << 3 << QStringLiteral("abc");
    QTest::newRow("long") << QStringLiteral("abcdef") << 3
                          << QStringLiteral("abc...(6 characters)");
    // 1 << 20 is 1048576 characters, cut to the first 256.
    QTest::newRow("a megabyte") << QString(1 << 20, QLatin1Char('n')) << 256
                                << QString(256, QLatin1Char('n'))
                                       + QStringLiteral("...(1048576 characters)");
}

void tst_VokLogManage::cutKeepsTheStartOfALongValue()
{
    QFETCH(QString, value);
    QFETCH(int, maxLength);
    QFETCH(QString, expected);
    QCOMPARE(VokLogManage::cut(value, maxLength), expected);
}

namespace {

// What the process writes to stderr while it lives goes to a file instead.
class StderrToFile
{
public:
    // Keeps a duplicate of the current stderr descriptor and flushes buffered stderr output to the
    // old target, then points descriptor 2 at the new file. Closing the FILE afterwards leaves
    // descriptor 2 holding the file open.
    explicit StderrToFile(const QString& path)
        : m_saved(::dup(STDERR_FILENO))
        , m_path(path)
    {
        std::fflush(stderr);
        std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "w");
        ::dup2(::fileno(file), STDERR_FILENO);
        std::fclose(file);
    }
    ~StderrToFile() { restore(); }

    // Puts stderr back; what was written to it.
    QString restore()
    {
        // m_saved becomes -1 after the first call, so the destructor's later call only rereads the
        // file.
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
        // The file is read after stderr has been flushed and put back, so it holds everything
        // written to it.
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

private:
    // Duplicate of the original stderr descriptor, or -1 once it has been put back.
    int m_saved;
    QString m_path;
};

// Files the process writes cannot grow past their size now, as on a full disk; the
// write fails (EFBIG) instead of raising a signal.
class FileSizeCap
{
public:
    // Keeps the current limits and the SIGXFSZ handler, then lowers only the soft limit to bytes.
    // The hard limit stays, so the destructor can raise the soft limit back.
    explicit FileSizeCap(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit capped = m_saved;
        capped.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeCap()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved = {};
    void (*m_handler)(int) = nullptr;
};

} // namespace

// The program goes on when the log file cannot be written, but says once on stderr that
// the file gets no more lines, however many lines follow.
void tst_VokLogManage::aLogFileThatTakesNoLinesIsToldOnceOnStderr_data()
{
    QTest::addColumn<QString>("place"); // where the log folder is, in a fresh folder
    QTest::addColumn<bool>("full");     // the file is open and cannot grow
    QTest::addColumn<QString>("told");

    // Each row breaks the log file a different way: the file reaches the size cap, the folder path
    // is a regular file, the file path is a directory, or the file is swapped for a FIFO after it
    // was written once.
    QTest::newRow("a full disk") << QStringLiteral("logs") << true
                                 << QStringLiteral("the log file gets no more lines");
    QTest::newRow("the folder is a file")
        << QStringLiteral("file") << false << QStringLiteral("no log file is written");
    QTest::newRow("the file is a folder")
        << QStringLiteral("taken") << false << QStringLiteral("no log file is written");
    QTest::newRow("the file is replaced by a FIFO")
        << QStringLiteral("fifo") << false << QStringLiteral("no log file is written");
}

void tst_VokLogManage::aLogFileThatTakesNoLinesIsToldOnceOnStderr()
{
    QFETCH(QString, place);
    QFETCH(bool, full);
    QFETCH(QString, told);

    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString folder = base.filePath(place);
    VokLogManage* manage = VokLogManage::instance();
    // For file, a regular file is created where the folder should go, so no folder can be made
    // there.
    if (place == QLatin1String("file")) {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    manage->setLogFolder(folder);
    // For taken, a directory stands at the log file's path, so the file cannot be opened as a
    // file.
    if (place == QLatin1String("taken"))
        QVERIFY(QDir().mkpath(manage->logFilePath()));

    // The stderr file stays far below the cap.
    const QString padding(4096, QLatin1Char('p'));
    // Writing one padded line first creates the log file. The FIFO row then has a file to remove,
    // and in the full row the cap, taken from the file's size, lies above anything written to
    // stderr.
    if (full || place == QLatin1String("fifo"))
        manage->info(padding);
    if (place == QLatin1String("fifo")) {
        const QByteArray path = QFile::encodeName(manage->logFilePath());
        QVERIFY(QFile::remove(manage->logFilePath()));
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    }
    const QString written = base.filePath(QStringLiteral("stderr.txt"));
    QString stderrText;
    {
        StderrToFile redirected(written);
        std::unique_ptr<FileSizeCap> cap;
        if (full)
            cap.reset(new FileSizeCap(rlim_t(QFileInfo(manage->logFilePath()).size() + 100)));
        // Three lines after the failure must bring one notice, not three.
        for (int i = 0; i < 3; ++i)
            manage->info(padding);
        // The cap is lifted and the SIGXFSZ handler restored before stderr is read back.
        cap.reset();
        stderrText = redirected.restore();
    }
    manage->setLogFolder(m_folder.path());

    // Only one message starting with log: may appear, and it must name the failure of this row.
    QCOMPARE(stderrText.count(QStringLiteral("log: ")), 1);
    QVERIFY2(stderrText.contains(told), qPrintable(stderrText));
}

// Only a QCoreApplication is made, since no widgets are used.
QTEST_GUILESS_MAIN(tst_VokLogManage)
#include "tst_VokLogManage.moc"
