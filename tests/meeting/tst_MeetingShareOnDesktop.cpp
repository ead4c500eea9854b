#include "DesktopProbe.h"
#include "ManagerHeld.h"
#include "TestMeeting.h"
#include "TestServices.h"
#include "TestWindows.h"
#include "ShareParts.h"
#include "X11WindowFrame.h"

#include "common/CustomRectLabel.h"
#include "share/MeetingShareBallWidget.h"
#include "share/MeetingShareTopBarWidget.h"
#include "share/MeetingShareWindow.h"
#include "share/MeetingShareWlg.h"
#include "screenshot/VokMarkShadeWidget.h"
#include "screenshot/VokScreenCapture.h"
#include "screenshot/VokScreenCenterWidget.h"

#include "prompt/DovInfoPopupWidget.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "controller/DovControl.h"

#include "CallServerHarness.h"
#include "MedaloHarness.h"
#include "VokGLVideoRender.h"
#include "VokGraphicsMark.h"
#include "VokOverlayLayer.h"
#include "VokServerPlace.h"

#include <QGraphicsScene>
#include <QPushButton>
#include <QToolButton>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

namespace {

constexpr int kPeer = 7;

// Which of the desktop's managers a step holds still.
enum Held { NoneHeld, WindowManagerHeld, CompositorHeld };

using TestMeeting::control;

void showOverlay()
{
    TestMeeting::hideWindows();
    TestServices::program().windows()->showWindow(DovWindowsManage::eWindow_MeetingShare);
}

// The place of each window among the root's children (the window itself, or the window
// manager's frame that holds it), bottom first, as the X server stacks them after this
// program's requests; -1 for a window not found.
QList<int> stackPlaces(const QList<QWidget*>& windows)
{
    QGuiApplication::sync();
    QList<WId> clients;
    for (const X11WindowFrame::TopLevel& level : X11WindowFrame::topLevels())
        clients << level.client;
    QList<int> places;
    // The native window's own id: the widget's can name one the toolkit replaced when the
    // window's flags changed.
    for (QWidget* window : windows)
        places << clients.indexOf(window->windowHandle() ? window->windowHandle()->winId() : 0);
    return places;
}

// The peer projects and the overlay shows, the ball and the picture on the screen.
bool watchOverlayShown()
{
    if (!TestMeeting::peerProjects(kPeer))
        return false;
    showOverlay();
    return QTest::qWaitForWindowExposed(shareBall())
           && QTest::qWaitForWindowExposed(shareWindow<Vok::VokGLVideoRender>());
}

QString placesText(const QList<int>& places)
{
    QStringList texts;
    for (int place : places)
        texts << QString::number(place);
    return texts.join(QLatin1Char(' '));
}

void receiveMark()
{
    const int own = TestMeeting::ownId();
    const quint64 conference = control()->meetingInfo().confId().toULongLong();
    QVERIFY(CallServerHarness::inject([=](ICALLSERVER::ICallServerInfoSink& sink) {
        sink.OnIndSendAssistVideolabel(conference, own, kPeer, 1, 2, 20, 255000, 1, 100, 100, 500,
                                       100, 1920, 1080);
    }));
}

// The window the X server sends the keys to, asked on a connection the test keeps.
WId keyboardHolder()
{
    static xcb_connection_t* const server = xcb_connect(nullptr, nullptr);
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> reply(
        xcb_get_input_focus_reply(server, xcb_get_input_focus(server), nullptr), &std::free);
    return reply ? reply->focus : 0;
}

bool blue(const QColor& color)
{
    return color.blue() > 180 && color.red() < 80 && color.green() < 80;
}

} // namespace

