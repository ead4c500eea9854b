#pragma once

#include "app/DovServices.h"
#include "controller/DovControl.h"
#include "controller/DovExcludedWindowsProvider.h"
#include "controller/DovFrameSink.h"
#include "common/MeetingSession.h"
#include "common/ProjectRequestAnswer.h"
#include "screenshot/ScreenshotFlow.h"
#include "share/ScreenMarkSession.h"
#include "share/ShareBarTracker.h"
#include "share/ShareOverlayExit.h"
#include "share/ShareOverlayWindows.h"
#include "share/ShareStripPresenter.h"

#include "TerminalInfo.h"
#include "VokPaasEnums.h"
#include "VokPaasMarkInfo.h"

#include <QImage>
#include <QList>
#include <QWidget>

class QGraphicsItem;

// The share overlay (window type 3): a set of separate frameless windows laid over the
// whole desktop while a terminal of the meeting projects its screen. The overlay's own
// window is never shown; showing it shows its parts: the orange frame, the screen-name
// strip, the floating ball with its share bar, and, while another terminal projects, the
// render widget with the received screen. Those windows and their order are kept by its
// ShareOverlayWindows, the bar's opening beside the ball by its ShareBarTracker, the
// strip's texts by its ShareStripPresenter. Its mark session sends this terminal's marks
// and draws those of the others on the annotation canvas; its screenshot flow takes,
// shows and saves screenshots.
//
// Two modes, decided at every use by the controller's meeting state, whose role changes it
// follows as the in-meeting window does: this terminal projects (the render widget stays
// hidden) or another terminal does (the received screen covers the desktop; Escape
// leaves it). The ball's visibility says whether the overlay is in use. The meeting's
// events it hears through the meeting session it shares with the in-meeting window.
//
// The controller reaches it as frame sink (media thread) and as provider of the windows
// that screen capture leaves out.
class MeetingShareWindow : public QWidget, public DovFrameSink, public DovExcludedWindowsProvider
{
    Q_OBJECT

public:
    using MarkSender = ScreenMarkSession::MarkSender;

    MeetingShareWindow(QWidget* parent, const DovServices& services);
    ~MeetingShareWindow() override;

    // Shows or hides the overlay's parts, never its own window.
    void setVisible(bool visible) override;

    // Media thread: hands a received picture to the render widget while a terminal
    // projects.
    void showShareData(int flag, unsigned char* y, unsigned char* u, unsigned char* v, int width,
                       int height) override;
    // The native ids of the overlay's own windows (not the render widget), made first
    // where they do not exist yet.
    QList<uint> excludedWindows() override;

    // Adds item to the canvas, which takes it; an arrow (polygon) gets its outline from
    // the two points first.
    void addMarkItem(int leftUpX, int leftUpY, int rightDownX, int rightDownY, QGraphicsItem* item);

    // An empty sender sends to the meeting SDK again.
    void setMarkSender(MarkSender sender);
    // How long a screenshot waits for the next captured picture while projecting.
    void setScreenshotTimeout(int ms);
    // How long the share bar stays after the pointer left the ball or the bar.
    void setBarHideInterval(int ms);

public slots:
    void slot_hide();
    void slot_iconClicked(bool open);
    void slot_stopMouseTrack(bool stop);
    void slot_changeMarkType(int tool);
    void slot_changeColorType(int color);
    void slot_stopMark();
    void slot_eraserMark(int code);
    void slot_inviteOther();
    void slot_operateMarkItem(int operation, QGraphicsItem* item);
    void slot_screenDrawLabel(const VokPaas::VokPaasMarkInfo& mark);
    void slot_onShareDataRecieved();
    void slot_screenCapture();
    void slot_endMeeting();
    void slot_leaveMeeting();
    void slot_quitAllScreen();
    void slot_onLeaveConference();
    void slot_onCancelLeave();
    void slot_onEndConference();
    void slot_onWaitShareRelayTimeout();
    void slot_onAcceptApply();
    void slot_onRejectApply();
    void slot_onExitConferenceSuccessed();
    void slot_onEndConferenceSuccessed();
    void slot_onConferenceError(VokPaas::eMeetingError error);
    void slot_onDovError(DovControl::eDovError error);
    void slot_onApplyShareRecieved(const VokPaas::TerminalInfo& applicant);
    void slot_projectorChanged(int currentId, int previousId);
    void slot_terminalStateChanged(int terminalId, VokPaas::eTerminalState state,
                                   const QVariant& value);
    void slot_terminalListChanged(const QMap<int, VokPaas::TerminalInfo>& terminals);
    void slot_terminalJoined(const VokPaas::TerminalInfo& terminal);
    void slot_terminalLeft(const VokPaas::TerminalInfo& terminal);
    void slot_masterChanged(int currentId, int previousId);
    void slot_speakerChanged(int currentId, int previousId);
    void slot_onProjectingStateChanged(VokPaas::eProjectingState now,
                                       VokPaas::eProjectingState before);
    void slot_muteAllTerminal(bool mute);
    void slot_suspendMeeting(bool pause);
    void slot_setShow();
    void slot_settingManagerShow();
    void slot_settingManagerHide();
    void slot_settingManagerClose();
    void slot_onCaptrueSuccessed(const QImage& image);
    void slot_screenSaveFinished();
    void slot_screenQuit();
    void slot_ScreensavewidgetHide();
    void slot_checkSaveImage();
    void slot_clearSCreen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    using Self = MeetingShareWindow;

    void connectParts();
    void connectController();
    // This terminal projects.
    bool termidIsProjectId() const;
    void showTip(const QString& text, const QPoint& centre);
    // The session's tip of a failure, while the overlay is in use.
    void tellFailure(const MeetingSession::Notice& notice);
    // The conference is lost: the prompts go, the user is forced out, home.
    void leaveLostConference();

    DovServices m_services;
    ScreenMarkSession m_marks{m_services, this};
    ScreenshotFlow m_screenshots{m_services, this};
    ShareOverlayWindows m_windows{this, &m_marks, &m_screenshots, m_services};
    ShareBarTracker m_barTracker{m_windows.ball(), m_windows.bar(), this};
    ShareStripPresenter m_strip{m_windows.strip(), m_services};
    ShareOverlayExit m_exit{this, &m_windows, &m_marks, m_services};
    ProjectRequestAnswer m_requestAnswer{m_windows.applyPopup(),
                                         {tr("不同意"), QStringLiteral("Accept Share"), true},
                                         m_services,
                                         this};
};
