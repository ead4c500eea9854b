// The render widget on a real X server, where pictures go straight into its window from
// the renderer's thread: what the screen shows, not what the widget would paint.
#include "DesktopProbe.h"
#include "DesktopSetup.h"
#include "PictureChecks.h"
#include "RenderSurface.h"
#include "VokGLVideoRender.h"
#include "X11WindowFrame.h"

#include <QGuiApplication>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using Vok::VokGLVideoRender;

namespace {

// The pixel a monitor shows at a point of the widget's own coordinates, in a picture of
// the screen (device pixels: twice as many on a desktop scaled by two).
QRgb shownAt(const QImage& screen, int x, int y)
{
    return screen.pixel(QPoint(x, y) * screen.devicePixelRatio());
}

// A render widget as a frameless window at a known place, with the surface it draws into.
struct ShownWidget
{
    explicit ShownWidget(const QSize& size)
        : surface(std::make_shared<RenderSurface>())
        , widget(surface, nullptr, nullptr, Qt::FramelessWindowHint)
    {
        widget.setGeometry(QRect(QPoint(40, 40), size));
        widget.show();
    }

    QImage onScreen() const { return screenPicture(widget); }

    // The screen shows a picture of two halves over the whole widget, the upper one
    // white (Picture's default) or black.
    bool showsHalves(bool upperWhite = true) const
    {
        const QImage screen = onScreen();
        const int x = screen.width() / 2;
        const QRgb upper[] = {screen.pixel(x, 3), screen.pixel(3, screen.height() / 2 - 3)};
        const QRgb lower[] = {screen.pixel(x, screen.height() - 3),
                              screen.pixel(screen.width() - 3, screen.height() / 2 + 3)};
        auto white = [](const QRgb(&pixels)[2]) {
            return isWhite(pixels[0]) && isWhite(pixels[1]);
        };
        auto black = [](const QRgb(&pixels)[2]) {
            return isBlack(pixels[0]) && isBlack(pixels[1]);
        };
        return upperWhite ? white(upper) && black(lower) : black(upper) && white(lower);
    }

    // The widget's own painting: a white background with a text.
    bool showsText() const
    {
        const QImage screen = onScreen();
        return isWhite(screen.pixel(2, 2)) && hasTextPixels(screen);
    }

    std::shared_ptr<RenderSurface> surface;
    VokGLVideoRender widget;
};

// A window of one colour laid over another.
class Cover : public QWidget
{
public:
    explicit Cover(const QRect& geometry)
        : QWidget(nullptr, Qt::FramelessWindowHint)
    {
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::red);
        setPalette(palette);
        setAutoFillBackground(true);
        setGeometry(geometry);
    }
};

// Whether the X server still shows window, or a window manager's frame that holds it. A
// manager takes its frame away only after it has read that its client went, later than
// the client's own request.
bool stillShown(const QWidget& window)
{
    for (const X11WindowFrame::TopLevel& level : X11WindowFrame::topLevels()) {
        if (level.client == window.winId() && level.viewable)
            return true;
    }
    return false;
}

// Does something again and again, every 2 ms, on a thread of its own while it lives: a
// picture handed in, as a media thread does.
class EveryTwoMs
{
public:
    explicit EveryTwoMs(std::function<void()> step)
        : m_thread([this, step = std::move(step)] {
            while (m_run) {
                step();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        })
    {
    }
    ~EveryTwoMs()
    {
        m_run = false;
        m_thread.join();
    }
    EveryTwoMs(const EveryTwoMs&) = delete;
    EveryTwoMs& operator=(const EveryTwoMs&) = delete;

private:
    std::atomic<bool> m_run{true};
    std::thread m_thread;
};

} // namespace

class tst_VokGLVideoRenderX11 : public QObject
{
    Q_OBJECT

private slots:
    void pictureFitsOnScreen_data();
    void pictureFitsOnScreen();
    void pauseAndClearShowTheWidgetsPainting();
    void pictureComesBackWhenUncovered_data();
    void pictureComesBackWhenUncovered();
    void feedingThreadWhileResizedPausedClearedHidden();
    void stopsQueuedWhileTheRendererIsMadeRunAfterIt();
};

