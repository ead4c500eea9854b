// A short projecting run with the real screen capturer on an X server.
#include "CallServerHarness.h"
#include "LocalConference.h"
#include "MedaloHarness.h"
#include "MeetingCapture.h"
#include "MeetingObject.h"
#include "RecordingCallBack.h"
#include "VokPaasRestfulInfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

using namespace VokPaas;

class tst_MeetingProjecting : public QObject
{
    Q_OBJECT

private slots:
    void capturedFramesOfScreenSizeReachTheMediaCore()
    {
        CallServerHarness::reset();
        MedaloHarness::reset();
        VokPaasRestfulInfo table;
        MeetingObject meeting(&table);
        RecordingCallBack calls([&meeting] { return meeting.meetingInfo(); });
        meeting.setCallBack(&calls);
        QVERIFY(LocalConference::open());
        QTRY_COMPARE_WITH_TIMEOUT(calls.count(QStringLiteral("opened")), 1, 10000);
        // The terminal list that answers the join, of a time nobody projected, is in before
        // this terminal projects.
        QTRY_VERIFY_WITH_TIMEOUT(calls.count(QStringLiteral("list")) >= 1, 10000);

        meeting.setCaptureInterval(25);
        meeting.applySharing(0);
        QTRY_COMPARE_WITH_TIMEOUT(calls.count(QStringLiteral("share reply 1")), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(MedaloHarness::state().rawFrameCount >= 3, 10000);

        // The whole screen at its own pixels: on a scaled desktop more than its points.
        const QScreen* primary = QGuiApplication::primaryScreen();
        const QSize screen = primary->size() * primary->devicePixelRatio();
        const MedaloHarness::RawFrame frame = MedaloHarness::state().lastRawFrame;
        QCOMPARE(QSize(frame.width, frame.height), screen);
        QCOMPARE(qint64(frame.data.size()), qint64(screen.width()) * screen.height() * 4);
        QCOMPARE(calls.lastImageSize, screen);
        // 32-bit pixels whose alpha is opaque, as the picture's format says.
        qint64 transparent = 0;
        for (size_t alpha = 3; alpha < frame.data.size(); alpha += 4)
            transparent += frame.data[alpha] != 0xff ? 1 : 0;
        QCOMPARE(transparent, 0);

        QVERIFY(meeting.stopSharing());
        meeting.exitMeeting();
        QTRY_COMPARE_WITH_TIMEOUT(calls.count(QStringLiteral("exited")), 1, 10000);
    }
};

QTEST_MAIN(tst_MeetingProjecting)
#include "tst_MeetingProjecting.moc"
