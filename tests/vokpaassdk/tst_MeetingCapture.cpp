/*
 * Tests MeetingCapture driven by an 8x4 SyntheticCapturer. The MeetingCapture owns the capturer,
 * and the test keeps a raw pointer to it so it can count captures and compare buffers. The checks
 * cover how a new capture interval is accepted or refused, and that the timer can tick before
 * startCapture without capturing anything. They also check that excluded windows build up without
 * duplicates, and that each picture sent through signal_getCaptrueImage is an opaque ARGB32 image.
 * That image is reused when nobody holds it, and shares memory with the capturer only when the
 * capturer lends its own buffer.
 */
#include "LogCapture.h"
#include "MeetingCapture.h"
#include "SyntheticCapturer.h"

#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <set>

using namespace VokPaas;

namespace {

// Counts the timer events that reach an object.
class TimerTicks : public QObject
{
public:
    // Installs itself as a filter on the watched object, so every event sent to that object passes
    // through eventFilter first.
    explicit TimerTicks(QObject* watched) { watched->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            ++count;
        // Returning false lets the timer event still reach the watched object, so counting the
        // ticks does not stop them.
        return false;
    }

    int count = 0;
};

} // namespace

class tst_MeetingCapture : public QObject
{
    Q_OBJECT

private:
    // Ownership of the capturer moves into the returned MeetingCapture, so the raw pointer written
    // to *capturer stays valid only while that object lives.
    std::unique_ptr<MeetingCapture> make(SyntheticCapturer** capturer)
    {
        auto owned = std::make_unique<SyntheticCapturer>(8, 4);
        *capturer = owned.get();
        return std::make_unique<MeetingCapture>(nullptr, std::move(owned));
    }

private slots:
    void sameIntervalOnlyLogs()
    {
        SyntheticCapturer* capturer = nullptr;
        auto capture = make(&capturer);
        LogCapture log;
        // A fresh MeetingCapture already reports 60, as the next test shows, so this call changes
        // nothing: it only logs and must not start the timer.
        capture->setCaptureInterval(60);
        QVERIFY(log.contains(
            QStringLiteral("MeetingCapture::setCaptureInterval the interval is the same")));
        QVERIFY(!capture->isCapturing());
    }

