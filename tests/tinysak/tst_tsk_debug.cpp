/*
 * Checks the tsk_debug logging functions by routing all four levels to collect, which appends each
 * finished line to m_lines. The tests cover level gating, the exact text of info and error lines,
 * cutting of an overlong line, and that concurrent callers never mix within a line. init installs
 * the callbacks and clears the lines before each test, and cleanup resets the logger after it.
 */
#include "tsk_debug.h"

#include <QtTest>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Lines
{
    std::mutex mutex;
    std::vector<std::string> lines;
};

void collect(const void* arg, const char* line)
{
    // The data set by tsk_debug_set_arg_data comes back as const void*, so const is cast away to
    // append.
    auto* lines = static_cast<Lines*>(const_cast<void*>(arg));
    // The lock lets threadsGetWholeLines report from several threads at once.
    std::lock_guard<std::mutex> lock(lines->mutex);
    lines->lines.emplace_back(line);
}

} // namespace

class tst_tsk_debug : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { tsk_debug_reset(); }
    void levelGatesMessages_data();
    void levelGatesMessages();
    void errorLineCarriesLocation();
    void longLineIsCut();
    void threadsGetWholeLines();

private:
    Lines m_lines;
};

void tst_tsk_debug::init()
{
    m_lines.lines.clear();
    tsk_debug_set_arg_data(&m_lines);
    tsk_debug_set_info_cb(collect);
    tsk_debug_set_warn_cb(collect);
    tsk_debug_set_error_cb(collect);
    tsk_debug_set_fatal_cb(collect);
}

void tst_tsk_debug::levelGatesMessages_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("lines"); // of one info, one warning, one error, one fatal
    // Each level admits itself and every more severe one: at error, the error and fatal messages
    // pass, giving 2.
    QTest::newRow("none") << int(TSK_DEBUG_LEVEL_NONE) << 0;
    QTest::newRow("fatal") << int(TSK_DEBUG_LEVEL_FATAL) << 1;
    QTest::newRow("error") << int(TSK_DEBUG_LEVEL_ERROR) << 2;
    QTest::newRow("warn") << int(TSK_DEBUG_LEVEL_WARN) << 3;
    QTest::newRow("info") << int(TSK_DEBUG_LEVEL_INFO) << 4;
}

void tst_tsk_debug::levelGatesMessages()
{
    QFETCH(int, level);
    QFETCH(int, lines);
    tsk_debug_set_level(level);
    tsk_debug_info("i %d", 1);
    tsk_debug_warn("w");
    // The first three arguments are the function, the file and the line.
    tsk_debug_error("f", "file", 1, "e");
    tsk_debug_fatal("f", "file", 1, "x");
    QCOMPARE(int(m_lines.lines.size()), lines);
}

void tst_tsk_debug::errorLineCarriesLocation()
{
    tsk_debug_set_level(TSK_DEBUG_LEVEL_INFO);
    tsk_debug_info("Call %s Start, time=%ld..", "Init", 12L);
    tsk_debug_error("VokEngine_InitMC", "src\\middleware", 77u, "count=%d", 0);
    QCOMPARE(m_lines.lines.size(), size_t(2));
    QCOMPARE(QString::fromStdString(m_lines.lines[0]),
             QString("*INFO: Call Init Start, time=12.."));
    QCOMPARE(QString::fromStdString(m_lines.lines[1]),
             QString("***ERROR: function: \"VokEngine_InitMC()\" \nfile: \"src\\middleware\" \n"
                     "line: \"77\" \nMSG: count=0"));
}

void tst_tsk_debug::longLineIsCut()
{
    tsk_debug_set_level(TSK_DEBUG_LEVEL_INFO);
    const std::string big(10000, 'x');
    tsk_debug_info("%s", big.c_str());
    QCOMPARE(m_lines.lines.size(), size_t(1));
    // The 10000 characters plus the prefix exceed the limit, so the line comes out at
    // TSK_DEBUG_LINE_MAX - 1 characters.
    QCOMPARE(m_lines.lines[0].size(), size_t(TSK_DEBUG_LINE_MAX - 1));
}

void tst_tsk_debug::threadsGetWholeLines()
{
    tsk_debug_set_level(TSK_DEBUG_LEVEL_INFO);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                tsk_debug_info("thread=%d line=%d tail", t, i);
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Four threads of 200 lines each make 800: none lost.
    QCOMPARE(m_lines.lines.size(), size_t(800));
    for (const std::string& line : m_lines.lines) {
        // A line that starts with the prefix and ends with its own tail was neither split nor
        // mixed with another.
        QVERIFY2(line.rfind("*INFO: thread=", 0) == 0, line.c_str());
        QVERIFY2(line.size() > 5 && line.compare(line.size() - 5, 5, " tail") == 0, line.c_str());
    }
}

QTEST_GUILESS_MAIN(tst_tsk_debug)
#include "tst_tsk_debug.moc"
