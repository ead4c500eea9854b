/*
 * Qt tests for the tinysak thread and mutex wrappers. Four threads add to one shared Counter under
 * a mutex, and a second lock from the same thread must succeed. Join and create must refuse null
 * arguments, and a created thread must run apart from its caller. A queued count of forced create
 * failures is used up one per call. Counter is the argument handed to each worker function, and
 * every test creates and joins its own threads, so no state carries over between tests.
 */
#include "tsk_mutex.h"
#include "tsk_thread.h"

#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// State handed to the worker functions through their void* argument; the test keeps ownership and
// reads it only after joining.
struct Counter
{
    tsk_mutex_handle_t* mutex = nullptr;
    long value = 0;
    // Atomic because the worker thread writes it while the test thread may read it.
    std::atomic<bool> ranOnOwnThread{false};
    tsk_thread_handle_t* self = nullptr;
};

void* addMany(void* arg)
{
    auto* counter = static_cast<Counter*>(arg);
    // Each worker adds 10000, so four workers must total 40000; the lock around each increment
    // keeps concurrent increments from being lost.
    for (int i = 0; i < 10000; ++i) {
        tsk_mutex_lock(counter->mutex);
        ++counter->value;
        tsk_mutex_unlock(counter->mutex);
    }
    return nullptr;
}

void* noteThread(void* arg)
{
    auto* counter = static_cast<Counter*>(arg);
    counter->ranOnOwnThread = true;
    return nullptr;
}

} // namespace

class tst_tsk_thread : public QObject
{
    Q_OBJECT

private slots:
    void threadsShareCounterUnderMutex();
    void mutexIsRecursive();
    void joinRefusesNullAndClearsHandle();
    void threadRunsOffTheCaller();
    void orderedFailuresAreUsedUp();
};

void tst_tsk_thread::threadsShareCounterUnderMutex()
{
    Counter counter;
    counter.mutex = tsk_mutex_create();
    // Zero-initialised so each handle starts null before tsk_thread_create fills it in.
    tsk_thread_handle_t* threads[4] = {};
    for (auto& thread : threads)
        QCOMPARE(tsk_thread_create(&thread, addMany, &counter), 0);
    for (auto& thread : threads)
        QCOMPARE(tsk_thread_join(&thread), 0);
    // Four threads times 10000 increments each.
    QCOMPARE(counter.value, 40000L);
    tsk_mutex_destroy(&counter.mutex);
    // Destroy takes the handle's address and leaves it null.
    QCOMPARE(counter.mutex, nullptr);
}

void tst_tsk_thread::mutexIsRecursive()
{
    tsk_mutex_handle_t* mutex = tsk_mutex_create();
    // Locking twice on one thread returns 0 both times rather than blocking, and two unlocks
    // balance the two locks.
    QCOMPARE(tsk_mutex_lock(mutex), 0);
    QCOMPARE(tsk_mutex_lock(mutex), 0);
    QCOMPARE(tsk_mutex_unlock(mutex), 0);
    QCOMPARE(tsk_mutex_unlock(mutex), 0);
    tsk_mutex_destroy(&mutex);
    // A null mutex is refused with -1 by both lock and unlock.
    QCOMPARE(tsk_mutex_lock(nullptr), -1);
    QCOMPARE(tsk_mutex_unlock(nullptr), -1);
}

void tst_tsk_thread::joinRefusesNullAndClearsHandle()
{
    tsk_thread_handle_t* none = nullptr;
    // Both a null handle and a null pointer to a handle give -1.
    QCOMPARE(tsk_thread_join(&none), -1);
    QCOMPARE(tsk_thread_join(nullptr), -1);
    // Create refuses a null place for the handle as well as a null thread function.
    QCOMPARE(tsk_thread_create(nullptr, noteThread, nullptr), -1);
    QCOMPARE(tsk_thread_create(&none, nullptr, nullptr), -1);
}

void tst_tsk_thread::threadRunsOffTheCaller()
{
    Counter counter;
    tsk_thread_handle_t* thread = nullptr;
    QCOMPARE(tsk_thread_create(&thread, noteThread, &counter), 0);
    // Asked from the test thread, the new thread is not the current one.
    QVERIFY(!tsk_thread_is_current(thread));
    QCOMPARE(tsk_thread_join(&thread), 0);
    QVERIFY(counter.ranOnOwnThread);
    // A successful join also clears the caller's handle.
    QCOMPARE(thread, nullptr);
}

void tst_tsk_thread::orderedFailuresAreUsedUp()
{
    Counter counter;
    tsk_thread_handle_t* handle = nullptr;
    // The next two creates fail and leave the handle null; the third succeeds, which shows the
    // count is used up.
    tsk_thread_fail_next_creates(2);
    QCOMPARE(tsk_thread_create(&handle, noteThread, &counter), -1);
    QCOMPARE(tsk_thread_create(&handle, noteThread, &counter), -1);
    QCOMPARE(handle, nullptr);
    QCOMPARE(tsk_thread_create(&handle, noteThread, &counter), 0);
    QCOMPARE(tsk_thread_join(&handle), 0);
    QVERIFY(counter.ranOnOwnThread);
}

QTEST_GUILESS_MAIN(tst_tsk_thread)
#include "tst_tsk_thread.moc"
