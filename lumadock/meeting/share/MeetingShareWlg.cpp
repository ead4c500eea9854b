/*
 * Builds the share bar, a translucent overlay window whose centre frame stacks a page area (mark
 * palette or attendee list) over the toolbar. It turns clicks on the toolbar, palette and list
 * into the bar's own signals with numeric tool, colour and eraser codes. Roles come in through
 * showRole and showMasterChange, which pick toolbar mode 0 to 3 from whether this terminal
 * projects and whether it hosts. The page height kept in m_pageHeight is the requested one. m_cut
 * is what the window gives up to fit the room it gets, and setPageHeight and fitHeight keep the
 * stack, both pages and the list in step with it.
 */
#include "MeetingShareWlg.h"

#include "share/MeetingShareAttendeeWdg.h"
#include "share/MeetingShareMarkWidget.h"
#include "share/MeetingShareTopWidget.h"

#include "controller/DovControl.h"

#include "VokOverlayLayer.h"

#include <QFrame>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 242;
constexpr int kHeight = 600; // the pages and the toolbar
// The taller page height, which slot_stretchWlg sets; the stack's maximum height is also set to
// it.
constexpr int kFoldedPages = 526;
// The shorter page height: the start value, set again by slot_pushWlg, and also the largest cut
// fitHeight allows.
constexpr int kUnfoldedPages = 404;

} // namespace

