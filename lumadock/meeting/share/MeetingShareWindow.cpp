/*
 * Implements the share overlay by wiring its parts and the meeting session to slots that mostly
 * hand each event on to one helper. The window set shows, stacks and pops up windows, the mark
 * session draws, the screenshot flow captures, the exit helper leaves or ends, the request
 * answerer handles applications to project, and the strip presenter and bar tracker handle the
 * strip and the bar. Whether this terminal projects is not stored: each handler asks the meeting
 * state again by comparing its own id with the projector's id. Many handlers return early unless
 * the window set reports itself in use. The constructor registers the overlay with the controller
 * as a frame sink and as the source of windows that capture leaves out, and the destructor takes
 * both back.
 */
#include "MeetingShareWindow.h"

#include "common/CustomRectLabel.h"
#include "common/MeetingSession.h"
#include "common/ProjectedScreen.h"
#include "screenshot/ScreenSaveTipWidget.h"
#include "screenshot/VokMarkShadeWidget.h"
#include "share/MeetingShareBallWidget.h"
#include "share/MeetingShareWlg.h"

#include "prompt/DovInfoPopupWidget.h"

#include "app/DovWindowsManage.h"

#include "VokButtonsBar.h"
#include "VokGLVideoRender.h"
#include "VokGraphicsMark.h"
#include "VokShowTipWidget.h"

#include <QGraphicsItem>
#include <QIcon>
#include <QKeyEvent>

namespace {

// How long, in milliseconds, every tip shown through showTip stays up: 3000, three seconds.
constexpr int kTipMs = 3000;

} // namespace

// The helpers are default-initialised members, so they are all built in declaration order before
// this body runs. By then m_windows already owns the ball, bar and render widget that get event
// filters below, and m_barTracker holds that ball and bar.
MeetingShareWindow::MeetingShareWindow(QWidget* parent, const DovServices& services)
    : QWidget(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("MeetingShareWindow"));
    setWindowFlags(Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("MeetingShareWindow"));
    setWindowIcon(QIcon(QStringLiteral(":/image/image/dov_logo.ico")));
    // Never shown; its geometry is the desktop's, where centred tips go.
    setGeometry(ProjectedScreen::geometry());
    // The screenshot flow is given the same canvas the mark session draws on.
    m_screenshots.setMarks(m_marks.canvas());
    // Both connect steps need the helpers above to exist already, since they take signals from the
    // parts those helpers own.
    connectParts();
    connectController();

    // Filtering its own events and those of the ball, the bar and the render widget sends Escape
    // and render-widget clicks through eventFilter, whichever of these windows has the focus.
    installEventFilter(this);
    m_windows.ball()->installEventFilter(this);
    m_windows.bar()->installEventFilter(this);
    m_windows.render()->installEventFilter(this);

    // From here on the controller calls showShareData with each frame, asking for the
    // eFrameSink_First position among its sinks.
    m_services.control()->addFrameSink(this, DovControl::eFrameSink_First);
    m_services.control()->setExcludedWindowsProvider(this);
}

// No frame may reach the render widget once it is gone: the sink leaves first.
MeetingShareWindow::~MeetingShareWindow()
{
    m_services.control()->removeFrameSink(this);
    // The excluded-window provider goes too, so the controller stops asking for the native ids of
    // windows that are being destroyed.
    m_services.control()->removeExcludedWindowsProvider(this);
}

