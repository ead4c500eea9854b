/*
 * Shows solid windows on the live display, excludes some from a ScreenCapturerMagnifier and checks
 * the pictures a RecordingCallback records, pixel by pixel, at device-pixel positions. The helpers
 * in the anonymous namespace turn desktop coordinates into picture pixels, so the checks hold on
 * offset and scaled screens. init gives each test function and data row a fresh callback, and
 * capturedPixel clears its record before every capture, so counts and pictures never carry over.
 * One test runs the capturer against a private X server, with and without the DAMAGE extension.
 */
#include "PrivateXServer.h"
#include "RecordingCallback.h"
#include "ScreenCapturerMagnifier.h"
#include "SolidWindow.h"
#include "X11ScreenProbe.h"
#include "X11WindowFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

namespace {

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

QRect screenRect()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// The screen's own pixels: on a scaled desktop more than its geometry counts.
qreal screenScale()
{
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

// The primary screen's own pixels: on the scaled desktops the tests run on, the only screen
// (the toolkit's size of it is rounded at the scale), else its size as the toolkit gives it.
QSize screenPixels()
{
    // With several screens the root window spans them all, so the primary screen's own size is
    // taken from the toolkit's geometry and scale instead.
    if (QGuiApplication::primaryScreen()->virtualSiblings().size() == 1)
        return X11WindowFrame::rootGeometry().size();
    return screenRect().size() * screenScale();
}

// A place on the primary screen, wherever the screen lies on the desktop.
QRect onPrimary(const QRect& place)
{
    return place.translated(screenRect().topLeft());
}

// The captured pixel at a point of the desktop's coordinates.
QPoint pixelAt(const QPoint& point)
{
    // For a screen at (1920, 0) with scale 2, the desktop point (2020, 100) gives (100, 100) * 2 =
    // (200, 200) in the picture.
    return (point - screenRect().topLeft()) * screenScale();
}

} // namespace

class tst_ScreenCapturerMagnifier : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void excludedWindowIsLeftOutAndWhatLiesBeneathShows_data();
    void excludedWindowIsLeftOutAndWhatLiesBeneathShows();
    void windowNotExcludedAppearsIn32BitPicture();
    void appendingSameWindowTwiceAddsItOnceAndRefreshesTheFilter();
    void settingNoWindowLeavesTheFilterAlone();
    void rectangleOtherThanScreenFallsBackOnceUntilNextStart_data();
    void rectangleOtherThanScreenFallsBackOnceUntilNextStart();
    void lentPictureKeepsItsPixelsWhileHeldAndOutlivesTheCapturer();
    void capturesNobodyHoldsTakeTurnsInTwoBuffers();
    void changeShowsInTheNextCaptureWithOrWithoutDamageReports_data();
    void changeShowsInTheNextCaptureWithOrWithoutDamageReports();
    void frameAlongTheScreensEdgesIsLeftOut();

private:
    // Captures the screen and returns the pixel at a point of the picture (0 when nothing
    // was captured).
    QRgb capturedPixel(ScreenCapturerMagnifier& capturer, const QPoint& pixel);

    RecordingCallback m_callback;
};

QRgb tst_ScreenCapturerMagnifier::capturedPixel(ScreenCapturerMagnifier& capturer,
                                                const QPoint& pixel)
{
    // Clearing the record first means captures counts only this capture; a fallback leaves it at
    // 0.
    m_callback.forget();
    capturer.Capture(screenRect());
    // A result of 0 never equals one of the test colours, since their rgb() values carry a full
    // alpha byte.
    if (m_callback.captures != 1 || !m_callback.picture.rect().contains(pixel))
        return 0;
    return m_callback.picture.pixel(pixel);
}

void tst_ScreenCapturerMagnifier::init()
{
    // A fresh callback per test function and data row, so fallbacks, counts and the last picture
    // start empty.
    m_callback = RecordingCallback();
}

void tst_ScreenCapturerMagnifier::excludedWindowIsLeftOutAndWhatLiesBeneathShows_data()
{
    // append picks appendExcludedWindow over SetExcludedWindow; beforeStart excludes the window
    // before Start instead of after it.
    QTest::addColumn<bool>("append");
    QTest::addColumn<bool>("beforeStart");
    QTest::newRow("set after start") << false << false;
    QTest::newRow("set before start") << false << true;
    QTest::newRow("appended after start") << true << false;
    QTest::newRow("appended before start") << true << true;
}