MeetingShareWlg::MeetingShareWlg(QWidget* parent, const DovServices& services)
    : VokShadowBorderWidget(parent)
    , m_services(services)
    , m_pageHeight(kUnfoldedPages)
{
    setObjectName(QStringLiteral("MeetingShareWld"));
    setWindowTitle(QStringLiteral("Lumadock"));
    setFocusPolicy(Qt::StrongFocus);
    // A layer over the desktop from the start: its parts are made in the window they stay in.
    VokOverlayLayer::adopt(*this, VokOverlayLayer::Keyboard::Never);
    setAttribute(Qt::WA_TranslucentBackground);
    // The centre frame starts uncut at 242 by 600.
    setCenterFrameFixSize(kWidth, kHeight);
    // The centre frame's style comes before its parts, which would otherwise all take
    // their style again.
    setBackgroundColor(QStringLiteral("rgba(3, 12, 23,230)"));
    auto* layout = new QVBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_stack = new QStackedWidget(centerFrame());
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_stack->setMaximumSize(242, kFoldedPages);
    // The stack may grow to 526 pixels but starts fixed at 404.
    m_stack->setFixedSize(242, kUnfoldedPages);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_palette = new MeetingShareMarkWidget(m_stack);
    m_attendees = new MeetingShareAttendeeWdg(m_stack, m_services);
    m_stack->addWidget(m_palette);
    m_stack->addWidget(m_attendees);
    m_toolbar = new MeetingShareTopWidget(centerFrame());
    layout->addWidget(m_stack);
    layout->addWidget(m_toolbar);
    setCenterLayout(layout);

    // Folding and the page choice stay inside the bar. The meeting commands are forwarded as the
    // bar's own signals, and muting oneself goes through slot_muteMyself.
    connect(m_toolbar, &MeetingShareTopWidget::signal_pushWlg, this,
            &MeetingShareWlg::slot_pushWlg);
    connect(m_toolbar, &MeetingShareTopWidget::signal_stretchWlg, this,
            &MeetingShareWlg::slot_stretchWlg);
    connect(m_toolbar, &MeetingShareTopWidget::signal_markWlgShow, this,
            &MeetingShareWlg::slot_markWlgShow);
    connect(m_toolbar, &MeetingShareTopWidget::signal_attendeeWlgShow, this,
            &MeetingShareWlg::slot_attendeeWlgShow);
    connect(m_toolbar, &MeetingShareTopWidget::signal_screenshotsPBtn_clicked, this,
            &MeetingShareWlg::slot_screenshotsPBtn_clicked);
    connect(m_toolbar, &MeetingShareTopWidget::signal_quitAllScreen, this,
            &MeetingShareWlg::signal_quitAllScreen);
    connect(m_toolbar, &MeetingShareTopWidget::signal_leaveMeeting, this,
            &MeetingShareWlg::signal_leaveMeeting);
    connect(m_toolbar, &MeetingShareTopWidget::signal_endMeeting, this,
            &MeetingShareWlg::signal_endMeeting);
    connect(m_toolbar, &MeetingShareTopWidget::signal_invitePBtn_clicked, this,
            &MeetingShareWlg::signal_invitePBtn_clicked);
    connect(m_toolbar, &MeetingShareTopWidget::signal_suspendMeeting, this,
            &MeetingShareWlg::signal_suspendMeeting);
    connect(m_toolbar, &MeetingShareTopWidget::signal_setShow, this,
            &MeetingShareWlg::signal_setShow);
    connect(m_toolbar, &MeetingShareTopWidget::signal_muteMyself, this,
            &MeetingShareWlg::slot_muteMyself);

    connect(m_palette, &MeetingShareMarkWidget::signal_arrowBtn_clicked, this,
            &MeetingShareWlg::slot_arrowBtn_clicked);
    connect(m_palette, &MeetingShareMarkWidget::signal_rectangleBtn_clicked, this,
            &MeetingShareWlg::slot_rectangleBtn_clicked);
    connect(m_palette, &MeetingShareMarkWidget::signal_MouseBtn_clicked, this,
            &MeetingShareWlg::slot_MouseBtn_clicked);
    // The palette's "text" tool draws lines.
    connect(m_palette, &MeetingShareMarkWidget::signal_textBtn_clicked, this,
            &MeetingShareWlg::slot_lineBtn_clicked);
    connect(m_palette, &MeetingShareMarkWidget::signal_redPBtn_clicked, this,
            &MeetingShareWlg::slot_redPBtn_clicked);
    connect(m_palette, &MeetingShareMarkWidget::signal_bluePBtn_clicked, this,
            &MeetingShareWlg::slot_bluePBtn_clicked);
    connect(m_palette, &MeetingShareMarkWidget::signal_yellowBtn_clicked, this,
            &MeetingShareWlg::slot_yellowPBtn_clicked);
    connect(m_palette, &MeetingShareMarkWidget::signal_peachPBtn_clicked, this,
            &MeetingShareWlg::slot_peachPBtn_clicked);
    connect(m_palette, &MeetingShareMarkWidget::signal_rubberPBtn_clicked, this,
            &MeetingShareWlg::slot_rubberPBtn_clicked);
    connect(m_palette, &MeetingShareMarkWidget::signal_eraserallPbtn_clicked, this,
            &MeetingShareWlg::slot_eraserallPbtn_clicked);
    connect(m_palette, &MeetingShareMarkWidget::signal_eraserMyPBtn_clicked, this,
            &MeetingShareWlg::slot_eraserMyPBtn_clicked);
    connect(m_palette, &MeetingShareMarkWidget::signal_eraserOtherPBtn_clicked, this,
            &MeetingShareWlg::slot_eraserOtherPBtn_clicked);

    // Mute-all is forwarded as is; a single terminal's mute goes through slot_setTerminalMute,
    // which checks hosting first.
    connect(m_attendees, &MeetingShareAttendeeWdg::signal_muteAllTerminal, this,
            &MeetingShareWlg::signal_muteAllTerminal);
    connect(m_attendees, &MeetingShareAttendeeWdg::signal_setTerminalMute, this,
            &MeetingShareWlg::slot_setTerminalMute);
}

MeetingShareTopWidget* MeetingShareWlg::toolbar() const
{
    return m_toolbar;
}

MeetingShareMarkWidget* MeetingShareWlg::palette() const
{
    return m_palette;
}

MeetingShareAttendeeWdg* MeetingShareWlg::attendeeList() const
{
    return m_attendees;
}

void MeetingShareWlg::slot_markWlgShow()
{
    // The page and the toolbar's indicator change together so they never disagree.
    m_stack->setCurrentWidget(m_palette);
    m_toolbar->setMarkPageShown(true);
}

