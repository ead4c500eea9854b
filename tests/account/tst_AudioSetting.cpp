/*
 * Tests the audio settings page against MedaloHarness's device lists. It checks that the page
 * lists the harness's speakers and microphones, shows and saves the saved device or else the first
 * one, passes user choices and volume on to the harness, follows the controller's device signals,
 * and runs the speaker and microphone tests. initTestCase starts the services once. init resets
 * the harness devices, the mic level and the saved choices (spk-b, mic-b), then builds and shows a
 * fresh page and drains its queued work. cleanup destroys the page, drains the queue again and
 * ends any meeting, so each test starts idle. Harness state arrives later than the page's own
 * state, hence the QTRY checks.
 */
#include "TestServices.h"
#include "TestWindows.h"

#include "settings/AudioSetting.h"

#include "app/DovSingletonManage.h"
#include "config/ConfigManage.h"
#include "config/SettingConfig.h"
#include "controller/DovControl.h"

#include "CallServerHarness.h"
#include "MedaloHarness.h"
#include "VokPaasSDK.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

namespace {

DovControl* control()
{
    return TestServices::program().control();
}

// The settings the page saves to. Tests set them before building a page and read them back after a
// choice.
SettingConfig* settings()
{
    return TestServices::program().config()->settingConfig();
}

// The combo box's entries in order, so a whole list can be compared with kSpeakers or
// kMicrophones.
QStringList items(const QComboBox* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->itemText(i);
    return names;
}

// The output device the harness last received. The page's choice reaches it asynchronously, which
// is why these are read inside QTRY checks.
QString chosenSpeaker()
{
    return QString::fromStdString(MedaloHarness::state().outputDevice);
}

QString chosenMicrophone()
{
    return QString::fromStdString(MedaloHarness::state().captureDevice);
}

// spk-b and mic-b, saved in init, are not the first entries. So a row expecting spk-a or mic-a
// shows a fall-back to the first entry rather than the saved one.
const QStringList kSpeakers{"spk-a", "spk-b", "spk-c"};
const QStringList kMicrophones{"mic-a", "mic-b"};

void useDevices(const QStringList& microphones, const QStringList& speakers)
{
    // Converts the names to std::string lists for the harness. The third list is passed empty.
    std::vector<std::string> capture;
    std::vector<std::string> output;
    for (const QString& name : microphones)
        capture.push_back(name.toStdString());
    for (const QString& name : speakers)
        output.push_back(name.toStdString());
    MedaloHarness::setDevices(capture, output, {});
}

// Runs the event loop until everything queued before this call has run.
bool queuedWorkDone()
{
    // The lambda is posted behind every event already queued, so once it sets done, everything
    // queued earlier has run. qWaitFor gives up after its default five seconds and returns false.
    bool done = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&done] { done = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&done] { return done; });
}

} // namespace

// The audio page against the media stand-in's devices, through the controller and the
// meeting SDK: the lists, the choice of devices (idle and in a meeting), the SDK's device
// reports and the two tests.
class tst_AudioSetting : public QObject
{
    Q_OBJECT

private:
    TestServices m_services;
    // Replaced in init and in some tests, and reset in cleanup, so each test works on its own
    // page.
    std::unique_ptr<AudioSetting> m_page;

