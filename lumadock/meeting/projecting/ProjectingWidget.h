#pragma once

#include "common/MeetingSession.h"

#include "app/DovServices.h"
#include "controller/DovFrameSink.h"

#include "TerminalInfo.h"
#include "VokPaasEnums.h"

#include <QList>
#include <QMap>
#include <QVariant>
#include <QWidget>

#include <memory>

class DovInfoPopupWidget;
class DovTopBarWidget;
class ParticipantCardPopup;
class ParticipantsGridPresenter;
class ParticipantsListWidget;
class ProjectRequest;
class ProjectRequestAnswer;
class ProjectScreenPresenter;
class ProjectScreenWidget;
class ProjectingExit;
class ProjectingNotices;
class ProjectingStatusPresenter;
class ProjectingStatusBar;

namespace Vok {
class VokGLVideoRender;
}

// The window of a meeting while the projected screen is not watched full-screen: title
// bar, projected-screen view, participant grid and status bar. It turns the meeting's
// events, which it hears through the meeting session it shares with the share overlay,
// into what the user sees (who projects, speaks and hosts, the participant tiles, the
// prompts to project, to answer another terminal's request and to leave, the error
// notices), hands over to the share overlay for full-screen watching and projecting, and
// sends the user home when the meeting is over. Presenters fill the view, the grid and the
// status bar; its ProjectingExit leads out of the meeting, its ProjectingNotices tell the
// user of failures.
//
// It keeps no meeting state of its own: who this terminal is, who hosts, projects and
// speaks, and the terminals' records, it reads from the controller's meeting state, whose
// role changes it follows (as the share overlay does), at the moment each decision is
// taken. Frames reach it on the media thread through its frame sink.
class ProjectingWidget : public QWidget, public DovFrameSink
{
    Q_OBJECT

public:
    ProjectingWidget(QWidget* parent, const DovServices& services);
    ~ProjectingWidget() override;

    // Media thread: the projected screen's planes go to the view's render widget while
    // some terminal projects; they are copied there before the call returns.
    void showShareData(int flag, unsigned char* y, unsigned char* u, unsigned char* v, int width,
                       int height) override;

    // Title bar, full-screen button, grid clicks and status bar.
    void setControlsEnabled(bool enabled);
    // This terminal first, then up to six others of the grid's current page; sets the
    // grid's page count from the meeting's terminal count.
    QList<VokPaas::TerminalInfo> pageTerminals();
    // The window's size on a primary screen of that height.
    static QSize windowSizeFor(int screenHeight);
    void showShareOverlay();

public slots:
    void slot_onClose();
    void slot_onLeave();
    void slot_onMuteSelf();
    void slot_onUnMuteSelf();
    void slot_onMuteAll();
    void slot_onUnMuteAll();
    void slot_onSetting();
    void slot_onProjectorClicked();
    void slot_onItemClicked(int index, int kind);
    void slot_onFullScreen();
    void slot_onInvite();
    void slot_onApplyShareReplay(bool agreed, QString reason);
    void slot_onConferenceError(int code);
    void slot_onDovError(int code);
    void slot_onApplyShareRecieved(VokPaas::TerminalInfo info);
    void slot_onEndConderence();
    void slot_onLeaveConference();
    void slot_onCancelLeaveConference();
    void slot_onAcceptRecieveApplyShare();
    void slot_onRejectRecieveApplyShare();
    void slot_onAcceptApplyShare();
    void slot_onRejectApplyShare();
    void slot_onEndConferenceSuccessed();
    void slot_onExitConferenceSuccessed();
    void slot_onJoinOnOtherTerminal();
    void slot_onProjectorChanged(int newId, int oldId);
    void slot_onProjectingStateChanged(int now, int before);
    void slot_onMasterChanged(int newId, int oldId);
    void slot_onSpeakerChanged(int newId, int oldId);
    void slot_onUpdateScreenInfoSuccess();
    void slot_onTerminalListChanged(QMap<int, VokPaas::TerminalInfo> map);
    void slot_onTerminalJoined(VokPaas::TerminalInfo info);
    void slot_onTerminalLeft(VokPaas::TerminalInfo info);
    void slot_onTerminalStateChanged(int termId, VokPaas::eTerminalState state, QVariant value);
    void slot_onWaitShareReplayTimeout();
    void slot_onSettingHide();
    void slot_onSettingShow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    using Self = ProjectingWidget;

    DovInfoPopupWidget* newPrompt(const QString& name);
    void connectControl();
    template <typename Sender, typename Signal, typename Slot>
    void relay(Sender* sender, Signal signal, Slot slot);
    void connectParts();
    void connectPrompt(DovInfoPopupWidget* prompt, void (Self::*accept)(), void (Self::*reject)());
    void placeRender();
    void reloadGrid();
    // The meeting is over: prompts and timers stop, the user goes home.
    void endOfMeeting();
    // The session's tip of a failure, while the window shows.
    void tellFailure(const MeetingSession::Notice& notice);
    // The conference is lost: the prompts go and the user is forced out, home.
    void leaveLostConference();

    DovServices m_services;
    DovTopBarWidget* m_topBar = nullptr;
    ProjectScreenWidget* m_view = nullptr;
    std::unique_ptr<ProjectScreenPresenter> m_screen;
    ParticipantsListWidget* m_grid = nullptr;
    std::unique_ptr<ParticipantsGridPresenter> m_participants;
    ProjectingStatusBar* m_statusBar = nullptr;
    std::unique_ptr<ProjectingStatusPresenter> m_status;
    std::unique_ptr<ProjectingNotices> m_notices;
    DovInfoPopupWidget* m_leavePrompt = nullptr;
    std::unique_ptr<ProjectingExit> m_exit;
    DovInfoPopupWidget* m_requestPrompt = nullptr;
    DovInfoPopupWidget* m_projectPrompt = nullptr;
    ParticipantCardPopup* m_cardPopup = nullptr;
    ProjectRequestAnswer* m_requestAnswer = nullptr;
    ProjectRequest* m_projectRequest = nullptr;
    // Fixed for the window's life; the only part the media thread reaches.
    Vok::VokGLVideoRender* m_render = nullptr;
};
