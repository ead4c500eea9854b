/*
 * Checks TimerEvent as an auto-reset event that a timer, Signal() or another thread can set.
 * WaitSignal(ms) returns kSignaled once per signal and kTimeout otherwise. ArmTimer(periodic, ms)
 * starts a one-shot or repeating timer, or replaces one already running, and DisarmTimer stops it.
 */
#include "TimerEvent.h"

#include <QtTest>

#include <thread>

class tst_TimerEvent : public QObject
{
    Q_OBJECT

private slots:
    void waitTimesOutWithoutTimer();
    void signalIsAutoReset();
    void unsignalClears();
    void oneShotFiresOnce();
    void periodicFiresAgain();
    void armingReplacesRunningTimer();
    void disarmStopsTimer();
    void signalFromAnotherThreadWakesWaiter();
};

void tst_TimerEvent::waitTimesOutWithoutTimer()
{
    TimerEvent event;
    QCOMPARE(event.WaitSignal(20), TimerEvent::kTimeout);
    // A zero wait only polls; with nothing signaled the test expects kTimeout at once.
    QCOMPARE(event.WaitSignal(0), TimerEvent::kTimeout);
}

void tst_TimerEvent::signalIsAutoReset()
{
    TimerEvent event;
    QVERIFY(event.Signal());
    QCOMPARE(event.WaitSignal(0), TimerEvent::kSignaled);
    // The first wait consumes the signal, so the second finds the event reset.
    QCOMPARE(event.WaitSignal(0), TimerEvent::kTimeout);
}

void tst_TimerEvent::unsignalClears()
{
    TimerEvent event;
    event.Signal();
    QVERIFY(event.Unsignal());
    QCOMPARE(event.WaitSignal(0), TimerEvent::kTimeout);
}

void tst_TimerEvent::oneShotFiresOnce()
{
    TimerEvent event;
    QVERIFY(event.ArmTimer(false, 10));
    QCOMPARE(event.WaitSignal(5000), TimerEvent::kSignaled);
    // After the one-shot has fired, 40 ms pass without a second signal.
    QCOMPARE(event.WaitSignal(40), TimerEvent::kTimeout);
}

void tst_TimerEvent::periodicFiresAgain()
{
    TimerEvent event;
    QVERIFY(event.ArmTimer(true, 5));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(event.WaitSignal(5000), TimerEvent::kSignaled);
}

void tst_TimerEvent::armingReplacesRunningTimer()
{
    TimerEvent event;
    QVERIFY(event.ArmTimer(false, 60000));
    // The second ArmTimer replaces the 60-second timer; if it did not, the 5-second wait would
    // time out.
    QVERIFY(event.ArmTimer(false, 10));
    QCOMPARE(event.WaitSignal(5000), TimerEvent::kSignaled);
}

void tst_TimerEvent::disarmStopsTimer()
{
    TimerEvent event;
    QVERIFY(event.ArmTimer(true, 5));
    QVERIFY(event.DisarmTimer());
    QCOMPARE(event.WaitSignal(40), TimerEvent::kTimeout);
}

void tst_TimerEvent::signalFromAnotherThreadWakesWaiter()
{
    TimerEvent event;
    std::thread other([&] { event.Signal(); });
    QCOMPARE(event.WaitSignal(10000), TimerEvent::kSignaled);
    other.join();
}

QTEST_APPLESS_MAIN(tst_TimerEvent)
#include "tst_TimerEvent.moc"
