/*
 * Checks that the crash handler, once installed, writes one report per crash and the process still
 * ends by the original signal. The test program runs itself again with "--crash-child FOLDER
 * KIND", and the child installs the handler and crashes in the chosen way: a bad write, abort,
 * trap, raised signals, or stack overflow on the main thread or on threads started four ways. The
 * parent checks four things: the exit signal, that the report's time-based name falls between
 * start and end, the owner-only permissions, and the report's Signal, Address and Backtrace lines.
 * The name formatter is also checked directly, including how it cuts the name to a small buffer.
 */
#include "OpenUmask.h"
#include "crash/DovCrashHandler.h"

#include "tsk_thread.h"

#include <QtTest>

#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <thread>

// The crashing side: the test program started again with "--crash-child FOLDER KIND".
namespace child {

// Writing to this constant through the cast at the segv branch is what raises SIGSEGV, and its
// printed address is matched against the report's Address line.
const char kReadOnly[] = "read-only";

// Deep enough that nothing is left of the thread's stack for the handler.
int overflowStack(volatile int depth)
{
    // Each call takes 512 bytes of stack, and volatile keeps the array from being optimised away.
    volatile char frame[512];
    frame[0] = char(depth);
    if (depth < 0) // never: only keeps the compiler from seeing an endless recursion
        return frame[0];
    // Adding frame[0] after the call means the call cannot become a tail call, so every level
    // keeps its frame on the stack.
    return overflowStack(depth + 1) + frame[0];
}

// Entry with the pthread signature, used for both the pthread and the tsk_thread_create cases.
void* overflowFromThread(void*)
{
    overflowStack(0);
    return nullptr;
}

// Overflows the stack of a thread started the given way, which never returns.
int overflowOnThread(const char* how)
{
    if (std::strcmp(how, "std::thread") == 0) {
        std::thread([] { overflowStack(0); }).join();
    } else if (std::strcmp(how, "QThread") == 0) {
        std::unique_ptr<QThread> thread(QThread::create([] { overflowStack(0); }));
        thread->start();
        thread->wait();
    } else if (std::strcmp(how, "pthread") == 0) {
        pthread_t thread;
        if (pthread_create(&thread, nullptr, overflowFromThread, nullptr) != 0)
            return 5;
        pthread_join(thread, nullptr);
    } else if (std::strcmp(how, "tinySAK") == 0) {
        tsk_thread_handle_t* thread = nullptr;
        if (tsk_thread_create(&thread, overflowFromThread, nullptr) != 0)
            return 5;
        tsk_thread_join(&thread);
    }
    // Reached only if the thread came back or the way was not recognised; the parent then sees a
    // normal exit and the CrashExit comparison fails.
    return 4;
}

// Exit codes tell failures apart: 3 when install refuses the folder, 4 when nothing crashed, 5
// when a thread could not be created.
int run(const char* folder, const char* kind)
{
    if (!DovCrashHandler::install(QString::fromLocal8Bit(folder)))
        return 3;
    if (std::strcmp(kind, "segv") == 0) {
        volatile char* target = const_cast<char*>(kReadOnly);
        // The address goes to stdout before the write, and the flush matters because the process
        // dies by signal and any buffered output would be lost.
        std::printf("%p\n", static_cast<void*>(const_cast<char*>(kReadOnly)));
        std::fflush(stdout);
        *target = 'x';
    } else if (std::strcmp(kind, "abort") == 0) {
        std::abort();
    } else if (std::strcmp(kind, "ill") == 0) {
        // Expected by the parent to end by SIGILL.
        __builtin_trap();
    } else if (std::strcmp(kind, "fpe") == 0) {
        // SIGFPE and SIGBUS are raised directly instead of being caused by a faulting instruction.
        std::raise(SIGFPE);
    } else if (std::strcmp(kind, "bus") == 0) {
        std::raise(SIGBUS);
    } else if (std::strcmp(kind, "stack") == 0) {
        return overflowStack(0);
    } else if (std::strncmp(kind, "stack on ", 9) == 0) {
        // Skips the nine characters of "stack on " to leave the thread kind.
        return overflowOnThread(kind + 9);
    }
    return 4;
}

} // namespace child