void MeetingShareWlg::slot_attendeeWlgShow()
{
    m_stack->setCurrentWidget(m_attendees);
    m_toolbar->setMarkPageShown(false);
}

void MeetingShareWlg::setPageHeight(int height)
{
    m_pageHeight = height;
    // Worked example: with requested height 404 and m_cut 100, the stack and both pages become 304
    // pixels high and the list becomes 256.
    const int shown = height - m_cut;
    m_stack->setFixedHeight(shown);
    m_attendees->setFixedHeight(shown);
    m_palette->setFixedHeight(shown);
    // The list under the attendees' 48-pixel title.
    m_attendees->setListSize(kWidth, shown - 48);
}

void MeetingShareWlg::fitHeight(int room)
{
    // What the window lacks of room at its full height.
    const int cut = qBound(0, height() + m_cut - room, kUnfoldedPages);
    // Adding m_cut back measures from the uncut height. With height() 500, m_cut 100 and room 550,
    // the cut is 500 + 100 - 550 = 50, clamped to 0 to 404; an unchanged cut returns here.
    if (cut == m_cut)
        return;
    m_cut = cut;
    // The centre frame loses the cut, and the pages are resized from the stored requested height
    // so that folding after a cut still works.
    setCenterFrameFixSize(kWidth, kHeight - m_cut);
    setPageHeight(m_pageHeight);
}

void MeetingShareWlg::slot_stretchWlg()
{
    setPageHeight(kFoldedPages);
}

void MeetingShareWlg::slot_pushWlg()
{
    setPageHeight(kUnfoldedPages);
}

void MeetingShareWlg::reset(bool keepMute)
{
    // The folding button is made ready to fold again, and unless keepMute is set, the microphone
    // shows 2, on.
    m_toolbar->showStretchButton();
    if (!keepMute)
        m_toolbar->setMicState(2);
    // Reapplying the stored mode shows that mode's buttons again.
    m_toolbar->setMode(m_toolbar->mode());
    m_toolbar->setMarkPageShown(true);
    m_palette->reset();
    m_stack->setCurrentWidget(m_palette);
}

void MeetingShareWlg::setToolbarMode(int mode)
{
    // Toolbar and palette take the same mode; the mute-all control shows only while this terminal
    // hosts.
    m_toolbar->setMode(mode);
    m_palette->setMode(mode);
    m_attendees->setMuteAllVisible(m_services.control()->meetingState()->ownHosts());
}

void MeetingShareWlg::setProjectingMasterLayout()
{
    m_toolbar->showEndButton();
    m_attendees->setMuteAllVisible(m_services.control()->meetingState()->ownHosts());
}

void MeetingShareWlg::setPausedLayout(bool paused)
{
    m_toolbar->setPaused(paused);
}

void MeetingShareWlg::showRole(bool projecting)
{
    const bool master = m_services.control()->meetingState()->ownHosts();
    // Worked example: a host that projects gets mode 1, and a non-host that watches gets mode 2.
    if (projecting)
        setToolbarMode(master ? 1 : 3);
    else
        setToolbarMode(master ? 0 : 2);
}

void MeetingShareWlg::showMasterChange(bool projecting)
{
    DovControl* control = m_services.control();
    // While watching, showRole picks the mode. While projecting, a host keeps its mode and gets
    // the end button, a non-host gets mode 3, and a paused projection gets the pause layout back.
    if (!projecting) {
        showRole(false);
    } else {
        if (control->meetingState()->ownHosts())
            setProjectingMasterLayout();
        else
            setToolbarMode(3);
        if (control->meetingState()->projectingState() == VokPaas::eProjectingState_Paused)
            setPausedLayout(true);
    }
    // The attendee list is refreshed in every case.
    refreshAttendees();
}

void MeetingShareWlg::selectTool(int markMode)
{
    // Mark mode 4 (arrow) maps to marker 1, 2 (rectangle) to marker 2, 1 (line) to marker 3, and 0
    // and 3 to marker 0; modes outside 0 to 4 change nothing.
    static const int markers[] = {0, 3, 2, 0, 1}; // by mark mode 0 to 4
    if (markMode >= 0 && markMode <= 4)
        m_palette->setToolMarker(markers[markMode]);
}

