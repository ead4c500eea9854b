#pragma once

#include "app/DovServices.h"

#include "VokShadowBorderWidget.h"

#include "TerminalInfo.h"
#include "VokPaasEnums.h"

#include <QMap>
#include <QVariant>

class MeetingShareAttendeeWdg;
class MeetingShareMarkWidget;
class MeetingShareTopWidget;
class QStackedWidget;

// The share bar the overlay opens next to its floating ball: the annotation palette or
// the attendee list above the toolbar. It turns the user's commands into its own signals
// for the overlay and keeps the toolbar in step with this terminal's role. Folded, the
// pages are 526 high over a toolbar of 74; unfolded 404 over 196.
class MeetingShareWlg : public VokShadowBorderWidget
{
    Q_OBJECT

public:
    MeetingShareWlg(QWidget* parent, const DovServices& services);

    MeetingShareTopWidget* toolbar() const;
    MeetingShareMarkWidget* palette() const;
    MeetingShareAttendeeWdg* attendeeList() const;

    // Back to the palette, the toolbar unfolded and in its mode; the microphone button
    // too unless keepMute.
    void reset(bool keepMute);
    // No taller than room: on a short screen the pages give up the height the bar lacks.
    void fitHeight(int room);
    // The toolbar mode (see MeetingShareTopWidget), also for the palette; the mute-all
    // button only for the master.
    void setToolbarMode(int mode);
    // The end button and, for the master, mute all.
    void setProjectingMasterLayout();
    void setPausedLayout(bool paused);
    // The toolbar for this terminal's role after the projector changed: projecting or
    // watching, master or not.
    void showRole(bool projecting);
    // The toolbar after the master changed: while projecting, the master's end button
    // and a paused projection's button; the attendee list anew.
    void showMasterChange(bool projecting);
    // The palette's tool marker for a mark mode: 0 and 3 mouse, 1 text, 2 rectangle,
    // 4 arrow.
    void selectTool(int markMode);

    // The attendee list anew from the meeting.
    void refreshAttendees();
    void slot_terminalListChanged(const QMap<int, VokPaas::TerminalInfo>& terminals);
    void slot_terminalJoined(const VokPaas::TerminalInfo& terminal);
    void slot_terminalLeft(const VokPaas::TerminalInfo& terminal);
    void slot_terminalStateChanged(int terminalId, VokPaas::eTerminalState state,
                                   const QVariant& value);

signals:
    void signal_stopMoustTrack(bool stop);
    void signal_changeMarkType(int tool);
    void signal_changeColorType(int color);
    void signal_stopMark();
    void signal_eraserMark(int code);
    void signal_screenshotsPBtn_clicked();
    void signal_quitAllScreen();
    void signal_leaveMeeting();
    void signal_endMeeting();
    void signal_invitePBtn_clicked();
    void signal_muteAllTerminal(bool mute);
    void signal_suspendMeeting(bool pause);
    void signal_setShow();

public slots:
    void slot_attendeeWlgShow();
    void slot_markWlgShow();
    void slot_stretchWlg();
    void slot_pushWlg();
    void slot_arrowBtn_clicked();
    void slot_rectangleBtn_clicked();
    void slot_lineBtn_clicked();
    void slot_redPBtn_clicked();
    void slot_bluePBtn_clicked();
    void slot_yellowPBtn_clicked();
    void slot_peachPBtn_clicked();
    void slot_MouseBtn_clicked();
    void slot_rubberPBtn_clicked();
    void slot_eraserallPbtn_clicked();
    void slot_eraserMyPBtn_clicked();
    void slot_eraserOtherPBtn_clicked();
    void slot_screenshotsPBtn_clicked();
    void slot_setTerminalMute(int terminalId, bool mute);
    void slot_muteMyself(bool mute);

private:
    void setPageHeight(int height);

    DovServices m_services;
    QStackedWidget* m_stack = nullptr;
    MeetingShareMarkWidget* m_palette = nullptr;
    MeetingShareAttendeeWdg* m_attendees = nullptr;
    MeetingShareTopWidget* m_toolbar = nullptr;
    // The pages' height, folded or not, and what a short screen takes of it.
    int m_pageHeight;
    int m_cut = 0;
};
