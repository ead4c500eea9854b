/*
 * Tests EngineLog, which opens a log file under a given base folder and receives the lines written
 * through VOK_INFO and VOK_ERROR. Each test opens a log in a temporary folder, writes through the
 * macros, closes it, and reads the file back to check names, the three welcome lines and the exact
 * line formats. vokLogArea is checked on its own, as the part of a source path that error lines
 * report. Four writing threads check that lines are never torn, and a blocked folder checks that
 * open fails. cleanup resets the tsk debug state, so a level or callback left by one test never
 * reaches the next.
 */
#include "EngineLog.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>
#include <vector>

namespace {

// Reads the whole file as UTF-8 and splits it on newlines, skipping empty parts, so the trailing
// newline adds no entry; an unreadable file gives an empty list, which makes the line-count checks
// fail instead of indexing past the end.
QStringList fileLines(const std::filesystem::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class tst_EngineLog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void fileNameAndWelcomeLines();
    void lineFormats_data();
    void lineFormats();
    void sourceArea_data();
    void sourceArea();
    void fourThreadsGiveWholeLines();
    void unwritableFolderLeavesNoFile();
};

void tst_EngineLog::cleanup()
{
    // Opening a log sets the tsk debug level, as the INFO check below shows, so it is reset after
    // every test.
    tsk_debug_reset();
}

void tst_EngineLog::fileNameAndWelcomeLines()
{
    QTemporaryDir dir;
    // A fixed start time makes the stamp predictable; QDateTime formats it in local time, so the
    // expected file name and running-time line use the same clock as the log.
    const std::time_t start = 1700000000;
    const QString stamp = QDateTime::fromSecsSinceEpoch(start).toString(
        QStringLiteral("yyyy-MM-dd-HH.mm.ss"));
    EngineLog log;
    QVERIFY(log.open(dir.path().toStdString(), start));
    QVERIFY(log.isOpen());
    QCOMPARE(QString::fromStdString(log.filePath().string()),
             dir.filePath(QStringLiteral("logs/vok/vokengine_log-%1.log").arg(stamp)));
    // A successful open also raises the shared tsk debug level to INFO, which is why cleanup must
    // reset it.
    QCOMPARE(tsk_debug_get_level(), int(TSK_DEBUG_LEVEL_INFO));
    log.close();
    QVERIFY(!log.isOpen());
    const QStringList lines = fileLines(log.filePath());
    // Exactly three lines after open and close: the welcome banner, the version line and the
    // running-time line.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0],
             QStringLiteral(
                 "*INFO: *****************************welcome********************************"));
    // Only the version line's fixed start and its closing parenthesis are checked; what stands
    // between them is not compared.
    QVERIFY2(lines[1].startsWith(QStringLiteral("*INFO: VokEngine Version: 0.5.33 Build:  ")),
             qPrintable(lines[1]));
    QVERIFY(lines[1].endsWith(QLatin1Char(')')));
    QCOMPARE(lines[2], QStringLiteral("*INFO: VokEngine Runing Time: %1.").arg(stamp));
}

void tst_EngineLog::lineFormats_data()
{
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("expected");
    QTest::newRow("information") << false << "*INFO: hello 5";
    QTest::newRow("error") << true
                           << "***ERROR: function: \"lineFormats()\" \nfile: \"src\\middleware\" "
                              "\nline: \"%1\" \nMSG: hello 5";
}

void tst_EngineLog::lineFormats()
{
    QFETCH(bool, error);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    EngineLog log;
    QVERIFY(log.open(dir.path().toStdString(), 1700000000));
    int line = 0;
    if (error) {
        // Records the number of the line holding VOK_ERROR, since the error format reports the
        // line where the macro stands and the expected text's %1 is filled with it.
        line = __LINE__ + 1;
        VOK_ERROR("hello %d", 5);
    } else {
        VOK_INFO("hello %d", 5);
    }
    log.close();
    VOK_INFO("after close"); // no longer reaches the file
    QFile file(QString::fromStdString(log.filePath().string()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QString want = error ? expected.arg(line) : expected;
    // The written line must be the last in the file, so the text has to end with it plus its
    // newline; the line logged after close would otherwise follow it.
    QVERIFY2(text.endsWith(want + QLatin1Char('\n')), qPrintable(text));
}

void tst_EngineLog::sourceArea_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("area");
    // The area is "src\\" plus the folder under src for the two folders shown; a path with
    // neither, such as a bare file name, falls back to src\\middleware.
    QTest::newRow("C API") << "/x/libs/vokengine/src/middleware/VokEngineApi.cpp"
                           << "src\\middleware";
    QTest::newRow("sink") << "/x/libs/vokengine/src/events_scm/SCMCallBack.cpp"
                          << "src\\events_scm";
    QTest::newRow("other") << "tst_EngineLog.cpp"
                           << "src\\middleware";
}

void tst_EngineLog::sourceArea()
{
    QFETCH(QString, file);
    QFETCH(QString, area);
    QCOMPARE(QString(vokLogArea(file.toUtf8().constData())), area);
}

void tst_EngineLog::fourThreadsGiveWholeLines()
{
    QTemporaryDir dir;
    EngineLog log;
    QVERIFY(log.open(dir.path().toStdString(), 1700000000));
    // Four threads each write 300 lines padded with 500 characters, long enough that two writes
    // not kept apart would be likely to mix inside one line.
    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    const std::string padding(500, 'p');
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &padding] {
            for (int i = 0; i < kLines; ++i)
                VOK_INFO("thread %d line %d %s end", t, i, padding.c_str());
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    log.close();

    QStringList lines = fileLines(log.filePath());
    // Three welcome lines plus 4 × 300 = 1200 written lines.
    QCOMPARE(lines.size(), 3 + kThreads * kLines);
    int next[kThreads] = {};
    const QRegularExpression whole(
        QStringLiteral("^\\*INFO: thread (\\d) line (\\d+) p{500} end$"));
    // The first three lines are the welcome lines; every later line must match the whole-line
    // pattern, so a mixed or cut line fails here.
    for (const QString& line : lines.mid(3)) {
        const QRegularExpressionMatch match = whole.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line.left(80)));
        const int t = match.captured(1).toInt();
        // Lines of different threads may interleave, but each thread's own numbers must come 0, 1,
        // 2 … in order.
        QCOMPARE(match.captured(2).toInt(), next[t]++); // each thread's lines in order
    }
}

void tst_EngineLog::unwritableFolderLeavesNoFile()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("logs")));
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    EngineLog log;
    // open returns false when the logs folder cannot be made, and the log stays closed.
    QVERIFY(!log.open(dir.path().toStdString(), 1700000000));
    QVERIFY(!log.isOpen());
    // Logging with no file open must still be callable without crashing the test.
    VOK_INFO("goes to the standard error stream");
}

QTEST_GUILESS_MAIN(tst_EngineLog)
#include "tst_EngineLog.moc"