void tst_ScreenCapturerMagnifier::excludedWindowIsLeftOutAndWhatLiesBeneathShows()
{
    QFETCH(bool, append);
    QFETCH(bool, beforeStart);

    ScreenCapturerMagnifier capturer;
    auto exclude = [&](WId window) {
        if (append)
            capturer.appendExcludedWindow(window);
        else
            capturer.SetExcludedWindow(window);
    };

    auto beneath = showSolidWindow(kBlue, onPrimary(QRect(100, 100, 400, 300)));
    auto above = showSolidWindow(kRed, onPrimary(QRect(200, 150, 200, 150)));
    QVERIFY(beneath && above);

    if (beforeStart)
        exclude(above->winId());
    QVERIFY(capturer.Start(&m_callback));
    if (!beforeStart)
        exclude(above->winId());

    const QPoint middleOfAbove = pixelAt(above->geometry().center());
    // QTRY_COMPARE captures again until it matches or times out, as the windows just shown may not
    // be on the screen yet.
    QTRY_COMPARE(capturedPixel(capturer, middleOfAbove), kBlue.rgb());
    // Beneath's top-left plus 20 is (120, 120) on the primary screen, outside above, which starts
    // at (200, 150): this checks blue comes from the window itself and not only from where above
    // was.
    QCOMPARE(capturedPixel(capturer, pixelAt(beneath->geometry().topLeft() + QPoint(20, 20))),
             kBlue.rgb());
    // No rectangle was handed back to the caller: every picture came from the capturer.
    QVERIFY(m_callback.fallbacks.isEmpty());
}

void tst_ScreenCapturerMagnifier::windowNotExcludedAppearsIn32BitPicture()
{
    ScreenCapturerMagnifier capturer;
    QVERIFY(capturer.Start(&m_callback));
    auto shown = showSolidWindow(kGreen, onPrimary(QRect(600, 400, 300, 200)));
    auto other = showSolidWindow(kRed, onPrimary(QRect(1000, 400, 200, 200)));
    QVERIFY(shown && other);
    capturer.appendExcludedWindow(other->winId());

    QTRY_COMPARE(capturedPixel(capturer, pixelAt(shown->geometry().center())), kGreen.rgb());
    // Only "not red": what shows there instead is whatever the desktop has beneath the excluded
    // window.
    QVERIFY(capturedPixel(capturer, pixelAt(other->geometry().center())) != kRed.rgb());

    const CaptureBitmapHeader& header = m_callback.header;
    // The header follows the 40-byte Windows BITMAPINFOHEADER layout: one plane, 32 bits a pixel,
    // no compression.
    QCOMPARE(header.size, 40u);
    QCOMPARE(header.width, screenPixels().width());
    QCOMPARE(header.height, screenPixels().height());
    QCOMPARE(header.planes, uint16_t(1));
    QCOMPARE(header.bitCount, uint16_t(32));
    QCOMPARE(header.compression, 0u);
    // sizeImage counts four bytes a pixel, e.g. 1920 * 1080 * 4 = 8294400.
    QCOMPARE(header.sizeImage, uint32_t(header.width * header.height * 4));
}

void tst_ScreenCapturerMagnifier::appendingSameWindowTwiceAddsItOnceAndRefreshesTheFilter()
{
    ScreenCapturerMagnifier capturer;
    QVERIFY(capturer.Start(&m_callback));
    auto first = showSolidWindow(kRed, onPrimary(QRect(100, 600, 200, 200)));
    auto second = showSolidWindow(kGreen, onPrimary(QRect(400, 600, 200, 200)));
    QVERIFY(first && second);
    const QPoint inFirst = pixelAt(first->geometry().center());
    const QPoint inSecond = pixelAt(second->geometry().center());

    capturer.appendExcludedWindow(first->winId());
    capturer.appendExcludedWindow(first->winId());
    // A duplicate append leaves a single entry in the list.
    QCOMPARE(capturer.excludedWindows(), QList<WId>{first->winId()});
    QTRY_COMPARE(capturedPixel(capturer, inSecond), kGreen.rgb());
    QVERIFY(capturedPixel(capturer, inFirst) != kRed.rgb());

    // Setting the single window replaces the filter; appending a listed window again
    // puts the whole list back.
    capturer.SetExcludedWindow(second->winId());
    QTRY_COMPARE(capturedPixel(capturer, inFirst), kRed.rgb());
    QVERIFY(capturedPixel(capturer, inSecond) != kGreen.rgb());

    capturer.appendExcludedWindow(first->winId());
    // The list still holds first alone: the window given to SetExcludedWindow is not entered in
    // it, so second shows again.
    QCOMPARE(capturer.excludedWindows(), QList<WId>{first->winId()});
    QVERIFY(capturedPixel(capturer, inFirst) != kRed.rgb());
    QCOMPARE(capturedPixel(capturer, inSecond), kGreen.rgb());
}

