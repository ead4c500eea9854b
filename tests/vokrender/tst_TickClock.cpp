/*
 * Checks that TickClock extends a 32-bit tick source into a 64-bit millisecond count across wraps,
 * and that the system TickTime64 never decreases over 1000 reads. The data rows give tick
 * sequences and the 64-bit values NowMs must return for each.
 */
#include "TickClock.h"

#include <QtTest>

#include <vector>

// Lets the vector types be used as QTest data columns.
Q_DECLARE_METATYPE(std::vector<uint32_t>)
Q_DECLARE_METATYPE(std::vector<int64_t>)

class tst_TickClock : public QObject
{
    Q_OBJECT

private slots:
    void extendsAcrossWrap_data();
    void extendsAcrossWrap();
    void systemClockNeverGoesBack();
};

void tst_TickClock::extendsAcrossWrap_data()
{
    QTest::addColumn<std::vector<uint32_t>>("ticks");
    QTest::addColumn<std::vector<int64_t>>("expected");
    QTest::newRow("plain") << std::vector<uint32_t>{100, 200} << std::vector<int64_t>{100, 200};
    // 0xFFFFFF00 followed by 0x100 counts as a wrap, so 2^32 is added: 0x100000100.
    QTest::newRow("wrap") << std::vector<uint32_t>{0xFFFFFF00u, 0x00000100u}
                          << std::vector<int64_t>{0xFFFFFF00ll, 0x100000100ll};
    // After the first wrap 5 becomes 0x100000005, 0x7FFFFFFF and 0xFFFFFFFF stay in the same
    // epoch, and 0 wraps again to 0x200000000.
    QTest::newRow("two wraps") << std::vector<uint32_t>{0xF0000001u, 5u, 0x7FFFFFFFu, 0xFFFFFFFFu,
                                                        0u}
                               << std::vector<int64_t>{0xF0000001ll, 0x100000005ll, 0x17FFFFFFFll,
                                                       0x1FFFFFFFFll, 0x200000000ll};
    // A step back that is not near the ends of the range is not a wrap.
    QTest::newRow("small step back")
        << std::vector<uint32_t>{5000, 4000} << std::vector<int64_t>{5000, 4000};
    // A high previous tick followed by a low one is still not taken as a wrap here.
    QTest::newRow("previous not high enough")
        << std::vector<uint32_t>{0xF0000000u, 10u} << std::vector<int64_t>{0xF0000000ll, 10};
    QTest::newRow("new not low enough") << std::vector<uint32_t>{0xFFFFFFF0u, 0x0FFFFFFFu}
                                        << std::vector<int64_t>{0xFFFFFFF0ll, 0x0FFFFFFFll};
}

void tst_TickClock::extendsAcrossWrap()
{
    QFETCH(std::vector<uint32_t>, ticks);
    QFETCH(std::vector<int64_t>, expected);
    size_t next = 0;
    // The source returns ticks[next], held at the last entry if next runs past the end.
    TickClock clock([&] { return ticks[std::min(next, ticks.size() - 1)]; });
    for (size_t i = 0; i < ticks.size(); ++i) {
        // next is set before each NowMs call, so every tick in the row is read exactly once and in
        // order.
        next = i;
        QCOMPARE(clock.NowMs(), expected[i]);
    }
}

void tst_TickClock::systemClockNeverGoesBack()
{
    int64_t last = TickTime64();
    for (int i = 0; i < 1000; ++i) {
        const int64_t now = TickTime64();
        QVERIFY(now >= last);
        last = now;
    }
}

QTEST_APPLESS_MAIN(tst_TickClock)
#include "tst_TickClock.moc"
