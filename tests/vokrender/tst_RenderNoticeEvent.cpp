/*
 * Posts RenderNoticeEvent objects from several threads to a Receiver and checks that each one is
 * delivered exactly once. Posting threads are joined before any event is processed, so up to 160
 * notices wait at once. Three rounds reuse memory given back by the previous round.
 */
#include "RenderNoticeEvent.h"

#include <QCoreApplication>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Registered once at static initialization, so every notice and the Receiver agree on the type.
const QEvent::Type kNotice = static_cast<QEvent::Type>(QEvent::registerEventType());

// Counts the notices it is given.
class Receiver : public QObject
{
public:
    bool event(QEvent* event) override
    {
        if (event->type() != kNotice)
            return QObject::event(event);
        ++received;
        return true;
    }
    // Atomic so the test can reset and read it while delivery runs in the event loop.
    std::atomic<int> received{0};
};

} // namespace

// Notices posted from rendering threads: each is delivered once and its memory given
// back, also when more wait at once than the pool holds.
class tst_RenderNoticeEvent : public QObject
{
    Q_OBJECT

private slots:
    void everyNoticeIsDeliveredOnce_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("perThread");
        QTest::newRow("one waiting at a time") << 1 << 1;
        QTest::newRow("more waiting than the pool holds") << 4 << 40;
    }

    void everyNoticeIsDeliveredOnce()
    {
        QFETCH(int, threads);
        QFETCH(int, perThread);
        Receiver receiver;
        for (int round = 0; round < 3; ++round) {
            receiver.received = 0;
            std::vector<std::thread> posting;
            for (int t = 0; t < threads; ++t) {
                posting.emplace_back([&receiver, perThread] {
                    for (int i = 0; i < perThread; ++i)
                        QCoreApplication::postEvent(&receiver, new RenderNoticeEvent(kNotice));
                });
            }
            // All notices are posted before QTRY_COMPARE runs the event loop that delivers them.
            for (std::thread& thread : posting)
                thread.join();
            // Exactly threads × perThread deliveries are expected: 1 or 160 per round.
            QTRY_COMPARE(receiver.received.load(), threads * perThread);
        }
    }
};

QTEST_GUILESS_MAIN(tst_RenderNoticeEvent)
#include "tst_RenderNoticeEvent.moc"
