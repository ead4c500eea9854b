/*
 * Table-driven Qt tests of two static helpers of DrawDibChannel: DrawingArea, which turns a
 * window's client size into the area that is drawn into, and FitSize, which fits a frame into that
 * area while keeping its aspect ratio. Each _data slot lists rows of inputs and expected sizes,
 * and the slot of the same name fetches them and compares.
 */
#include "DrawDibChannel.h"

#include <QtTest>

class tst_DrawDibChannel : public QObject
{
    Q_OBJECT

private slots:
    void drawingArea_data();
    void drawingArea();
    void fit_data();
    void fit();
};

void tst_DrawDibChannel::drawingArea_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QSize>("area");
    // Each side is rounded down to a multiple of 4, so 803x601 gives 800x600.
    QTest::newRow("rounded down to 4") << QSize(803, 601) << QSize(800, 600);
    QTest::newRow("exact") << QSize(800, 600) << QSize(800, 600);
    // A side below 4 rounds to nothing, and the whole area becomes an empty QSize.
    QTest::newRow("3 wide") << QSize(3, 600) << QSize();
    QTest::newRow("3 high") << QSize(800, 3) << QSize();
    QTest::newRow("4 by 4") << QSize(4, 4) << QSize(4, 4);
}

void tst_DrawDibChannel::drawingArea()
{
    QFETCH(QSize, client);
    QFETCH(QSize, area);
    QCOMPARE(DrawDibChannel::DrawingArea(client), area);
}

void tst_DrawDibChannel::fit_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("fitted");
    // 1280x1024 at a height of 600 gives a width of 600*1280/1024 = 750, which leaves (800-750)/2
    // = 25 columns on each side.
    QTest::newRow("5:4 into 4:3: pillarbox of 25")
        << QSize(1280, 1024) << QSize(800, 600) << QSize(750, 600);
    // At a width of 800, the height is 800*1080/1920 = 450.
    QTest::newRow("16:9 into 4:3: letterbox")
        << QSize(1920, 1080) << QSize(800, 600) << QSize(800, 450);
    QTest::newRow("same ratio") << QSize(1600, 1200) << QSize(800, 600) << QSize(800, 600);
    // 4*1080/1920 is 2.25, and the row expects 2, so the fitted size is truncated.
    QTest::newRow("tiny area") << QSize(1920, 1080) << QSize(4, 4) << QSize(4, 2);
    // A line of a picture fits to no height at all: the frame is skipped.
    QTest::newRow("reaches zero") << QSize(10000, 2) << QSize(800, 600) << QSize(800, 0);
}

void tst_DrawDibChannel::fit()
{
    QFETCH(QSize, frame);
    QFETCH(QSize, area);
    QFETCH(QSize, fitted);
    QCOMPARE(DrawDibChannel::FitSize(frame, area), fitted);
}

QTEST_APPLESS_MAIN(tst_DrawDibChannel)
#include "tst_DrawDibChannel.moc"
