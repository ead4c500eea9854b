// The capture compared with the screen a monitor shows (the X server's framebuffer) with
// the excluded windows unmapped: pixel for pixel, with real foreign clients of x11-apps on
// screen, on every desktop the suite runs on.
#include "CaptureBackendX11.h"
#include "DesktopSetup.h"
#include "LaggingCompositor.h"
#include "RecordingCallback.h"
#include "ScreenCapturerMagnifier.h"
#include "SolidWindow.h"
#include "X11ScreenProbe.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWindow>
#include <QtTest>

#include <cstring>
#include <functional>

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// The scenes are laid out in the desktop's coordinates, as the program's windows take
// them; the X server and its other clients count device pixels, more of them on a scaled
// desktop.
QPoint devicePoint(const QPoint& point)
{
    return point * QGuiApplication::primaryScreen()->devicePixelRatio();
}

// A foreign client's -geometry argument for a rectangle of the desktop's coordinates.
QString clientGeometry(const QRect& area)
{
    const QPoint place = devicePoint(area.topLeft());
    const QPoint size = devicePoint(QPoint(area.width(), area.height()));
    return QStringLiteral("%1x%2+%3+%4").arg(size.x()).arg(size.y()).arg(place.x()).arg(place.y());
}

enum class Scene {
    ShapedWindowAboveExcluded,
    BorderBeneathExcluded,
    BareRootBeneathExcluded,
    RootWithoutWallpaperBeneathExcluded,
    ToolTipShownAgain,
    TranslucentBeneathExcluded,
    OpacityBeneathExcluded,
    ExcludedMovedJustBefore,
    BeneathMovedJustBefore,
    BeneathRedrawnJustBefore,
    WindowMovedJustBefore,
    ShapedExcludedOverMovedWindow,
    ScreenRedrawnJustBefore,
};

// A window whose background is see-through green: a bare server shows its premultiplied
// pixels as they are, a compositing manager blends them over what lies beneath.
class TranslucentWindow : public QWidget
{
public:
    TranslucentWindow()
        : QWidget(nullptr, Qt::FramelessWindowHint)
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), QColor(0, 255, 0, 128));
    }
};

// A window of one colour that paints only what it is asked to: a new colour shows only
// where it is repainted.
class RepaintedWindow : public QWidget
{
public:
    explicit RepaintedWindow(const QColor& colour, Qt::WindowFlags flags)
        : QWidget(nullptr, flags)
        , m_colour(colour)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void repaintIn(const QColor& colour, const QRect& part)
    {
        m_colour = colour;
        repaint(part);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter(this).fillRect(event->rect(), m_colour);
    }

private:
    QColor m_colour;
};

std::unique_ptr<RepaintedWindow> showRepaintedWindow(
    const QColor& colour, const QRect& geometry, Qt::WindowFlags flags = Qt::FramelessWindowHint)
{
    auto window = std::make_unique<RepaintedWindow>(colour, flags);
    window->setGeometry(geometry);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

QWidget* tipLabel()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Empty when the pictures agree pixel for pixel, else where and how they differ.
QString difference(const QImage& captured, const QImage& server)
{
    if (captured.size() != server.size())
        return QStringLiteral("captured %1x%2, the server shows %3x%4")
            .arg(captured.width())
            .arg(captured.height())
            .arg(server.width())
            .arg(server.height());
    int wrong = 0;
    QPoint first;
    const int width = server.width();
    const size_t rowBytes = size_t(width) * sizeof(QRgb);
    for (int y = 0; y < server.height(); ++y) {
        const auto* want = reinterpret_cast<const QRgb*>(server.constScanLine(y));
        const auto* got = reinterpret_cast<const QRgb*>(captured.constScanLine(y));
        // Pixel by pixel only where a row differs: a 4K picture has eight million.
        if (std::memcmp(want, got, rowBytes) == 0)
            continue;
        for (int x = 0; x < width; ++x) {
            if (want[x] != got[x] && wrong++ == 0)
                first = QPoint(x, y);
        }
    }
    if (wrong == 0)
        return QString();
    return QStringLiteral("%1 pixels differ, the first at (%2, %3): captured %4, the server "
                          "shows %5")
        .arg(wrong)
        .arg(first.x())
        .arg(first.y())
        .arg(captured.pixel(first), 8, 16)
        .arg(server.pixel(first), 8, 16);
}

} // namespace

