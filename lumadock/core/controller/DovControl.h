#pragma once

#include "config/RestfulConfig.h"
#include "controller/DovAccountInfo.h"
#include "controller/DovAccountSession.h"
#include "controller/DovConferenceFlow.h"
#include "controller/DovControlTypes.h"
#include "controller/DovMeetingState.h"
#include "controller/DovReplyRouter.h"
#include "controller/DovRequest.h"
#include "controller/DovRequestOutcome.h"
#include "controller/DovRestful.h"
#include "controller/DovScreenRequests.h"
#include "controller/UserRegInfo.h"
#include "controller/VersionInfo.h"

#include "MeetingInfo.h"
#include "TerminalInfo.h"
#include "VokPaasMarkInfo.h"
#include "VokPaasSDKCallBack.h"

#include <QImage>
#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtGui/qwindowdefs.h>

#include <mutex>
#include <vector>

class ConfigManage;
class DovExcludedWindowsProvider;
class DovFrameSink;
class DovSqlite;
class VokParameter;

// The hub of the program: the windows' one face of the login state, the conference state
// and the account record, of every request of the account-and-screen service, and of the
// meeting service SDK, whose one event receiver it is; every answer and event becomes one
// of its signals. The work is done by its parts: the account session, the screen requests,
// the conference flow, the reply router, which hands each answer to the part whose request
// it is, and the meeting state, the meeting's roles as the meeting windows see them. Each
// request to the account-and-screen service is handed back to its sender (DovRequest) and
// its outcome reported with it (signal_requestEnded), beside the signals of each kind of
// answer. The events it only passes on, and the frames, are in DovControlEvents.cpp.
//
// Everything runs on the GUI thread except the two frame callbacks, which the meeting SDK
// calls on the media thread: they emit signal_shareDataRecieved / signal_shareFrameRecieved
// directly on that thread, and the planes go to every registered frame sink; they read
// nothing else of the controller.
class DovControl : public QObject, public DovControlTypes, public VokPaas::VokPaasSDKCallBack
{
    Q_OBJECT

public:
    // Registers with the meeting service SDK as its event receiver. config must outlive the
    // controller.
    explicit DovControl(ConfigManage* config, QObject* parent = nullptr);
    ~DovControl() override;

    // The command-line parameters and the screen history, made after the controller;
    // both must outlive it. Without them the login check ignores the command line and no
    // watched screen is remembered.
    void setParameter(VokParameter* parameter);
    void setScreenHistory(DovSqlite* sqlite);

    // ---- state and account record
    DovAccountInfo* accountInfo();
    DovAccountInfo& setAccountInfo(const DovAccountInfo& info);
    eConferenceState conferenceState() const;
    void updateConferenceState(eConferenceState state);
    eLoginState loginState() const;
    void setLoginState(eLoginState state);

    // ---- login and the user module of the account service
    // Each request below and in the next section returns the request sent, whose outcome
    // signal_requestEnded reports; the meeting's reports are the conference flow's own. A
    // user-module request is its type's rows (DovRequestTypes, DovRequestTable) and a method
    // here that builds its form and hands it to the session's one way of sending.
    // True when logged in; otherwise sends the login that fits (command line, saved
    // account, temporary user) unless one is pending, and returns false.
    bool ensureLogin();
    DovRequest loginTempUser();
    DovRequest login(QString account, QString pwd);
    void logout();
    DovRequest registUser(UserRegInfo info);
    DovRequest getVerifyCode(const QString& phone);
    DovRequest getRegisterVerifyCode(const QString& phone);
    DovRequest resetPassword(const QString& phone, const QString& verifyCode, const QString& pwd);
    DovRequest userInfo();
    DovRequest updateUserInformation(UserRegInfo info);
    DovRequest userFeedback(const QString& text);
    DovRequest updateToken();

    // ---- screen and version modules
    DovRequest checkVersion(QString versionNum, QString clientType);
    void reportMeeting(QString startORjoin);
    DovRequest updateScreenInformation(QString screenName, QString screenPwd);
    DovRequest screenInfo();
    DovRequest screenLinkInfo(QString screenId);
    void reportConferenceEnd();
    DovRequest screenConfId(QString screenName);
    void initVersion();