// The overlay on a real X server under a window manager, with and without a compositing
// manager.
class tst_MeetingShareOnDesktop : public QObject
{
    Q_OBJECT

private:
    TestServices m_services{TestServices::Program, 5000};

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start(std::make_unique<TestWindows>(m_services, QList<int>{3, 5})));
        m_services.serveMeetings();
        TestMeeting::resetStandIns();
        QVERIFY(TestMeeting::open());
        QVERIFY(TestMeeting::addPeer(kPeer, QStringLiteral("Peer")));
    }

    void cleanupTestCase() { QVERIFY(TestMeeting::close()); }

    void watchingScreenshotShowsThePictureBeneathTheBar_data()
    {
        // Which manager stands still: none, the window manager over the click, or the
        // compositing manager until the window manager has taken the bar's frame away.
        QTest::addColumn<int>("held");
        QTest::newRow("manager running") << int(NoneHeld);
        QTest::newRow("manager held over the click") << int(WindowManagerHeld);
        QTest::newRow("compositing manager held until the frame went") << int(CompositorHeld);
    }

    // While another terminal projects, a screenshot holds its picture where the share bar
    // was, though the bar goes only as the screenshot is taken, also while a busy window
    // manager still shows the bar's frame, or a busy compositing manager has not yet drawn
    // the screen again where it was. First, before this terminal projects: the screen
    // capture of a projecting terminal keeps the windows' pictures off the screen, where
    // nothing a window leaves behind shows.
    void watchingScreenshotShowsThePictureBeneathTheBar()
    {
        QFETCH(int, held);
        if (held == WindowManagerHeld && ManagerHeld::manager() <= 0)
            QSKIP("a desktop without a window manager");
        if (held == CompositorHeld && ManagerHeld::compositor() <= 0)
            QSKIP("a desktop without a compositing manager");
        QVERIFY(TestMeeting::peerProjects(kPeer));
        showOverlay();
        auto* render = shareWindow<Vok::VokGLVideoRender>();
        MeetingShareWlg* bar = shareBar();
        QVERIFY(QTest::qWaitForWindowExposed(render));
        QVERIFY(QTest::qWaitForWindowExposed(bar));
        const std::vector<unsigned char> frame = solidI420(640, 360, 41, 240, 110);
        VERIFY_SHOWN((MedaloHarness::injectFrame(kPeer, MEDIA_RENDER_SHARE, 640, 360, frame),
                      blue(screenPixel(render->geometry().center()))));

        // The bar's rectangle over the picture, but for the ball, which stays on the
        // screen, and a margin the scaled screenshot blurs.
        const QRect desktop = QGuiApplication::primaryScreen()->geometry();
        const QRegion beneath = QRegion(bar->frameGeometry().intersected(render->geometry()))
                                - shareBall()->frameGeometry();
        QList<QPoint> points;
        for (int y = beneath.boundingRect().top(); y <= beneath.boundingRect().bottom(); y += 5) {
            for (int x = beneath.boundingRect().left(); x <= beneath.boundingRect().right();
                 x += 5) {
                if ((QRegion(x - 4, y - 4, 9, 9) - beneath).isEmpty())
                    points << QPoint(x, y);
            }
        }
        QVERIFY(points.size() > 100);
        // The bar is on the screen there.
        VERIFY_SHOWN(!std::all_of(points.cbegin(), points.cend(),
                                  [](const QPoint& point) { return blue(screenPixel(point)); }));

        {
            std::optional<ManagerHeld> manager;
            if (held != NoneHeld) {
                manager.emplace(held == WindowManagerHeld ? ManagerHeld::manager()
                                                          : ManagerHeld::compositor());
                QVERIFY(manager->held());
            }
            bar->findChild<QPushButton*>(QStringLiteral("screenshotsPBtn"))->click();
            // The compositing manager runs again once the frame is gone, well inside the
            // screenshot's own wait; a frame that outlasts the second is waited for by the
            // screenshot alone.
            if (held == CompositorHeld)
                static_cast<void>(QTest::qWaitFor(
                    [bar] { return !VokServerPlace::frameShown(*bar->windowHandle()); }, 1000));
        }
        auto* shade = shareWindow<VokMarkShadeWidget>(QStringLiteral("VokMarkShadeWidget"));
        QTRY_VERIFY_WITH_TIMEOUT(shade->isVisible(), kShownOnScreenMs);
        const QImage shot = shade->capture()->canvas()->grabImage();
        for (const QPoint& point : points) {
            const QPoint scaled(point.x() * shot.width() / desktop.width(),
                                point.y() * shot.height() / desktop.height());
            QVERIFY2(blue(shot.pixelColor(scaled)),
                     qPrintable(QStringLiteral("at %1,%2: %3")
                                    .arg(point.x())
                                    .arg(point.y())
                                    .arg(shot.pixelColor(scaled).name())));
        }
        shade->capture()->findChild<QPushButton*>(QStringLiteral("quitPbtn"))->click();
        QVERIFY(!shade->isVisible());
        QVERIFY(TestMeeting::nobodyProjects());
    }

    void marksShowAboveThePicture_data()
    {
        // Empty for a mark received from the projector, else the tool this terminal picks.
        QTest::addColumn<QString>("tool");
        QTest::newRow("received mark") << QString();
        QTest::newRow("own line") << QStringLiteral("textBtn");
    }

    // While another terminal projects, marks show above its picture, also on a projection
    // after one that had marks.
    void marksShowAboveThePicture()
    {
        QFETCH(QString, tool);
        auto* canvas = shareWindow<Vok::VokGraphicsMark>();
        auto* render = shareWindow<Vok::VokGLVideoRender>();
        QVERIFY(TestMeeting::peerProjects(kPeer));
        showOverlay();
        receiveMark();
        QTRY_COMPARE(canvas->scene()->items().size(), 1);
        QVERIFY(TestMeeting::nobodyProjects());

        QVERIFY(TestMeeting::peerProjects(kPeer));
        showOverlay();
        QVERIFY(render->isVisible());
        if (tool.isEmpty()) {
            receiveMark();
            QTRY_COMPARE(canvas->scene()->items().size(), 1);
        } else {
            shareBar()->findChild<QPushButton*>(tool)->click();
            QVERIFY(canvas->isVisible());
        }
        // The picture, the marks above it, the drawing surface above them.
        QList<QWidget*> windows{render, canvas->view()};
        if (canvas->isVisible())
            windows << canvas;
        // A window manager stacks the windows once it has the requests.
        QList<int> places;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (places = stackPlaces(windows),
             !places.contains(-1) && std::is_sorted(places.cbegin(), places.cend())),
            qPrintable(QStringLiteral("bottom first: %1").arg(placesText(places))),
            kShownOnScreenMs);
        // Once the overlay has gone, none of its windows stays over the desktop.
        QVERIFY(TestMeeting::nobodyProjects());
        QTRY_VERIFY(!canvas->view()->isVisible());
        QVERIFY(!canvas->isVisible());
    }

    // The screen-name strip lies on the frame's edge: shown and raised after the frame, it
    // stays above it also where no window manager keeps a window above the one it belongs to.
    void stripShowsAboveTheFrame()
    {
        QVERIFY(TestMeeting::peerProjects(kPeer));
        showOverlay();
        QWidget* frame = shareWindow<CustomRectLabel>();
        QWidget* strip = shareWindow<MeetingShareTopBarWidget>(
            QStringLiteral("MeetingShareTopBarWidget"));
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QVERIFY(QTest::qWaitForWindowExposed(strip));
        QList<int> places;
        QTRY_VERIFY2((places = stackPlaces({frame, strip}),
                      !places.contains(-1) && places.at(0) < places.at(1)),
                     qPrintable(QStringLiteral("frame, strip: %1").arg(placesText(places))));
        QVERIFY(TestMeeting::nobodyProjects());
    }

    // Settings opened from the share bar show above the overlay's windows, which no window
    // manager manages, the ball aside (put in their order again, the windows have the ball
    // on top); another program's window that its manager raises over the ball is put beneath
    // it again, while the dialog shows and after it closed with its close button, when it is
    // an ordinary window again.
    void settingsShowAboveTheOverlayAndOthersBeneathIt()
    {
        auto* render = shareWindow<Vok::VokGLVideoRender>();
        MeetingShareBallWidget* ball = shareBall();
        QVERIFY(watchOverlayShown());
        QWidget* settings = TestMeeting::window(DovWindowsManage::eWindow_Setting);
        const Qt::WindowFlags ordinary = settings->windowFlags();
        // The watched screen has taken the keyboard before the dialog opens: shown again, its
        // window still counts as exposed until the server tells it was hidden.
        QTRY_COMPARE(keyboardHolder(), render->windowHandle()->winId());
        shareBar()->findChild<QPushButton*>(QStringLiteral("setPBtn"))->click();
        QVERIFY(QTest::qWaitForWindowExposed(settings));

        QWidget other(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                   | Qt::WindowDoesNotAcceptFocus);
        other.setGeometry(ball->geometry());
        other.show();
        other.raise();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QList<int> places;
        QTRY_VERIFY2(
            (places = stackPlaces({render, ball, settings, &other}),
             places.size() == 4 && !places.contains(-1) && places.at(0) < places.at(1)
                 && places.at(0) < places.at(2) && places.at(3) < places.at(0)),
            qPrintable(
                QStringLiteral("picture, ball, settings, other: %1").arg(placesText(places))));
        // The dialog has the keyboard, also where the window manager, which knows no window
        // has it, puts it on a window of its own as it shows the other window, which refuses
        // it: the server sends the keys to the dialog.
        WId holder = 0;
        QTRY_VERIFY2((holder = keyboardHolder()) == settings->windowHandle()->winId()
                         && settings->isActiveWindow(),
                     qPrintable(QStringLiteral("the keys go to 0x%1%2, the dialog 0x%3 is %4")
                                    .arg(holder, 0, 16)
                                    .arg(X11WindowFrame::nameOf(holder).prepend(' '))
                                    .arg(settings->windowHandle()->winId(), 0, 16)
                                    .arg(settings->isActiveWindow() ? "active" : "inactive")));

        settings->findChild<QToolButton*>(QStringLiteral("toolBtnClose"))->click();
        QVERIFY(!settings->isVisible());
        other.raise();
        QTRY_VERIFY2(
            (places = stackPlaces({render, ball, &other}),
             places.size() == 3 && !places.contains(-1) && places.at(0) < places.at(1)
                 && places.at(2) < places.at(1)),
            qPrintable(QStringLiteral("picture, ball, other: %1").arg(placesText(places))));
        QTRY_VERIFY(!VokOverlayLayer::isLayer(*settings));
        QCOMPARE(settings->windowFlags(), ordinary);
        QVERIFY(TestMeeting::nobodyProjects());
    }

    // Put in their order again after a prompt opened (here as a mark comes), the overlay's
    // windows have the prompt above the picture and the ball above the prompt.
    void ballIsRaisedAboveThePrompts()
    {
        auto* render = shareWindow<Vok::VokGLVideoRender>();
        MeetingShareBallWidget* ball = shareBall();
        QVERIFY(watchOverlayShown());
        shareBar()->findChild<QPushButton*>(QStringLiteral("leavePBtn"))->click();
        DovInfoPopupWidget* prompt = nullptr;
        for (DovInfoPopupWidget* shown : shareWindows<DovInfoPopupWidget>()) {
            if (shown->isVisible())
                prompt = shown;
        }
        QVERIFY(prompt);
        QVERIFY(QTest::qWaitForWindowExposed(prompt));
        receiveMark();
        QList<int> places;
        QTRY_VERIFY2(
            (places = stackPlaces({render, prompt, ball}),
             !places.contains(-1) && places.at(0) < places.at(1) && places.at(1) < places.at(2)),
            qPrintable(QStringLiteral("picture, prompt, ball: %1").arg(placesText(places))));
        prompt->hide();
        QVERIFY(TestMeeting::nobodyProjects());
    }

    // While this terminal projects, the captured screen shows what lies beneath the
    // overlay's windows, which are live, shown windows of this program: the desktop, where
    // the monitor showed it before the overlay came (a window manager may keep bars of its
    // own over it, a taskbar or a tiled window's title, which the picture then holds).
    void captureLeavesTheOverlayOut()
    {
        const QRect desktop = QGuiApplication::primaryScreen()->geometry();
        GreenWindow beneath(desktop);
        // The meeting's windows, which show between projections, away from the desktop.
        TestMeeting::hideWindows();
        beneath.show();
        QVERIFY(QTest::qWaitForWindowExposed(&beneath));
        VERIFY_ON_SCREEN(screenPixel(desktop.center()) == QColor(Qt::green),
                         qPrintable(screenPixel(desktop.center()).name()));
        const QImage before = screenPicture(desktop);
        QVERIFY(!before.isNull());

        QSignalSpy captured(control(), &DovControl::signal_onCaptrueSuccessed);
        QVERIFY(TestMeeting::ownProjects());
        showOverlay();
        auto* bar = shareWindow<MeetingShareWlg>(QStringLiteral("MeetingShareWld"));
        bar->findChild<QPushButton*>(QStringLiteral("textBtn"))->click();
        QList<QWidget*> shown{
            shareWindow<CustomRectLabel>(),
            shareWindow<MeetingShareBallWidget>(QStringLiteral("MeetingShareBallWidget")),
            bar,
            shareWindow<MeetingShareTopBarWidget>(QStringLiteral("MeetingShareTopBarWidget")),
            shareWindow<Vok::VokGraphicsMark>(),
            shareWindow<Vok::VokGraphicsMark>()->view()};
        for (QWidget* window : shown)
            QVERIFY(QTest::qWaitForWindowExposed(window));

        const QList<uint> excluded = shareOverlay()->excludedWindows();
        QList<uint> live;
        for (QWindow* window : QGuiApplication::allWindows())
            live << uint(window->winId());
        for (uint id : excluded)
            QVERIFY(live.contains(id));
        for (QWidget* window : shown) {
            QVERIFY(excluded.contains(uint(window->windowHandle()->winId())));
            QVERIFY(window->windowHandle()->isExposed());
        }

        // The overlay is on the screen ...
        const QWidget* ball = shown.at(1);
        VERIFY_SHOWN(screenPixel(ball->geometry().center()) != QColor(Qt::green));
        // ... and not in a picture captured after it showed. The overlay stays on the
        // screen, so a capture that took it in would do so every time; a desktop's own bar
        // may change a pixel beneath it for a moment, which the next picture no longer has.
        // The desktop's panels lie outside its work area: a taskbar's clock may show green
        // digits before and others in the picture.
        const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
        int checked = 0;
        const auto firstWrongPixel = [&]() -> QString {
            const QImage picture = captured.last().first().value<QImage>();
            if (picture.size() != desktop.size())
                return QStringLiteral("a picture of %1x%2")
                    .arg(picture.width())
                    .arg(picture.height());
            checked = 0;
            for (QWidget* window : shown) {
                const QRect area = window->frameGeometry().intersected(workArea);
                for (int y = area.top() + 2; y < area.bottom(); y += 17) {
                    for (int x = area.left() + 2; x < area.right(); x += 17) {
                        const QPoint shown = deviceArea(QRect(x, y, 1, 1)).topLeft();
                        if (before.pixelColor(shown) != QColor(Qt::green))
                            continue;
                        if (picture.pixelColor(x, y) != QColor(Qt::green))
                            return QStringLiteral("%1 at %2,%3 beneath %4")
                                .arg(picture.pixelColor(x, y).name())
                                .arg(x)
                                .arg(y)
                                .arg(window->metaObject()->className());
                        ++checked;
                    }
                }
            }
            return QString();
        };
        captured.clear();
        QTRY_VERIFY_WITH_TIMEOUT(captured.count() >= 3, 10000);
        QString wrong = firstWrongPixel();
        for (int more = 0; !wrong.isEmpty() && more < 5; ++more) {
            const int seen = captured.count();
            QTRY_VERIFY_WITH_TIMEOUT(captured.count() > seen, 10000);
            wrong = firstWrongPixel();
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(checked > 1000);
        QVERIFY(TestMeeting::nobodyProjects());
    }

    // While another terminal projects, its frames from the media stand-in fill the
    // overlay's render widget on the screen.
    void framesFillTheRenderWidget()
    {
        QVERIFY(TestMeeting::peerProjects(kPeer));
        showOverlay();
        auto* render = shareWindow<Vok::VokGLVideoRender>();
        QVERIFY(QTest::qWaitForWindowExposed(render));
        const QPoint centre = render->geometry().center();
        // The last picture shown before has gone from the screen.
        VERIFY_SHOWN(!blue(screenPixel(centre)));
        const std::vector<unsigned char> frame = solidI420(640, 360, 41, 240, 110);
        VERIFY_SHOWN((MedaloHarness::injectFrame(kPeer, MEDIA_RENDER_SHARE, 640, 360, frame),
                      blue(screenPixel(centre))));
        // Nobody projects any more: the overlay gives way and shows nothing.
        QVERIFY(TestMeeting::nobodyProjects());
        QVERIFY(!render->isVisible());
    }
};

QTEST_MAIN(tst_MeetingShareOnDesktop)
#include "tst_MeetingShareOnDesktop.moc"
