// A peer projects in a meeting on the stand-ins: the frames the media stand-in delivers on
// its own thread reach the in-meeting window through its frame sink and show on the
// screen inside the window's view. Real X server.
#include "DesktopProbe.h"
#include "TestMeeting.h"
#include "TestServices.h"
#include "TestWindows.h"

#include "common/ProjectScreenWidget.h"

#include "controller/DovControl.h"

#include "CallServerHarness.h"
#include "MedaloHarness.h"
#include "VokGLVideoRender.h"

#include <QPointer>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kPeer = 7;
constexpr int kWidth = 160;
constexpr int kHeight = 90;

// One I420 picture of a single colour.
std::vector<unsigned char> plainPicture(unsigned char y, unsigned char u, unsigned char v)
{
    const size_t luma = size_t(kWidth) * kHeight;
    const size_t chroma = size_t((kWidth + 1) / 2) * ((kHeight + 1) / 2);
    std::vector<unsigned char> picture(luma + 2 * chroma, y);
    std::fill(picture.begin() + luma, picture.begin() + luma + chroma, u);
    std::fill(picture.begin() + luma + chroma, picture.end(), v);
    return picture;
}

// The colour the screen shows in the middle of a window.
QColor shownInTheMiddle(QWidget* window)
{
    return screenPixel(window->mapToGlobal(window->rect().center()));
}

bool isRed(const QColor& colour)
{
    return colour.red() > 200 && colour.green() < 70 && colour.blue() < 70;
}

bool isBlue(const QColor& colour)
{
    return colour.blue() > 200 && colour.red() < 70 && colour.green() < 70;
}

// Sends one picture after another on a thread of its own, as a projecting peer would.
class Projection
{
public:
    void start(std::vector<unsigned char> picture)
    {
        stop();
        m_running = true;
        m_thread = std::thread([this, picture] {
            while (m_running) {
                MedaloHarness::injectFrame(kPeer, 4, kWidth, kHeight, picture);
                MedaloHarness::waitIdle();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    void stop()
    {
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
    }
    ~Projection() { stop(); }

private:
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

} // namespace

class tst_ProjectingWidgetFrames : public QObject
{
    Q_OBJECT

private:
    TestServices m_services{TestServices::Program, 5000};

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start(std::make_unique<TestWindows>(m_services, QList<int>{1, 2, 5})));
        m_services.serveMeetings();
        TestMeeting::resetStandIns();
        QVERIFY(TestMeeting::open());
        QVERIFY(TestMeeting::addPeer(kPeer, QStringLiteral("Peer")));
    }

    // The window goes before the process ends, so its render threads are joined while
    // everything they use still exists.
    void cleanupTestCase()
    {
        QVERIFY(TestMeeting::close());
        delete TestMeeting::window(2);
    }

    void projectedFramesShowInTheView()
    {
        QVERIFY(TestMeeting::peerProjects(kPeer));
        QTRY_COMPARE_WITH_TIMEOUT(TestMeeting::control()->currentProjectorId(), kPeer,
                                  kShownOnScreenMs);
        QVERIFY(MedaloHarness::waitFor([](const MedaloHarness::State& state) {
            return std::find(state.shareReceive.begin(), state.shareReceive.end(), kPeer)
                   != state.shareReceive.end();
        }));

        QWidget* meeting = TestMeeting::window(2);
        meeting->move(60, 40);
        meeting->show();
        QVERIFY(QTest::qWaitForWindowExposed(meeting));
        Vok::VokGLVideoRender* render =
            meeting->findChild<ProjectScreenWidget*>(QStringLiteral("ProjectScreenWidget"))
                ->render();
        QTRY_VERIFY_WITH_TIMEOUT(render->isVisible(), kShownOnScreenMs);
        QVERIFY(QTest::qWaitForWindowExposed(render));
        // The floating picture lies inside the window's view.
        const QRect picture(render->mapToGlobal(QPoint(0, 0)), render->size());
        QVERIFY(QRect(meeting->mapToGlobal(QPoint(0, 0)), meeting->size()).contains(picture));

        Projection peer;
        peer.start(plainPicture(81, 90, 240)); // red
        QTRY_VERIFY_WITH_TIMEOUT(isRed(shownInTheMiddle(render)), 10000);
        peer.start(plainPicture(41, 240, 110)); // blue
        QTRY_VERIFY_WITH_TIMEOUT(isBlue(shownInTheMiddle(render)), 10000);

        // The window moves: the picture goes with it.
        meeting->move(200, 120);
        QTRY_COMPARE_WITH_TIMEOUT(render->mapToGlobal(QPoint(0, 0)),
                                  picture.topLeft() + QPoint(140, 80), kShownOnScreenMs);
        QTRY_VERIFY_WITH_TIMEOUT(isBlue(shownInTheMiddle(render)), 10000);
        peer.stop();
        QVERIFY(MedaloHarness::waitIdle());
    }

    // The projection ends: the picture goes away.
    void pictureGoesWhenTheProjectionEnds()
    {
        QWidget* meeting = TestMeeting::window(2);
        Vok::VokGLVideoRender* render =
            meeting->findChild<ProjectScreenWidget*>(QStringLiteral("ProjectScreenWidget"))
                ->render();
        QVERIFY(render->isVisible());
        QVERIFY(TestMeeting::nobodyProjects());
        QTRY_COMPARE_WITH_TIMEOUT(TestMeeting::control()->currentProjectorId(), 0,
                                  kShownOnScreenMs);
        QTRY_VERIFY_WITH_TIMEOUT(!render->isVisible(), kShownOnScreenMs);
        QVERIFY(meeting->findChild<QWidget*>(QStringLiteral("fullScreen"))->isHidden());
    }

    // The window goes while a projection's frames still arrive: its frame sink is gone
    // before anything the frames reach.
    void windowGoesWhileFramesArrive()
    {
        QVERIFY(TestMeeting::peerProjects(kPeer));
        QTRY_COMPARE_WITH_TIMEOUT(TestMeeting::control()->currentProjectorId(), kPeer,
                                  kShownOnScreenMs);
        QPointer<QWidget> meeting = TestMeeting::window(2);
        meeting->show();
        QVERIFY(QTest::qWaitForWindowExposed(meeting));
        Projection peer;
        peer.start(plainPicture(81, 90, 240));
        QTRY_VERIFY_WITH_TIMEOUT(
            isRed(shownInTheMiddle(meeting->findChild<ProjectScreenWidget*>()->render())), 10000);
        delete meeting;
        QVERIFY(!TestMeeting::window(2));
        QVERIFY(MedaloHarness::waitIdle()); // frames keep coming to the controller alone
        peer.stop();
    }
};

QTEST_MAIN(tst_ProjectingWidgetFrames)
#include "tst_ProjectingWidgetFrames.moc"