void MeetingShareWindow::connectParts()
{
    // Each signal of the ball, the bar, the mark canvas, the two popups, the request answerer, the
    // screenshot flow and the window manager goes to one handler of this class.
    MeetingShareWlg* bar = m_windows.bar();
    connect(m_windows.ball(), &MeetingShareBallWidget::signal_iconClicked, this,
            &Self::slot_iconClicked);
    connect(bar, &MeetingShareWlg::signal_stopMoustTrack, this, &Self::slot_stopMouseTrack);
    connect(bar, &MeetingShareWlg::signal_changeMarkType, this, &Self::slot_changeMarkType);
    connect(bar, &MeetingShareWlg::signal_changeColorType, this, &Self::slot_changeColorType);
    connect(bar, &MeetingShareWlg::signal_stopMark, this, &Self::slot_stopMark);
    connect(bar, &MeetingShareWlg::signal_eraserMark, this, &Self::slot_eraserMark);
    connect(bar, &MeetingShareWlg::signal_invitePBtn_clicked, this, &Self::slot_inviteOther);
    // The canvas reports its operation as an enum value; the lambda passes it on as the int that
    // slot_operateMarkItem takes.
    connect(m_marks.canvas(), &Vok::VokGraphicsMark::signal_itemOperateFinished, this,
            [this](Vok::VokGraphicsMark::eOperatorType type, QGraphicsItem* item) {
                slot_operateMarkItem(int(type), item);
            });
    connect(bar, &MeetingShareWlg::signal_screenshotsPBtn_clicked, this, &Self::slot_screenCapture);
    connect(bar, &MeetingShareWlg::signal_endMeeting, this, &Self::slot_endMeeting);
    connect(bar, &MeetingShareWlg::signal_leaveMeeting, this, &Self::slot_leaveMeeting);
    connect(bar, &MeetingShareWlg::signal_quitAllScreen, this, &Self::slot_quitAllScreen);
    // On the leave popup, Stop goes to stepAway and Accept goes to endOrLeave. Reject and the
    // popup's own close both go to cancelLeave, so dismissing it either way keeps the meeting.
    DovInfoPopupWidget* leavePopup = m_windows.leavePopup();
    connect(leavePopup->buttonsBar(), &VokButtonsBar::signal_Stop, this,
            &Self::slot_onLeaveConference);
    connect(leavePopup->buttonsBar(), &VokButtonsBar::signal_Reject, this,
            &Self::slot_onCancelLeave);
    connect(leavePopup->buttonsBar(), &VokButtonsBar::signal_Accept, this,
            &Self::slot_onEndConference);
    connect(leavePopup, &DovInfoPopupWidget::signal_close, this, &Self::slot_onCancelLeave);
    // When the wait for an answer to an application runs out, slot_onWaitShareRelayTimeout refuses
    // it as unanswered.
    connect(&m_requestAnswer, &ProjectRequestAnswer::signal_waitOver, this,
            &Self::slot_onWaitShareRelayTimeout);
    DovInfoPopupWidget* applyPopup = m_windows.applyPopup();
    connect(applyPopup->buttonsBar(), &VokButtonsBar::signal_Accept, this,
            &Self::slot_onAcceptApply);
    connect(applyPopup->buttonsBar(), &VokButtonsBar::signal_Reject, this,
            &Self::slot_onRejectApply);
    // Closing the application popup counts as rejecting the applicant.
    connect(applyPopup, &DovInfoPopupWidget::signal_close, this, &Self::slot_onRejectApply);
    connect(bar, &MeetingShareWlg::signal_muteAllTerminal, this, &Self::slot_muteAllTerminal);
    connect(bar, &MeetingShareWlg::signal_suspendMeeting, this, &Self::slot_suspendMeeting);
    connect(bar, &MeetingShareWlg::signal_setShow, this, &Self::slot_setShow);
    connect(m_screenshots.saveTip(), &ScreenSaveTipWidget::signal_checkSaveImage, this,
            &Self::slot_checkSaveImage);
    connect(m_screenshots.saveTip(), &ScreenSaveTipWidget::signal_ScreensavewidgetHide, this,
            &Self::slot_ScreensavewidgetHide);
    // Made once: every capture uses the same shade.
    connect(m_screenshots.shade(), &VokMarkShadeWidget::signal_screenSaveFinished, this,
            &Self::slot_screenSaveFinished);
    connect(m_screenshots.shade(), &VokMarkShadeWidget::signal_screenQuit, this,
            &Self::slot_screenQuit);
    // A capture failure shows its text as a tip centred on the overlay's geometry, which is the
    // desktop's.
    connect(&m_screenshots, &ScreenshotFlow::signal_failed, this,
            [this](const QString& text) { showTip(text, geometry().center()); });
    DovWindowsManage* windows = m_services.windows();
    // The dialog tells that it closes before it hides: the overlay is restacked once it
    // has gone.
    connect(windows, &DovWindowsManage::signal_settingsClosed, this,
            &Self::slot_settingManagerClose, Qt::QueuedConnection);
    // Showing the settings dialog switches the bar to its marks page; hiding it does nothing here.
    connect(windows, &DovWindowsManage::signal_settingsShown, this, &Self::slot_settingManagerShow);
    connect(windows, &DovWindowsManage::signal_settingsHidden, this,
            &Self::slot_settingManagerHide);
}

