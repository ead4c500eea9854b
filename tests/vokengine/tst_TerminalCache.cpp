/*
 * Checks TerminalCache through init, add, exists, remove and clear. Each case calls init before
 * anything else. The cases cover the capacities init accepts and refuses, the results for absent,
 * present and duplicate ids, and a cache filled to its capacity of 256.
 */
#include "TerminalCache.h"

#include <QtTest>

class tst_TerminalCache : public QObject
{
    Q_OBJECT

private slots:
    void capacity_data();
    void capacity();
    void addAndFind();
    void fullCacheRefusesTheNextTerminal();
};

// The rows sit on both sides of the accepted range. 0 and 257 are refused with -1, while 1 and 256
// are accepted with 0.
void tst_TerminalCache::capacity_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("expected");
    QTest::newRow("0") << 0 << -1;
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("256") << 256 << 0;
    QTest::newRow("257") << 257 << -1;
}

void tst_TerminalCache::capacity()
{
    QFETCH(int, capacity);
    QFETCH(int, expected);
    TerminalCache cache;
    QCOMPARE(cache.init(capacity), expected);
}

void tst_TerminalCache::addAndFind()
{
    TerminalCache cache;
    QCOMPARE(cache.init(256), 0);
    // Id 0 is refused by add, and exists reports it as -1 rather than 0, so callers can tell a
    // refused id from an absent one.
    QCOMPARE(cache.add(0), -1);
    QCOMPARE(cache.exists(0), -1);
    QCOMPARE(cache.add(200), 0); // ids from 128 up are kept whole
    QCOMPARE(cache.exists(200), 1);
    // Adding an id that is already present returns -1 and leaves the entry in place, as the next
    // check shows.
    QCOMPARE(cache.add(200), -1);
    // -56 is 200 minus 256. This checks that 200 was not stored as a signed byte, and that a
    // negative id gives -1.
    QCOMPARE(cache.exists(-56), -1);
    QCOMPARE(cache.remove(200), 0);
    QCOMPARE(cache.exists(200), 0);
    // Removing an id that is no longer present fails with -1 instead of succeeding silently.
    QCOMPARE(cache.remove(200), -1);
}

// The limit counts entries, not the size of an id. Id 257 is refused while 256 entries are held,
// and freeing any one slot (17 here) lets it in.
void tst_TerminalCache::fullCacheRefusesTheNextTerminal()
{
    TerminalCache cache;
    QCOMPARE(cache.init(256), 0);
    for (int id = 1; id <= 256; ++id)
        QCOMPARE(cache.add(id), 0);
    QCOMPARE(cache.add(257), -1);
    QCOMPARE(cache.remove(17), 0);
    QCOMPARE(cache.add(257), 0);
    cache.clear();
    // clear empties the cache, so an id added just before reads as absent (0), not refused (-1).
    QCOMPARE(cache.exists(257), 0);
}

QTEST_GUILESS_MAIN(tst_TerminalCache)
#include "tst_TerminalCache.moc"
