#pragma once

#include "config/RestfulConfig.h"
#include "controller/DovAccountInfo.h"
#include "controller/DovRestful.h"
#include "controller/UserRegInfo.h"
#include "controller/VersionInfo.h"

#include "MeetingInfo.h"
#include "TerminalInfo.h"
#include "VokPaasMarkInfo.h"
#include "VokPaasSDKCallBack.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QtGui/qwindowdefs.h>

#include <atomic>
#include <mutex>
#include <vector>

class ConfigManage;
class DovExcludedWindowsProvider;
class DovFrameSink;
class DovSqlite;
class VokParameter;

// The hub of the program. It keeps the login state, the conference state and the account
// record; it sends every request of the account-and-screen service and handles the
// answers; it is the one receiver of the meeting service SDK's events and turns them, and
// every answer, into signals for the windows.
//
// Everything runs on the GUI thread except the two frame callbacks, which the meeting SDK
// calls on the media thread: they emit signal_shareDataRecieved / signal_shareFrameRecieved
// directly on that thread and hand the frame to every registered frame sink; they read
// nothing else of the controller.
class DovControl : public QObject, public VokPaas::VokPaasSDKCallBack
{
    Q_OBJECT

public:
    enum eLoginState {
        eLogin_None = 0,
        eLogin_TmpUserSent = 1,
        eLogin_Logined = 2,
        eLogin_LoginSent = 3,
        eLogin_Other = 4, // counted as logged in; nothing sets it
    };
    Q_ENUM(eLoginState)

    enum eConferenceState {
        eConference_Idle = 0,
        eConference_Starting = 1,
        eConference_Joining = 2,
        eConference_Leaving = 3,
        eConference_Ending = 4,
        eConference_In = 7,
    };
    Q_ENUM(eConferenceState)

    // The windows show a text for each code; a code without its own text shows
    // "Server Error".
    enum eDovError {
        eDovError_ScreenNameNotExist = 1, // "ScrrenName is not exit"
        eDovError_Network = 2,            // "Network error"
        eDovError_TmpUser = 3,            // "Login tempUser Failed"
        eDovError_Login = 4,
        eDovError_Register = 5,
        eDovError_VerifyCode = 6,
        eDovError_ResetPassword = 7,
        eDovError_UserInfo = 8,
        eDovError_UpdateUser = 9,
        eDovError_ScreenUpdate = 10,
        eDovError_ScreenInfo = 11,
        eDovError_Feedback = 12,
        eDovError_CheckVersion = 13,
        eDovError_ReportMeeting = 14, // "Report Conference Failed"
        eDovError_ScreenEnd = 15,
        eDovError_ScreenConfId = 16, // "Get conferenceId by screenName Failed"
    };
    Q_ENUM(eDovError)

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
    // While signal_DovError reports the failure of an account-service request: whether that
    // request is of this type. The error does not name its request, and a failure of
    // another request (a token refresh, the profile read after a login) must not end a flow
    // that waits for its own answer. False at any other time.
    bool isFailureOf(RestfulConfig::eFuncType type) const;

    // ---- login and the user module of the account service
    // True when logged in; otherwise sends the login that fits (command line, saved
    // account, temporary user) unless one is pending, and returns false.
    bool ensureLogin();
    void loginTempUser();
    void login(QString account, QString pwd);
    void logout();
    void registUser(UserRegInfo info);
    void getVerifyCode(const QString& phone);
    void getRegisterVerifyCode(const QString& phone);
    void resetPassword(const QString& phone, const QString& verifyCode, const QString& pwd);
    void userInfo();
    void updateUserInformation(UserRegInfo info);
    void userFeedback(const QString& text);
    void updateToken();

    // ---- screen and version modules
    void checkVersion(QString versionNum, QString clientType);
    void reportMeeting(QString startORjoin);
    void updateScreenInformation(QString screenName, QString screenPwd);
    void screenInfo();
    void screenLinkInfo(QString screenId);
    void reportConferenceEnd();
    void screenConfId(QString screenName);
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

    // ---- the meeting as the SDK keeps it; default records (terminal id 0) when absent
    VokPaas::MeetingInfo meetingInfo() const;
    VokPaas::eProjectingState projectingState() const;
    VokPaas::TerminalInfo masterTerminalInfo() const;
    VokPaas::TerminalInfo projectorTerminalInfo() const;
    VokPaas::TerminalInfo currentTerminalInfo() const;