// What both meeting windows hear comes through the meeting session; the marks and the
// frames are the overlay's own.
void MeetingShareWindow::connectController()
{
    using S = MeetingSession;
    using M = DovMeetingState;
    DovControl* control = m_services.control();
    // The session is looked up through the control, so both meeting windows listening to it hear
    // the same events.
    S* session = MeetingSession::of(control);
    M* state = session->state();
    connect(session, &S::failureTold, this, &Self::tellFailure);
    connect(session, &S::meetingError, this, &Self::slot_onConferenceError);
    connect(session, &S::requestFailed, this, &Self::slot_onDovError);
    connect(session, &S::conferenceLost, this, &Self::leaveLostConference);
    connect(session, &S::meetingOver, this, &Self::slot_onExitConferenceSuccessed);
    connect(session, &S::projectRequested, this, &Self::slot_onApplyShareRecieved);
    connect(session, &S::terminalStateChanged, this, &Self::slot_terminalStateChanged);
    connect(session, &S::terminalListChanged, this, &Self::slot_terminalListChanged);
    connect(session, &S::terminalJoined, this, &Self::slot_terminalJoined);
    connect(session, &S::terminalLeft, this, &Self::slot_terminalLeft);
    // Role changes come from the state object rather than the session; each handler reads the role
    // from the state again.
    connect(state, &M::projectorChanged, this, &Self::slot_projectorChanged);
    connect(state, &M::hostChanged, this, &Self::slot_masterChanged);
    connect(state, &M::speakerChanged, this, &Self::slot_speakerChanged);
    connect(state, &M::projectingStateChanged, this, &Self::slot_onProjectingStateChanged);
    // Marks drawn by other terminals and the notice that share data arrived come straight from the
    // controller.
    connect(control, &DovControl::signal_screenDrawLabel, this, &Self::slot_screenDrawLabel);
    connect(control, &DovControl::signal_shareDataRecieved, this, &Self::slot_onShareDataRecieved);
}

// ---------------------------------------------------------------- showing and hiding

bool MeetingShareWindow::termidIsProjectId() const
{
    // Read fresh on every call, so it follows every role change without a stored flag. When nobody
    // projects, the projector id differs from this terminal's id, and the overlay counts as
    // watching.
    const DovMeetingState* state = m_services.control()->meetingState();
    return state->ownId() == state->projectorId();
}

void MeetingShareWindow::setVisible(bool visible)
{
    // Computed before anything changes. It is true when another terminal projects or when none
    // does.
    const bool watching = !termidIsProjectId();
    // Hiding keeps the window alive but, after putting the marks away, makes it fully transparent
    // and lets mouse events pass through to what lies beneath.
    if (!visible) {
        m_marks.putAway();
        setWindowOpacity(0.0);
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
    } else if (watching) {
        setWindowOpacity(1.0);
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    // The bar is placed beside the ball whether the overlay shows or hides.
    m_barTracker.placeBar();
    m_windows.setShown(visible, watching);
    // Focus is taken in both cases so that Escape reaches keyPressEvent or eventFilter.
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
}

void MeetingShareWindow::showTip(const QString& text, const QPoint& centre)
{
    // The tip has no title and no pixmap and is centred on centre.
    VokShowTipWidget::showTip(text, centre, kTipMs, QString(), QPixmap());
}

void MeetingShareWindow::setBarHideInterval(int ms)
{
    m_barTracker.setHideInterval(ms);
}

void MeetingShareWindow::slot_hide()
{
    m_barTracker.hideBar();
}

void MeetingShareWindow::slot_iconClicked(bool open)
{
    m_barTracker.toggleBar(open);
}

bool MeetingShareWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Escape in any filtered window quits watching; while this terminal projects, Escape is left
    // alone here.
    if (event->type() == QEvent::KeyPress && !termidIsProjectId()
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        slot_quitAllScreen();
    // The type first: the parts that go with the overlay still report here as they go.
    if (event->type() == QEvent::MouseButtonPress && watched == m_windows.render())
        slot_settingManagerClose();
    // The event is passed on unconsumed, so the watched window still handles it too.
    return QWidget::eventFilter(watched, event);
}

void MeetingShareWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape while watching quits and is handed to the base class; every other key, and Escape
    // while projecting, is ignored so that it propagates to the parent.
    if (!termidIsProjectId() && event->key() == Qt::Key_Escape) {
        slot_quitAllScreen();
        QWidget::keyPressEvent(event);
        return;
    }
    event->ignore();
}