    // ---- meeting control
    bool startMeeting();
    bool joinConference(QString confId, QString confPwd);
    bool leaveConference();
    bool endConference();
    // The host ends the meeting for everyone; any other terminal only leaves it.
    bool endOrLeaveConference();
    bool applyShare(WId window);
    bool inviteOther();
    bool pauseShare();
    bool restoreShare();
    bool stopSharing();
    void replySharingApply(bool agree, const QString& text);
    bool setAllTerminalMute(bool mute);
    bool setTerminalMute(int terminalId, bool mute);
    bool setCameraOn(bool on);
    bool setHandup(bool up);
    void setTerminalName(const QString& name);
    void transferMaster(int terminalId);
    QStringList audioCaptrueDevices() const;
    QStringList audioOutputDevices() const;
    void setCurrentAudioCaptrueDevice(const QString& name);
    void setCurrentAudioOuputDevice(const QString& name);
    // The settings' device tests and the speaker's level, as the SDK takes them.
    void setSpeakerLevel(int level);
    bool startTestSpeaker(const QString& device, const QString& file, int loop);
    bool stopTestSpeaker(const QString& device);
    bool startTestMic(const QString& device, int* level, int* peak, void* user);
    bool stopTestMic(const QString& device);
    // The projected screen's size, for the marks laid over it, and a mark sent to a terminal.
    void setScreenResolution(int width, int height);
    bool addScreenLabel(int terminalId, const VokPaas::VokPaasMarkInfo& mark);

    // ---- the meeting as the SDK keeps it; default records (terminal id 0) when absent
    VokPaas::MeetingInfo meetingInfo() const;
    VokPaas::eProjectingState projectingState() const;
    VokPaas::TerminalInfo masterTerminalInfo() const;
    VokPaas::TerminalInfo projectorTerminalInfo() const;
    VokPaas::TerminalInfo currentTerminalInfo() const;
    // Who this terminal is, who hosts, projects and speaks, as the meeting windows follow it.
    DovMeetingState* meetingState();

    // ---- frames and the share overlay
    // Where a sink goes among those added before: the full-screen view (the share overlay)
    // gets each frame first, the in-meeting window after it.
    enum eFrameSinkOrder { eFrameSink_Last, eFrameSink_First };
    // Thread-safe. A sink is called for every received frame until it is removed; once
    // removeFrameSink returns, no call to it runs or follows.
    void addFrameSink(DovFrameSink* sink, eFrameSinkOrder order = eFrameSink_Last);
    void removeFrameSink(DovFrameSink* sink);
    // The projecting terminal's id, the meeting state's; 0 outside a meeting. Safe to read
    // on any thread.
    int currentProjectorId() const;
    // GUI thread. Removing a provider that is not the registered one does nothing.
    void setExcludedWindowsProvider(DovExcludedWindowsProvider* provider);
    void removeExcludedWindowsProvider(DovExcludedWindowsProvider* provider);

    // How long a leave or end waits for the meeting SDK and the end report before it is
    // completed anyway.
    void setCloseGuardInterval(int ms);