class tst_DovCrashHandler : public QObject
{
    Q_OBJECT

private slots:
    void fileNameFollowsTheTimeFormat_data();
    void fileNameFollowsTheTimeFormat();
    void fileNameIsCutToTheBuffer();
    void unusableFolderIsRefused();
    void crashWritesOneReportAndEndsBySignal_data();
    void crashWritesOneReportAndEndsBySignal();
};

void tst_DovCrashHandler::fileNameFollowsTheTimeFormat_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");
    // The rows cover zero padding of each field, with milliseconds padded to three digits: 45
    // becomes 045, 5 becomes 005.
    QTest::newRow("morning") << QTime(9, 5, 3, 45) << QString("09时05分03秒045.dmp");
    QTest::newRow("midnight") << QTime(0, 0, 0, 0) << QString("00时00分00秒000.dmp");
    QTest::newRow("last millisecond") << QTime(23, 59, 59, 999) << QString("23时59分59秒999.dmp");
    QTest::newRow("afternoon") << QTime(14, 30, 7, 5) << QString("14时30分07秒005.dmp");
}

void tst_DovCrashHandler::fileNameFollowsTheTimeFormat()
{
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    char name[64];
    const std::size_t length = DovCrashHandler::formatFileName(
        name, sizeof name, time.hour(), time.minute(), time.second(), time.msec());
    QCOMPARE(QString::fromUtf8(name), expected);
    QCOMPARE(length, std::strlen(name));
    // Cross-checks the result against Qt's own time format, so the hand-written strings are not
    // the only reference.
    QCOMPARE(QString::fromUtf8(name), time.toString(QStringLiteral("HH时mm分ss秒zzz")) + ".dmp");
}

void tst_DovCrashHandler::fileNameIsCutToTheBuffer()
{
    char name[8];
    // Filling with '#' makes a missing terminator show up as garbage in the comparisons.
    std::memset(name, '#', sizeof name);
    const std::size_t length = DovCrashHandler::formatFileName(name, sizeof name, 9, 5, 3, 45);
    // The full UTF-8 length is returned even when cut: 2+3+2+3+2+3+3+4 = 22 bytes, since each
    // Chinese character takes three.
    QCOMPARE(length, std::strlen("09时05分03秒045.dmp"));
    QCOMPARE(name[sizeof name - 1], '\0');
    // Seven bytes fit before the terminator: "09" (2), "时" (3), "05" (2).
    QCOMPARE(QByteArray(name), QByteArray("09时05"));
}

void tst_DovCrashHandler::unusableFolderIsRefused()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder cannot be created under a regular file, so install refuses; an empty path is
    // refused as well.
    QVERIFY(!DovCrashHandler::install(dir.filePath("file/crashes")));
    QVERIFY(!DovCrashHandler::install(QString()));
}

void tst_DovCrashHandler::crashWritesOneReportAndEndsBySignal_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("name");
    QTest::newRow("write to read-only memory") << "segv" << int(SIGSEGV) << "SIGSEGV";
    QTest::newRow("abort") << "abort" << int(SIGABRT) << "SIGABRT";
    QTest::newRow("illegal instruction") << "ill" << int(SIGILL) << "SIGILL";
    QTest::newRow("floating-point signal") << "fpe" << int(SIGFPE) << "SIGFPE";
    QTest::newRow("bus signal") << "bus" << int(SIGBUS) << "SIGBUS";
    QTest::newRow("stack overflow") << "stack" << int(SIGSEGV) << "SIGSEGV";
    for (const char* how : {"std::thread", "QThread", "pthread", "tinySAK"}) {
        QTest::addRow("stack overflow on a %s thread", how)
            << QStringLiteral("stack on %1").arg(QLatin1String(how)) << int(SIGSEGV) << "SIGSEGV";
    }
}