// The overlay's windows in their order, the ball on top.
void MeetingShareWindow::slot_settingManagerClose()
{
    m_windows.restack();
}

// ---------------------------------------------------------------- frames

void MeetingShareWindow::showShareData(int, unsigned char* y, unsigned char* u, unsigned char* v,
                                       int width, int height)
{
    // Frames are dropped while currentProjectorId is not positive. For example, it is 0 once
    // slot_projectorChanged reports that nobody projects.
    if (m_services.control()->currentProjectorId() > 0)
        m_windows.render()->setYUVData(y, u, v, width, height);
}

// The frames of a terminal that projected before this one took over may still come while
// this terminal projects: its picture would cover the desktop and be sent along with it.
void MeetingShareWindow::slot_onShareDataRecieved()
{
    // Also returns while nobody projects, while the overlay is not in use, or while the window set
    // reports a prompt as shown.
    if (m_services.control()->meetingState()->projectorId() <= 0 || termidIsProjectId()
        || !m_windows.inUse() || m_windows.promptShown())
        return;
    m_windows.showPicture();
}

QList<uint> MeetingShareWindow::excludedWindows()
{
    return m_windows.excludedWindows();
}

// ---------------------------------------------------------------- leaving

void MeetingShareWindow::slot_leaveMeeting()
{
    // The leave button goes to askLeave. The leave popup's buttons, wired in connectParts, then
    // reach stepAway, endOrLeave or cancelLeave through the slots below.
    m_exit.askLeave();
}

void MeetingShareWindow::slot_onLeaveConference()
{
    m_exit.stepAway();
}

void MeetingShareWindow::slot_onEndConference()
{
    m_exit.endOrLeave();
}

void MeetingShareWindow::slot_onCancelLeave()
{
    m_exit.cancelLeave();
}

void MeetingShareWindow::slot_onExitConferenceSuccessed()
{
    m_exit.meetingOver();
}

void MeetingShareWindow::slot_onEndConferenceSuccessed()
{
    // An ended meeting is handled exactly as a meeting that was left.
    slot_onExitConferenceSuccessed();
}

void MeetingShareWindow::slot_endMeeting()
{
    m_exit.stopProjecting();
}

void MeetingShareWindow::slot_quitAllScreen()
{
    // Only a watching terminal can quit; while this terminal is the projector, the call does
    // nothing.
    if (!termidIsProjectId())
        m_exit.quitWatching();
}

// ---------------------------------------------------------------- meeting events

void MeetingShareWindow::slot_projectorChanged(int currentId, int)
{
    // Marks of the previous screen are cleared first, whatever the conference state.
    m_marks.clearForNewScreen();
    // The toolbar mode is picked again for the new role: 1 or 3 while projecting, 0 or 2 while
    // watching.
    m_windows.bar()->showRole(termidIsProjectId());
    if (m_services.control()->meetingState()->projectingState()
        == VokPaas::eProjectingState_Projecting)
        m_strip.showScreenName();
    // While leaving or ending, the exit already under way is left alone.
    const DovControl::eConferenceState state = m_services.control()->conferenceState();
    if (state == DovControl::eConference_Leaving || state == DovControl::eConference_Ending)
        return;
    // currentId 0 means nobody projects any more; only an overlay in use then starts that exit.
    if (m_windows.inUse() && currentId == 0)
        m_exit.nobodyProjects();
}

void MeetingShareWindow::slot_onProjectingStateChanged(VokPaas::eProjectingState now,
                                                       VokPaas::eProjectingState)
{
    const bool projecting = termidIsProjectId();
    // None and Projecting call stop(false). Paused calls stop(true), but only while watching. Any
    // other state leaves the render widget as it is.
    if (now == VokPaas::eProjectingState_None || now == VokPaas::eProjectingState_Projecting)
        m_windows.render()->stop(false);
    else if (now == VokPaas::eProjectingState_Paused && !projecting)
        m_windows.render()->stop(true);
    m_strip.showProjectingState(now, projecting);
}

void MeetingShareWindow::slot_masterChanged(int, int)
{
    m_windows.bar()->showMasterChange(termidIsProjectId());
}

