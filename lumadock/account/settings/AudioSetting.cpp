/*
 * Builds the audio settings page with fixed geometry and keeps its speaker and microphone lists,
 * volume slider and test buttons in step with the controller and SettingConfig. The lists are
 * rebuilt through refill, which raises m_bFilling so the index-changed slots ignore the rebuild,
 * and the fill methods then push the device the list shows to both the SDK and the config. A
 * speaker choice is saved at once but applied on a queued call. A speaker-test click queues its
 * toggle, and m_speakerStops cancels that toggle if a stop comes in between. A microphone test
 * polls the input level through m_micTimer until it is ended, and controller signals either refill
 * a list or select a device in it.
 */
#include "AudioSetting.h"

#include "config/ConfigManage.h"
#include "config/SettingConfig.h"
#include "controller/DovControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSlider>

namespace {

// The slider starts at 0, so setting it to this value fires valueChanged. That records 60 in
// m_iVolume and sends it to the SDK, and the constructor then sends it once more.
const int kVolumeAtStart = 60;
// A 10 ms period means up to 100 level reads a second while a microphone test runs.
const int kMicPollMs = 10;

} // namespace

AudioSetting::AudioSetting(QWidget* parent, const DovServices& services)
    : QWidget(parent)
    , m_services(services)
{
    setupUi();

    // The lists are filled before their currentTextChanged connections exist, so this first
    // selection reaches the SDK and the config only through the fill methods.
    fillSpeakerList();
    fillMicList();

    m_checkBoxMicMuteOnMeeting->hide();
    m_sliderAudioOutputAdjust->setValue(kVolumeAtStart);
    m_services.control()->setSpeakerLevel(kVolumeAtStart);
    m_labelAudioTip->hide();
    m_labelMicTip->hide();

    // The timer runs only while a microphone test is on; on_btnCheckMic_clicked starts it and
    // endMicTest stops it.
    connect(&m_micTimer, &QTimer::timeout, this, &AudioSetting::slot_timerCheckMicTimeout);
    // Direct, so the fills above ran before the lists reported anything.
    connect(m_boxAudioOutputList, &QComboBox::currentTextChanged, this,
            &AudioSetting::slot_onAudioOutputIndexChanged, Qt::DirectConnection);
    connect(m_boxMicList, &QComboBox::currentTextChanged, this,
            &AudioSetting::slot_onAudioCaptureIndexChanged, Qt::DirectConnection);

    DovControl* control = m_services.control();
    connect(control, &DovControl::signal_audioCaptureDevicesChanged, this,
            &AudioSetting::slot_onAudioCaptureDevicesChanged);
    connect(control, &DovControl::signal_currentAudioCaptureDeviceChanged, this,
            &AudioSetting::slot_onCurrentAudioCaptureDeviceChanged);
    connect(control, &DovControl::signal_audioOutputDevicesChanged, this,
            &AudioSetting::slot_onAudioOutputDevicesChanged);
    connect(control, &DovControl::signal_currentAudioOutputDeviceChanged, this,
            &AudioSetting::slot_onCurrentAudioOutputDeviceChanged);
}

// Widgets on this page use absolute geometry and no layout, so each rectangle below fixes a
// widget's place on the 501 by 332 page.
QLabel* AudioSetting::addLabel(const char* objectName, const QRect& geometry, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(objectName));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* AudioSetting::addButton(const char* objectName, const QRect& geometry,
                                     const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(objectName));
    button->setGeometry(geometry);
    return button;
}

// The slider range is 0 up to the given maximum, and QSlider clamps any value set outside that
// range.
QSlider* AudioSetting::addSlider(const char* objectName, const QRect& geometry, int maximum)
{
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QLatin1String(objectName));
    slider->setGeometry(geometry);
    slider->setRange(0, maximum);
    return slider;
}

