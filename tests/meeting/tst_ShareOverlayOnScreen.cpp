// What the share overlay shows on the screen of a real X server, read from the root window
// as a screenshot tool reads it: the marks' windows over the received picture, the overlay's
// controls above the marks, the screen-name strip, the screenshot shade and its saved tip.
// The same checks hold with and without a compositing manager.
#include "DesktopProbe.h"
#include "ManagerHeld.h"
#include "TestMeeting.h"
#include "TestServices.h"
#include "TestWindows.h"
#include "ServerInput.h"
#include "ShareParts.h"
#include "X11WindowFrame.h"

#include "common/CustomRectLabel.h"
#include "screenshot/ScreenSaveTipWidget.h"
#include "screenshot/ScreenshotFolder.h"
#include "screenshot/VokMarkShadeWidget.h"
#include "screenshot/VokScreenCapture.h"
#include "share/MeetingShareTopBarWidget.h"

#include "config/ConfigManage.h"
#include "app/DovWindowsManage.h"
#include "controller/DovControl.h"

#include "CallServerHarness.h"
#include "MedaloHarness.h"
#include "VokGLVideoRender.h"
#include "VokGraphicsMark.h"
#include "VokOverlayLayer.h"
#include "VokReadQssFile.h"

#include <QFrame>
#include <QGraphicsScene>
#include <QLabel>
#include <QPainter>
#include <QDesktopServices>
#include <QScopeGuard>
#include <QTimer>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