void MeetingShareWindow::slot_speakerChanged(int currentId, int)
{
    m_strip.showSpeaker(currentId);
}

void MeetingShareWindow::slot_terminalStateChanged(int terminalId, VokPaas::eTerminalState state,
                                                   const QVariant& value)
{
    // Terminal events go to the bar unfiltered, whether or not the overlay is in use; the three
    // slots below do the same.
    m_windows.bar()->slot_terminalStateChanged(terminalId, state, value);
}

void MeetingShareWindow::slot_terminalListChanged(const QMap<int, VokPaas::TerminalInfo>& terminals)
{
    m_windows.bar()->slot_terminalListChanged(terminals);
}

void MeetingShareWindow::slot_terminalJoined(const VokPaas::TerminalInfo& terminal)
{
    m_windows.bar()->slot_terminalJoined(terminal);
}

void MeetingShareWindow::slot_terminalLeft(const VokPaas::TerminalInfo& terminal)
{
    m_windows.bar()->slot_terminalLeft(terminal);
}

void MeetingShareWindow::tellFailure(const MeetingSession::Notice& notice)
{
    // Empty tips are skipped. With overlayInCorner set, the tip is centred at (0, 0) instead of
    // the overlay's centre.
    if (m_windows.inUse() && !notice.overlayTip.isEmpty())
        showTip(notice.overlayTip, notice.overlayInCorner ? QPoint(0, 0) : geometry().center());
}

// What the session tells of the error and what the meeting does after it are its own; the
// overlay's windows are put in their order again.
void MeetingShareWindow::slot_onConferenceError(VokPaas::eMeetingError)
{
    // The restack is skipped while a mark tool is chosen.
    if (m_windows.inUse() && !m_marks.toolChosen())
        slot_settingManagerClose();
}

void MeetingShareWindow::leaveLostConference()
{
    if (!m_windows.inUse())
        return;
    // The leave popup and any pending application are cleared first. Home then shows with the
    // forced-out reason, and the share window is hidden last.
    m_windows.leavePopup()->hide();
    m_requestAnswer.withdraw();
    m_services.windows()->showHome(DovWindowsManage::eHome_ForcedOut);
    m_services.windows()->hideWindow(DovWindowsManage::eWindow_MeetingShare);
}

// A failed request to the account service does not end the meeting: the overlay goes
// home only when the meeting is over, after the session told the failure.
void MeetingShareWindow::slot_onDovError(DovControl::eDovError error)
{
    // Only a network error that comes while the conference is already idle counts; any other error
    // or state leaves the overlay as it is.
    if (m_windows.inUse() && error == DovControl::eDovError_Network
        && m_services.control()->conferenceState() == DovControl::eConference_Idle)
        slot_onExitConferenceSuccessed();
}

// ---------------------------------------------------------------- requests to project

void MeetingShareWindow::slot_onApplyShareRecieved(const VokPaas::TerminalInfo& applicant)
{
    // Applications are not answered from an overlay that is not in use.
    if (!m_windows.inUse())
        return;
    // The applicant is handed to the answerer before the popup is centred.
    m_requestAnswer.ask(applicant);
    m_windows.showCentred(m_windows.applyPopup());
}

void MeetingShareWindow::slot_onAcceptApply()
{
    m_requestAnswer.agree();
}

void MeetingShareWindow::slot_onRejectApply()
{
    m_requestAnswer.refuse();
    if (!m_marks.toolChosen())
        slot_settingManagerClose();
}

void MeetingShareWindow::slot_onWaitShareRelayTimeout()
{
    m_requestAnswer.refuseUnanswered();
    if (m_marks.toolChosen())
        slot_settingManagerClose();
}

// ---------------------------------------------------------------- bar commands

void MeetingShareWindow::slot_muteAllTerminal(bool mute)
{
    m_services.control()->setAllTerminalMute(mute);
}

void MeetingShareWindow::slot_suspendMeeting(bool pause)
{
    if (pause)
        m_services.control()->pauseShare();
    else
        m_services.control()->restoreShare();
}

void MeetingShareWindow::slot_setShow()
{
    // The bar switches to its marks page before the settings dialog opens.
    m_windows.bar()->slot_markWlgShow();
    m_windows.openSettings();
}

void MeetingShareWindow::slot_settingManagerShow()
{
    m_windows.bar()->slot_markWlgShow();
}

