/*
 * Tests the tinysak clock. The default clock never goes backwards over 1000 reads. A manual clock
 * keeps its value until it is advanced, and an injected callback is read afresh on every call
 * through its context pointer. Seconds are whole milliseconds divided by 1000 with the remainder
 * dropped. cleanup puts back the default clock after each test, so a manual or injected clock set
 * by one test never reaches the next.
 */
#include "tsk_time.h"

#include <QtTest>

namespace {
// Returns whatever the uint64_t behind context holds at call time, so changing that variable
// changes what the clock reports.
uint64_t fixedClock(void* context)
{
    return *static_cast<uint64_t*>(context);
}
} // namespace

class tst_tsk_time : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after every test function; the null pair is the same reset that
    // injectedClockIsRead relies on.
    void cleanup() { tsk_time_set_clock(nullptr, nullptr); }
    void systemClockNeverGoesBack();
    void manualClockMovesOnlyWhenAdvanced();
    void injectedClockIsRead();
    void secondsFollowMilliseconds_data();
    void secondsFollowMilliseconds();
};

void tst_tsk_time::systemClockNeverGoesBack()
{
    uint64_t last = tsk_time_now_ms();
    for (int i = 0; i < 1000; ++i) {
        const uint64_t now = tsk_time_now_ms();
        QVERIFY(now >= last);
        last = now;
    }
}

void tst_tsk_time::manualClockMovesOnlyWhenAdvanced()
{
    tsk_time_use_manual_clock(5000);
    QCOMPARE(tsk_time_now_ms(), uint64_t(5000));
    QCOMPARE(tsk_time_now_ms(), uint64_t(5000));
    // Advancing adds to the current value: 5000 + 8000 = 13000.
    tsk_time_advance_ms(8000);
    QCOMPARE(tsk_time_now_ms(), uint64_t(13000));
    // 13000 ms reads as 13 s.
    QCOMPARE(tsk_time_now_s(), uint64_t(13));
}

void tst_tsk_time::injectedClockIsRead()
{
    uint64_t value = 42;
    tsk_time_set_clock(fixedClock, &value);
    QCOMPARE(tsk_time_now_ms(), uint64_t(42));
    value = 43;
    QCOMPARE(tsk_time_now_ms(), uint64_t(43));
    // Unhooks fixedClock before value, which it reads through, goes out of scope.
    tsk_time_set_clock(nullptr, &value);
}

void tst_tsk_time::secondsFollowMilliseconds_data()
{
    QTest::addColumn<quint64>("ms");
    QTest::addColumn<quint64>("seconds");
    QTest::newRow("zero") << quint64(0) << quint64(0);
    // 999 ms gives 0 s, so seconds are truncated, not rounded.
    QTest::newRow("just below a second") << quint64(999) << quint64(0);
    QTest::newRow("one second") << quint64(1000) << quint64(1);
    // 86400123 ms drops its 123 ms remainder and gives 86400 s.
    QTest::newRow("large") << quint64(86400123) << quint64(86400);
}

void tst_tsk_time::secondsFollowMilliseconds()
{
    QFETCH(quint64, ms);
    QFETCH(quint64, seconds);
    // The manual clock is set to the row's milliseconds so that tsk_time_now_s reads exactly that
    // value.
    tsk_time_use_manual_clock(ms);
    QCOMPARE(tsk_time_now_s(), seconds);
}

QTEST_GUILESS_MAIN(tst_tsk_time)
#include "tst_tsk_time.moc"
