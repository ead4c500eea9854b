/*
 * Builds the projecting window from its parts and wires them together: the top bar, screen view,
 * participant grid and status bar, the last three each paired with a presenter that fills it, plus
 * three hidden window-modal prompts and the helpers that run leaving, this terminal's project
 * request and answers to other terminals' requests. Most slots only forward to those helpers.
 * Meeting events arrive by direct connection from the meeting session, its meeting state and the
 * controller. Construction order matters: notices and prompts are created before the helpers that
 * take them, and every part exists before the connections and the first projector and
 * projecting-state calls.
 */
#include "ProjectingWidget.h"

#include "ParticipantCardPopup.h"
#include "ParticipantsGridPresenter.h"
#include "ParticipantsListWidget.h"
#include "ProjectingExit.h"
#include "ProjectRequest.h"
#include "ProjectScreenPresenter.h"
#include "ProjectingNotices.h"
#include "ProjectingStatusPresenter.h"
#include "common/MeetingPrompts.h"
#include "common/MeetingSession.h"
#include "common/ProjectRequestAnswer.h"
#include "common/ProjectedScreen.h"
#include "common/ProjectScreenWidget.h"
#include "common/ProjectingStatusBar.h"

#include "prompt/DovInfoPopupWidget.h"
#include "titlebar/DovTopBarWidget.h"

#include "app/DovWindowsManage.h"
#include "config/ConfigManage.h"
#include "config/SettingConfig.h"
#include "controller/DovControl.h"

#include "VokButtonsBar.h"
#include "VokGLVideoRender.h"
#include "VokLog.h"
#include "VokShowTipWidget.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

void debug(const QString& line)
{
    Vok::logDebug(line);
}

} // namespace

ProjectingWidget::ProjectingWidget(QWidget* parent, const DovServices& services)
    : QWidget(parent, Qt::FramelessWindowHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("ProjectingWidget"));
    m_topBar = new DovTopBarWidget(this, 0, 0);
    m_topBar->setObjectName(QStringLiteral("topBar"));
    m_topBar->addBuddyWidget(this, false);
    m_view = new ProjectScreenWidget(this);
    m_view->setObjectName(QStringLiteral("ProjectScreenWidget"));
    // Presenters are members, so they are destroyed before QWidget's destructor deletes the child
    // widgets they point at.
    m_screen = std::make_unique<ProjectScreenPresenter>(m_view, m_services);
    m_grid = new ParticipantsListWidget(this);
    m_grid->setObjectName(QStringLiteral("ParticipantsListWidget"));
    m_participants = std::make_unique<ParticipantsGridPresenter>(m_grid, m_services);
    m_statusBar = new ProjectingStatusBar(this);
    m_status = std::make_unique<ProjectingStatusPresenter>(m_statusBar, m_services);
    m_notices = std::make_unique<ProjectingNotices>(this);
    m_render = m_view->render();

    m_leavePrompt = newPrompt(QStringLiteral("leavePrompt"));
    // The leave prompt is created first because ProjectingExit receives it here.
    m_exit = std::make_unique<ProjectingExit>(m_leavePrompt, this, m_services);
    m_requestPrompt = newPrompt(QStringLiteral("requestPrompt"));
    m_projectPrompt = newPrompt(QStringLiteral("projectPrompt"));
    m_cardPopup = new ParticipantCardPopup(this, m_services);

    // The reason goes to the applicant's terminal, which reads it in no locale of this one.
    m_requestAnswer = new ProjectRequestAnswer(
        m_requestPrompt, {tr("拒绝"), QStringLiteral("Accept Reason"), false}, m_services, this);
    // m_notices is created above, so the raw pointer handed over is valid and lives as long as
    // this window.
    m_projectRequest = new ProjectRequest(m_projectPrompt, m_grid, this, m_notices.get(),
                                          m_services);

    setWindowTitle(tr("ProjectingWidget"));
    // The size is fixed, which lets the two bars below take the window's width as their own fixed
    // width.
    setFixedSize(windowSizeFor(QGuiApplication::primaryScreen()->geometry().height()));
    m_topBar->setFixedWidth(width());
    m_statusBar->setFixedWidth(width());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_topBar, 0);
    // The two bars have stretch 0 and keep their size hints; the view and the grid share the
    // height left over in the ratio 414 to 327.
    layout->addWidget(m_view, 414);
    layout->addWidget(m_grid, 327);
    layout->addWidget(m_statusBar, 0);

    m_screen->showScreenName();
    // The view shows the screen name and the grid is told speaker id 0 before any meeting event
    // arrives.
    m_participants->showSpeaker(0);

    // Connections are made only after every sender and receiver above exists.
    connectParts();
    connectControl();

    const DovMeetingState* state = m_services.control()->meetingState();
    // The meeting may already have a projector and a projecting state when this window is built;
    // replaying them as changes from 0 brings the view up to date without waiting for the next
    // change.
    slot_onProjectorChanged(state->projectorId(), 0);
    slot_onProjectingStateChanged(state->projectingState(), 0);
    // Registered last, so showShareData can only be called once m_render is set.
    m_services.control()->addFrameSink(this);
}