void tst_VokGLVideoRenderX11::pictureFitsOnScreen_data()
{
    QTest::addColumn<QSize>("widgetSize");
    QTest::addColumn<QSize>("frameSize");
    QTest::addColumn<QRect>("picture");
    QTest::newRow("equal size, converted in place")
        << QSize(320, 240) << QSize(320, 240) << QRect(0, 0, 320, 240);
    QTest::newRow("pillarbox, converted in place")
        << QSize(400, 200) << QSize(200, 200) << QRect(100, 0, 200, 200);
    QTest::newRow("letterbox, scaled down")
        << QSize(200, 300) << QSize(400, 400) << QRect(0, 50, 200, 200);
    // 281.25 pixels wide, centred.
    QTest::newRow("5:4 in 16:9, scaled down")
        << QSize(400, 225) << QSize(320, 256) << QRect(59, 0, 282, 225);
    QTest::newRow("scaled up") << QSize(480, 360) << QSize(160, 120) << QRect(0, 0, 480, 360);
}

void tst_VokGLVideoRenderX11::pictureFitsOnScreen()
{
    QFETCH(QSize, widgetSize);
    QFETCH(QSize, frameSize);
    QFETCH(QRect, picture);
    ShownWidget shown(widgetSize);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.widget));
    Picture(frameSize.width(), frameSize.height(), 235, 235).feed(shown.widget);
    QVERIFY(shown.surface->presentsToWindow());

    const int midX = picture.center().x();
    const int midY = picture.center().y();
    auto fits = [&] {
        const QImage screen = shown.onScreen();
        bool ok = isWhite(shownAt(screen, picture.left() + 2, midY))
                  && isWhite(shownAt(screen, picture.right() - 2, midY))
                  && isWhite(shownAt(screen, midX, picture.top() + 2))
                  && isWhite(shownAt(screen, midX, picture.bottom() - 2));
        if (picture.left() > 2)
            ok = ok && isBlack(shownAt(screen, picture.left() - 3, midY))
                 && isBlack(shownAt(screen, picture.right() + 3, midY));
        if (picture.top() > 2)
            ok = ok && isBlack(shownAt(screen, midX, picture.top() - 3))
                 && isBlack(shownAt(screen, midX, picture.bottom() + 3));
        return ok;
    };
    QTRY_VERIFY_WITH_TIMEOUT(fits(), kShownOnScreenMs);
}

void tst_VokGLVideoRenderX11::pauseAndClearShowTheWidgetsPainting()
{
    ShownWidget shown(QSize(320, 240));
    QVERIFY(QTest::qWaitForWindowExposed(&shown.widget));
    const Picture picture(320, 240);
    picture.feed(shown.widget);
    QTRY_VERIFY_WITH_TIMEOUT(shown.showsHalves(), kShownOnScreenMs);

    shown.widget.stop(true);
    QTRY_VERIFY_WITH_TIMEOUT(shown.showsText(), kShownOnScreenMs);
    // The last picture shows again without a new one.
    shown.widget.stop(false);
    QTRY_VERIFY_WITH_TIMEOUT(shown.showsHalves(), kShownOnScreenMs);

    shown.widget.clear();
    QTRY_VERIFY_WITH_TIMEOUT(shown.showsText(), kShownOnScreenMs);
    picture.feed(shown.widget);
    QTRY_VERIFY_WITH_TIMEOUT(shown.showsHalves(), kShownOnScreenMs);

    // Cleared while paused: the pictures that follow show.
    shown.widget.stop(true);
    QTRY_VERIFY_WITH_TIMEOUT(shown.showsText(), kShownOnScreenMs);
    shown.widget.clear();
    picture.feed(shown.widget);
    QTRY_VERIFY_WITH_TIMEOUT(shown.showsHalves(), kShownOnScreenMs);
    Picture(320, 240, 16, 235).feed(shown.widget);
    QTRY_VERIFY_WITH_TIMEOUT(shown.showsHalves(false), kShownOnScreenMs);
}