void tst_DovCrashHandler::crashWritesOneReportAndEndsBySignal()
{
    QFETCH(QString, kind);
    QFETCH(int, signal);
    QFETCH(QString, name);

    QTemporaryDir dir;
    // The space and the two missing levels make install create nested folders, both of which are
    // later checked for mode 0700.
    const QString folder = dir.filePath("app data/crashes");
    QProcess process;
    // No sanitizer runtime lends a thread its own signal stack, as in the program's build.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // Keeps any options already set, joined with ':' as ASAN_OPTIONS expects.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizer + (sanitizer.isEmpty() ? "" : ":") + "use_sigaltstack=0");
    process.setProcessEnvironment(environment);
    // The times before and after bracket the crash, for the range check on the report's name.
    const QTime before = QTime::currentTime();
    // The reports and their folders are the user's alone, whatever the umask.
    {
        OpenUmask open;
        process.start(QCoreApplication::applicationFilePath(), {"--crash-child", folder, kind});
    }
    QVERIFY(process.waitForFinished(60000));
    const QTime after = QTime::currentTime();

    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    // For a crash exit, the test reads the terminating signal from exitCode, so the handler must
    // let the signal end the process.
    QCOMPARE(process.exitCode(), signal);

    const QFileInfoList reports = QDir(folder).entryInfoList(QDir::Files);
    // Exactly one file: a crash that reached the handler twice would leave two reports.
    QCOMPARE(reports.size(), 1);
    const QFileInfo report = reports.first();
    const QRegularExpression form(QStringLiteral("^(\\d\\d)时(\\d\\d)分(\\d\\d)秒(\\d{3})\\.dmp$"));
    const QRegularExpressionMatch match = form.match(report.fileName());
    QVERIFY2(match.hasMatch(), qPrintable(report.fileName()));
    const QTime named(match.captured(1).toInt(), match.captured(2).toInt(),
                      match.captured(3).toInt(), match.captured(4).toInt());
    // When midnight is crossed, before is later than after and the range check is skipped; one
    // millisecond of slack is allowed below before.
    if (before <= after) // the local time of day, unless the run crossed midnight
        QVERIFY2(named >= before.addMSecs(-1) && named <= after, qPrintable(report.fileName()));
    QCOMPARE(report.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QCOMPARE(OpenUmask::modeOf(folder), mode_t(0700));
    QCOMPARE(OpenUmask::modeOf(dir.filePath("app data")), mode_t(0700));

    QFile file(report.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // For example "Signal: 11 (SIGSEGV)\n" on Linux: the number comes from the data row and the
    // name from the name column.
    QVERIFY2(text.startsWith(QString("Signal: %1 (%2)\n").arg(signal).arg(name)), qPrintable(text));
    QVERIFY2(text.contains("\nBacktrace:\n"), qPrintable(text));
    if (kind == "segv") {
        // The trim drops the child's newline, so the handler must print the address in the same %p
        // form.
        const QByteArray address = process.readAllStandardOutput().trimmed();
        QVERIFY2(text.contains("\nAddress: " + QString::fromLatin1(address) + "\n"),
                 qPrintable(text));
    }
    // Real frames of the crashed program, which is this test program.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // section(…, 1) keeps the text after the first Backtrace marker, and the split drops empty
    // lines.
    const QStringList frames = text.section("\nBacktrace:\n", 1).split('\n', Qt::SkipEmptyParts);
    // At least two frames must name this test executable, showing the backtrace holds symbolised
    // frames of the crashed program.
    QVERIFY2(frames.filter(program).size() >= 2, qPrintable(text));
    // The handler also names the report on stderr.
    QVERIFY(process.readAllStandardError().contains(report.fileName().toUtf8()));
}

int main(int argc, char** argv)
{
    // The child path is taken before QCoreApplication is built and needs exactly three arguments
    // after the program name.
    if (argc == 4 && std::strcmp(argv[1], "--crash-child") == 0)
        return child::run(argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    tst_DovCrashHandler test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DovCrashHandler.moc"
