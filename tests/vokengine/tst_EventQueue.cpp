/*
 * Tests EventQueue, a queue of EngineEvent records that push fills from any thread and process
 * hands, oldest first, to a callback. A queue is built from a name, a function sorting ids into
 * ordinary, repeated and state-change kinds, an optional function giving a record's state key, a
 * capacity, a per-kind bound for repeated records and a reserve kept for state changes. Table
 * tests run a string of step letters through runSteps and compare the values handled, droppedCount
 * and the error lines the queue logs, with a manual clock deciding when a burst of drops ends.
 * cleanup resets logging, the clock and the captured lines.
 */
#include "EventQueue.h"
#include "UserEvent.h"
#include "tsk_debug.h"
#include "tsk_time.h"

#include <QtTest>

#include <mutex>
#include <thread>
#include <vector>

class tst_EventQueue : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void firstInFirstOut();
    void clearFreesEveryRecord();
    void concurrentPushersKeepTheirOrder();
    void processTakesUpToItsBound();
    void boundsDropRecordsAndLogEachBurstOnce_data();
    void boundsDropRecordsAndLogEachBurstOnce();
    void latestStateReplacesTheOneWaiting_data();
    void latestStateReplacesTheOneWaiting();
    void dropTakesOutTheNamedRecords_data();
    void dropTakesOutTheNamedRecords();
};

namespace {

// recordError may be called from whichever thread logs, so the captured lines are guarded by this
// mutex.
std::mutex g_errorsMutex;
QStringList g_errors;

void recordError(const void*, const char* line)
{
    std::lock_guard<std::mutex> lock(g_errorsMutex);
    g_errors << QString::fromUtf8(line);
}

// Here events 5019 (a mark) and 5009 (a raised hand) are repeated, 5003 (a join) is a
// state change, the rest ordinary.
EventQueue::Kind kindOf(int32_t id)
{
    if (id == 5019 || id == 5009)
        return EventQueue::Kind::Repeated;
    return id == 5003 ? EventQueue::Kind::StateChange : EventQueue::Kind::Ordinary;
}

// Here events 5012 and 5013 (mute on and off) only carry the mute state of their terminal.
bool stateOf(const EngineEvent& event, EventQueue::StateKey* key)
{
    // Both mute ids give the same key {1, termId}, so a mute off replaces a waiting mute on of the
    // same terminal and the other way round; every other id has no state key.
    if (event.id != 5012 && event.id != 5013)
        return false;
    *key = {1, static_cast<const UserEvent&>(event).termId};
    return true;
}

// The record each step letter pushes.
std::unique_ptr<UserEvent> stepEvent(QChar step)
{
    // Letters not listed, such as "n", push id 5001, which kindOf treats as ordinary.
    const char letter = step.toLatin1();
    int32_t id = 5001;
    if (letter == 'm')
        id = 5019;
    else if (letter == 'h')
        id = 5009;
    else if (letter == 's')
        id = 5003;
    else if (letter == 'a' || letter == 'c')
        id = 5012;
    else if (letter == 'b')
        id = 5013;
    auto event = std::make_unique<UserEvent>(id);
    // Only "c" uses terminal 2, so a drop of terminal 1 keeps just the "c" records.
    event->termId = letter == 'c' ? 2 : 1;
    return event;
}

// Runs the steps of a table (see its rows) on queue; what the "p" steps and the draining
// of the queue handled, by the steps that pushed them.
QList<int> runSteps(EventQueue& queue, const QString& steps, int capacity)
{
    // Each pushed record carries its step index, counted over all letters, so "anb" pushes values
    // 0, 1 and 2.
    QList<int> handled;
    const auto record = [&handled](EngineEvent& event) {
        handled << static_cast<UserEvent&>(event).value;
    };
    for (int step = 0; step < steps.size(); ++step) {
        if (steps.at(step) == QLatin1Char('p')) {
            // A "p" step must handle exactly one record; anything else ends the run with {-1}, so
            // a wrong count shows up as a mismatch in the handled column.
            if (queue.process(record) != 1)
                return {-1};
            continue;
        }
        if (steps.at(step) == QLatin1Char('w')) {
            // Advancing the manual clock by kBurstQuietMs makes the next drop or push come after a
            // quiet spell.
            tsk_time_advance_ms(EventQueue::kBurstQuietMs);
            continue;
        }
        if (steps.at(step) == QLatin1Char('d')) {
            queue.drop([](const EngineEvent& event) {
                return static_cast<const UserEvent&>(event).termId == 1;
            });
            continue;
        }
        std::unique_ptr<UserEvent> event = stepEvent(steps.at(step));
        event->value = step;
        queue.push(std::move(event));
        // A queue holding more than its capacity ends the run with {-2}.
        if (queue.count() > capacity)
            return {-2};
    }
    // Drains with a bound of 100 per call until a call handles nothing, appending to the same list
    // after the "p" steps.
    while (queue.process(record, 100) > 0) { }
    return handled;
}

} // namespace