ProjectingWidget::~ProjectingWidget()
{
    // The frame sink is removed in the destructor body, before the child widgets, the render among
    // them, are deleted.
    m_services.control()->removeFrameSink(this);
}

// A prompt of this window: a window-modal dialog, hidden until asked.
DovInfoPopupWidget* ProjectingWidget::newPrompt(const QString& name)
{
    auto* prompt = new DovInfoPopupWidget(false, this);
    prompt->setObjectName(name);
    // Qt::Dialog makes the child a separate top-level window, and with window modality it blocks
    // input to this window while shown.
    prompt->setWindowFlags(prompt->windowFlags() | Qt::Dialog);
    prompt->setWindowModality(Qt::WindowModal);
    prompt->hide();
    return prompt;
}

// The controller's signal, or the meeting state's, straight to this window's slot.
template <typename Sender, typename Signal, typename Slot>
void ProjectingWidget::relay(Sender* sender, Signal signal, Slot slot)
{
    // Every relay is a direct connection: the slot runs inside the emit, in the emitting thread.
    connect(sender, signal, this, slot, Qt::DirectConnection);
}

// A prompt's accept button, and its reject button and close, straight to this window's slots.
void ProjectingWidget::connectPrompt(DovInfoPopupWidget* prompt, void (Self::*accept)(),
                                     void (Self::*reject)())
{
    connect(prompt->buttonsBar(), &VokButtonsBar::signal_Accept, this, accept,
            Qt::DirectConnection);
    connect(prompt->buttonsBar(), &VokButtonsBar::signal_Reject, this, reject,
            Qt::DirectConnection);
    // Closing the prompt goes to the same slot as its reject button.
    connect(prompt, &DovInfoPopupWidget::signal_close, this, reject, Qt::DirectConnection);
}

void ProjectingWidget::connectParts()
{
    connect(m_requestAnswer, &ProjectRequestAnswer::signal_waitOver, this,
            &Self::slot_onWaitShareReplayTimeout);
    connect(m_topBar, &VokTopBarWidget::signal_close, this, &Self::slot_onClose);

    connect(m_grid, &ParticipantsListWidget::signal_project, this, &Self::slot_onProjectorClicked,
            Qt::DirectConnection);
    connect(m_grid, &ParticipantsListWidget::signal_participantClicked, this,
            &Self::slot_onItemClicked);
    connect(m_grid, &ParticipantsListWidget::signal_inviteClick, this, &Self::slot_onInvite);
    // A page change reloads the grid through the same path as a terminal list change.
    connect(m_grid, &ParticipantsListWidget::signal_currentPageChanged, this, &Self::reloadGrid);
    connect(m_view, &ProjectScreenWidget::signal_fullScreen, this, &Self::slot_onFullScreen);

    connect(m_statusBar, &ProjectingStatusBar::signal_leave, this, &Self::slot_onLeave,
            Qt::DirectConnection);
    connect(m_statusBar, &ProjectingStatusBar::signal_selfMuted, this, &Self::slot_onMuteSelf);
    connect(m_statusBar, &ProjectingStatusBar::signal_selfUnMute, this, &Self::slot_onUnMuteSelf);
    connect(m_statusBar, &ProjectingStatusBar::signal_allMuted, this, &Self::slot_onMuteAll);
    connect(m_statusBar, &ProjectingStatusBar::signal_allUnMuted, this, &Self::slot_onUnMuteAll);
    connect(m_statusBar, &ProjectingStatusBar::signal_setting, this, &Self::slot_onSetting);

    // The leave prompt has three exits: accept calls endOrLeave, its Stop button stepAway, and
    // reject or close cancelLeave.
    connectPrompt(m_leavePrompt, &Self::slot_onEndConderence, &Self::slot_onCancelLeaveConference);
    connect(m_leavePrompt->buttonsBar(), &VokButtonsBar::signal_Stop, this,
            &Self::slot_onLeaveConference, Qt::DirectConnection);
    connectPrompt(m_requestPrompt, &Self::slot_onAcceptRecieveApplyShare,
                  &Self::slot_onRejectRecieveApplyShare);
    connectPrompt(m_projectPrompt, &Self::slot_onAcceptApplyShare, &Self::slot_onRejectApplyShare);

    // The settings dialog tells through the window manager when it shows and hides.
    connect(m_services.windows(), &DovWindowsManage::signal_settingsShown, this,
            &Self::slot_onSettingShow, Qt::DirectConnection);
    connect(m_services.windows(), &DovWindowsManage::signal_settingsHidden, this,
            &Self::slot_onSettingHide, Qt::DirectConnection);
}