    // ---- events of the meeting service SDK
    void onMeetingError(VokPaas::eMeetingError error) override;
    void onOpenConferenceSuccessed() override;
    void onTerminalListChanged(const QMap<int, VokPaas::TerminalInfo>& terminals) override;
    void onTerminalJoined(const VokPaas::TerminalInfo& terminal) override;
    void onTerminallLeft(const VokPaas::TerminalInfo& terminal) override;
    void onTerminalChanged(int termId, VokPaas::eTerminalState state,
                           const QVariant& value) override;
    void onExitConferenceSuccessed() override;
    void onCloseConferenceSuccessed() override;
    void onJoinOnOtherTerminal() override;
    void onCurrentTerminalChanged(int newId, int oldId) override;
    void onCurrentMasterChanged(int newId, int oldId) override;
    void onCurrentProjectorChanged(int newId, int oldId) override;
    void onCurrentSpeakerChanged(int newId, int oldId) override;
    void onProjectingStateChanged(VokPaas::eProjectingState now,
                                  VokPaas::eProjectingState before) override;
    void onShareApplyRecieved(const VokPaas::TerminalInfo& applicant) override;
    void onApplyShareReply(bool accepted, const QString& text) override;
    void onSharingFinished() override;
    void onCaptrueSuccessed(const QImage& image) override;
    void onShareDataRecieved(int flag, unsigned char* y, unsigned char* u, unsigned char* v,
                             int width, int height) override;
    void onShareFrameRecieved(int flag, webrtc::I420VideoFrame* frame) override;
    void onAllTerminalMute(bool mute) override;
    using VokPaas::VokPaasSDKCallBack::onScreenDrawLabel;
    void onScreenDrawLabel(const VokPaas::VokPaasMarkInfo& mark) override;
    void onShareStyleChanged(bool paused) override;
    void onAudioCaptureDevicesChanged(QStringList devices) override;
    void onCurrentAudioCaptureDeviceChanged(QString device) override;
    void onAudioOutputDevicesChanged(QStringList devices) override;
    void onCurrentAudioOutputDeviceChanged(QString device) override;

signals:
    void ConferenceStateChanged(DovControl::eConferenceState state);
    void LoginStateChanged(DovControl::eLoginState state);
    void signal_DovError(DovControl::eDovError error);
    void signal_DovTimeout(RestfulConfig::eFuncType type);
    void signal_screenConfIdSuccessed();
    void signal_tempUserSuccessed();
    void signal_loginSuccessed();
    void signal_loginFailed(QString strCode, QString strCodeDesc);
    void signal_logoutSuccessed();
    void signal_reportMeetingSuccessed();
    void signal_endConferenceSuccesed();
    void signal_joinOnOtherTerminal();
    void signal_openConferenceSuccessed();
    void signal_allTerminalMuted(bool bmute);
    void signal_meetingError(VokPaas::eMeetingError error);
    void signal_terminalListChanged(QMap<int, VokPaas::TerminalInfo> map);
    void signal_terminalJoined(VokPaas::TerminalInfo info);
    void signal_terminalLeft(VokPaas::TerminalInfo info);
    void signal_terminalStateChanged(int terId, VokPaas::eTerminalState state, QVariant var);
    void signal_exitConferenceSuccessed();
    void signal_currentTerminalChanged(int currentId, int prevId);
    void signal_masterChanged(int currentId, int prevId);
    void signal_projectorChanged(int currentId, int prevId);
    void signal_projectingStateChanged(VokPaas::eProjectingState currentState,
                                       VokPaas::eProjectingState prevState);
    void signal_speakerChanged(int newId, int oldId);
    void signal_applyShareRecieved(VokPaas::TerminalInfo info);
    void signal_applyShareReply(bool isok, QString rejectReason);
    void signal_shareFinished();
    void signal_onCaptrueSuccessed(QImage image);
    // Emitted on the media thread; the planes are valid only during the emission.
    void signal_shareDataRecieved(int flag, unsigned char* ybuf, unsigned char* ubuf,
                                  unsigned char* vbuf, int width, int height);
    void signal_shareFrameRecieved(int flag, webrtc::I420VideoFrame* pFrame);
    void signal_screenDrawLabel(VokPaas::VokPaasMarkInfo markInfo);
    void signal_getVerifyCodesuccess(QString strVerifyCode);
    void signal_getVerifyCodeFailed(QString strRespcode, QString strCodedesc);
    void signal_ResetPasswordSuccess();
    void signal_ResetPasswordFailed(QString codeDes);
    void signal_userInfoFailed(QString code, QString codedesc);
    void signal_userInfoSuccess(UserRegInfo userInfo);
    void signal_updateUserInformationFailed(QString code, QString codedesc);
    void signal_updateUserInformationSuccess(QString token);
    void signal_updateScreenInformationFailed(QString code, QString codedesc);
    void signal_updateScreenInformationSuccess(QString token);
    void signal_userFeedbackFailed(QString code, QString codedesc);
    void signal_userFeedbackSuccess();
    void signal_updateTokenFailed(QString code, QString codedesc);
    void signal_updateTokenSuccess();
    void signal_screenInfoFailed(QString strCode, QString strcodeDesc);
    void signal_screenInfoSuccess(QString strScreenName, QString strScreenPwd, QString strConfID);
    void signal_screenlinkInfoSuccess(QString strScreenName, QString strScreenPwd,
                                      QString strConfID);
    void signal_RegistUserSuccess();
    void signal_RegistUserFailed(QString code, QString strCodedesc);
    void signal_CheckVersionSuccess(VersionInfo strVersion);
    void signal_CheckVersionFailed(QString code, QString strError);
    void signal_shareStyleChanged(bool isPause);
    void signal_audioCaptureDevicesChanged(QStringList list);
    void signal_currentAudioCaptureDeviceChanged(QString device);
    void signal_audioOutputDevicesChanged(QStringList list);
    void signal_currentAudioOutputDeviceChanged(QString device);
    // Every outcome of a request to the account-and-screen service, with the request, after
    // the signals above that tell of it.
    void signal_requestEnded(DovRequestOutcome outcome);

private slots:
    void slot_onRestfulError(DovRequest request);
    void slot_restfulReplayTimeOUt(DovRequest request);
    void slot_onRestfulReplay(DovRequest request, QJsonDocument doc);

private:
    // The parts' signals become the controller's own.
    void relayPartSignals();

    ConfigManage* m_config;
    DovRestful m_restful;
    DovAccountSession m_session;
    DovScreenRequests m_screens;
    DovConferenceFlow m_flow;
    DovReplyRouter m_router;
    DovMeetingState m_meetingState;

    DovExcludedWindowsProvider* m_excludedWindowsProvider = nullptr;
    std::mutex m_sinkMutex;
    std::vector<DovFrameSink*> m_sinks;
};