void tst_EventQueue::cleanup()
{
    tsk_debug_reset();
    // Passing null restores the real clock after tests that used the manual one.
    tsk_time_set_clock(nullptr, nullptr);
    std::lock_guard<std::mutex> lock(g_errorsMutex);
    g_errors.clear();
}

void tst_EventQueue::firstInFirstOut()
{
    EventQueue queue;
    QVERIFY(queue.isEmpty());
    // process on an empty queue calls nothing and returns zero.
    QVERIFY(!queue.process([](EngineEvent&) { QFAIL("nothing to handle"); }));
    // push rejects a null record with -1 and returns 0 for an accepted one.
    QCOMPARE(queue.push(nullptr), -1);
    for (int id : {5009, 5001, 5020}) {
        auto event = std::make_unique<UserEvent>(id);
        event->text = std::string(100, 't'); // freed with the record
        QCOMPARE(queue.push(std::move(event)), 0);
    }
    QCOMPARE(queue.count(), 3);
    std::vector<int> order;
    // Each call returns how many records it handled, zero once the queue is empty, which ends the
    // loop.
    while (queue.process([&order](EngineEvent& event) { order.push_back(event.id); })) { }
    QCOMPARE(order, (std::vector<int>{5009, 5001, 5020}));
    QVERIFY(queue.isEmpty());
}

void tst_EventQueue::clearFreesEveryRecord()
{
    EventQueue queue;
    for (int i = 0; i < 10; ++i) {
        auto event = std::make_unique<UserEvent>(5020);
        // Filling vectors and strings gives each record memory of its own, so any record clear
        // left behind would show as a leak.
        event->targets.assign(50, i);
        event->relays.assign(3, std::string(64, 'r'));
        QCOMPARE(queue.push(std::move(event)), 0);
    }
    queue.clear(); // the leak checker sees anything left behind
    QVERIFY(queue.isEmpty());
    QCOMPARE(queue.count(), 0);
}

void tst_EventQueue::concurrentPushersKeepTheirOrder()
{
    EventQueue queue;
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::thread> pushers;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread pushes ids 5001 + t with values 0 to 499, so the consumer can tell threads
        // apart and check each one's order.
        pushers.emplace_back([&queue, t] {
            for (int i = 0; i < kEach; ++i) {
                auto event = std::make_unique<UserEvent>(5001 + t);
                event->value = i;
                queue.push(std::move(event));
            }
        });
    }
    int next[kThreads] = {};
    int handled = 0;
    bool inOrder = true;
    // The consumer runs while the pushers still push; order is collected in a flag rather than
    // checked inside the callback, so the loop always finishes and the threads are joined before
    // any check can leave the test.
    while (handled < kThreads * kEach) {
        queue.process([&](EngineEvent& event) {
            auto& user = static_cast<UserEvent&>(event);
            inOrder = inOrder && user.value == next[user.id - 5001]++;
            ++handled;
        });
    }
    for (std::thread& pusher : pushers)
        pusher.join();
    QVERIFY(inOrder);
    QVERIFY(queue.isEmpty());
}

