/*
 * Tests VokWindowPlacement in two ways: the functions placed and fitted are checked against tables
 * of rectangles and sizes, and install is checked on a real fixed-size window shown on the primary
 * screen. placed gets a frame, the screen's available area and its full geometry, and must return
 * the frame at the same size with only its position changed. fitted gets a given fixed size, the
 * layout's least size and the room, and returns the size the window should take.
 */
#include "VokWindowPlacement.h"

#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

// Where a window's frame goes on a screen: moved inside the area the screen's panels
// leave, as little as it takes.
class tst_VokWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void frameOutsideTheScreenIsMovedInside_data();
    void frameOutsideTheScreenIsMovedInside();
    void fixedSizeLargerThanTheRoomShrinksAsFarAsTheLayoutLets_data();
    void fixedSizeLargerThanTheRoomShrinksAsFarAsTheLayoutLets();
    void fixedSizeWindowTallerThanTheScreenFitsItWithItsBottomBar_data();
    void fixedSizeWindowTallerThanTheScreenFitsItWithItsBottomBar();
};

void tst_VokWindowPlacement::frameOutsideTheScreenIsMovedInside_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("placed");
    // Each row lists the frame, the available area, the full screen and the expected top-left. A
    // frame at x 1700 that is 592 wide ends at 2292, past 1920, so it moves to 1920 - 592 = 1328.
    // A frame at y 1000 that is 258 tall moves up to 1080 - 258 = 822.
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
    // Under a 30-pixel top panel, the frame moves down to the top of the available area at y 30.
    QTest::newRow("under a top panel")
        << QRect(0, 0, 732, 493) << belowTopPanel << screen << QPoint(0, 30);
    // A frame as tall as the whole screen cannot fit in the 1050 pixels left below the panel, so
    // it goes to the screen's own top at 0.
    QTest::newRow("as large as the screen, panel or not")
        << QRect(0, 0, 1920, 1080) << belowTopPanel << screen << QPoint(0, 0);
    QTest::newRow("larger than the screen")
        << QRect(-50, -50, 2000, 1200) << screen << screen << QPoint(0, 0);
    // On a screen that starts at x 1920, a frame at x 1900 is moved right to that screen's left
    // edge.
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
    // placed only moves a frame, so the size must come back unchanged.
    QCOMPARE(result.size(), frame.size());
}

void tst_VokWindowPlacement::fixedSizeLargerThanTheRoomShrinksAsFarAsTheLayoutLets_data()
{
    QTest::addColumn<QSize>("given");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<QSize>("room");
    QTest::addColumn<QSize>("fitted");
    // Every row agrees with taking, per dimension, the larger of least and room and then no more
    // than given. With a height of 705, a room of 614 and a least of 98, the height becomes 614.
    // With a least of 650 it becomes 650, and a least above the given 400 by 300 still leaves 400
    // by 300.
    QTest::newRow("fits, stays") << QSize(820, 705) << QSize(0, 98) << QSize(1920, 1050)
                                 << QSize(820, 705);
    QTest::newRow("taller than the room")
        << QSize(820, 705) << QSize(0, 98) << QSize(1093, 614) << QSize(820, 614);
    QTest::newRow("wider and taller")
        << QSize(820, 705) << QSize(300, 98) << QSize(640, 480) << QSize(640, 480);
    QTest::newRow("layout needs more than the room")
        << QSize(820, 705) << QSize(820, 650) << QSize(1093, 614) << QSize(820, 650);
    QTest::newRow("layout claims more than given")
        << QSize(400, 300) << QSize(500, 350) << QSize(1920, 1080) << QSize(400, 300);
}

void tst_VokWindowPlacement::fixedSizeLargerThanTheRoomShrinksAsFarAsTheLayoutLets()
{
    QFETCH(QSize, given);
    QFETCH(QSize, least);
    QFETCH(QSize, room);
    QFETCH(QSize, fitted);
    QCOMPARE(VokWindowPlacement::fitted(given, least, room), fitted);
}

// A window fixed at a size taller than the screen, made of a stretching area over a bar of a
// fixed height, shown: it lies on the screen with its bar, and shown again on the same
// screen it keeps that size; a size its code sets anew is fitted in the same way.
void tst_VokWindowPlacement::fixedSizeWindowTallerThanTheScreenFitsItWithItsBottomBar_data()
{
    QTest::addColumn<bool>("fits");
    QTest::newRow("area can shrink") << true;
    QTest::newRow("area cannot shrink enough") << false;
}

void tst_VokWindowPlacement::fixedSizeWindowTallerThanTheScreenFitsItWithItsBottomBar()
{
    QFETCH(bool, fits);
    // install is called before the window is built, and the test never fits the window's size
    // itself.
    VokWindowPlacement::install();
    // The window is expected to open on the primary screen, so that screen's available area is the
    // room.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* area = new QWidget(&window);
    // Unable to shrink, the area needs the whole screen's height, the bar below it.
    area->setMinimumHeight(fits ? 0 : available.height());
    auto* bar = new QWidget(&window);
    bar->setFixedHeight(50);
    layout->addWidget(area, 1);
    layout->addWidget(bar);
    // The given size is 100 narrower and 105 taller than the available area, so only the height
    // needs fitting.
    const QSize given(available.width() - 100, available.height() + 105);
    window.setFixedSize(given);
    // Both shows must give the same result, so a second show on the same screen keeps the fitted
    // size.
    for (int showing = 0; showing < 2; ++showing) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.width(), given.width());
        if (fits) {
            // When the area can shrink, the whole frame, title bar included, takes exactly the
            // available height, and the bar lies inside that area.
            QCOMPARE(window.frameGeometry().height(), available.height());
            QVERIFY(available.contains(QRect(bar->mapToGlobal(QPoint()), bar->size())));
        } else {
            // When the area cannot shrink, the client height is its least height plus the 50-pixel
            // bar, which is more than the room, as fitted does when the least exceeds the room.
            QCOMPARE(window.height(), available.height() + bar->height());
        }
        window.hide();
    }
    // A new fixed size set while the window is hidden is fitted again on the next show, and its
    // width is kept as set.
    window.setFixedSize(given.width() - 10, given.height() + 10);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.width(), given.width() - 10);
    if (fits)
        QCOMPARE(window.frameGeometry().height(), available.height());
}

QTEST_MAIN(tst_VokWindowPlacement)
#include "tst_VokWindowPlacement.moc"