    // Looked up by object name on every call, because a test may replace m_page.
    QComboBox* speakers() const
    {
        return m_page->findChild<QComboBox*>(QStringLiteral("BoxAudioOutputList"));
    }
    QComboBox* microphones() const
    {
        return m_page->findChild<QComboBox*>(QStringLiteral("BoxMicList"));
    }
    QPushButton* button(const char* name) const
    {
        return m_page->findChild<QPushButton*>(QLatin1String(name));
    }
    QSlider* slider(const char* name) const
    {
        return m_page->findChild<QSlider*>(QLatin1String(name));
    }
    // The lists hold the stand-in's devices and show and save the given ones.
    bool pageChose(const QString& speaker, const QString& microphone) const
    {
        // Six conditions: both lists equal the harness's lists in order, both current texts match,
        // and both saved settings match. A page that shows a device without saving it fails.
        return items(speakers()) == kSpeakers && items(microphones()) == kMicrophones
               && speakers()->currentText() == speaker && microphones()->currentText() == microphone
               && settings()->currentAudio() == speaker && settings()->currentMic() == microphone;
    }
    bool shown(const char* label) const
    {
        // The label is dereferenced without a check, so it must exist on the page.
        return m_page->findChild<QLabel*>(QLatin1String(label))->isVisible();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start(std::make_unique<TestWindows>(m_services, QList<int>{4})));
        // Meetings are served and the call server harness is reset once, for the test row that
        // opens a meeting.
        m_services.serveMeetings();
        CallServerHarness::reset();
        useDevices(kMicrophones, kSpeakers);
    }

    void init()
    {
        // Restored before every test because deviceChangeReportedByTheSdk and controllerReports
        // change the harness lists. The saved spk-b and mic-b let tests tell a change from the
        // starting choice.
        useDevices(kMicrophones, kSpeakers);
        MedaloHarness::setMicLevel(0);
        settings()->setCurrentAudio(QStringLiteral("spk-b"));
        settings()->setCurrentMic(QStringLiteral("mic-b"));
        // Built after the settings are saved, so the page starts from spk-b and mic-b.
        m_page = std::make_unique<AudioSetting>(nullptr, m_services.services());
        m_page->show();
        // The SDK's reports of the page's first choices come through a queue.
        QVERIFY(queuedWorkDone());
    }

    void cleanup()
    {
        // The queue is drained after the page is gone, so nothing queued for it is left over for
        // the next test.
        m_page.reset();
        QVERIFY(queuedWorkDone());
        if (control()->conferenceState() == DovControl::eConference_In)
            control()->endConference();
        // Allows up to 20 seconds for the meeting to end before the harness is waited on.
        QTRY_COMPARE_WITH_TIMEOUT(control()->conferenceState(), DovControl::eConference_Idle,
                                  20000);
        MedaloHarness::waitIdle();
    }

    void listsShowTheSavedDevices_data()
    {
        // Each row gives what is saved before the page is built, then what the page must show and
        // send.
        QTest::addColumn<QString>("savedSpeaker");
        QTest::addColumn<QString>("savedMicrophone");
        QTest::addColumn<QString>("speaker");
        QTest::addColumn<QString>("microphone");
        QTest::newRow("saved devices present") << "spk-c"
                                               << "mic-b"
                                               << "spk-c"
                                               << "mic-b";
        // The saved names are absent from the lists, so the first entries, spk-a and mic-a, are
        // expected.
        QTest::newRow("saved devices gone: the first ones") << "spk-gone"
                                                            << "mic-gone"
                                                            << "spk-a"
                                                            << "mic-a";
        QTest::newRow("nothing saved") << ""
                                       << ""
                                       << "spk-a"
                                       << "mic-a";
    }

    void listsShowTheSavedDevices()
    {
        QFETCH(QString, savedSpeaker);
        QFETCH(QString, savedMicrophone);
        QFETCH(QString, speaker);
        QFETCH(QString, microphone);
        settings()->setCurrentAudio(savedSpeaker);
        settings()->setCurrentMic(savedMicrophone);
        // This page replaces init's and is never shown.
        m_page = std::make_unique<AudioSetting>(nullptr, m_services.services());

        QVERIFY(pageChose(speaker, microphone));
        QTRY_COMPARE(chosenSpeaker(), speaker);
        QTRY_COMPARE(chosenMicrophone(), microphone);
        // The slider starts at 60, and the harness is expected to receive the same level.
        QCOMPARE(slider("SliderAudioOutputAdjust")->value(), 60);
        QTRY_COMPARE(MedaloHarness::state().speakerLevel, 60);
        QVERIFY(!shown("label_Audio_tip"));
        QVERIFY(!shown("label_Mic_tip"));
        // Uses isHidden rather than isVisible: on a page that was never shown, isHidden tells
        // whether the check box itself was hidden.
        QVERIFY(
            m_page->findChild<QWidget*>(QStringLiteral("checkBoxMicMuteOnMeeting"))->isHidden());
    }

    void userChoiceReachesTheStandIn_data()
    {
        QTest::addColumn<bool>("inMeeting");
        QTest::newRow("idle") << false;
        QTest::newRow("in a meeting") << true;
    }

    void userChoiceReachesTheStandIn()
    {
        QFETCH(bool, inMeeting);
        // In the meeting row, the choice must still reach the harness once startMeeting has
        // brought the conference to In, with up to 20 seconds allowed.
        if (inMeeting) {
            QVERIFY(control()->startMeeting());
            QTRY_COMPARE_WITH_TIMEOUT(control()->conferenceState(), DovControl::eConference_In,
                                      20000);
        }
        // setCurrentText selects an existing entry, which fires the change as a user's pick would.
        speakers()->setCurrentText(QStringLiteral("spk-c"));
        microphones()->setCurrentText(QStringLiteral("mic-a"));
        QTRY_COMPARE(chosenSpeaker(), QStringLiteral("spk-c"));
        QTRY_COMPARE(chosenMicrophone(), QStringLiteral("mic-a"));
        QCOMPARE(settings()->currentAudio(), QStringLiteral("spk-c"));
        QCOMPARE(settings()->currentMic(), QStringLiteral("mic-a"));
    }

    // The SDK's device poll sees the stand-in's new lists; the page takes them.
    void deviceChangeReportedByTheSdk()
    {
        // Both saved devices, spk-b and mic-b, disappear. The page learns of this only through the
        // SDK's own polling, so up to 10 seconds is allowed.
        useDevices({"mic-a", "usb-mic"}, {"usb-spk", "spk-a"});
        QTRY_COMPARE_WITH_TIMEOUT(items(speakers()), (QStringList{"usb-spk", "spk-a"}), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(items(microphones()), (QStringList{"mic-a", "usb-mic"}), 10000);
        // The saved speaker is gone: the first one is taken and saved.
        QCOMPARE(settings()->currentAudio(), QStringLiteral("usb-spk"));
        QTRY_COMPARE(chosenSpeaker(), QStringLiteral("usb-spk"));
    }

    void controllerReports_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("speaker");
        QTest::addColumn<QString>("microphone");
        QTest::newRow("speaker list changed: fetched again") << "outputs"
                                                             << "spk-b"
                                                             << "mic-b";
        QTest::newRow("microphone list changed: fetched again") << "captures"
                                                                << "spk-b"
                                                                << "mic-b";
        QTest::newRow("current speaker changed") << "speaker"
                                                 << "spk-c"
                                                 << "mic-b";
        QTest::newRow("current microphone changed") << "microphone"
                                                    << "spk-b"
                                                    << "mic-a";
    }

    void controllerReports()
    {
        QFETCH(QString, report);
        QFETCH(QString, speaker);
        QFETCH(QString, microphone);
        // Slider at 40, then the lists are emptied and refilled by refreshDevices, so every row
        // starts from the full lists with spk-b and mic-b chosen.
        slider("SliderAudioOutputAdjust")->setValue(40);
        speakers()->clear();
        microphones()->clear();
        useDevices(kMicrophones, kSpeakers);
        m_page->refreshDevices();
        QVERIFY(queuedWorkDone());
        // The SDK's level is moved to 77 without the page. Only a row in which the page sends its
        // own volume brings it back to 40.
        VokPaas::VokPaasSDK::instance()->setSpeakerLevel(77);
        // For list reports the combo box is cleared first, so only a fresh fetch from the harness
        // can refill it. The names carried by the signal do not match the expected lists.
        if (report == "outputs") {
            speakers()->clear();
            emit control()->signal_audioOutputDevicesChanged({"not", "used"});
        } else if (report == "captures") {
            microphones()->clear();
            emit control()->signal_audioCaptureDevicesChanged({"not", "used"});
        } else if (report == "speaker") {
            emit control()->signal_currentAudioOutputDeviceChanged(QStringLiteral("spk-c"));
        } else {
            emit control()->signal_currentAudioCaptureDeviceChanged(QStringLiteral("mic-a"));
        }
        QVERIFY(pageChose(speaker, microphone));
        // A new current speaker gets the page's volume.
        QTRY_COMPARE(MedaloHarness::state().speakerLevel, report == "speaker" ? 40 : 77);
    }

    void microphoneTestShowsTheStandInLevel()
    {
        // A level of 12000, then one of 3000, must each appear on the microphone slider, so the
        // slider is shown to follow the harness.
        MedaloHarness::setMicLevel(12000);
        button("btnCheckMic")->click();
        // While a test runs, the button reads stop, the tip shows and the label named label is
        // hidden. Stopping reverses all three.
        QCOMPARE(button("btnCheckMic")->text(), QStringLiteral("stop"));
        QVERIFY(shown("label_Mic_tip"));
        QVERIFY(!shown("label"));
        QTRY_COMPARE(slider("SliderMicAdjust")->value(), 12000);
        // The test runs on mic-b, the microphone saved in init.
        QCOMPARE(MedaloHarness::state().micTestDevice, std::string("mic-b"));
        MedaloHarness::setMicLevel(3000);
        QTRY_COMPARE(slider("SliderMicAdjust")->value(), 3000);

        button("btnCheckMic")->click();
        QCOMPARE(button("btnCheckMic")->text(), QStringLiteral("check Mic"));
        QVERIFY(!shown("label_Mic_tip"));
        QVERIFY(shown("label"));
        QTRY_VERIFY(!MedaloHarness::state().micTest);
    }

    void speakerTestPlaysOnTheChosenSpeaker()
    {
        button("btnCheckAutdioOutput")->click();
        QTRY_VERIFY(MedaloHarness::state().speakerTest);
        // spk-b is the speaker saved in init.
        QCOMPARE(MedaloHarness::state().speakerTestDevice, std::string("spk-b"));
        QCOMPARE(button("btnCheckAutdioOutput")->text(), QStringLiteral("stop"));
        QVERIFY(shown("label_Audio_tip"));
        QVERIFY(!shown("label"));

        // A new speaker takes the running test over.
        speakers()->setCurrentText(QStringLiteral("spk-a"));
        QTRY_COMPARE(MedaloHarness::state().speakerTestDevice, std::string("spk-a"));
        QVERIFY(MedaloHarness::state().speakerTest);

        button("btnCheckAutdioOutput")->click();
        QTRY_VERIFY(!MedaloHarness::state().speakerTest);
        QCOMPARE(button("btnCheckAutdioOutput")->text(), QStringLiteral("check audio"));
        QVERIFY(!shown("label_Audio_tip"));
        QVERIFY(shown("label"));
    }

    // Stopping shows the page stopped, as the buttons do; a click not yet carried out when
    // the stop comes is dropped.
    void stoppingEndsBothTests()
    {
        button("btnCheckAutdioOutput")->click();
        button("btnCheckMic")->click();
        QTRY_VERIFY(MedaloHarness::state().speakerTest && MedaloHarness::state().micTest);
        // The stops are checked without waiting, so they must take effect before they return.
        m_page->stopSpeakerTest();
        m_page->stopMicTest();
        QVERIFY(!MedaloHarness::state().speakerTest);
        QVERIFY(!MedaloHarness::state().micTest);
        QCOMPARE(button("btnCheckAutdioOutput")->text(), QStringLiteral("check audio"));
        QCOMPARE(button("btnCheckMic")->text(), QStringLiteral("check Mic"));
        QVERIFY(!shown("label_Audio_tip"));
        QVERIFY(!shown("label_Mic_tip"));
        QVERIFY(shown("label"));

        button("btnCheckAutdioOutput")->click();
        m_page->stopSpeakerTest();
        // Checked only after the queue drains, so a queued start would have had its chance to run.
        QVERIFY(queuedWorkDone());
        QVERIFY(!MedaloHarness::state().speakerTest);
        QCOMPARE(button("btnCheckAutdioOutput")->text(), QStringLiteral("check audio"));
    }

    void withoutSpeakersTheTestDoesNothing()
    {
        // With no speakers, the list is empty and the saved speaker becomes an empty string.
        useDevices(kMicrophones, {});
        m_page = std::make_unique<AudioSetting>(nullptr, m_services.services());
        QCOMPARE(speakers()->count(), 0);
        QCOMPARE(settings()->currentAudio(), QString());
        button("btnCheckAutdioOutput")->click();
        QVERIFY(queuedWorkDone());
        QVERIFY(!MedaloHarness::state().speakerTest);
        // The text stays Check Audio, which differs in case from the check audio shown after a
        // stop, so the button never entered the test state.
        QCOMPARE(button("btnCheckAutdioOutput")->text(), QStringLiteral("Check Audio"));
    }

    void volumeIsSentAndRestored()
    {
        // 35 is sent to the harness. Then the SDK is set to 90 and the slider moved to 90 with its
        // signals blocked, so the page sends nothing. restoreSpeakerVolume must bring both back to
        // 35.
        slider("SliderAudioOutputAdjust")->setValue(35);
        QTRY_COMPARE(MedaloHarness::state().speakerLevel, 35);
        VokPaas::VokPaasSDK::instance()->setSpeakerLevel(90);
        slider("SliderAudioOutputAdjust")->blockSignals(true);
        slider("SliderAudioOutputAdjust")->setValue(90);
        slider("SliderAudioOutputAdjust")->blockSignals(false);
        m_page->restoreSpeakerVolume();
        QCOMPARE(slider("SliderAudioOutputAdjust")->value(), 35);
        QTRY_COMPARE(MedaloHarness::state().speakerLevel, 35);
    }
};

QTEST_MAIN(tst_AudioSetting)
#include "tst_AudioSetting.moc"