// What both meeting windows hear comes through the meeting session; the rest is this
// window's own.
void ProjectingWidget::connectControl()
{
    using C = DovControl;
    using M = DovMeetingState;
    using S = MeetingSession;
    C* control = m_services.control();
    S* session = MeetingSession::of(control);
    M* state = session->state();
    relay(session, &S::terminalListChanged, &Self::slot_onTerminalListChanged);
    relay(session, &S::terminalJoined, &Self::slot_onTerminalJoined);
    relay(session, &S::terminalLeft, &Self::slot_onTerminalLeft);
    relay(session, &S::terminalStateChanged, &Self::slot_onTerminalStateChanged);
    relay(session, &S::projectRequested, &Self::slot_onApplyShareRecieved);
    relay(session, &S::failureTold, &Self::tellFailure);
    relay(session, &S::meetingError, &Self::slot_onConferenceError);
    relay(session, &S::conferenceLost, &Self::leaveLostConference);
    relay(session, &S::meetingOver, &Self::slot_onExitConferenceSuccessed);
    relay(state, &M::projectorChanged, &Self::slot_onProjectorChanged);
    relay(state, &M::projectingStateChanged, &Self::slot_onProjectingStateChanged);
    relay(state, &M::hostChanged, &Self::slot_onMasterChanged);
    relay(state, &M::speakerChanged, &Self::slot_onSpeakerChanged);
    relay(control, &C::signal_applyShareReply, &Self::slot_onApplyShareReplay);
    relay(control, &C::signal_joinOnOtherTerminal, &Self::slot_onJoinOnOtherTerminal);
    relay(control, &C::signal_updateScreenInformationSuccess,
          &Self::slot_onUpdateScreenInfoSuccess);
    // The all-muted state goes straight to the status bar with no slot of this window in between,
    // and with Qt's automatic connection type, unlike the relays.
    connect(control, &C::signal_allTerminalMuted, m_statusBar,
            &ProjectingStatusBar::slot_setAllMikeSate);
}

// ---------------------------------------------------------------- frames

void ProjectingWidget::showShareData(int, unsigned char* y, unsigned char* u, unsigned char* v,
                                     int width, int height)
{
    // Runs for every frame on the media thread; frames are dropped unless the controller reports a
    // projector id above 0.
    if (m_services.control()->currentProjectorId() > 0)
        m_render->setYUVData(y, u, v, width, height);
}

// ---------------------------------------------------------------- helpers

QSize ProjectingWidget::windowSizeFor(int screenHeight)
{
    // A 900-pixel-high screen gives 820x705; 1080 or more gives 1000x839.
    return screenHeight < 1080 ? QSize(820, 705) : QSize(1000, 839);
}

QList<VokPaas::TerminalInfo> ProjectingWidget::pageTerminals()
{
    return m_participants->pageTerminals();
}

void ProjectingWidget::placeRender()
{
    // The render is placed from the view's top-left corner in global coordinates, so it is placed
    // again whenever the window moves or shows.
    m_view->placeRender(m_view->mapToGlobal(QPoint(0, 0)));
}