void tst_ScreenCapturerMagnifier::settingNoWindowLeavesTheFilterAlone()
{
    ScreenCapturerMagnifier capturer;
    QVERIFY(capturer.Start(&m_callback));
    auto window = showSolidWindow(kRed, onPrimary(QRect(700, 100, 200, 200)));
    QVERIFY(window);
    const QPoint inWindow = pixelAt(window->geometry().center());

    QTRY_COMPARE(capturedPixel(capturer, inWindow), kRed.rgb());
    capturer.SetExcludedWindow(window->winId());
    QVERIFY(capturedPixel(capturer, inWindow) != kRed.rgb());
    // Passing 0 keeps the exclusion in force rather than clearing it.
    capturer.SetExcludedWindow(0);
    QVERIFY(capturedPixel(capturer, inWindow) != kRed.rgb());
}

void tst_ScreenCapturerMagnifier::rectangleOtherThanScreenFallsBackOnceUntilNextStart_data()
{
    QTest::addColumn<QRect>("rect");
    const QRect screen = screenRect();
    // Each row differs from the screen's geometry: in size, in position, by one pixel of extent,
    // or as an empty rectangle.
    QTest::newRow("smaller") << QRect(0, 0, 100, 100);
    QTest::newRow("shifted") << screen.translated(10, 0);
    QTest::newRow("larger") << screen.adjusted(0, 0, 1, 1);
    QTest::newRow("empty") << QRect();
}

void tst_ScreenCapturerMagnifier::rectangleOtherThanScreenFallsBackOnceUntilNextStart()
{
    QFETCH(QRect, rect);
    ScreenCapturerMagnifier capturer;
    QVERIFY(capturer.Start(&m_callback));

    capturer.Capture(rect);
    QCOMPARE(m_callback.fallbacks, QList<QRect>{rect});
    // The rectangle is handed to the callback's fallback and no picture is delivered.
    QCOMPARE(m_callback.captures, 0);

    // From now on the caller grabs, even the whole screen.
    capturer.Capture(screenRect());
    QCOMPARE(m_callback.fallbacks, (QList<QRect>{rect, screenRect()}));
    QCOMPARE(m_callback.captures, 0);

    // Starting again ends the fallback mode: the whole screen is captured once more and no further
    // fallback is recorded.
    QVERIFY(capturer.Start(&m_callback));
    capturer.Capture(screenRect());
    QCOMPARE(m_callback.captures, 1);
    QCOMPARE(m_callback.fallbacks.size(), 2);
}

void tst_ScreenCapturerMagnifier::lentPictureKeepsItsPixelsWhileHeldAndOutlivesTheCapturer()
{
    auto window = showSolidWindow(kRed, onPrimary(QRect(700, 500, 200, 200)));
    QVERIFY(window);
    const QPoint inWindow = pixelAt(window->geometry().center());
    QImage held;
    {
        ScreenCapturerMagnifier capturer;
        QVERIFY(capturer.Start(&m_callback));
        QTRY_COMPARE(capturedPixel(capturer, inWindow), kRed.rgb());
        held = capturer.sharedPicture();
        QCOMPARE(held.format(), QImage::Format_ARGB32);
        QCOMPARE(held.size(), screenPixels());
        // The lent image shares the very pixels the callback received.
        QCOMPARE(held.constBits(), m_callback.pixels);
        QVERIFY(m_callback.opaque);

        window->hide();
        QTRY_VERIFY(capturedPixel(capturer, inWindow) != kRed.rgb());
        // While the picture is held, no capture writes into its buffer, so it keeps showing the
        // red window that has since been hidden.
        for (int i = 0; i < 3; ++i) {
            capturer.Capture(screenRect());
            QVERIFY(m_callback.pixels != held.constBits());
        }
        QCOMPARE(held.pixel(inWindow), kRed.rgb());
    }
    // The held image still reads red after the capturer is destroyed.
    QCOMPARE(held.pixel(inWindow), kRed.rgb());
}

void tst_ScreenCapturerMagnifier::capturesNobodyHoldsTakeTurnsInTwoBuffers()
{
    ScreenCapturerMagnifier capturer;
    QVERIFY(capturer.Start(&m_callback));
    QList<const uint8_t*> buffers;
    // No picture is held here, so the capturer is free to reuse its buffers.
    for (int i = 0; i < 6; ++i) {
        capturer.Capture(screenRect());
        QCOMPARE(m_callback.captures, i + 1);
        buffers.append(m_callback.pixels);
    }
    // Each capture leaves the one before intact.
    for (int i = 1; i < buffers.size(); ++i)
        QVERIFY(buffers[i] != buffers[i - 1]);
    // Exactly two distinct buffers, used alternately.
    QCOMPARE(QSet<const uint8_t*>(buffers.begin(), buffers.end()).size(), 2);
}

void tst_ScreenCapturerMagnifier::changeShowsInTheNextCaptureWithOrWithoutDamageReports_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("server that reports damage") << QStringList();
    // The server's -extension option with the name DAMAGE turns that extension off, so the
    // capturer gets no reports of what changed.
    QTest::newRow("server without the DAMAGE extension")
        << QStringList{QStringLiteral("-extension"), QStringLiteral("DAMAGE")};
}

