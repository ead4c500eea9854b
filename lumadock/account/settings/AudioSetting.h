#pragma once

#include "app/DovServices.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

// The audio tab of the settings dialog: the speakers and microphones the meeting SDK
// reports, the chosen one of each (remembered in SettingConfig and selected in the SDK
// through the controller), the speaker volume, a test sound on the chosen speaker and,
// during a microphone test, the chosen microphone's input level.
//
// The page's first device query is the program's first use of the conference engine.
// Work that a speaker choice or the speaker-test button sets off runs on the next turn of
// the event loop, after the click or the list's pop-up is done.
class AudioSetting : public QWidget
{
    Q_OBJECT

public:
    AudioSetting(QWidget* parent, const DovServices& services);

    // Both lists fetched again; called whenever the settings dialog is shown.
    void refreshDevices();
    // A running test stops, and the page shows it stopped; a speaker test not yet started
    // by a click is dropped.
    void stopSpeakerTest();
    void stopMicTest();
    // The slider and the SDK back at the volume the user chose.
    void restoreSpeakerVolume();

    // The program's test sound beside the program.
    static QString testSoundFile();

public slots:
    void on_SliderAudioOutputAdjust_valueChanged(int value);
    void slot_onAudioCaptureIndexChanged();
    void slot_onAudioOutputIndexChanged();
    void on_btnCheckAutdioOutput_clicked();
    void on_btnCheckMic_clicked();
    void slot_timerCheckMicTimeout();
    void slot_onAudioCaptureDevicesChanged(const QStringList& devices);
    void slot_onCurrentAudioCaptureDeviceChanged(const QString& device);
    void slot_onAudioOutputDevicesChanged(const QStringList& devices);
    void slot_onCurrentAudioOutputDeviceChanged(const QString& device);

private:
    void setupUi();
    QLabel* addLabel(const char* objectName, const QRect& geometry, const QString& text);
    QPushButton* addButton(const char* objectName, const QRect& geometry, const QString& text);
    QSlider* addSlider(const char* objectName, const QRect& geometry, int maximum);
    QComboBox* addList(const char* objectName, const QRect& geometry);

    // Rebuilds a list from the devices (its changes meanwhile are no choice of the user's)
    // and selects the saved device in it, the first staying selected when that device is
    // gone; returns what the list then shows.
    QString refill(QComboBox* list, const QStringList& devices, const QString& saved);
    // Refills a list from the SDK, then selects and saves what it shows.
    void fillSpeakerList();
    void fillMicList();
    void applyChosenSpeaker();
    void toggleSpeakerTest();
    void endSpeakerTest();
    void endMicTest();

    DovServices m_services;
    QLabel* m_label = nullptr;
    QPushButton* m_btnCheckAudioOutput = nullptr;
    QComboBox* m_boxAudioOutputList = nullptr;
    QSlider* m_sliderAudioOutputAdjust = nullptr;
    QLabel* m_labelAudioTip = nullptr;
    QLabel* m_labelMicTip = nullptr;
    QPushButton* m_btnCheckMic = nullptr;
    QComboBox* m_boxMicList = nullptr;
    QSlider* m_sliderMicAdjust = nullptr;
    QCheckBox* m_checkBoxMicMuteOnMeeting = nullptr;

    QTimer m_micTimer{this};
    bool m_bSpeakerTesting = false;
    bool m_bMicTesting = false;
    bool m_bFilling = false;
    int m_iVolume = 60;
    QString m_strTestDevice;
    // Counts stops of the speaker test; a click's queued toggle made before a stop is
    // dropped.
    quint64 m_speakerStops = 0;
};