Q_DECLARE_METATYPE(Scene)

class tst_CapturePictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void captureEqualsServerPictureWithoutExcludedWindows_data();
    void captureEqualsServerPictureWithoutExcludedWindows();
    void movedExcludedWindowIsLeftOutWhereTheCompositorStillShowsIt();
    void drawingBeneathExcludedWindowIsCapturedThoughTheScreenNeverShowsIt();
    void drawingAfterAMoveLearntWhileTheScreenIsReadIsCapturedNextTime_data();
    void drawingAfterAMoveLearntWhileTheScreenIsReadIsCapturedNextTime();

private:
    QImage pictureWithout(const std::vector<WId>& excluded);

    X11ScreenProbe m_probe;
    std::vector<std::unique_ptr<ForeignClient>> m_clients;
    std::vector<std::unique_ptr<QWidget>> m_windows;
};

void tst_CapturePictures::initTestCase()
{
    QVERIFY(m_probe.isOpen());
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
    qInfo("%s", qPrintable(DesktopSetup::describe()));
}

void tst_CapturePictures::cleanup()
{
    QToolTip::hideText();
    m_windows.clear();
    m_clients.clear();
    m_probe.clearRootPattern();
}

// The screen once the windows are unmapped and gone from it; null when it never settles.
// A window manager takes a frame away, and a compositing manager repaints, when it gets to
// it: on a busy machine the screen can stand still for a while with a window still shown.
// Each window's place has to show something else first.
QImage tst_CapturePictures::pictureWithout(const std::vector<WId>& excluded)
{
    const QImage shown = m_probe.stablePicture();
    if (shown.isNull())
        return QImage();
    std::vector<QRect> places;
    for (WId window : excluded) {
        const QRect place = m_probe.placeOf(window).intersected(shown.rect());
        if (!place.isEmpty())
            places.push_back(place);
        m_probe.unmap(window);
    }
    auto left = [&shown, &places](const QImage& picture) {
        for (const QRect& place : places) {
            if (picture.copy(place) == shown.copy(place))
                return false;
        }
        return true;
    };
    QImage server;
    const bool settled = QTest::qWaitFor(
        [&] {
            server = m_probe.stablePicture();
            return !server.isNull() && left(server);
        },
        30000);
    return settled ? server : QImage();
}

void tst_CapturePictures::captureEqualsServerPictureWithoutExcludedWindows_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::newRow("shaped xeyes created above an excluded window")
        << Scene::ShapedWindowAboveExcluded;
    QTest::newRow("border of xlogo beneath an excluded window") << Scene::BorderBeneathExcluded;
    QTest::newRow("bare root beneath an excluded window") << Scene::BareRootBeneathExcluded;
    QTest::newRow("root without a wallpaper beneath an excluded window")
        << Scene::RootWithoutWallpaperBeneathExcluded;
    QTest::newRow("tool tip excluded, hidden and shown again") << Scene::ToolTipShownAgain;
    QTest::newRow("translucent window beneath an excluded window")
        << Scene::TranslucentBeneathExcluded;
    QTest::newRow("window asking for half opacity beneath an excluded window")
        << Scene::OpacityBeneathExcluded;
    QTest::newRow("excluded window moved just before the capture")
        << Scene::ExcludedMovedJustBefore;
    QTest::newRow("window beneath an excluded one moved just before the capture")
        << Scene::BeneathMovedJustBefore;
    QTest::newRow("window drawn again beneath an excluded one just before the capture")
        << Scene::BeneathRedrawnJustBefore;
    QTest::newRow("window away from the excluded one moved just before the capture")
        << Scene::WindowMovedJustBefore;
    QTest::newRow("window moved within and around a shaped excluded frame just before the capture")
        << Scene::ShapedExcludedOverMovedWindow;
    QTest::newRow("nearly the whole screen drawn again just before the capture")
        << Scene::ScreenRedrawnJustBefore;
}