// Where the server tells what changed, only that is read; where it cannot, every capture
// reads the whole screen. Either way the next capture shows the change.
void tst_ScreenCapturerMagnifier::changeShowsInTheNextCaptureWithOrWithoutDamageReports()
{
    QFETCH(QStringList, options);
    if (screenRect().topLeft() != QPoint(0, 0))
        QSKIP("a server of its own has a single screen at the desktop's corner");
    // The capture rectangle is the program's screen, so the server has as many pixels.
    PrivateXServer server(screenPixels(), options);
    QVERIFY(!server.displayName().isEmpty());
    // Colours go to the server as 24-bit RGB without alpha; the masking at the setColour call
    // below drops the alpha byte for the same reason.
    const unsigned long window = server.showWindow(QRect(100, 100, 300, 200), 0xff0000);
    const unsigned long other = server.showWindow(QRect(600, 100, 300, 200), 0x00ff00);
    ScreenCapturerMagnifier capturer(server.displayName());
    QVERIFY(capturer.Start(&m_callback));
    capturer.appendExcludedWindow(other);
    // Two captures fill both of the capturer's buffers before anything changes.
    QCOMPARE(capturedPixel(capturer, QPoint(250, 200)), kRed.rgb());
    QCOMPARE(capturedPixel(capturer, QPoint(250, 200)), kRed.rgb());
    for (const QColor& colour : {kBlue, kGreen}) {
        server.setColour(window, colour.rgb() & 0xffffff);
        // The three captures after each change land alternately in both buffers, so each buffer
        // must take up the change, not just the first one written.
        QCOMPARE(capturedPixel(capturer, QPoint(250, 200)), colour.rgb());
        QVERIFY(capturedPixel(capturer, QPoint(750, 200)) != kGreen.rgb());
        QCOMPARE(capturedPixel(capturer, QPoint(250, 200)), colour.rgb());
    }
    QVERIFY(m_callback.fallbacks.isEmpty());
}

// A frame along the screen's edges, as the share overlay draws, is left out to the desktop's
// background beneath it wherever the screen lies: on two monitors of different sizes the
// edges border places no monitor shows.
void tst_ScreenCapturerMagnifier::frameAlongTheScreensEdgesIsLeftOut()
{
    X11ScreenProbe probe;
    QVERIFY(probe.isOpen());
    // Squares of 8 pixels: a background put together from the wrong place shows them
    // shifted.
    const QRgb first = qRgb(0x33, 0x66, 0x99);
    const QRgb second = qRgb(0xcc, 0x99, 0x33);
    probe.setRootPattern(first, second);
    const auto restore = qScopeGuard([&probe] { probe.clearRootPattern(); });
    ScreenCapturerMagnifier capturer;
    QVERIFY(capturer.Start(&m_callback));
    // A compositing manager paints the new background a moment later. Along a row the
    // squares change every 8 pixels, wherever the screen starts.
    QImage desktop;
    // The lambda is called inside QTRY_VERIFY, so every retry captures afresh until the new
    // background shows.
    QTRY_VERIFY([&] {
        m_callback.forget();
        capturer.Capture(screenRect());
        if (m_callback.captures != 1)
            return false;
        desktop = m_callback.picture.convertToFormat(QImage::Format_RGB32);
        const QRgb left = desktop.pixel(0, 0);
        const QRgb right = desktop.pixel(8, 0);
        // Pixels 0 and 8 of a row lie in neighbouring 8-pixel squares, so they hold the two
        // colours in one order or the other, whichever way the screen's offset falls.
        return (left == first && right == second) || (left == second && right == first);
    }());

    auto frame = showSolidWindow(kRed, screenRect());
    QVERIFY(frame);
    const QRect inside(QPoint(0, 0), screenRect().size());
    // The mask is in the window's own coordinates, so it starts at (0, 0) wherever the screen
    // lies; on 1920x1080 the hole is 1910x1070 at (5, 5), leaving a band 5 pixels wide.
    frame->setMask(QRegion(inside) - QRegion(inside.adjusted(5, 5, -5, -5)));
    capturer.SetExcludedWindow(frame->winId());
    m_callback.forget();
    // No retry: the very first capture after the exclusion must already leave the frame out.
    capturer.Capture(screenRect());
    QCOMPARE(m_callback.captures, 1);
    // The picture must equal the background captured before the frame appeared, so every excluded
    // pixel is replaced by exactly the pattern beneath it.
    QCOMPARE(m_callback.picture.convertToFormat(QImage::Format_RGB32), desktop);
}

QTEST_MAIN(tst_ScreenCapturerMagnifier)
#include "tst_ScreenCapturerMagnifier.moc"
