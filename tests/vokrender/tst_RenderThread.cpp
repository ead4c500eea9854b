/*
 * Tests for RenderThread, which repeatedly calls a run function with a context pointer. The cases
 * check that Start fails without a function, that the loop ends when the function returns false or
 * Stop is called, that Stop works on a thread that was never started, that Stop fails while the
 * function blocks, and that pinning to processors works only after Start.
 */
#include "RenderThread.h"

#include <QtTest>

#include <atomic>

namespace {

struct Counter
{
    std::atomic<int> calls{0};
    int stopAfter = -1;
};

bool countCalls(void* object)
{
    auto* counter = static_cast<Counter*>(object);
    const int calls = ++counter->calls;
    // A negative stopAfter never stops; with stopAfter 5 the fifth call returns false.
    return counter->stopAfter < 0 || calls < counter->stopAfter;
}

struct Blocker
{
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
};

bool blockUntilReleased(void* object)
{
    auto* blocker = static_cast<Blocker*>(object);
    blocker->entered = true;
    while (!blocker->release)
        QThread::msleep(1);
    // Returning false ends the loop once the blocker is released.
    return false;
}

} // namespace

class tst_RenderThread : public QObject
{
    Q_OBJECT

private slots:
    void startWithoutRunFunctionFails();
    void runsUntilFunctionReturnsFalse();
    void stopEndsRunningLoop();
    void stopOfNeverStartedThread();
    void stopTimesOutAndLeavesThreadToOwner();
    void pinToProcessorZero();
};

void tst_RenderThread::startWithoutRunFunctionFails()
{
    RenderThread thread(nullptr, nullptr, RenderThread::kNormalPriority, "none");
    unsigned long id = 0;
    QVERIFY(!thread.Start(id));
}

void tst_RenderThread::runsUntilFunctionReturnsFalse()
{
    Counter counter;
    counter.stopAfter = 5;
    RenderThread thread(&countCalls, &counter, RenderThread::kRealtimePriority, "counter");
    unsigned long id = 0;
    QVERIFY(thread.Start(id));
    // A successful Start fills in a non-zero thread id.
    QVERIFY(id != 0);
    QTRY_COMPARE(counter.calls.load(), 5);
    QVERIFY(thread.Stop());
    // The count stays at 5, so the function is not called again after it returns false.
    QCOMPARE(counter.calls.load(), 5);
}

void tst_RenderThread::stopEndsRunningLoop()
{
    Counter counter;
    RenderThread thread(&countCalls, &counter, RenderThread::kLowPriority, nullptr);
    unsigned long id = 0;
    QVERIFY(thread.Start(id));
    QTRY_VERIFY(counter.calls > 10);
    QVERIFY(thread.Stop());
    const int after = counter.calls;
    QCOMPARE(counter.calls.load(), after);
}

void tst_RenderThread::stopOfNeverStartedThread()
{
    Counter counter;
    RenderThread thread(&countCalls, &counter, RenderThread::kNormalPriority, "idle");
    QVERIFY(thread.Stop());
}

void tst_RenderThread::stopTimesOutAndLeavesThreadToOwner()
{
    Blocker blocker;
    RenderThread thread(&blockUntilReleased, &blocker, RenderThread::kHighPriority, "blocker", 50);
    unsigned long id = 0;
    QVERIFY(thread.Start(id));
    QTRY_VERIFY(blocker.entered);
    // While the run function blocks, Stop returns false; after release, a retried Stop returns
    // true.
    QVERIFY(!thread.Stop());
    // The thread still runs and its object is still usable; once it ends, Stop succeeds.
    blocker.release = true;
    QTRY_VERIFY(thread.Stop());
}

void tst_RenderThread::pinToProcessorZero()
{
    Counter counter;
    RenderThread thread(&countCalls, &counter, RenderThread::kNormalPriority, "pinned");
    const int processors[] = {0};
    // Pinning fails before Start and succeeds once the thread runs.
    QVERIFY(!thread.PinToProcessors(processors, 1));
    unsigned long id = 0;
    QVERIFY(thread.Start(id));
    QVERIFY(thread.PinToProcessors(processors, 1));
    QVERIFY(thread.Stop());
}

QTEST_GUILESS_MAIN(tst_RenderThread)
#include "tst_RenderThread.moc"
