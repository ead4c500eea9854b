/*
 * Checks Tsk::TaskThread: posted tasks run one after another on the thread's own thread in posting
 * order, a delayed task waits behind a later immediate one, and stop() lets the running task
 * finish, drops what is pending and refuses new posts. Promises hand results back to the test
 * thread, and a mutex guards the vectors the tasks fill.
 */
#include "TskTaskThread.h"

#include <QtTest>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

class tst_TskTaskThread : public QObject
{
    Q_OBJECT

private slots:
    void runsTasksOnItsOwnThreadInOrder();
    void delayedTaskRunsAfterEarlierDue();
    void stopDropsPendingAndRefusesNew();
};

void tst_TskTaskThread::runsTasksOnItsOwnThreadInOrder()
{
    Tsk::TaskThread thread;
    std::mutex mutex;
    std::vector<int> order;
    std::promise<std::thread::id> ranOn;
    for (int i = 0; i < 5; ++i) {
        QVERIFY(thread.post([&, i] {
            std::lock_guard<std::mutex> lock(mutex);
            order.push_back(i);
        }));
    }
    // Posted last, so once its promise is set every earlier task has run, given in-order
    // execution.
    thread.post([&] { ranOn.set_value(std::this_thread::get_id()); });
    const std::thread::id id = ranOn.get_future().get();
    QVERIFY(id != std::this_thread::get_id());
    QVERIFY(id == thread.id());
    QVERIFY(!thread.isCurrent());
    std::lock_guard<std::mutex> lock(mutex);
    QCOMPARE(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

void tst_TskTaskThread::delayedTaskRunsAfterEarlierDue()
{
    Tsk::TaskThread thread;
    std::mutex mutex;
    std::vector<int> order;
    std::promise<void> done;
    // Posted first but with a delay, so the immediate task posted after it must run first.
    thread.post(
        [&] {
            std::lock_guard<std::mutex> lock(mutex);
            order.push_back(2);
            done.set_value();
        },
        30);
    thread.post([&] {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(1);
    });
    done.get_future().wait();
    std::lock_guard<std::mutex> lock(mutex);
    QCOMPARE(order, (std::vector<int>{1, 2}));
}

void tst_TskTaskThread::stopDropsPendingAndRefusesNew()
{
    std::atomic<int> ran{0};
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    Tsk::TaskThread thread;
    thread.post([&] {
        started.set_value();
        released.wait();
        ++ran;
    });
    // Both stay pending behind the blocked task, one due at once and one far off; neither may run.
    thread.post([&] { ++ran; }, 0);
    thread.post([&] { ++ran; }, 60000);
    started.get_future().wait();
    // Release the running task only once stop() has begun (post is refused from then on).
    std::thread releaser([&] {
        // Posts keep succeeding until stop() begins; tasks accepted meanwhile pile up as pending
        // and must be dropped as well, so ran ends at 1.
        while (thread.post([&] { ++ran; }))
            std::this_thread::yield();
        release.set_value();
    });
    thread.stop(); // waits for the running task, drops the two pending ones
    releaser.join();
    QCOMPARE(ran.load(), 1);
    QVERIFY(!thread.post([&] { ++ran; }));
}

QTEST_GUILESS_MAIN(tst_TskTaskThread)
#include "tst_TskTaskThread.moc"