void ProjectingWidget::setControlsEnabled(bool enabled)
{
    m_topBar->setEnabled(enabled);
    m_view->setFullScreenEnabled(enabled);
    m_grid->setInteractive(enabled);
    m_statusBar->setEnabled(enabled);
}

void ProjectingWidget::showShareOverlay()
{
    // showWindow may return null; only a shown overlay is raised, but the desktop size is sent to
    // the controller either way.
    if (QWidget* overlay = m_services.windows()->showWindow(DovWindowsManage::eWindow_MeetingShare))
        overlay->raise();
    const QSize desktop = ProjectedScreen::geometry().size();
    m_services.control()->setScreenResolution(desktop.width(), desktop.height());
}

// ---------------------------------------------------------------- window events

void ProjectingWidget::paintEvent(QPaintEvent*)
{
    // The window is frameless and fills its own background white.
    QPainter(this).fillRect(rect(), Qt::white);
}

void ProjectingWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    placeRender();
}

void ProjectingWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeRender();
    m_participants->showSpeaker(0);
    m_screen->showScreenName();
    // Projector changes arriving while this window is hidden or minimized are skipped by
    // slot_onProjectorChanged, so each show rebuilds the view from the meeting state's current
    // projector.
    m_screen->showProjector(m_services.control()->meetingState()->projectorId(), true);
}

// ---------------------------------------------------------------- leaving

void ProjectingWidget::slot_onClose()
{
    // Closing from the title bar asks the same leave question as the status bar's leave button.
    slot_onLeave();
}

void ProjectingWidget::slot_onLeave()
{
    m_exit->askLeave();
}

void ProjectingWidget::slot_onEndConderence()
{
    m_exit->endOrLeave();
}

void ProjectingWidget::slot_onLeaveConference()
{
    m_exit->stepAway();
}

void ProjectingWidget::slot_onCancelLeaveConference()
{
    m_exit->cancelLeave();
}

void ProjectingWidget::slot_onEndConferenceSuccessed()
{
    endOfMeeting();
}

void ProjectingWidget::slot_onExitConferenceSuccessed()
{
    endOfMeeting();
}

void ProjectingWidget::endOfMeeting()
{
    // Everything of this meeting is stopped and hidden first: paging, the render, the pending
    // answer, the leave and project prompts, the card and this terminal's request;
    // ProjectingExit's meetingOver comes last.
    m_grid->resetPaging();
    m_render->stop(false);
    m_requestAnswer->withdraw();
    for (DovInfoPopupWidget* prompt : {m_leavePrompt, m_projectPrompt})
        prompt->hide();
    m_cardPopup->forget();
    m_projectRequest->end();
    m_exit->meetingOver();
}

void ProjectingWidget::slot_onJoinOnOtherTerminal()
{
    // Ignored while hidden; a shown window goes home marked as forced out and then shows the tip
    // centred on itself.
    if (!isVisible())
        return;
    m_exit->goHome(DovWindowsManage::eHome_ForcedOut);
    m_notices->showTip(tr("您的账号正在另一地点加入本投影室,您被迫离开"));
}

// ---------------------------------------------------------------- microphones

void ProjectingWidget::slot_onMuteSelf()
{
    m_status->muteSelf(true);
}

void ProjectingWidget::slot_onUnMuteSelf()
{
    m_status->muteSelf(false);
}

void ProjectingWidget::slot_onMuteAll()
{
    // Mute-all goes straight to the controller; unlike self-mute, no button is disabled while the
    // answer is awaited.
    m_services.control()->setAllTerminalMute(true);
}

void ProjectingWidget::slot_onUnMuteAll()
{
    m_services.control()->setAllTerminalMute(false);
}

// ---------------------------------------------------------------- settings, card, invite

void ProjectingWidget::slot_onSetting()
{
    DovWindowsManage* windows = m_services.windows();
    QWidget* settings = windows->window(DovWindowsManage::eWindow_Setting);
    // An open settings dialog is only brought back to normal size; the page is not reset and the
    // controls are not disabled here.
    if (settings && settings->isVisible()) {
        settings->showNormal();
        return;
    }
    settings = windows->showWindow(DovWindowsManage::eWindow_Setting);
    // If showWindow gives null, the controls stay enabled.
    if (!settings)
        return;
    // Controls are disabled at once, without waiting for signal_settingsShown; slot_onSettingHide
    // enables them again.
    setControlsEnabled(false);
    // In a meeting the profile and the screen stay as they are; the dialog opens on its
    // first page.
    windows->requestSettingsPage(0, true);
}

