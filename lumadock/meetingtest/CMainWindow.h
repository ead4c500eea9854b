#pragma once

#include "VokPaasSDKCallBack.h"

#include <QMainWindow>
#include <QString>

class MeetingShareWindow;
class MeetingTestConfig;
class QPushButton;

namespace Vok {
class VokGLVideoRender;
}

// A developer's window that drives the meeting service SDK directly, one button per
// meeting operation, with a render widget for the projected screen and a share overlay
// of its own. It is a program of its own beside the real one. It implements the SDK's
// event interface without registering for it: its events run only when something hands
// it to the SDK. Its identity towards the service is MeetingTestConfig's.
class CMainWindow : public QMainWindow, public VokPaas::VokPaasSDKCallBack
{
    Q_OBJECT

public:
    explicit CMainWindow(QWidget* parent = nullptr);
    ~CMainWindow() override;

    MeetingShareWindow* shareWindow() const;
    Vok::VokGLVideoRender* renderWidget() const;

    void onOpenConferenceSuccessed() override;
    void onExitConferenceSuccessed() override;
    void onCloseConferenceSuccessed() override;
    void onShareApplyRecieved(const VokPaas::TerminalInfo& applicant) override;
    void onShareDataRecieved(int termId, unsigned char* y, unsigned char* u, unsigned char* v,
                             int width, int height) override;
    using VokPaas::VokPaasSDKCallBack::onScreenDrawLabel;
    void onScreenDrawLabel(const VokPaas::VokPaasMarkInfo& mark) override;

    // The automatic test steps the command line asks for (-j number, -s).
    void test_DoOperation();
    void test_JionMeeting(const QString& confId, const QString& confPwd);
    void test_StartMeeting();

private slots:
    void on_startMeeting_clicked();
    void slot_test_leaveMeeting();
    void slot_test_endMeeting();
    void on_projecting_clicked();
    void on_exitMeeting_clicked();
    void on_closeMeeting_clicked();
    void on_wjoinMeeting_clicked();
    void on_ljoinMeeting_clicked();
    void on_stopShare_clicked();
    void on_handup_clicked();
    void on_camera_clicked();
    void on_modifyTerminalName_clicked();
    void on_mute_clicked();
    void on_transferMaster_clicked();
    // Does nothing: muting every terminal is left to the meeting windows.
    void on_allMute_clicked();

private:
    struct TestAccount
    {
        const char* uid;
        const char* phone;
        const char* nickName;
        const char* email;
    };

    void setupUi();
    QPushButton* addButton(const char* objectName, const QString& text);
    void joinAs(const TestAccount& account, const QString& uid, const QString& confId,
                const QString& confPwd, const QString& nickName, const QString& subject);
    // The current terminal's id, or 0 after telling the user nobody is signed in.
    int currentTerminalId();
    void warn(const QString& title, const QString& text);

    static const TestAccount kFirstAccount;
    static const TestAccount kSecondAccount;

    MeetingTestConfig* m_config = nullptr;
    Vok::VokGLVideoRender* m_render = nullptr;
    MeetingShareWindow* m_shareWindow = nullptr;
};