void tst_VokGLVideoRenderX11::pictureComesBackWhenUncovered_data()
{
    QTest::addColumn<bool>("repaint");
    QTest::newRow("by itself") << false;
    // Once the display has taken the cover away, a repaint shows the picture at once.
    QTest::newRow("repainted at once") << true;
}

void tst_VokGLVideoRenderX11::pictureComesBackWhenUncovered()
{
    QFETCH(bool, repaint);
    if (repaint && !DesktopSetup::drawsStraightToTheMonitor())
        QSKIP("This desktop puts the window's new contents on the monitor when it repaints, "
              "never at once");
    ShownWidget shown(QSize(320, 240));
    QVERIFY(QTest::qWaitForWindowExposed(&shown.widget));
    Picture(320, 240).feed(shown.widget);
    QTRY_VERIFY_WITH_TIMEOUT(shown.showsHalves(), kShownOnScreenMs);

    Cover cover(shown.widget.geometry());
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    QTRY_COMPARE_WITH_TIMEOUT(shownAt(shown.onScreen(), 160, 120), qRgb(255, 0, 0),
                              kShownOnScreenMs);
    cover.hide();
    if (repaint) {
        QGuiApplication::sync();
        QTRY_VERIFY_WITH_TIMEOUT(!stillShown(cover), kShownOnScreenMs);
        shown.widget.repaint();
        QVERIFY(shown.showsHalves());
    }
    QTRY_VERIFY_WITH_TIMEOUT(shown.showsHalves(), kShownOnScreenMs);
}

void tst_VokGLVideoRenderX11::feedingThreadWhileResizedPausedClearedHidden()
{
    ShownWidget shown(QSize(320, 240));
    QVERIFY(QTest::qWaitForWindowExposed(&shown.widget));
    const Picture picture(320, 240);
    const EveryTwoMs producer([&] { picture.feed(shown.widget); });
    QTRY_VERIFY_WITH_TIMEOUT(shown.showsHalves(), kShownOnScreenMs);
    const uint64_t presented = shown.surface->presentCount();
    shown.widget.resize(400, 300);
    QTRY_VERIFY_WITH_TIMEOUT(shown.surface->presentCount() > presented + 2, kShownOnScreenMs);
    shown.widget.stop(true);
    QTRY_VERIFY_WITH_TIMEOUT(shown.showsText(), kShownOnScreenMs);
    shown.widget.stop(false);
    shown.widget.clear();
    shown.widget.hide();
    shown.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.widget));
    shown.widget.resize(320, 240);
    QTRY_VERIFY_WITH_TIMEOUT(shown.showsHalves(), kShownOnScreenMs);
}

// The first picture from another thread has the widget make its renderer on the GUI thread,
// while stops keep coming from another thread (a projection that ends as it begins): each
// runs once the renderer is made, and the pictures show. Made under the pictures' lock, the
// renderer waited for the server and ran a stop meanwhile, which waited for that lock for
// good.
void tst_VokGLVideoRenderX11::stopsQueuedWhileTheRendererIsMadeRunAfterIt()
{
    ShownWidget shown(QSize(320, 240));
    QVERIFY(QTest::qWaitForWindowExposed(&shown.widget));
    const Picture picture(320, 240);
    const EveryTwoMs stops([&] {
        QMetaObject::invokeMethod(
            &shown.widget, [&] { shown.widget.stop(false); }, Qt::QueuedConnection);
    });
    const EveryTwoMs producer([&] { picture.feed(shown.widget); });
    QTRY_VERIFY_WITH_TIMEOUT(shown.showsHalves(), kShownOnScreenMs);
}

QTEST_MAIN(tst_VokGLVideoRenderX11)
#include "tst_VokGLVideoRenderX11.moc"
