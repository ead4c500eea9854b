#include "ScreenReadCost.h"

#include <QtTest>

#include <vector>

// When a capture reads what changed and when it reads the screen whole: the choice follows
// what reading costs the server, narrow rectangles dearer than the rows of the whole width.
class tst_ScreenReadCost : public QObject
{
    Q_OBJECT

private slots:
    void readsWholeWhereReadingTheChangesCostsAsMuch_data();
    void readsWholeWhereReadingTheChangesCostsAsMuch();
    void aBoxCostsItsPartWithin();
    void wideRectanglesAreReadAsTheRowsTheySpan_data();
    void wideRectanglesAreReadAsTheRowsTheySpan();
};

namespace {

const QRect kScreen(0, 0, 1920, 1080);

// Squares of side pixels, count of them, in rows from the top-left; none touch.
QRegion squares(int count, int side)
{
    QRegion region;
    const int perRow = kScreen.width() / (side * 2);
    for (int i = 0; i < count; ++i)
        region += QRect((i % perRow) * side * 2, (i / perRow) * side * 2, side, side);
    return region;
}

} // namespace

void tst_ScreenReadCost::readsWholeWhereReadingTheChangesCostsAsMuch_data()
{
    QTest::addColumn<QRegion>("changed");
    QTest::addColumn<std::vector<QRect>>("boxes");
    QTest::addColumn<bool>("whole");

    const std::vector<QRect> none;
    // The two excluded windows of the capture benchmark.
    const std::vector<QRect> twoWindows{QRect(96, 108, 600, 400), QRect(900, 500, 600, 400)};

    QTest::newRow("a moving window's place is read alone")
        << QRegion(40, 700, 256, 135) << twoWindows << false;
    QTest::newRow("rows of the whole width, most of the screen, are read as they are")
        << QRegion(0, 100, 1920, 900) << none << false;
    QTest::newRow("a column of more than half the width is read whole")
        << QRegion(0, 0, 1200, 1080) << none << true;
    QTest::newRow("600 small squares are read one by one") << squares(600, 16) << none << false;
    QTest::newRow("1200 small squares are read whole") << squares(1200, 16) << none << true;
    // Read whole, the window's area would be put together as well.
    QTest::newRow("a change beside a window is read as it is")
        << QRegion(800, 0, 1120, 1080) << std::vector<QRect>{QRect(96, 108, 600, 400)} << false;
    QTest::newRow("the same change without a window is read whole")
        << QRegion(800, 0, 1120, 1080) << none << true;
    QTest::newRow("the whole screen is read whole") << QRegion(kScreen) << twoWindows << true;
}

void tst_ScreenReadCost::readsWholeWhereReadingTheChangesCostsAsMuch()
{
    QFETCH(QRegion, changed);
    QFETCH(std::vector<QRect>, boxes);
    QFETCH(bool, whole);
    QCOMPARE(ScreenReadCost(kScreen).asMuchAsWhole(changed, boxes), whole);
}

void tst_ScreenReadCost::aBoxCostsItsPartWithin()
{
    const ScreenReadCost cost(kScreen);
    const std::vector<QRect> box{QRect(100, 100, 200, 100)};
    // Half the box within: the part alone, as narrow a read as any.
    QCOMPARE(cost.putTogether(box, QRegion(0, 0, 1920, 150)),
             ScreenReadCost::kPixelsPerRequest + 200 * 50 * ScreenReadCost::kNarrowFactor);
    QCOMPARE(cost.putTogether(box, QRegion(0, 500, 1920, 100)), 0);
    // Rows of the whole width cost their pixels once.
    QCOMPARE(cost.read(QRegion(0, 0, 1920, 10)), ScreenReadCost::kPixelsPerRequest + 19200);
}

void tst_ScreenReadCost::wideRectanglesAreReadAsTheRowsTheySpan_data()
{
    QTest::addColumn<QRegion>("changed");
    QTest::addColumn<std::vector<QRect>>("boxes");
    QTest::addColumn<QRegion>("read");

    const std::vector<QRect> none;
    const std::vector<QRect> window{QRect(96, 108, 600, 400)};

    QTest::newRow("a rectangle wider than half the screen takes its rows")
        << QRegion(100, 200, 1200, 300) << none << QRegion(0, 200, 1920, 300);
    QTest::newRow("a moving window's place is read alone")
        << QRegion(40, 700, 256, 135) << none << QRegion(40, 700, 256, 135);
    QTest::newRow("rows that would take in a window's area leave the rectangle as it is")
        << QRegion(900, 100, 1020, 100) << window << QRegion(900, 100, 1020, 100);
    QTest::newRow("the same rectangle away from the window takes its rows")
        << QRegion(900, 600, 1020, 100) << window << QRegion(0, 600, 1920, 100);
    QTest::newRow("each rectangle is weighed alone")
        << (QRegion(0, 0, 1500, 100) + QRegion(40, 700, 256, 135)) << none
        << (QRegion(0, 0, 1920, 100) + QRegion(40, 700, 256, 135));
}

void tst_ScreenReadCost::wideRectanglesAreReadAsTheRowsTheySpan()
{
    QFETCH(QRegion, changed);
    QFETCH(std::vector<QRect>, boxes);
    QFETCH(QRegion, read);
    QCOMPARE(ScreenReadCost(kScreen).inCheaperRows(changed, boxes), read);
}

QTEST_APPLESS_MAIN(tst_ScreenReadCost)
#include "tst_ScreenReadCost.moc"