namespace {

constexpr int kPeer = TestMeeting::kPeer;

bool blue(const QColor& color)
{
    return color.blue() > 180 && color.red() < 80 && color.green() < 80;
}

bool red(const QColor& color)
{
    return color.red() > 180 && color.green() < 80 && color.blue() < 80;
}

bool green(const QColor& color)
{
    return color.green() > 180 && color.red() < 80 && color.blue() < 80;
}

// Two colours a screen shows for one pixel alike: apart by less than a faint tint.
bool alike(const QColor& a, const QColor& b)
{
    return colourDistance(a.rgb(), b.rgb()) < 12;
}

// Whether a colour shows as bright as another, its brightest part within a tenth of the
// other's: a see-through drawing surface may lay a faint veil over it, but nothing darkens it.
bool asBright(const QColor& shown, const QColor& beneath)
{
    return shown.value() * 10 >= beneath.value() * 9;
}

// The peer projects a blue picture, which the overlay shows over the whole desktop.
bool blueShowsFullScreen()
{
    auto* render = shareWindow<Vok::VokGLVideoRender>();
    if (!QTest::qWaitForWindowExposed(render))
        return false;
    const std::vector<unsigned char> frame = solidI420(640, 360, 41, 240, 110);
    return QTest::qWaitFor(
        [&] {
            MedaloHarness::injectFrame(kPeer, MEDIA_RENDER_SHARE, 640, 360, frame);
            return blue(screenPixel(render->geometry().center()));
        },
        10000);
}

// The colour the render widget paints the received picture in, at its centre.
QColor pictureColour()
{
    auto* render = shareWindow<Vok::VokGLVideoRender>();
    QImage own(render->size(), QImage::Format_RGB32);
    {
        QPainter painter(&own);
        render->paintShown(painter, own.rect());
    }
    return own.pixelColor(own.rect().center());
}

// The colour a window paints itself at a point of the desktop.
QColor ownColourAt(QWidget* window, const QPoint& point)
{
    const QImage own = window->grab().toImage();
    return own.pixel(window->mapFromGlobal(point) * own.devicePixelRatio());
}

// Whether the monitor shows a window's own colour at a point of the desktop, near enough for
// a window that lets a little of what lies beneath show through; gives what it shows there.
bool showsOwnColour(QWidget* window, const QPoint& point, QColor* shown = nullptr)
{
    const QColor onScreen = screenPixel(point);
    if (shown)
        *shown = onScreen;
    return colourDistance(ownColourAt(window, point).rgb(), onScreen.rgb()) < 60;
}

// What the toolkit and the server know of a window and which of the program's windows the
// server stacks above it, for a failure to tell why the screen does not show it.
QString stackedAbove(QWidget* widget)
{
    QWidget* window = widget->window();
    QStringList above;
    QString own = QStringLiteral("not stacked");
    bool passed = false;
    for (const X11WindowFrame::TopLevel& level : X11WindowFrame::topLevels()) {
        if (level.client == window->internalWinId()) {
            passed = true;
            own = QStringLiteral("stacked, %1, frame %2")
                      .arg(level.viewable ? "viewable" : "unmapped",
                           level.frameViewable ? "viewable" : "unmapped");
            continue;
        }
        if (!passed || !level.viewable)
            continue;
        for (QWidget* other : QApplication::topLevelWidgets()) {
            if (other->internalWinId() == level.client)
                above << (other->objectName().isEmpty() ? other->metaObject()->className()
                                                        : other->objectName());
        }
    }
    return QStringLiteral("%1 %2 %3 (%4), beneath: %5")
        .arg(window->metaObject()->className(), window->isVisible() ? "shown" : "hidden", own,
             X11WindowFrame::netWmState(window->internalWinId()).join(' '), above.join(' '));
}

// Waits until the monitor shows a window's own colour at a point, and gives the colour it
// showed; else says what it shows there and where the window lies.
QString ownColourShownOrWhy(QWidget* window, const QPoint& point, QColor* shown = nullptr)
{
    if (QTest::qWaitFor([&] { return showsOwnColour(window, point, shown); }, kShownOnScreenMs))
        return QString();
    return QStringLiteral("%1 on the monitor at (%2, %3), %4 its own; %5")
        .arg(screenPixel(point).name())
        .arg(point.x())
        .arg(point.y())
        .arg(ownColourAt(window, point).name(), stackedAbove(window));
}

// The drawing surface is on the screen where the overlay put it, and the toolkit knows it: a
// window manager that takes it into its frame has the frame elsewhere for a moment, which the
// toolkit can read as the surface's place; a stroke given in the surface's coordinates then
// would land beside the points the test looks at.
bool surfaceInPlace(QWidget* canvas)
{
    const QRect place = QGuiApplication::primaryScreen()->geometry().adjusted(5, 5, -5, -5);
    return QTest::qWaitForWindowExposed(canvas) && QTest::qWaitFor([&] {
               QGuiApplication::sync();
               return X11WindowFrame::frameOf(canvas->winId()) == place
                      && canvas->geometry() == place;
           });
}

// Which of the windows the server stacks beneath the drawing surface, by their classes.
QString beneathSurface(QWidget* surface, const QList<QWidget*>& windows)
{
    QList<WId> bottomFirst;
    for (const X11WindowFrame::TopLevel& level : X11WindowFrame::topLevels())
        bottomFirst << level.client;
    QStringList beneath;
    for (QWidget* window : windows) {
        if (bottomFirst.indexOf(window->winId()) < bottomFirst.indexOf(surface->winId()))
            beneath << window->metaObject()->className();
    }
    return beneath.join(' ');
}

// The peer's green line of width 20 from (100, 100) to (500, 100).
void receiveMark()
{
    DovControl* control = TestMeeting::control();
    const int own = TestMeeting::ownId();
    const quint64 conference = control->meetingInfo().confId().toULongLong();
    QVERIFY(CallServerHarness::inject([=](ICALLSERVER::ICallServerInfoSink& sink) {
        sink.OnIndSendAssistVideolabel(conference, own, kPeer, 1, 2, 20, 255000, 1, 100, 100, 500,
                                       100, 1920, 1080);
    }));
}

void clickBar(const char* button)
{
    shareBar()->findChild<QPushButton*>(QLatin1String(button))->click();
}

// A stroke on the drawing surface from one point to another, as the mouse makes it.
// A stroke drawn with the button still held: the mark shows as it is drawn.
void drawHeld(QWidget* surface, const QPoint& from, const QPoint& to)
{
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 10; ++step) {
        QMouseEvent move(QEvent::MouseMove, from + (to - from) * step / 10, Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &move);
    }
}

void drawOn(QWidget* surface, const QPoint& from, const QPoint& to)
{
    drawHeld(surface, from, to);
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, to);
}

// Whether the screen shows a text where the label lies: pixels of the label's text colour.
bool showsText(QLabel* label)
{
    const QImage shown = screenPicture(*label);
    const QColor ink = label->palette().color(label->foregroundRole());
    int strokes = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            strokes += colourDistance(shown.pixelColor(x, y).rgb(), ink.rgb()) < 60;
        }
    }
    return strokes > 20;
}