// Hiding the dialog changes nothing here; its close restacks the overlay.
void MeetingShareWindow::slot_settingManagerHide() { }

void MeetingShareWindow::slot_inviteOther()
{
    m_services.control()->inviteOther();
    // The tip says that the invitation was copied to the clipboard.
    m_windows.showDoneTip(tr("邀请信息已经复制到粘贴板"));
}

// ---------------------------------------------------------------- screenshots

void MeetingShareWindow::setScreenshotTimeout(int ms)
{
    m_screenshots.setTimeout(ms);
}

void MeetingShareWindow::slot_screenCapture()
{
    // The overlay's own picture beneath the bar shows in a screenshot, not the bar or the
    // hole it left.
    m_screenshots.take(termidIsProjectId(), m_windows.bar());
}

void MeetingShareWindow::slot_onCaptrueSuccessed(const QImage& image)
{
    m_screenshots.show(image);
}

void MeetingShareWindow::slot_screenSaveFinished()
{
    m_screenshots.showSavedTip();
}

void MeetingShareWindow::slot_screenQuit()
{
    // After the capture closes, the ball is raised again over the overlay's other windows.
    m_screenshots.close();
    m_windows.ball()->raise();
}

void MeetingShareWindow::slot_ScreensavewidgetHide()
{
    // Unlike slot_screenQuit, this does not raise the ball.
    m_screenshots.close();
}

// The folder opens in place of a watched screen.
void MeetingShareWindow::slot_checkSaveImage()
{
    // Order: the capture closes and watching is quit first. If a tool was chosen, marking stops,
    // the ball comes up and selectTool(0) puts the palette marker at 0. The folder opens last.
    m_screenshots.close();
    slot_quitAllScreen();
    if (m_marks.toolChosen()) {
        m_marks.stopMarking();
        m_windows.ball()->raise();
        m_windows.bar()->selectTool(0);
    }
    m_screenshots.openFolder();
}

// ---------------------------------------------------------------- marks

void MeetingShareWindow::setMarkSender(MarkSender sender)
{
    // Moved, so the sender is handed over without a copy.
    m_marks.setMarkSender(std::move(sender));
}

void MeetingShareWindow::addMarkItem(int leftUpX, int leftUpY, int rightDownX, int rightDownY,
                                     QGraphicsItem* item)
{
    // The four ints become the top-left and bottom-right points.
    m_marks.addItem(QPoint(leftUpX, leftUpY), QPoint(rightDownX, rightDownY), item);
}

void MeetingShareWindow::slot_changeMarkType(int tool)
{
    // Tool codes come from the bar: 4 arrow, 2 rectangle, 1 line.
    m_marks.chooseTool(tool);
}

void MeetingShareWindow::slot_changeColorType(int color)
{
    // Colour codes come from the bar: 1 red, 2 blue, 4 yellow, 5 peach.
    m_marks.chooseColor(color);
}

void MeetingShareWindow::slot_stopMark()
{
    m_marks.stopMarking();
    // Once marking stops, the overlay's windows go back above the mark canvas.
    m_windows.raiseAboveMarks();
}

void MeetingShareWindow::slot_stopMouseTrack(bool stop)
{
    // Only true does anything. The bar sends it before choosing the arrow tool, and the overlay
    // then turns fully transparent while the mark session takes the rubber.
    if (!stop)
        return;
    setWindowOpacity(0.0);
    m_marks.takeRubber();
}

void MeetingShareWindow::slot_eraserMark(int code)
{
    // Codes from the bar are 1 own marks, 2 all, 3 others', 4 rubber; the current role is passed
    // along with the code.
    m_marks.erase(code, termidIsProjectId());
}

void MeetingShareWindow::slot_operateMarkItem(int operation, QGraphicsItem* item)
{
    // Each finished canvas operation first raises the ball, then goes out through the mark
    // session.
    m_windows.ball()->raise();
    m_marks.send(operation, item);
}

void MeetingShareWindow::slot_clearSCreen()
{
    m_marks.dropSentStroke();
}

void MeetingShareWindow::slot_screenDrawLabel(const VokPaas::VokPaasMarkInfo& mark)
{
    // Marks from others are ignored while the overlay is not in use; after a mark is drawn, the
    // overlay is restacked.
    if (!m_windows.inUse())
        return;
    m_marks.receive(mark);
    slot_settingManagerClose();
}
