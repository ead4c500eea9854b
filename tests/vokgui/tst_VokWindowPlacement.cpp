#include "VokWindowPlacement.h"

#include <QtTest>

// Where a window's frame goes on a screen: moved inside the area the screen's panels
// leave, as little as it takes.
class tst_VokWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void frameOutsideTheScreenIsMovedInside_data();
    void frameOutsideTheScreenIsMovedInside();
};

void tst_VokWindowPlacement::frameOutsideTheScreenIsMovedInside_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("placed");
    const QRect screen(0, 0, 1920, 1080);
    const QRect belowTopPanel(0, 30, 1920, 1050);
    QTest::newRow("inside stays") << QRect(100, 200, 592, 362) << screen << screen
                                  << QPoint(100, 200);
    QTest::newRow("left of the screen")
        << QRect(-127, 300, 592, 362) << screen << screen << QPoint(0, 300);
    QTest::newRow("right of the screen")
        << QRect(1700, 300, 592, 362) << screen << screen << QPoint(1328, 300);
    QTest::newRow("above and left")
        << QRect(-27, -40, 392, 258) << screen << screen << QPoint(0, 0);
    QTest::newRow("below the screen")
        << QRect(600, 1000, 392, 258) << screen << screen << QPoint(600, 822);
    QTest::newRow("under a top panel")
        << QRect(0, 0, 732, 493) << belowTopPanel << screen << QPoint(0, 30);
    QTest::newRow("as large as the screen, panel or not")
        << QRect(0, 0, 1920, 1080) << belowTopPanel << screen << QPoint(0, 0);
    QTest::newRow("larger than the screen")
        << QRect(-50, -50, 2000, 1200) << screen << screen << QPoint(0, 0);
    QTest::newRow("second screen to the right")
        << QRect(1900, 100, 400, 300) << QRect(1920, 0, 1280, 1024) << QRect(1920, 0, 1280, 1024)
        << QPoint(1920, 100);
}

void tst_VokWindowPlacement::frameOutsideTheScreenIsMovedInside()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QRect, screen);
    QFETCH(QPoint, placed);
    const QRect result = VokWindowPlacement::placed(frame, available, screen);
    QCOMPARE(result.topLeft(), placed);
    QCOMPARE(result.size(), frame.size());
}

QTEST_MAIN(tst_VokWindowPlacement)
#include "tst_VokWindowPlacement.moc"