QComboBox* AudioSetting::addList(const char* objectName, const QRect& geometry)
{
    auto* list = new QComboBox(this);
    list->setObjectName(QLatin1String(objectName));
    list->setGeometry(geometry);
    // A list view, so the style sheet's item height applies to the pop-up.
    list->setView(new QListView(list));
    return list;
}

void AudioSetting::setupUi()
{
    setObjectName(QStringLiteral("AudioSetting"));
    resize(501, 332);
    setWindowTitle(QStringLiteral("Form"));
    m_label = addLabel("label", QRect(30, 30, 264, 42),
                       tr("点击后会播放一段测试音，用于扬声器检测"));
    m_label->setMinimumSize(264, 42);
    m_btnCheckAudioOutput = addButton("btnCheckAutdioOutput", QRect(42, 80, 90, 28),
                                      tr("Check Audio"));
    m_boxAudioOutputList = addList("BoxAudioOutputList", QRect(160, 80, 300, 28));
    addLabel("label_volume", QRect(90, 120, 41, 21), tr("volume"));
    m_sliderAudioOutputAdjust = addSlider("SliderAudioOutputAdjust", QRect(160, 120, 300, 22), 255);
    m_labelAudioTip = addLabel("label_Audio_tip", QRect(230, 30, 230, 42),
                               tr("如果您无法听到测试音，请更换扬声器"));
    m_labelMicTip = addLabel("label_Mic_tip", QRect(230, 190, 230, 42),
                             tr("如果您无法听到测试音，请更换麦克风"));
    m_btnCheckMic = addButton("btnCheckMic", QRect(42, 240, 90, 28), tr("Check Mic"));
    m_boxMicList = addList("BoxMicList", QRect(160, 240, 300, 28));
    m_boxMicList->setEditable(false);
    m_boxMicList->setFrame(true);
    m_boxMicList->setFont(QFont(QStringLiteral("微软雅黑"), -1, QFont::Normal));
    addLabel("label_volume_2", QRect(100, 290, 41, 21), tr("volume"));
    // The microphone slider only displays the level that slot_timerCheckMicTimeout reads; a level
    // above 18000 is shown at the end of the slider.
    m_sliderMicAdjust = addSlider("SliderMicAdjust", QRect(160, 290, 300, 22), 18000);
    m_checkBoxMicMuteOnMeeting = new QCheckBox(tr("Use Local On Meeting"), this);
    m_checkBoxMicMuteOnMeeting->setObjectName(QStringLiteral("checkBoxMicMuteOnMeeting"));
    m_checkBoxMicMuteOnMeeting->setGeometry(42, 330, 151, 31);

    connect(m_sliderAudioOutputAdjust, &QSlider::valueChanged, this,
            &AudioSetting::on_SliderAudioOutputAdjust_valueChanged);
    connect(m_btnCheckAudioOutput, &QPushButton::clicked, this,
            &AudioSetting::on_btnCheckAutdioOutput_clicked);
    connect(m_btnCheckMic, &QPushButton::clicked, this, &AudioSetting::on_btnCheckMic_clicked);
}

// canonicalPath resolves links in the program's directory before the file name is appended.
QString AudioSetting::testSoundFile()
{
    return QDir(QCoreApplication::applicationDirPath()).canonicalPath()
           + QStringLiteral("/test.wav");
}

void AudioSetting::refreshDevices()
{
    fillSpeakerList();
    fillMicList();
}

// Clearing and adding items change the current text and fire the index slots directly, and
// m_bFilling makes those slots ignore it. The flag drops before setCurrentText, so selecting the
// saved device does reach the slots. For example, devices "A" and "B" with "B" saved return "B".
// With "C" saved, "A" stays selected and is returned. With no devices at all, an empty name is
// returned.
QString AudioSetting::refill(QComboBox* list, const QStringList& devices, const QString& saved)
{
    m_bFilling = true;
    list->clear();
    list->addItems(devices);
    m_bFilling = false;
    list->setCurrentText(saved);
    return list->currentText();
}

