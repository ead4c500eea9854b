// Frames of a projecting peer, delivered by the media stand-in on its own thread, while
// windows come and go (their frame sinks registered and removed) and the projector
// changes on the GUI thread. Run under the thread sanitizer as well.
#include "CallServerHarness.h"
#include "TestServices.h"
#include "MedaloHarness.h"

#include "controller/DovFrameSink.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <list>
#include <thread>

namespace {

// A window's frame sink: registered while it lives; every call checks that it still does.
class WindowSink : public DovFrameSink
{
public:
    WindowSink(DovControl* control, std::atomic<int>* frames, std::atomic<int>* faults)
        : m_control(control)
        , m_frames(frames)
        , m_faults(faults)
    {
        m_control->addFrameSink(this);
    }
    ~WindowSink() override
    {
        m_control->removeFrameSink(this);
        m_alive = false;
    }

    void showShareData(int, unsigned char* y, unsigned char* u, unsigned char* v, int width,
                       int height) override
    {
        // What a window does: look at the projector, copy the planes.
        if (!m_alive || m_control->currentProjectorId() < 0)
            ++*m_faults;
        m_copy.assign(y, y + width * height);
        m_copy.push_back(u[0]);
        m_copy.push_back(v[0]);
        ++*m_frames;
    }

private:
    DovControl* m_control;
    std::atomic<int>* m_frames;
    std::atomic<int>* m_faults;
    std::atomic<bool> m_alive{true};
    std::vector<unsigned char> m_copy;
};

} // namespace

class tst_DovControlFrames : public QObject
{
    Q_OBJECT

private slots:
    void sinksComeAndGoWhileFramesArrive()
    {
        CallServerHarness::reset();
        MedaloHarness::reset();
        TestServices fixture(TestServices::Own);
        QVERIFY(fixture.start());
        fixture.serveMeetings();
        DovControl& control = *fixture.control();
        QVERIFY(control.startMeeting());
        QVERIFY(fixture.recorder().waitFor(QStringLiteral("openConferenceSuccessed"), 20000));
        CallServerHarness::addTerminal({7, "u7:Peer:icon_02", false, false, false, false});
        CallServerHarness::remoteShareStart(7);
        QVERIFY(fixture.recorder().waitFor(QStringLiteral("projectorChanged 7 0")));
        QVERIFY(MedaloHarness::waitFor([](const MedaloHarness::State& s) {
            return std::find(s.shareReceive.begin(), s.shareReceive.end(), 7)
                   != s.shareReceive.end();
        }));

        std::atomic<int> frames{0};
        std::atomic<int> faults{0};
        std::atomic<bool> stop{false};
        std::atomic<int> injected{0};
        const int width = 64;
        const int height = 36;
        std::vector<unsigned char> picture(size_t(width * height * 3 / 2), 90);
        std::thread producer([&] {
            while (!stop && injected < 400) {
                if (MedaloHarness::injectFrame(7, 4, width, height, picture))
                    ++injected;
                MedaloHarness::waitIdle();
            }
        });

        // Windows come and go and the projector changes until the frames are through.
        std::list<WindowSink> sinks;
        QElapsedTimer clock;
        clock.start();
        for (int round = 0; injected < 400 && clock.elapsed() < 30000; ++round) {
            sinks.emplace_back(&control, &frames, &faults);
            if (sinks.size() > 3)
                sinks.pop_front();
            control.onCurrentProjectorChanged(round % 2 ? 7 : 8, round % 2 ? 8 : 7);
            std::this_thread::yield();
        }
        stop = true;
        producer.join();
        QVERIFY(MedaloHarness::waitIdle());
        sinks.clear();

        QCOMPARE(faults.load(), 0);
        QVERIFY2(frames > 0, "no frame reached a sink");
        QVERIFY(fixture.recorder().count(QStringLiteral("shareDataRecieved 4 64x36")) > 0);

        control.onCurrentProjectorChanged(7, 8);
        QVERIFY(control.leaveConference());
        QVERIFY(fixture.recorder().waitFor(QStringLiteral("exitConferenceSuccessed")));
        QCOMPARE(control.currentProjectorId(), 0);
        QTRY_COMPARE(CallServerHarness::ownId(), 0);
    }
};

QTEST_MAIN(tst_DovControlFrames)
#include "tst_DovControlFrames.moc"