void tst_CapturePictures::captureEqualsServerPictureWithoutExcludedWindows()
{
    QFETCH(Scene, scene);
    RecordingCallback callback;
    ScreenCapturerMagnifier capturer;
    QVERIFY(capturer.Start(&callback));
    m_probe.setRootPattern(qRgb(200, 120, 40), qRgb(30, 60, 160));

    auto foreign = [this](const QString& program, const QStringList& arguments) {
        m_clients.push_back(std::make_unique<ForeignClient>(m_probe, program, arguments));
        return m_clients.back()->window();
    };
    auto solid = [this](const QColor& colour, const QRect& geometry) {
        m_windows.push_back(showSolidWindow(colour, geometry));
        return m_windows.back() ? m_windows.back()->windowHandle()->winId() : 0;
    };

    std::vector<WId> excluded;
    // Done by another client between a first capture and the one compared, so the
    // capturer learns of it only from the server's events.
    std::function<void()> justBefore;
    switch (scene) {
    case Scene::ShapedWindowAboveExcluded:
        QVERIFY(foreign(QStringLiteral("xlogo"),
                        {QStringLiteral("-geometry"), clientGeometry(QRect(60, 60, 500, 400))}));
        excluded.push_back(solid(kRed, QRect(100, 100, 400, 300)));
        QVERIFY(foreign(QStringLiteral("xeyes"),
                        {QStringLiteral("-geometry"), clientGeometry(QRect(150, 100, 300, 300))}));
        break;
    case Scene::BorderBeneathExcluded:
        QVERIFY(foreign(QStringLiteral("xlogo"),
                        {QStringLiteral("-bw"), QStringLiteral("8"), QStringLiteral("-bd"),
                         QStringLiteral("green"), QStringLiteral("-geometry"),
                         clientGeometry(QRect(700, 100, 300, 300))}));
        excluded.push_back(solid(kRed, QRect(650, 50, 200, 200)));
        excluded.push_back(solid(kBlue, QRect(950, 350, 120, 120)));
        break;
    case Scene::BareRootBeneathExcluded:
        QVERIFY(foreign(QStringLiteral("xlogo"),
                        {QStringLiteral("-geometry"), clientGeometry(QRect(1300, 150, 200, 200))}));
        excluded.push_back(solid(kRed, QRect(1200, 100, 300, 200)));
        break;
    case Scene::RootWithoutWallpaperBeneathExcluded:
        // What a compositing manager paints where no window is and no wallpaper is named.
        m_probe.clearRootPattern();
        excluded.push_back(solid(kRed, QRect(1200, 100, 300, 200)));
        break;
    case Scene::ToolTipShownAgain: {
        QVERIFY(foreign(QStringLiteral("xlogo"),
                        {QStringLiteral("-geometry"), clientGeometry(QRect(1200, 500, 400, 300))}));
        m_windows.push_back(showSolidWindow(Qt::gray, QRect(1100, 450, 200, 200)));
        QVERIFY(m_windows.back());
        QWidget* host = m_windows.back().get();
        QToolTip::showText(QPoint(1250, 600), QStringLiteral("first tip"), host);
        QTRY_VERIFY(tipLabel() && tipLabel()->windowHandle()->isExposed());
        // The live id, as the program collects it: the widget's own winId() can be stale.
        const WId firstTip = tipLabel()->windowHandle()->winId();
        capturer.appendExcludedWindow(firstTip);
        // Qt deletes the hidden tip; the next one is a new window.
        QPointer<QWidget> first = tipLabel();
        QToolTip::hideText();
        QTRY_VERIFY(first.isNull());
        QToolTip::showText(QPoint(1250, 600), QStringLiteral("second, longer tip"), host);
        QTRY_VERIFY(tipLabel() && tipLabel()->windowHandle()->isExposed());
        QVERIFY(tipLabel()->windowHandle()->winId() != firstTip);
        excluded.push_back(tipLabel()->windowHandle()->winId());
        break;
    }
    case Scene::TranslucentBeneathExcluded: {
        QVERIFY(foreign(QStringLiteral("xlogo"),
                        {QStringLiteral("-geometry"), clientGeometry(QRect(250, 550, 400, 300))}));
        auto translucent = std::make_unique<TranslucentWindow>();
        translucent->setGeometry(300, 600, 400, 300);
        translucent->show();
        QVERIFY(QTest::qWaitForWindowExposed(translucent.get()));
        m_windows.push_back(std::move(translucent));
        excluded.push_back(solid(kRed, QRect(350, 650, 200, 150)));
        break;
    }
    case Scene::OpacityBeneathExcluded: {
        QVERIFY(foreign(QStringLiteral("xlogo"),
                        {QStringLiteral("-geometry"), clientGeometry(QRect(1250, 600, 400, 300))}));
        // A bare server ignores the opacity; a compositing manager blends by it.
        m_windows.push_back(std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint));
        QWidget* half = m_windows.back().get();
        QPalette palette = half->palette();
        palette.setColor(QPalette::Window, kBlue);
        half->setPalette(palette);
        half->setAutoFillBackground(true);
        half->setWindowOpacity(0.5);
        half->setGeometry(1300, 650, 400, 300);
        half->show();
        QVERIFY(QTest::qWaitForWindowExposed(half));
        excluded.push_back(solid(kRed, QRect(1350, 700, 200, 150)));
        break;
    }
    case Scene::ExcludedMovedJustBefore: {
        QVERIFY(foreign(QStringLiteral("xlogo"),
                        {QStringLiteral("-geometry"), clientGeometry(QRect(900, 300, 500, 400))}));
        const WId moved = solid(kRed, QRect(100, 300, 300, 200));
        excluded.push_back(moved);
        justBefore = [this, moved] { m_probe.move(moved, devicePoint(QPoint(1000, 400))); };
        break;
    }
    case Scene::BeneathMovedJustBefore: {
        const WId beneath = foreign(
            QStringLiteral("xlogo"),
            {QStringLiteral("-geometry"), clientGeometry(QRect(100, 100, 300, 300))});
        QVERIFY(beneath);
        excluded.push_back(solid(kRed, QRect(500, 150, 400, 300)));
        justBefore = [this, beneath] { m_probe.move(beneath, devicePoint(QPoint(550, 200))); };
        break;
    }
    case Scene::BeneathRedrawnJustBefore: {
        auto repainted = showRepaintedWindow(kBlue, QRect(500, 150, 400, 300));
        QVERIFY(repainted);
        RepaintedWindow* beneath = repainted.get();
        m_windows.push_back(std::move(repainted));
        excluded.push_back(solid(kRed, QRect(550, 200, 200, 150)));
        // Another colour, half of it where only the capture sees it.
        justBefore = [beneath] {
            beneath->repaintIn(QColor(0, 160, 0), QRect(20, 20, 200, 160));
            QGuiApplication::sync();
        };
        break;
    }
    case Scene::WindowMovedJustBefore: {
        const WId moved = foreign(
            QStringLiteral("xlogo"),
            {QStringLiteral("-geometry"), clientGeometry(QRect(1300, 100, 300, 300))});
        QVERIFY(moved);
        excluded.push_back(solid(kRed, QRect(200, 600, 300, 200)));
        justBefore = [this, moved] { m_probe.move(moved, devicePoint(QPoint(1350, 180))); };
        break;
    }
    case Scene::ShapedExcludedOverMovedWindow: {
        const WId moved = foreign(
            QStringLiteral("xlogo"),
            {QStringLiteral("-geometry"), clientGeometry(QRect(700, 550, 300, 200))});
        QVERIFY(moved);
        // A frame 20 pixels wide, as the overlay draws around the screen.
        const QRect frame(650, 500, 500, 400);
        excluded.push_back(solid(kRed, frame));
        m_windows.back()->setMask(QRegion(QRect(QPoint(0, 0), frame.size()))
                                  - QRegion(20, 20, frame.width() - 40, frame.height() - 40));
        QGuiApplication::sync();
        justBefore = [this, moved] { m_probe.move(moved, devicePoint(QPoint(640, 700))); };
        break;
    }
    case Scene::ScreenRedrawnJustBefore:
        QVERIFY(foreign(QStringLiteral("xlogo"),
                        {QStringLiteral("-geometry"), clientGeometry(QRect(300, 200, 200, 200))}));
        excluded.push_back(solid(kRed, QRect(350, 300, 200, 150)));
        // The root's new pattern is drawn wherever no window covers it, beneath the
        // excluded window too.
        justBefore = [this] { m_probe.setRootPattern(qRgb(40, 160, 90), qRgb(220, 220, 60)); };
        break;
    }
    for (WId window : excluded) {
        QVERIFY(window);
        if (scene != Scene::ToolTipShownAgain)
            capturer.appendExcludedWindow(window);
    }

    QVERIFY(!m_probe.stablePicture().isNull());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Each of the two buffers the capturer takes turns with holds a picture first: the
    // pictures compared are built on the ones before them.
    capturer.Capture(screen);
    capturer.Capture(screen);
    if (justBefore) {
        justBefore();
        // A compositing manager shows the change when it gets to it; the capturer still
        // learns of it only from the server.
        if (scene != Scene::ExcludedMovedJustBefore)
            QVERIFY(!m_probe.stablePicture().isNull());
    }
    // The first picture after the change reads what changed; the next one also takes
    // what the first read.
    capturer.Capture(screen);
    QVERIFY(callback.opaque);
    const QImage first = callback.picture;
    capturer.Capture(screen);
    QCOMPARE(callback.captures, 4);
    QVERIFY(callback.opaque);
    const QImage second = callback.picture;

    const QImage server = pictureWithout(excluded);
    QVERIFY(!server.isNull());
    for (const QImage& captured : {first, second}) {
        const QString differs = difference(captured, server);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }
}