    // ---- frames and the share overlay
    // Where a sink goes among those added before: the full-screen view (the share overlay)
    // gets each frame first, the in-meeting window after it.
    enum eFrameSinkOrder { eFrameSink_Last, eFrameSink_First };
    // Thread-safe. A sink is called for every received frame until it is removed; once
    // removeFrameSink returns, no call to it runs or follows.
    void addFrameSink(DovFrameSink* sink, eFrameSinkOrder order = eFrameSink_Last);
    void removeFrameSink(DovFrameSink* sink);
    // The projecting terminal's id, published on every projector change; 0 outside a
    // meeting. Safe to read on any thread.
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
    void onShareDataRecieved(int termId, unsigned char* y, unsigned char* u, unsigned char* v,
                             int width, int height) override;
    void onShareFrameRecieved(int termId, webrtc::I420VideoFrame* frame) override;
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

private slots:
    void slot_onRestfulError(RestfulConfig::eFuncType type);
    void slot_restfulReplayTimeOUt(RestfulConfig::eFuncType type);
    void slot_onRestfulReplay(RestfulConfig::eFuncType type, QJsonDocument doc);

private:
    enum OpenMode { eOpen_None = -1, eOpen_Start = 0, eOpen_Join = 1 };

    void send(RestfulConfig::eFuncType type, const DovRestful::FormItems& items);
    void openPaasConference(int mode);
    void selectAudioDevice(bool microphone);
    void sendSavedLogin();

    void userReply(RestfulConfig::eFuncType type, const QJsonObject& reply);
    void signedIn(RestfulConfig::eFuncType type, const QJsonObject& reply);
    void versionReply(const QJsonObject& reply);
    void screenReply(RestfulConfig::eFuncType type, const QJsonObject& reply);
    void meetingReported(const QJsonObject& reply);
    // A reply that is not a JSON object, or whose respCode is not "200" (code and desc
    // then hold its texts).
    void replyFailed(RestfulConfig::eFuncType type, bool isObject, const QString& code,
                     const QString& desc);
    // The error code of a failed answer; 0 when the type reports none.
    static eDovError failureError(RestfulConfig::eFuncType type, bool isObject,
                                  const QString& code);
    void emitFailure(RestfulConfig::eFuncType type, const QString& code, const QString& desc);
    // signal_DovError for the failure of a request of that type.
    void emitError(RestfulConfig::eFuncType type, eDovError error);
    // A request that failed or got no answer: the flow that sent it goes back.
    void abandonFlow(RestfulConfig::eFuncType type);

    // The meeting is over for this terminal: idle, and the exit signal (or the end signal
    // after an end of this terminal's).
    void completeClose();
    // Sends the end report of a reported meeting, whose answer completes the close;
    // completes it at once otherwise.
    void reportConferenceEndOrClose();
    void startCloseGuard();
    void slot_closeGuardExpired();

    DovRestful m_restful;
    DovAccountInfo m_accountInfo;
    eLoginState m_loginState = eLogin_None;
    eConferenceState m_conferenceState = eConference_Idle;
    QString m_pendingScreenName;
    QString m_pendingScreenPwd;
    // The type of the request whose failure signal_DovError reports now; -1 outside.
    int m_failingRequest = -1;

    ConfigManage* m_config;
    VokParameter* m_parameter = nullptr;
    DovSqlite* m_sqlite = nullptr;
    // A login's password, kept until its answer says whether it may be saved.
    QString m_pendingPassword;
    // The start or join that waits for a login answer.
    OpenMode m_openAfterLogin = eOpen_None;
    // Where a start or join came from, for a screen lookup that fails meanwhile.
    eConferenceState m_stateBeforeOpen = eConference_Idle;
    // A screen lookup sent for the start or join under way: only its failure takes that
    // start or join back, not the late failure of a lookup sent before it began.
    bool m_lookupForOpen = false;
    bool m_reportPending = false;
    bool m_endReportPending = false;
    QTimer m_closeGuard;
    QMetaObject::Connection m_secretsWait;

    DovExcludedWindowsProvider* m_excludedWindowsProvider = nullptr;
    std::mutex m_sinkMutex;
    std::vector<DovFrameSink*> m_sinks;
    std::atomic<int> m_projectorId{0};
};