void AudioSetting::fillSpeakerList()
{
    DovControl* control = m_services.control();
    SettingConfig* settings = m_services.config()->settingConfig();
    // The returned name is also saved, so when the saved device has gone, the first device in the
    // list takes its place in the config.
    const QString chosen = refill(m_boxAudioOutputList, control->audioOutputDevices(),
                                  settings->currentAudio());
    control->setCurrentAudioOuputDevice(chosen);
    settings->setCurrentAudio(chosen);
}

void AudioSetting::fillMicList()
{
    DovControl* control = m_services.control();
    SettingConfig* settings = m_services.config()->settingConfig();
    const QString chosen = refill(m_boxMicList, control->audioCaptrueDevices(),
                                  settings->currentMic());
    control->setCurrentAudioCaptrueDevice(chosen);
    settings->setCurrentMic(chosen);
}

// The choice is saved at once, so a refill of the list keeps it; the SDK takes it on the
// next turn of the event loop.
void AudioSetting::slot_onAudioOutputIndexChanged()
{
    // The text is empty while the list is being cleared. The queued call reads the list again when
    // it runs, so several changes in one turn all apply the latest choice.
    const QString chosen = m_boxAudioOutputList->currentText();
    if (m_bFilling || chosen.isEmpty())
        return;
    m_services.config()->settingConfig()->setCurrentAudio(chosen);
    QMetaObject::invokeMethod(this, &AudioSetting::applyChosenSpeaker, Qt::QueuedConnection);
}

// The speaker the list shows now is selected in the SDK; a running test moves to it.
void AudioSetting::applyChosenSpeaker()
{
    const QString chosen = m_boxAudioOutputList->currentText();
    if (chosen.isEmpty())
        return;
    // If a test is running, it is stopped on the device it was started on (m_strTestDevice) and
    // restarted on the new one.
    m_services.control()->setCurrentAudioOuputDevice(chosen);
    if (m_bSpeakerTesting) {
        m_services.control()->stopTestSpeaker(m_strTestDevice);
        m_services.control()->startTestSpeaker(chosen, testSoundFile(), 1);
        m_strTestDevice = chosen;
    }
}

// Unlike the speaker list, a microphone choice goes to the SDK at once.
void AudioSetting::slot_onAudioCaptureIndexChanged()
{
    const QString chosen = m_boxMicList->currentText();
    if (m_bFilling || chosen.isEmpty())
        return;
    m_services.control()->setCurrentAudioCaptrueDevice(chosen);
    m_services.config()->settingConfig()->setCurrentMic(chosen);
}

// The stop count is captured at click time. For example, a click at count 3 followed by
// stopSpeakerTest raises the count to 4, and the queued toggle then sees 3 ≠ 4 and does nothing.
void AudioSetting::on_btnCheckAutdioOutput_clicked()
{
    const quint64 stops = m_speakerStops;
    QMetaObject::invokeMethod(
        this,
        [this, stops] {
            if (stops == m_speakerStops)
                toggleSpeakerTest();
        },
        Qt::QueuedConnection);
}

void AudioSetting::toggleSpeakerTest()
{
    // With an empty list there is nothing to test, so the click does nothing.
    const QString speaker = m_boxAudioOutputList->currentText();
    if (speaker.isEmpty())
        return;
    if (m_bSpeakerTesting) {
        endSpeakerTest();
        return;
    }
    m_bSpeakerTesting = true;
    m_btnCheckAudioOutput->setText(tr("stop"));
    // The device is remembered so that a later change of speaker can stop the test on the right
    // device.
    m_strTestDevice = speaker;
    m_services.control()->startTestSpeaker(speaker, testSoundFile(), 1);
    m_label->hide();
    m_labelAudioTip->show();
}