void tst_CapturePictures::movedExcludedWindowIsLeftOutWhereTheCompositorStillShowsIt()
{
    if (DesktopSetup::current() == DesktopSetup::Composited)
        QSKIP("A compositing manager runs already; this case needs one that repaints when told");
    LaggingCompositor compositor;
    QVERIFY(compositor.isRunning());
    // Repaints until the windows' contents are all in.
    auto settled = [this, &compositor] {
        QImage last;
        return QTest::qWaitFor(
            [&] {
                compositor.repaint();
                QImage next = m_probe.shownPicture();
                const bool same = next == last;
                last = next;
                return same;
            },
            10000);
    };
    RecordingCallback callback;
    ScreenCapturerMagnifier capturer;
    QVERIFY(capturer.Start(&callback));
    m_clients.push_back(std::make_unique<ForeignClient>(
        m_probe, QStringLiteral("xlogo"),
        QStringList{QStringLiteral("-geometry"), clientGeometry(QRect(900, 300, 500, 400))}));
    QVERIFY(m_clients.back()->window());
    m_windows.push_back(showSolidWindow(kRed, QRect(100, 300, 300, 200)));
    QVERIFY(m_windows.back());
    const WId moved = m_windows.back()->windowHandle()->winId();
    capturer.appendExcludedWindow(moved);
    QVERIFY(settled());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    capturer.Capture(screen);

    // The screen keeps showing the window where it was until the next repaint.
    m_probe.move(moved, devicePoint(QPoint(1000, 400)));
    capturer.Capture(screen);
    QCOMPARE(callback.captures, 2);
    const QImage captured = callback.picture;

    m_probe.unmap(moved);
    QVERIFY(settled());
    const QString differs = difference(captured, m_probe.shownPicture());
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

// A manager that paints only what changed where it shows would never put a drawing that
// an excluded window covers on the screen: the capture takes it from the window itself.
void tst_CapturePictures::drawingBeneathExcludedWindowIsCapturedThoughTheScreenNeverShowsIt()
{
    if (DesktopSetup::current() == DesktopSetup::Composited)
        QSKIP("A compositing manager runs already; this case needs one that repaints when told");
    LaggingCompositor compositor;
    QVERIFY(compositor.isRunning());
    RecordingCallback callback;
    ScreenCapturerMagnifier capturer;
    QVERIFY(capturer.Start(&callback));
    auto repainted = showRepaintedWindow(kBlue, QRect(500, 150, 400, 300));
    QVERIFY(repainted);
    RepaintedWindow* beneath = repainted.get();
    m_windows.push_back(std::move(repainted));
    m_windows.push_back(showSolidWindow(kRed, QRect(550, 200, 200, 150)));
    QVERIFY(m_windows.back());
    const WId excluded = m_windows.back()->windowHandle()->winId();
    capturer.appendExcludedWindow(excluded);
    compositor.repaint();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    capturer.Capture(screen);
    capturer.Capture(screen);

    beneath->repaintIn(QColor(0, 160, 0), QRect(70, 70, 160, 100));
    QGuiApplication::sync();
    capturer.Capture(screen);
    const QImage first = callback.picture;
    capturer.Capture(screen);
    QCOMPARE(callback.captures, 4);

    m_probe.unmap(excluded);
    // A window manager takes the window's frame away when it gets to it: until then the
    // frame still shows the window's last picture.
    QImage server;
    auto drawnAfterRepaint = [&] {
        compositor.repaint();
        server = m_probe.shownPicture();
        return server.pixel(devicePoint(QPoint(650, 275)));
    };
    QTRY_COMPARE(drawnAfterRepaint(), qRgb(0, 160, 0));
    for (const QImage& captured : {first, callback.picture}) {
        const QString differs = difference(captured, server);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }
}

void tst_CapturePictures::drawingAfterAMoveLearntWhileTheScreenIsReadIsCapturedNextTime_data()
{
    QTest::addColumn<bool>("excludedMoves");
    QTest::newRow("window moved beneath an excluded one while the screen is read") << false;
    QTest::newRow("excluded window moved over a window while the screen is read") << true;
}

// A capture learns of a move only after it has read the screen; the window that came
// beneath the excluded one is then drawn into before the next capture, where only the
// capture sees it. The next picture has the drawing.
void tst_CapturePictures::drawingAfterAMoveLearntWhileTheScreenIsReadIsCapturedNextTime()
{
    QFETCH(bool, excludedMoves);
    // No window manager's: they move at once when told.
    const Qt::WindowFlags unmanaged = Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint;
    const QRect beneathPlace(550, 200, 300, 200);
    const QRect excludedPlace(500, 150, 400, 300);
    const QPoint away(1300, 600);
    auto beneath = showRepaintedWindow(
        kBlue, excludedMoves ? beneathPlace : QRect(away, beneathPlace.size()), unmanaged);
    QVERIFY(beneath);
    auto excluded = showRepaintedWindow(
        kRed, excludedMoves ? QRect(away, excludedPlace.size()) : excludedPlace, unmanaged);
    QVERIFY(excluded);
    excluded->raise();
    QGuiApplication::sync();
    const WId excludedId = excluded->windowHandle()->winId();
    const WId moved = excludedMoves ? excludedId : beneath->windowHandle()->winId();
    const QPoint to = devicePoint(excludedMoves ? excludedPlace.topLeft() : beneathPlace.topLeft());
    QVERIFY(!m_probe.stablePicture().isNull());

    CaptureBackend::Opened opened = CaptureBackendX11::open(QByteArray());
    QVERIFY2(opened.backend, qPrintable(opened.message));
    auto* backend = static_cast<CaptureBackendX11*>(opened.backend.get());
    backend->setExcludedWindows({excludedId});
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect screen(primary->geometry().topLeft(),
                       primary->geometry().size() * primary->devicePixelRatio());
    CaptureFrame frame;
    QVERIFY(backend->grab(screen, &frame));
    QVERIFY(backend->grab(screen, &frame));
    backend->setBeforeReadHook([this, moved, to] { m_probe.move(moved, to); });
    QVERIFY(backend->grab(screen, &frame));
    backend->setBeforeReadHook(nullptr);
    beneath->repaintIn(QColor(0, 160, 0), beneath->rect());
    QGuiApplication::sync();
    // A compositing manager paints the place the window left when it gets to it, which a
    // busy machine may put after the next capture; the picture of the server is taken
    // after the capture, so the capture waits for that painting.
    QVERIFY(!m_probe.stablePicture().isNull());
    QVERIFY(backend->grab(screen, &frame));
    const QImage captured = frame.image.convertToFormat(QImage::Format_RGB32);
    m_windows.push_back(std::move(beneath));
    m_windows.push_back(std::move(excluded));

    const QImage server = pictureWithout({excludedId});
    QVERIFY(!server.isNull());
    const QString differs = difference(captured, server);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

QTEST_MAIN(tst_CapturePictures)
#include "tst_CapturePictures.moc"