void MeetingShareWlg::slot_terminalListChanged(const QMap<int, VokPaas::TerminalInfo>&)
{
    // The list rebuilds itself without the map it is passed.
    m_attendees->onTerminalListChanged();
}

void MeetingShareWlg::refreshAttendees()
{
    m_attendees->onTerminalJoinedOrLeft();
}

void MeetingShareWlg::slot_terminalJoined(const VokPaas::TerminalInfo&)
{
    refreshAttendees();
}

void MeetingShareWlg::slot_terminalLeft(const VokPaas::TerminalInfo&)
{
    refreshAttendees();
}

void MeetingShareWlg::slot_terminalStateChanged(int terminalId, VokPaas::eTerminalState state,
                                                const QVariant& value)
{
    // Every state goes to the list; only this terminal's Mic state with a value from 0 to 2
    // reaches the toolbar, for example 1 shows it as muted.
    m_attendees->onTerminalStateChanged(terminalId, state, value);
    const int mic = value.toInt();
    if (state == VokPaas::eTerminalState_Mic
        && terminalId == m_services.control()->meetingState()->ownId() && mic >= 0 && mic <= 2)
        m_toolbar->setMicState(mic);
}

void MeetingShareWlg::slot_arrowBtn_clicked()
{
    // The arrow first asks the overlay to stop mouse tracking, then chooses tool 4.
    emit signal_stopMoustTrack(true);
    emit signal_changeMarkType(4);
}

void MeetingShareWlg::slot_rectangleBtn_clicked()
{
    emit signal_changeMarkType(2);
}

void MeetingShareWlg::slot_lineBtn_clicked()
{
    emit signal_changeMarkType(1);
}

void MeetingShareWlg::slot_redPBtn_clicked()
{
    // Colour codes run 1, 2, 4, 5; none of the buttons sends 3.
    emit signal_changeColorType(1);
}

void MeetingShareWlg::slot_bluePBtn_clicked()
{
    emit signal_changeColorType(2);
}

void MeetingShareWlg::slot_yellowPBtn_clicked()
{
    emit signal_changeColorType(4);
}

void MeetingShareWlg::slot_peachPBtn_clicked()
{
    emit signal_changeColorType(5);
}

void MeetingShareWlg::slot_MouseBtn_clicked()
{
    // The mouse button stops marking instead of choosing a tool.
    emit signal_stopMark();
}

void MeetingShareWlg::slot_eraserMyPBtn_clicked()
{
    // Eraser codes are 1 own marks, 2 all, 3 others' and 4 rubber.
    emit signal_eraserMark(1);
}

void MeetingShareWlg::slot_eraserallPbtn_clicked()
{
    emit signal_eraserMark(2);
}

void MeetingShareWlg::slot_eraserOtherPBtn_clicked()
{
    emit signal_eraserMark(3);
}

void MeetingShareWlg::slot_rubberPBtn_clicked()
{
    // The rubber both emits code 4 and sets palette marker 4.
    emit signal_eraserMark(4);
    m_palette->setToolMarker(4);
}

void MeetingShareWlg::slot_screenshotsPBtn_clicked()
{
    emit signal_screenshotsPBtn_clicked();
}

void MeetingShareWlg::slot_setTerminalMute(int terminalId, bool mute)
{
    const DovMeetingState* state = m_services.control()->meetingState();
    // Only a host can mute others from the list; for anyone else the request is dropped here.
    if (!state->ownHosts())
        return;
    // The toolbar follows only when the controller accepts and the terminal is this one: mute true
    // shows 1, false shows 2.
    if (m_services.control()->setTerminalMute(terminalId, mute) && terminalId == state->ownId())
        m_toolbar->setMicState(mute ? 1 : 2);
}

void MeetingShareWlg::slot_muteMyself(bool mute)
{
    DovControl* control = m_services.control();
    // No hosting check here. The toolbar is not changed now; it follows the Mic state event that
    // slot_terminalStateChanged receives.
    control->setTerminalMute(control->meetingState()->ownId(), mute);
}