void AudioSetting::endSpeakerTest()
{
    m_bSpeakerTesting = false;
    m_btnCheckAudioOutput->setText(tr("check audio"));
    // The test is stopped on the speaker the list shows now, and that speaker is recorded as the
    // test device.
    m_strTestDevice = m_boxAudioOutputList->currentText();
    m_services.control()->stopTestSpeaker(m_strTestDevice);
    m_label->show();
    m_labelAudioTip->hide();
}

// The microphone test has no start call of its own; each timer tick asks for the level.
void AudioSetting::on_btnCheckMic_clicked()
{
    if (m_boxMicList->currentText().isEmpty())
        return;
    if (m_bMicTesting) {
        endMicTest();
        return;
    }
    m_bMicTesting = true;
    m_btnCheckMic->setText(tr("stop"));
    m_micTimer.start(kMicPollMs);
    m_label->hide();
    m_labelMicTip->show();
}

void AudioSetting::endMicTest()
{
    m_bMicTesting = false;
    m_btnCheckMic->setText(tr("check Mic"));
    m_micTimer.stop();
    m_services.control()->stopTestMic(m_boxMicList->currentText());
    m_labelMicTip->hide();
    if (!m_bSpeakerTesting)
        m_label->show();
}

void AudioSetting::slot_timerCheckMicTimeout()
{
    int level = 0;
    // startTestMic runs on every tick with the level as its only out value. The slider moves only
    // when the call returns true, and otherwise keeps its last value.
    if (m_services.control()->startTestMic(m_boxMicList->currentText(), &level, nullptr, nullptr))
        m_sliderMicAdjust->setValue(level);
}

void AudioSetting::stopSpeakerTest()
{
    // The count is raised before the early return, so a queued click toggle is dropped even when
    // no test is running.
    ++m_speakerStops;
    if (m_boxAudioOutputList->currentText().isEmpty() || !m_bSpeakerTesting)
        return;
    endSpeakerTest();
    m_boxAudioOutputList->setEnabled(true);
}

void AudioSetting::stopMicTest()
{
    if (m_boxMicList->currentText().isEmpty() || !m_bMicTesting)
        return;
    endMicTest();
    m_boxMicList->setEnabled(true);
}

// The SDK level is sent explicitly because setting the slider to the value it already holds emits
// no valueChanged.
void AudioSetting::restoreSpeakerVolume()
{
    m_sliderAudioOutputAdjust->setValue(m_iVolume);
    m_services.control()->setSpeakerLevel(m_iVolume);
}

// m_iVolume keeps the last volume the slider had, so restoreSpeakerVolume and a device switch can
// send it again.
void AudioSetting::on_SliderAudioOutputAdjust_valueChanged(int value)
{
    m_services.control()->setSpeakerLevel(value);
    m_iVolume = value;
}

// A changed device set rebuilds the list, which then reselects the saved device or falls back to
// the first one.
void AudioSetting::slot_onAudioOutputDevicesChanged(const QStringList&)
{
    fillSpeakerList();
}

void AudioSetting::slot_onAudioCaptureDevicesChanged(const QStringList&)
{
    fillMicList();
}

// The page is not filling here, so setCurrentText fires slot_onAudioOutputIndexChanged, which
// saves the device again and queues its selection in the SDK. The chosen volume is then sent for
// the new device.
void AudioSetting::slot_onCurrentAudioOutputDeviceChanged(const QString& device)
{
    m_services.config()->settingConfig()->setCurrentAudio(device);
    m_boxAudioOutputList->setCurrentText(device);
    m_services.control()->setSpeakerLevel(m_iVolume);
}

void AudioSetting::slot_onCurrentAudioCaptureDeviceChanged(const QString& device)
{
    m_services.config()->settingConfig()->setCurrentMic(device);
    // setCurrentText fires slot_onAudioCaptureIndexChanged, which selects this device in the SDK
    // again and saves it once more.
    m_boxMicList->setCurrentText(device);
}