    void intervalOfZeroOrLessIsIgnored_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("0") << 0;
        QTest::newRow("-5") << -5;
    }

    void intervalOfZeroOrLessIsIgnored()
    {
        QFETCH(int, ms);
        SyntheticCapturer* capturer = nullptr;
        auto capture = make(&capturer);
        // Zero and negative values are refused outright: the default 60 stays in place and no
        // timer starts.
        capture->setCaptureInterval(ms);
        QCOMPARE(capture->captureInterval(), 60);
        QVERIFY(!capture->isCapturing());
    }

    void ticksBeforeStartCaptureNothing()
    {
        SyntheticCapturer* capturer = nullptr;
        auto capture = make(&capturer);
        QSignalSpy images(capture.get(), &MeetingCapture::signal_getCaptrueImage);
        TimerTicks ticks(capture.get());
        // A new interval starts the timer by itself, so isCapturing is true even though
        // startCapture has not been called.
        capture->setCaptureInterval(5);
        QVERIFY(capture->isCapturing());
        // QTRY_VERIFY runs the event loop until at least three ticks arrive; all of them must pass
        // without calling the capturer or sending a picture.
        QTRY_VERIFY(ticks.count >= 3);
        QCOMPARE(capturer->captures(), 0);
        QCOMPARE(images.count(), 0);

        capture->startCapture();
        // Only after startCapture do ticks turn into pictures, at the capturer's 8x4 size.
        QTRY_VERIFY(images.count() >= 2);
        const QImage image = images.last().first().value<QImage>();
        QCOMPARE(image.size(), QSize(8, 4));
        QCOMPARE(image.format(), QImage::Format_ARGB32);
        capture->stopCapture();
        QVERIFY(!capture->isCapturing());
    }

    void excludedWindowsAreAddedOnce()
    {
        SyntheticCapturer* capturer = nullptr;
        auto capture = make(&capturer);
        capture->setExcludedWindow({11, 12});
        capture->setExcludedWindow({12, 11, 13});
        // Worked case: the first call adds 11 and 12, and the second adds only 13, because its 12
        // and 11 are already held; first-seen order is kept.
        QCOMPARE(capture->excludedWindows(), (QList<unsigned int>{11, 12, 13}));
    }

    void picturesAreOpaqueCopiesWrittenIntoReusedImages()
    {
        SyntheticCapturer* capturer = nullptr;
        auto capture = make(&capturer);
        std::set<const uchar*> buffers;
        int pictures = 0;
        bool opaque = true;
        // The handler keeps only the picture's address and no copy of the image, so MeetingCapture
        // is free to write the next tick into the same image.
        connect(capture.get(), &MeetingCapture::signal_getCaptrueImage, [&](const QImage& image) {
            ++pictures;
            buffers.insert(image.constBits());
            // The capturer's bytes are 0x7f, its unused fourth byte included.
            opaque = opaque && image.pixel(0, 0) == qRgba(0x7f, 0x7f, 0x7f, 0xff)
                     && image.pixel(7, 3) == qRgba(0x7f, 0x7f, 0x7f, 0xff);
        });
        capture->setCaptureInterval(5);
        capture->startCapture();
        QTRY_VERIFY(pictures >= 6);
        capture->stopCapture();
        QVERIFY(opaque);
        // Nobody kept the pictures, so every tick wrote into the same image.
        QCOMPARE(int(buffers.size()), 1);
    }

    void lentPictureLeavesAsItIsAnyOtherAsACopy_data()
    {
        QTest::addColumn<int>("lends");
        QTest::addColumn<bool>("shared");
        // Only the capturer's own buffer is passed on without copying; a lent picture of any other
        // buffer is copied, just as when nothing is lent.
        QTest::newRow("the capturer's own buffer")
            << int(SyntheticCapturer::Lends::ItsBuffer) << true;
        QTest::newRow("nothing") << int(SyntheticCapturer::Lends::Nothing) << false;
        QTest::newRow("a picture of some other buffer")
            << int(SyntheticCapturer::Lends::AnotherPicture) << false;
    }

    void lentPictureLeavesAsItIsAnyOtherAsACopy()
    {
        QFETCH(int, lends);
        QFETCH(bool, shared);
        auto owned = std::make_unique<SyntheticCapturer>(8, 4, SyntheticCapturer::Lends(lends));
        const SyntheticCapturer* capturer = owned.get();
        MeetingCapture capture(nullptr, std::move(owned));
        QImage image;
        connect(&capture, &MeetingCapture::signal_getCaptrueImage,
                [&](const QImage& picture) { image = picture; });
        capture.setCaptureInterval(5);
        capture.startCapture();
        QTRY_VERIFY(!image.isNull());
        capture.stopCapture();
        // In every row the result must still be an 8x4 ARGB32 image with opaque alpha, whether it
        // was copied or shared.
        QCOMPARE(image.constBits() == capturer->pixels(), shared);
        QCOMPARE(image.format(), QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(8, 4));
        QCOMPARE(image.pixel(7, 3), qRgba(0x7f, 0x7f, 0x7f, 0xff));
    }

    void rectangleIsThePrimaryScreen()
    {
        SyntheticCapturer* capturer = nullptr;
        auto capture = make(&capturer);
        const QSize screen = QGuiApplication::primaryScreen()->size();
        // The rectangle is the whole primary screen at (0,0), whatever size the capturer's own
        // pictures are.
        QCOMPARE(capture->captureRect(), QRect(0, 0, screen.width(), screen.height()));
    }
};

QTEST_MAIN(tst_MeetingCapture)
#include "tst_MeetingCapture.moc"
