#include "EventQueue.h"
#include "UserEvent.h"

#include <QtTest>

#include <thread>
#include <vector>

class tst_EventQueue : public QObject
{
    Q_OBJECT

private slots:
    void firstInFirstOut();
    void clearFreesEveryRecord();
    void concurrentPushersKeepTheirOrder();
};

void tst_EventQueue::firstInFirstOut()
{
    EventQueue queue;
    QVERIFY(queue.isEmpty());
    QVERIFY(!queue.process([](EngineEvent&) { QFAIL("nothing to handle"); }));
    QCOMPARE(queue.push(nullptr), -1);
    for (int id : {5009, 5001, 5020}) {
        auto event = std::make_unique<UserEvent>(id);
        event->text = std::string(100, 't'); // freed with the record
        QCOMPARE(queue.push(std::move(event)), 0);
    }
    QCOMPARE(queue.count(), 3);
    std::vector<int> order;
    while (queue.process([&order](EngineEvent& event) { order.push_back(event.id); })) { }
    QCOMPARE(order, (std::vector<int>{5009, 5001, 5020}));
    QVERIFY(queue.isEmpty());
}

void tst_EventQueue::clearFreesEveryRecord()
{
    EventQueue queue;
    for (int i = 0; i < 10; ++i) {
        auto event = std::make_unique<UserEvent>(5020);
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

QTEST_GUILESS_MAIN(tst_EventQueue)
#include "tst_EventQueue.moc"