void ProjectingWidget::slot_onSettingHide()
{
    // Ignored while this window is hidden; showEvent does not change the controls' enabled state.
    if (isVisible())
        setControlsEnabled(true);
}

void ProjectingWidget::slot_onSettingShow()
{
    if (isVisible())
        setControlsEnabled(false);
}

void ProjectingWidget::slot_onItemClicked(int index, int kind)
{
    // Only clicks on a tile's user picture or voice-level layer open the card; clicks on any other
    // layer are ignored.
    if (kind != ParticipantsWidget::UserImageLayer && kind != ParticipantsWidget::VoiceLevelLayer)
        return;
    m_cardPopup->showTerminal(m_participants->terminalAt(index));
}

void ProjectingWidget::slot_onInvite()
{
    m_services.control()->inviteOther();
    m_notices->showTip(tr("邀请信息已经复制到粘贴板"));
}

void ProjectingWidget::slot_onUpdateScreenInfoSuccess()
{
    m_screen->showScreenName();
}

// ---------------------------------------------------------------- projecting

void ProjectingWidget::slot_onFullScreen()
{
    // Full-screen watching belongs to the share overlay: it is shown first, then this window
    // hides.
    showShareOverlay();
    m_services.windows()->hideWindow(DovWindowsManage::eWindow_Projecting);
}

void ProjectingWidget::slot_onProjectorClicked()
{
    m_projectRequest->confirm();
}

void ProjectingWidget::slot_onAcceptApplyShare()
{
    m_projectRequest->send();
}

void ProjectingWidget::slot_onRejectApplyShare()
{
    m_projectRequest->cancel();
}

void ProjectingWidget::slot_onApplyShareReplay(bool agreed, QString)
{
    // The reply goes to ProjectRequest first; only when answered returns true does this window
    // hide and the overlay show, here in the reverse order of slot_onFullScreen.
    if (!m_projectRequest->answered(agreed))
        return;
    m_services.windows()->hideWindow(DovWindowsManage::eWindow_Projecting);
    showShareOverlay();
}

// A second request while one is asked changes nothing; the first keeps its wait.
void ProjectingWidget::slot_onApplyShareRecieved(VokPaas::TerminalInfo info)
{
    if (!isVisible() || m_requestAnswer->isAsking())
        return;
    m_requestAnswer->ask(info);
    MeetingPrompts::showCentred(m_requestPrompt, this);
}

void ProjectingWidget::slot_onAcceptRecieveApplyShare()
{
    m_requestAnswer->agree();
}

void ProjectingWidget::slot_onRejectRecieveApplyShare()
{
    m_requestAnswer->refuse();
}

void ProjectingWidget::slot_onWaitShareReplayTimeout()
{
    // The answer's wait has ended with no choice by the user, so the request is refused as
    // unanswered.
    m_requestAnswer->refuseUnanswered();
}

void ProjectingWidget::slot_onProjectorChanged(int newId, int)
{
    // Any projector change ends this terminal's pending request, even while hidden; the rest is
    // skipped while hidden or minimized and redone by showEvent.
    m_projectRequest->end();
    if (!isVisible() || isMinimized())
        return;
    // A projector id of 0 or less means nobody projects, so the share overlay is hidden.
    if (newId <= 0)
        m_services.windows()->hideWindow(DovWindowsManage::eWindow_MeetingShare);
    const bool fullScreen = m_services.config()->settingConfig()->fullScreenOnMeeting();
    // showProjector gets the inverted full-screen setting; with the setting on and showProjector
    // returning true, the window switches to the overlay, e.g. projector 5 gives showProjector(5,
    // false) and then slot_onFullScreen.
    if (m_screen->showProjector(newId, !fullScreen) && fullScreen)
        slot_onFullScreen();
}

void ProjectingWidget::slot_onProjectingStateChanged(int now, int)
{
    m_screen->showProjectingState(now);
}