// The toolkit's reports of errors the X server answered, while one lives.
class XErrorsHeard
{
public:
    XErrorsHeard()
    {
        s_heard.clear();
        s_previous = qInstallMessageHandler(&XErrorsHeard::hear);
    }
    ~XErrorsHeard() { qInstallMessageHandler(s_previous); }
    QStringList heard() const { return s_heard; }

private:
    static void hear(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message.contains(QLatin1String("XCB error")))
            s_heard << message;
        s_previous(type, context, message);
    }
    static inline QStringList s_heard;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

class tst_ShareOverlayOnScreen : public QObject
{
    Q_OBJECT

private:
    // This terminal projects over a plain green desktop.
    bool projectOverGreenDesktop()
    {
        m_desktop.show();
        m_desktop.raise();
        return QTest::qWaitForWindowExposed(&m_desktop)
               && TestMeeting::enter(TestMeeting::Projecting, true);
    }

    TestServices m_services{TestServices::Program, 5000};
    GreenWindow m_desktop{QGuiApplication::primaryScreen()->geometry()};
    QList<QUrl> m_opened;

public slots:
    void openUrl(const QUrl& url) { m_opened << url; }

private slots:
    void initTestCase()
    {
        // The program's own look: the strip's and the tip's colours come from it.
        qApp->setStyleSheet(VokReadQssFile().readAllQssFile(QStringLiteral(":/qss/lumadock/")));
        QVERIFY(m_services.start(std::make_unique<TestWindows>(m_services, QList<int>{3, 5})));
        m_services.serveMeetings();
        TestMeeting::resetStandIns();
        QVERIFY(TestMeeting::open());
        QVERIFY(TestMeeting::addPeer(kPeer, QStringLiteral("Peer")));
    }

    void cleanupTestCase() { QVERIFY(TestMeeting::close()); }

    void cleanup()
    {
        m_desktop.hide();
        QVERIFY(TestMeeting::nobodyProjects());
    }

    // Watching with a drawing tool and afterwards with the pointer: the peer's picture shows
    // beneath the marks, not the drawing surface's or the marks' view's own ground.
    void marksShowOverThePictureOfTheWatchedScreen()
    {
        QVERIFY(TestMeeting::enter(TestMeeting::Watching, true));
        QVERIFY(blueShowsFullScreen());
        receiveMark();
        auto* canvas = shareWindow<Vok::VokGraphicsMark>();
        QTRY_COMPARE_WITH_TIMEOUT(canvas->scene()->items().size(), 1, kShownOnScreenMs);
        const QPoint away(960, 800);
        const QPoint onPeersLine(300, 100);

        clickBar("arrowBtn");
        QVERIFY(surfaceInPlace(canvas));
        VERIFY_ON_SCREEN(blue(screenPixel(away)), qPrintable(screenPixel(away).name()));
        VERIFY_ON_SCREEN(green(screenPixel(onPeersLine)),
                         qPrintable(screenPixel(onPeersLine).name()));
        // An arrow drawn here shows at once (it goes again after a while).
        drawOn(canvas, canvas->mapFromGlobal(QPoint(400, 600)),
               canvas->mapFromGlobal(QPoint(800, 600)));
        VERIFY_ON_SCREEN(red(screenPixel(QPoint(700, 600))),
                         qPrintable(screenPixel(QPoint(700, 600)).name()));

        clickBar("MouseBtn");
        QTRY_VERIFY_WITH_TIMEOUT(!canvas->isVisible(), kShownOnScreenMs);
        QVERIFY(canvas->view()->isVisible());
        VERIFY_ON_SCREEN(blue(screenPixel(away)), qPrintable(screenPixel(away).name()));
        VERIFY_ON_SCREEN(green(screenPixel(onPeersLine)),
                         qPrintable(screenPixel(onPeersLine).name()));
    }

    void escapeThroughTheServerLeavesTheWatchedScreen_data()
    {
        QTest::addColumn<bool>("afterSettings");
        QTest::addColumn<bool>("marks");
        QTest::newRow("as the screen shows") << false << false;
        QTest::newRow("clicked after the settings closed") << true << false;
        QTest::newRow("clicked beside the peer's mark after the settings closed") << true << true;
    }