void tst_EventQueue::processTakesUpToItsBound()
{
    EventQueue queue;
    for (int i = 0; i < 10; ++i) {
        auto event = std::make_unique<UserEvent>(5001);
        event->value = i;
        QCOMPARE(queue.push(std::move(event)), 0);
    }
    std::vector<int> handled;
    const auto record = [&handled](EngineEvent& event) {
        handled.push_back(static_cast<UserEvent&>(event).value);
    };
    // A bound of 4 hands over 4 of the 10 records and leaves 6; a bound of 100 then takes only the
    // 6 that remain.
    QCOMPARE(queue.process(record, 4), 4);
    QCOMPARE(queue.count(), 6);
    QCOMPARE(queue.process(record, 100), 6);
    QCOMPARE(queue.process(record, 100), 0);
    QCOMPARE(handled, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

void tst_EventQueue::boundsDropRecordsAndLogEachBurstOnce_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("bulkCapacity");
    QTest::addColumn<int>("reserve");
    // "m" pushes a mark and "h" a raised hand (both repeated), "s" a state change, "n"
    // another record, "p" handles one, "w" lets a quiet spell pass; each pushed record
    // carries the number of its step.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("handled"); // by "p" steps, then by draining the queue
    QTest::addColumn<int>("dropped");
    QTest::addColumn<int>("errorLines");

    // Capacity 8, bound 2: marks 0 and 1 are queued, marks 2 and 3 pass the bound and are dropped,
    // record 4 is queued; the two drops make one burst and one line.
    QTest::newRow("marks past their bound")
        << 8 << 2 << 0 << "mmmmn" << QList<int>{0, 1, 4} << 2 << 1;
    QTest::newRow("records past the capacity")
        << 3 << 2 << 0 << "nnnnm" << QList<int>{0, 1, 2} << 2 << 2;
    // Capacity 2: record 2 is dropped, "p" frees room, record 4 is queued and record 5 dropped; no
    // quiet spell passed, so both drops belong to one burst with one line.
    QTest::newRow("a burst goes on while drops come close together")
        << 2 << 2 << 0 << "nnnpnn" << QList<int>{0, 1, 4} << 2 << 1;
    // As above, but a quiet spell passes before record 5 is queued, and record 6 is dropped again,
    // giving three lines.
    QTest::newRow("a burst ends with a record after a quiet spell")
        << 2 << 2 << 0 << "nnnpwnn" << QList<int>{0, 1, 5} << 2 << 3;
    QTest::newRow("a drop after a quiet spell starts another burst")
        << 2 << 2 << 0 << "nnnwn" << QList<int>{0, 1} << 2 << 3;
    QTest::newRow("room for marks comes back as marks are taken")
        << 8 << 1 << 0 << "mmpmn" << QList<int>{0, 3, 4} << 1 << 1;
    QTest::newRow("each repeated kind has its own bound")
        << 8 << 2 << 0 << "mmmhhmn" << QList<int>{0, 1, 3, 4, 6} << 2 << 1;
    QTest::newRow("a run of marks goes on past other records")
        << 8 << 1 << 0 << "mmnmhm" << QList<int>{0, 2, 4} << 3 << 1;
    // Capacity 6 with reserve 2 leaves four places to other records: marks 0 to 3 fill them, mark
    // 4 and hand 5 are dropped, and state change 6 still takes a reserved place.
    QTest::newRow("repeated records leave the reserve to state changes")
        << 6 << 8 << 2 << "mmmmmhs" << QList<int>{0, 1, 2, 3, 6} << 2 << 2;
    QTest::newRow("other records leave the reserve to state changes")
        << 4 << 8 << 2 << "nnnsss" << QList<int>{0, 1, 3, 4} << 2 << 2;
    // The reserve gives state changes no room past the capacity: with capacity 2, state change 2
    // is dropped until "p" frees a place for state change 4.
    QTest::newRow("state changes are bounded by the capacity")
        << 2 << 8 << 2 << "sssps" << QList<int>{0, 1, 4} << 1 << 1;
    QTest::newRow("within the bounds") << 4 << 2 << 0 << "mnmn" << QList<int>{0, 1, 2, 3} << 0 << 0;
}

void tst_EventQueue::boundsDropRecordsAndLogEachBurstOnce()
{
    QFETCH(int, capacity);
    QFETCH(int, bulkCapacity);
    QFETCH(int, reserve);
    QFETCH(QString, steps);
    QFETCH(int, dropped);
    QFETCH(int, errorLines);

    tsk_debug_set_error_cb(recordError);
    // The manual clock starts at 5000 and moves only on "w" steps, so whether drops are close
    // together never depends on how fast the test runs.
    tsk_time_use_manual_clock(5000);
    EventQueue queue("test", kindOf, nullptr, capacity, bulkCapacity, reserve);

    QTEST(runSteps(queue, steps, capacity), "handled");
    QCOMPARE(queue.droppedCount(), (long long)dropped);
    std::lock_guard<std::mutex> lock(g_errorsMutex);
    QCOMPARE(g_errors.size(), errorLines);
    // Every logged line names the queue as "test queue".
    for (const QString& line : g_errors)
        QVERIFY2(line.contains(QStringLiteral("test queue")), qPrintable(line));
}

void tst_EventQueue::latestStateReplacesTheOneWaiting_data()
{
    QTest::addColumn<int>("capacity");
    // As above; "a" and "b" push mute on and off for terminal 1, "c" mute on for
    // terminal 2.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("handled");
    QTest::addColumn<int>("dropped");

    // Each letter replaces the one waiting for terminal 1, so only the last, step 5, is handled.
    QTest::newRow("a burst of one state leaves its last word")
        << 8 << "ababab" << QList<int>{5} << 0;
    QTest::newRow("the last word goes behind what came before it")
        << 8 << "anb" << QList<int>{1, 2} << 0;
    // "b" replaces "a" of terminal 1 without touching "c" of terminal 2, and the final "a"
    // replaces "b", leaving values 1 and 3.
    QTest::newRow("each terminal keeps its own state") << 8 << "acba" << QList<int>{1, 3} << 0;
    QTest::newRow("a state already handled is not replaced") << 8 << "apb" << QList<int>{0, 2} << 0;
    // Capacity 2 is full after "a" and "n", yet "b", "a" and "b" each replace the waiting state,
    // so nothing is dropped and the last one, step 4, is handled.
    QTest::newRow("the last word gets into a full queue") << 2 << "anbab" << QList<int>{1, 4} << 0;
    // With no state waiting, "a" and "b" are new records for a full queue of capacity 2 and are
    // both dropped.
    QTest::newRow("a state with none waiting is bounded like the others")
        << 2 << "nnab" << QList<int>{0, 1} << 2;
}

// A record that only carries a state makes the one of the same state and terminal still
// waiting superfluous: the queue keeps the later one only, in the later one's place.
void tst_EventQueue::latestStateReplacesTheOneWaiting()
{
    QFETCH(int, capacity);
    QFETCH(QString, steps);
    EventQueue queue("test", kindOf, stateOf, capacity, 2, 0);

    QTEST(runSteps(queue, steps, capacity), "handled");
    QTEST(int(queue.droppedCount()), "dropped");
}

void tst_EventQueue::dropTakesOutTheNamedRecords_data()
{
    QTest::addColumn<int>("capacity");
    // As above; "d" drops the waiting records of terminal 1 (every step's record but "c").
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("handled");
    QTest::addColumn<int>("dropped"); // past a bound

    // "d" takes out records 0, 2 and 3 of terminal 1 and keeps record 1 of terminal 2.
    QTest::newRow("the others stay") << 8 << "ncnsd" << QList<int>{1} << 0;
    // After "d" removed the waiting "a", "b" replaces nothing and is queued as a new record.
    QTest::newRow("a dropped state no longer waits") << 8 << "adb" << QList<int>{2} << 0;
    QTest::newRow("room comes back") << 2 << "nndnn" << QList<int>{3, 4} << 0;
    // The two marks taken out by "d" no longer count against the bound of 2, so marks 3 and 4 are
    // both queued.
    QTest::newRow("room for marks comes back") << 8 << "mmdmm" << QList<int>{3, 4} << 0;
}

void tst_EventQueue::dropTakesOutTheNamedRecords()
{
    QFETCH(int, capacity);
    QFETCH(QString, steps);
    EventQueue queue("test", kindOf, stateOf, capacity, 2, 0);

    QTEST(runSteps(queue, steps, capacity), "handled");
    QTEST(int(queue.droppedCount()), "dropped");
}

QTEST_GUILESS_MAIN(tst_EventQueue)
#include "tst_EventQueue.moc"