// ---------------------------------------------------------------- host and speaker

void ProjectingWidget::slot_onMasterChanged(int newId, int)
{
    m_status->showHost(newId);
}

void ProjectingWidget::slot_onSpeakerChanged(int newId, int)
{
    m_participants->showSpeaker(newId);
}

// ---------------------------------------------------------------- participants

void ProjectingWidget::slot_onTerminalListChanged(QMap<int, VokPaas::TerminalInfo> map)
{
    // The count is the size of the map passed in; reloadGrid passes the meeting state's whole
    // terminal map.
    m_status->showParticipantCount(map.size());
    m_participants->showPage();
    const DovMeetingState* state = m_services.control()->meetingState();
    const VokPaas::TerminalInfo own = state->terminal(state->ownId());
    // A termId above 0 means this terminal has a record; its mute state is replayed through
    // slot_onTerminalStateChanged, so the status bar's microphone buttons match the list after
    // each reload.
    if (own.termId() > 0)
        slot_onTerminalStateChanged(own.termId(), VokPaas::eTerminalState_Mic,
                                    int(own.muteState()));
}

void ProjectingWidget::reloadGrid()
{
    slot_onTerminalListChanged(m_services.control()->meetingState()->terminals());
}

void ProjectingWidget::slot_onTerminalJoined(VokPaas::TerminalInfo info)
{
    debug(QStringLiteral("ProjectingWidget::slot_onTerminalJoined") + info.nickName());
    // Joins heard while this terminal's own id is still 0 do not reload the grid; leaves always
    // do.
    if (m_services.control()->meetingState()->ownId() != 0)
        reloadGrid();
}

void ProjectingWidget::slot_onTerminalLeft(VokPaas::TerminalInfo info)
{
    debug(QStringLiteral("ProjectingWidget::slot_onTerminalLeft") + info.nickName());
    reloadGrid();
}

void ProjectingWidget::slot_onTerminalStateChanged(int termId, VokPaas::eTerminalState state,
                                                   QVariant value)
{
    // When showTerminalState returns false the change stops here, this terminal's own included.
    if (!m_participants->showTerminalState(termId, state, value))
        return;
    if (termId == m_services.control()->meetingState()->ownId())
        m_status->showOwnState(state, value);
}

// ---------------------------------------------------------------- failures

void ProjectingWidget::tellFailure(const MeetingSession::Notice& notice)
{
    // An empty meetingTip shows nothing.
    if (isVisible() && !notice.meetingTip.isEmpty())
        m_notices->showTip(notice.meetingTip);
}

// What the session tells of the error and what the meeting does after it are its own; this
// window's are the controls the failed command held, and the warning.
void ProjectingWidget::slot_onConferenceError(int code)
{
    const auto error = VokPaas::eMeetingError(code);
    // An apply-sharing failure ends the pending request even while hidden; everything after this
    // runs only while the window is visible.
    if (error == VokPaas::eMeetingError_ApplySharingFailed)
        m_projectRequest->end();
    if (!isVisible())
        return;
    // A mute error brings back the microphone buttons the press disabled; an apply-sharing failure
    // removes whatever tip is currently shown.
    if (error == VokPaas::eMeetingError_MuteTerminalError)
        m_status->releaseMicrophoneButtons();
    else if (error == VokPaas::eMeetingError_ApplySharingFailed)
        VokShowTipWidget::hideTip();
    // The warning box shows only when DovErrorText has a text for the code.
    m_notices->warn(code);
}

void ProjectingWidget::leaveLostConference()
{
    // Ignored while hidden; the leave prompt, the pending answer and the paging are cleared before
    // the forced trip home.
    if (!isVisible())
        return;
    m_leavePrompt->hide();
    m_requestAnswer->withdraw();
    m_grid->resetPaging();
    m_exit->goHome(DovWindowsManage::eHome_ForcedOut);
}

// A failed request of the account service does not end the meeting: the user is told, as
// the session tells it, and stays until the meeting is over.
void ProjectingWidget::slot_onDovError(int code)
{
    // The controller's error code is turned into the same Notice the session emits, so it takes
    // tellFailure's path.
    tellFailure(MeetingSession::noticeOf(DovControlTypes::eDovError(code)));
}