    // Escape on the keyboard, which the X server sends where it sends the keys, leaves the
    // watched screen for the in-meeting window: the watched screen has the keys as it shows,
    // and again once clicked after a dialog had them.
    void escapeThroughTheServerLeavesTheWatchedScreen()
    {
        QFETCH(bool, afterSettings);
        QFETCH(bool, marks);
        QVERIFY(TestMeeting::enter(TestMeeting::Watching, true));
        QVERIFY(blueShowsFullScreen());
        auto* render = shareWindow<Vok::VokGLVideoRender>();
        if (marks) {
            // The peer's mark shows over the picture once the pointer is picked again after a
            // drawing tool.
            receiveMark();
            auto* canvas = shareWindow<Vok::VokGraphicsMark>();
            QTRY_COMPARE_WITH_TIMEOUT(canvas->scene()->items().size(), 1, kShownOnScreenMs);
            clickBar("arrowBtn");
            QVERIFY(surfaceInPlace(canvas));
            clickBar("MouseBtn");
            QVERIFY(QTest::qWaitForWindowExposed(canvas->view()));
        }
        if (afterSettings) {
            QWidget* settings = TestMeeting::window(DovWindowsManage::eWindow_Setting);
            clickBar("setPBtn");
            QVERIFY(QTest::qWaitForWindowExposed(settings));
            settings->findChild<QToolButton*>(QStringLiteral("toolBtnClose"))->click();
            QTRY_VERIFY(!VokOverlayLayer::isLayer(*settings));
            QVERIFY(ServerInput::click(render->geometry().center()));
        }
        // The key goes after the server told where the keys go: a key pressed at once would
        // pass the program's answer to the click.
        QTRY_COMPARE(QGuiApplication::focusWindow(), render->windowHandle());
        QVERIFY(ServerInput::key(QStringLiteral("Escape")));
        QTRY_VERIFY_WITH_TIMEOUT(!shareBall()->isVisible(), 5000);
        QCOMPARE(TestMeeting::shownWindows(), QList<int>{2});
    }

    void marksToolsLeaveTheControlsOnTop_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("watching") << int(TestMeeting::Watching);
        QTest::newRow("projecting") << int(TestMeeting::Projecting);
    }

    // Whatever tool is picked, the strip, the ball and the share bar stay on the screen, and
    // with the frame the server stacks them above the drawing surface.
    void marksToolsLeaveTheControlsOnTop()
    {
        QFETCH(int, mode);
        QVERIFY(TestMeeting::enter(TestMeeting::Mode(mode), true));
        auto* strip = shareWindow<MeetingShareTopBarWidget>();
        MeetingShareBallWidget* ball = shareBall();
        MeetingShareWlg* bar = shareBar();
        for (QWidget* window : {static_cast<QWidget*>(strip), static_cast<QWidget*>(ball),
                                static_cast<QWidget*>(bar)})
            QVERIFY(QTest::qWaitForWindowExposed(window));
        const QList<QPoint> points{
            strip->findChild<QFrame*>(QStringLiteral("screenFrame"))->mapToGlobal(QPoint(4, 10)),
            ball->geometry().center(), bar->geometry().center()};
        VERIFY_ON_SCREEN(screenPixel(points.first()) == QColor(0x28, 0xb4, 0xd7),
                         qPrintable(screenPixel(points.first()).name()));
        // A compositing manager puts each window on the monitor in its own time: the colours
        // are read once the monitor shows each control's own colour at its point (the
        // translucent share bar alike, whatever lies beneath it).
        const QList<QWidget*> owners{strip, ball, bar};
        QList<QColor> before;
        for (int i = 0; i < points.size(); ++i) {
            QColor shown;
            const QString why = ownColourShownOrWhy(owners.at(i), points.at(i), &shown);
            QVERIFY2(why.isEmpty(), qPrintable(why));
            before << shown;
        }

        auto* canvas = shareWindow<Vok::VokGraphicsMark>();
        int row = 500;
        for (const char* tool : {"arrowBtn", "rectangleBtn", "MouseBtn"}) {
            clickBar(tool);
            if (canvas->isVisible()) {
                // The drawing surface is on the screen once a stroke drawn on it shows there,
                // each tool's further down; only then do the controls count as left on top.
                // The stroke is seen while it is drawn: a watcher's finished stroke leaves the
                // screen again after two seconds, which a busy machine can take to show it.
                QVERIFY(surfaceInPlace(canvas));
                QString beneath;
                QTRY_VERIFY2((beneath = beneathSurface(
                                  canvas, {shareWindow<CustomRectLabel>(), strip, ball, bar}))
                                 .isEmpty(),
                             qPrintable(QStringLiteral("beneath the surface: ") + beneath));
                row += 100;
                const QPoint end = canvas->mapFromGlobal(QPoint(800, row));
                drawHeld(canvas, canvas->mapFromGlobal(QPoint(400, row)), end);
                VERIFY_ON_SCREEN(red(screenPixel(QPoint(700, row))),
                                 qPrintable(screenPixel(QPoint(700, row)).name()));
                QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, end);
            } else {
                QTRY_VERIFY_WITH_TIMEOUT(!canvas->windowHandle()->isExposed(), kShownOnScreenMs);
            }
            // The share bar is a little translucent: a drawing surface beneath it shows
            // through faintly, one laid over it plainly.
            for (int i = 0; i < points.size(); ++i)
                VERIFY_ON_SCREEN(
                    alike(screenPixel(points.at(i)), before.at(i)),
                    qPrintable(QString("%1 at %2, %3 before; %4")
                                   .arg(screenPixel(points.at(i)).name())
                                   .arg(i)
                                   .arg(before.at(i).name(), stackedAbove(owners.at(i)))));
        }
    }

    void desktopKeepsItsBrightnessBeneathTheOverlay_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("tool");
        QTest::newRow("projecting") << int(TestMeeting::Projecting) << QString();
        QTest::newRow("projecting, arrow") << int(TestMeeting::Projecting) << "arrowBtn";
        QTest::newRow("watching") << int(TestMeeting::Watching) << QString();
        QTest::newRow("watching, arrow") << int(TestMeeting::Watching) << "arrowBtn";
    }

    // Away from the controls, what lies beneath the overlay shows as bright as it is, with
    // a marks tool chosen or without, on the screen and in the picture sent: a compositing
    // manager that casts a shadow under every window finds no layer to cast one under.
    void desktopKeepsItsBrightnessBeneathTheOverlay()
    {
        QFETCH(int, mode);
        QFETCH(QString, tool);
        QColor beneath(Qt::green);
        if (mode == TestMeeting::Watching) {
            QVERIFY(TestMeeting::enter(TestMeeting::Watching, true));
            QVERIFY(blueShowsFullScreen());
            beneath = pictureColour();
        } else {
            QVERIFY(projectOverGreenDesktop());
        }
        if (!tool.isEmpty()) {
            clickBar(qPrintable(tool));
            QVERIFY(surfaceInPlace(shareWindow<Vok::VokGraphicsMark>()));
        }
        QVERIFY(QTest::qWaitForWindowExposed(shareBall()));
        const auto why = [&](const QColor& shown, const QPoint& point) {
            return QStringLiteral("%1 at %2,%3, %4 beneath")
                .arg(shown.name())
                .arg(point.x())
                .arg(point.y())
                .arg(beneath.name());
        };
        const QList<QPoint> points{QPoint(12, 540), QPoint(480, 300), QPoint(960, 800),
                                   QPoint(1600, 1000)};
        for (const QPoint& point : points)
            VERIFY_ON_SCREEN(asBright(screenPixel(point), beneath),
                             qPrintable(why(screenPixel(point), point)));
        if (mode == TestMeeting::Projecting) {
            QSignalSpy captured(TestMeeting::control(), &DovControl::signal_onCaptrueSuccessed);
            QTRY_VERIFY_WITH_TIMEOUT(captured.count() >= 2, kShownOnScreenMs);
            const QImage picture = captured.last().first().value<QImage>();
            for (const QPoint& point : points)
                QVERIFY2(alike(picture.pixelColor(point), beneath),
                         qPrintable(why(picture.pixelColor(point), point)));
        }
        if (!tool.isEmpty())
            clickBar("MouseBtn");
    }

    // Projecting, while marking: the desktop shows beside the marks, not a plain fill of the
    // drawing surface; after marking with the pointer picked again the desktop beneath also
    // takes the clicks beside the marks; only the marks cover it.
    void desktopShowsBesideTheMarksWhileAndAfterMarking()
    {
        QVERIFY(projectOverGreenDesktop());
        auto* canvas = shareWindow<Vok::VokGraphicsMark>();
        const QPoint away(960, 800);
        clickBar("textBtn");
        QVERIFY(surfaceInPlace(canvas));
        VERIFY_ON_SCREEN(green(screenPixel(away)), qPrintable(screenPixel(away).name()));
        drawOn(canvas, canvas->mapFromGlobal(QPoint(400, 600)),
               canvas->mapFromGlobal(QPoint(800, 600)));
        QTRY_COMPARE_WITH_TIMEOUT(canvas->scene()->items().size(), 1, kShownOnScreenMs);
        // The mark shows as it is drawn, over the drawing surface, the desktop beside it.
        VERIFY_ON_SCREEN(red(screenPixel(QPoint(600, 600))),
                         qPrintable(screenPixel(QPoint(600, 600)).name()));
        VERIFY_ON_SCREEN(green(screenPixel(away)), qPrintable(screenPixel(away).name()));
        clickBar("MouseBtn");
        QTRY_VERIFY_WITH_TIMEOUT(!canvas->isVisible(), kShownOnScreenMs);
        QVERIFY(canvas->view()->isVisible());

        VERIFY_ON_SCREEN(green(screenPixel(away)), qPrintable(screenPixel(away).name()));
        VERIFY_ON_SCREEN(red(screenPixel(QPoint(600, 600))),
                         qPrintable(screenPixel(QPoint(600, 600)).name()));
        // A window manager takes the hidden surface's frame away in its own time.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::topLevelAt(away), &m_desktop, kShownOnScreenMs);
    }

    // Projecting, the X server's pointer on the ball opens the bar; its clicks on the palette
    // pick a drawing tool and the pointer again, above the drawing surface, and on the
    // toolbar stop the projection.
    void controlsTakeTheServersClicks()
    {
        QVERIFY(projectOverGreenDesktop());
        auto* canvas = shareWindow<Vok::VokGraphicsMark>();
        MeetingShareBallWidget* ball = shareBall();
        QVERIFY(QTest::qWaitForWindowExposed(ball));
        shareOverlay()->slot_hide();
        const auto clickOnBar = [](const char* name) {
            auto* button = shareBar()->findChild<QPushButton*>(QLatin1String(name));
            return button->isVisible()
                   && ServerInput::click(button->mapToGlobal(button->rect().center()));
        };

        QVERIFY(ServerInput::move(ball->geometry().center()));
        QTRY_VERIFY_WITH_TIMEOUT(shareBar()->isVisible(), kShownOnScreenMs);
        QVERIFY(QTest::qWaitForWindowExposed(shareBar()));
        QVERIFY(clickOnBar("arrowBtn"));
        QVERIFY(surfaceInPlace(canvas));
        QVERIFY(clickOnBar("MouseBtn"));
        QTRY_VERIFY_WITH_TIMEOUT(!canvas->isVisible(), kShownOnScreenMs);
        QVERIFY(clickOnBar("stopPBtn"));
        QTRY_VERIFY_WITH_TIMEOUT(!ball->isVisible(), kShownOnScreenMs);
        QTRY_COMPARE(TestMeeting::control()->projectorTerminalInfo().termId(), 0);
    }

    // The overlay gone with the X server's pointer on the share bar and shown again soon
    // after, the pointer elsewhere: the bar shows with it and stays, as nobody left it since.
    void barShownAgainStaysWhileNobodyLeavesIt()
    {
        QVERIFY(projectOverGreenDesktop());
        MeetingShareWlg* bar = shareBar();
        QVERIFY(QTest::qWaitForWindowExposed(bar));
        QVERIFY(ServerInput::move(bar->geometry().center()));
        QTRY_VERIFY_WITH_TIMEOUT(bar->underMouse(), kShownOnScreenMs);
        MeetingShareWindow* overlay = shareOverlay();
        overlay->hide();
        QVERIFY(ServerInput::move(QPoint(12, 540)));
        // What the server told of the pointer meanwhile is heard before the overlay shows.
        QGuiApplication::sync();
        QCoreApplication::processEvents();
        overlay->show();
        QVERIFY(bar->isVisible());
        // Longer than the bar's hide timer runs.
        QVERIFY2(!QTest::qWaitFor([&] { return !bar->isVisible(); }, 3000), "the bar went");
    }

    // Projecting, an arrow drawn with the marks tool stays on this screen: the share bar
    // going (as its hide timer takes it) takes nothing with it, and no timer drops the arrow.
    void projectorsOwnArrowStaysOnItsScreen()
    {
        QVERIFY(projectOverGreenDesktop());
        auto* canvas = shareWindow<Vok::VokGraphicsMark>();
        clickBar("arrowBtn");
        QVERIFY(surfaceInPlace(canvas));
        const QPoint onArrow(700, 700);
        drawOn(canvas, canvas->mapFromGlobal(QPoint(400, 700)),
               canvas->mapFromGlobal(QPoint(800, 700)));
        VERIFY_ON_SCREEN(red(screenPixel(onArrow)), qPrintable(screenPixel(onArrow).name()));
        shareOverlay()->slot_hide();
        QTRY_VERIFY_WITH_TIMEOUT(!shareBar()->isVisible(), kShownOnScreenMs);
        // Watched longer than any timer of the overlay runs.
        QVERIFY2(!QTest::qWaitFor([&] { return !red(screenPixel(onArrow)); }, 3000),
                 qPrintable(QStringLiteral("the arrow went: %1").arg(screenPixel(onArrow).name())));
        clickBar("MouseBtn");
    }

    // The overlay hidden and shown again before a busy window manager has let its windows go:
    // the manager takes them in as ordinary windows, and the controls still show above the
    // picture and the drawing surface.
    void controlsStayOnTopWhenShownAgainBeforeTheManagerCaughtUp()
    {
        if (ManagerHeld::manager() <= 0)
            QSKIP("a desktop without a window manager");
        QVERIFY(TestMeeting::enter(TestMeeting::Watching, true));
        QVERIFY(blueShowsFullScreen());
        MeetingShareWindow* overlay = shareOverlay();
        const QList<QWidget*> controls{shareWindow<MeetingShareTopBarWidget>(), shareBall(),
                                       shareBar()};
        // The bar goes by its timer once the pointer has left it, as the stacking changes
        // beneath the pointer: it is held open while its place in the stack is judged.
        auto* hideTimer = overlay->findChild<QTimer*>(QStringLiteral("barHideTimer"));
        QVERIFY(hideTimer);
        const int hideMs = hideTimer->interval();
        hideTimer->setInterval(24 * 3600 * 1000);
        const auto restoreHide = qScopeGuard([&] { hideTimer->setInterval(hideMs); });
        {
            const ManagerHeld held;
            QVERIFY2(held.held(),
                     "the window manager never stood still without holding the server");
            overlay->hide();
            QGuiApplication::sync();
            overlay->show();
            QGuiApplication::sync();
        }
        // The drawing surface, shown once the manager caught up, stays on top as asked.
        clickBar("arrowBtn");
        QVERIFY(surfaceInPlace(shareWindow<Vok::VokGraphicsMark>()));
        for (QWidget* control : controls) {
            QVERIFY(QTest::qWaitForWindowExposed(control));
            const QPoint point = control == controls.first()
                                     ? control->findChild<QFrame*>(QStringLiteral("screenFrame"))
                                           ->mapToGlobal(QPoint(4, 10))
                                     : control->geometry().center();
            const QString why = ownColourShownOrWhy(control, point);
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
        clickBar("MouseBtn");
    }

    // The strip holds the screen's name alone while nobody speaks: no empty dark block
    // beside it.
    void stripShowsNoEmptyBlockWhileNobodySpeaks()
    {
        QVERIFY(projectOverGreenDesktop());
        auto* strip = shareWindow<MeetingShareTopBarWidget>();
        QVERIFY(QTest::qWaitForWindowExposed(strip));
        const QRect screenFrame(
            strip->findChild<QFrame*>(QStringLiteral("screenFrame"))->mapToGlobal(QPoint(0, 0)),
            strip->findChild<QFrame*>(QStringLiteral("screenFrame"))->size());
        VERIFY_ON_SCREEN(
            screenPixel(screenFrame.topLeft() + QPoint(4, 10)) == QColor(0x28, 0xb4, 0xd7),
            qPrintable(QColor(screenPixel(screenFrame.topLeft() + QPoint(4, 10))).name()));
        // Where the speaking part stood beside the name.
        for (int x = screenFrame.right() + 3; x < screenFrame.right() + 60; x += 8)
            VERIFY_ON_SCREEN(
                screenPixel(QPoint(x, screenFrame.center().y())) == QColor(Qt::green),
                qPrintable(QColor(screenPixel(QPoint(x, screenFrame.center().y()))).name()));
    }

    // The screenshot's shade darkens the screen as it was taken, and the tip after saving
    // shows its text.
    void screenshotShadeAndSavedTipShow()
    {
        QVERIFY(TestMeeting::enter(TestMeeting::Watching, true));
        QVERIFY(blueShowsFullScreen());
        clickBar("screenshotsPBtn");
        auto* shade = shareWindow<VokMarkShadeWidget>(QStringLiteral("VokMarkShadeWidget"));
        // Taken once the window manager has the bar's frame gone.
        QTRY_VERIFY_WITH_TIMEOUT(shade->isVisible(), kShownOnScreenMs);
        QVERIFY(QTest::qWaitForWindowExposed(shade));
        // Beside the capture panel: the blue picture, darkened.
        const QPoint beside(40, 540);
        VERIFY_ON_SCREEN(screenPixel(beside).blue() > 100 && screenPixel(beside).blue() < 230,
                         qPrintable(screenPixel(beside).name()));

        shade->capture()->findChild<QPushButton*>(QStringLiteral("savePbtn"))->click();
        auto* tip = shareWindow<ScreenSaveTipWidget>(QStringLiteral("ScreenSaveTipWidget"));
        QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), kShownOnScreenMs);
        QVERIFY(QTest::qWaitForWindowExposed(tip));
        auto* text = tip->findChild<QLabel*>(QStringLiteral("warningLabel"));
        QTRY_VERIFY_WITH_TIMEOUT(showsText(text), kShownOnScreenMs);
        shade->capture()->findChild<QPushButton*>(QStringLiteral("quitPbtn"))->click();
    }

    // Projecting with a drawing tool, a screenshot saved: a real click on the saved tip's
    // button opens the screenshot folder and reaches nothing beneath the tip, the marks'
    // drawing surface least of all; the X server reports no error on the way.
    void savedTipClickOpensTheFolderAndDrawsNothing()
    {
        QVERIFY(projectOverGreenDesktop());
        auto* canvas = shareWindow<Vok::VokGraphicsMark>();
        clickBar("textBtn");
        QVERIFY(surfaceInPlace(canvas));
        drawOn(canvas, canvas->mapFromGlobal(QPoint(400, 300)),
               canvas->mapFromGlobal(QPoint(800, 300)));
        QTRY_COMPARE_WITH_TIMEOUT(canvas->scene()->items().size(), 1, kShownOnScreenMs);

        const XErrorsHeard errors;
        clickBar("screenshotsPBtn");
        auto* shade = shareWindow<VokMarkShadeWidget>(QStringLiteral("VokMarkShadeWidget"));
        // Screen capture's next picture, or this one.
        QImage picture(QGuiApplication::primaryScreen()->geometry().size(), QImage::Format_ARGB32);
        picture.fill(Qt::green);
        emit TestMeeting::control()->signal_onCaptrueSuccessed(picture);
        QTRY_VERIFY_WITH_TIMEOUT(shade->isVisible(), kShownOnScreenMs);
        QVERIFY(QTest::qWaitForWindowExposed(shade, kShownOnScreenMs));
        shade->capture()->findChild<QPushButton*>(QStringLiteral("savePbtn"))->click();
        auto* tip = shareWindow<ScreenSaveTipWidget>(QStringLiteral("ScreenSaveTipWidget"));
        QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), kShownOnScreenMs);
        QVERIFY(QTest::qWaitForWindowExposed(tip));
        auto* button = tip->findChild<QPushButton*>(QStringLiteral("checkImagePbtn"));
        QTRY_VERIFY_WITH_TIMEOUT(showsOwnColour(tip, button->mapToGlobal(QPoint(4, 4))),
                                 kShownOnScreenMs);

        m_opened.clear();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
        const auto restore = qScopeGuard(
            [] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
        QVERIFY(ServerInput::click(button->mapToGlobal(button->rect().center())));
        QTRY_COMPARE_WITH_TIMEOUT(m_opened.size(), 1, kShownOnScreenMs);
        QCOMPARE(m_opened.first(),
                 QUrl::fromLocalFile(ScreenshotFolder::path(m_services.config()->settingConfig())));
        QTRY_VERIFY_WITH_TIMEOUT(!tip->isVisible(), kShownOnScreenMs);
        QVERIFY(!shade->isVisible());
        // Events of the click still on their way would land now.
        QGuiApplication::sync();
        QCoreApplication::processEvents();
        QCOMPARE(canvas->scene()->items().size(), 1);
        QVERIFY2(errors.heard().isEmpty(), qPrintable(errors.heard().join('\n')));
        clickBar("MouseBtn");
    }
};

QTEST_MAIN(tst_ShareOverlayOnScreen)
#include "tst_ShareOverlayOnScreen.moc"
