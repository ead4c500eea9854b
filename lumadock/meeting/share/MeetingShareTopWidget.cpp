/*
 * Lays out the share bar's top panel as a three-by-three grid of buttons at fixed places, where
 * some cells stack alternatives: mute, unmute and a no-speak label; end and leave; pause, paused
 * and quit all. setMode, setMicState and setPaused choose which alternative shows, and the click
 * slots switch their own cell after emitting. connectSlotsByName wires each on_<name>_clicked slot
 * by object name. The stretch and push buttons fold the panel to its first row and unfold it
 * again.
 */
#include "MeetingShareTopWidget.h"

#include "VokPartVisibility.h"

#include <QLabel>
#include <QPushButton>

namespace {

// 74 ends just below the first row (bottom 73) and 196 just below the last row (bottom 195), so
// folding leaves only the first row.
constexpr int kFoldedHeight = 74;
constexpr int kUnfoldedHeight = 196;

// The place of a cell: three columns 80 wide, three rows ending at y 73, 134 and 195.
QRect cell(int row, int column)
{
    static const int bottoms[] = {73, 134, 195};
    // Example: cell(1, 2) starts one pixel below the first row's bottom at 74, giving QRect(162,
    // 74, 80, 61), which ends at y 134. Columns step by 81, leaving a 1-pixel gap, and the third
    // column ends at x 241.
    const int top = row == 0 ? 13 : bottoms[row - 1] + 1;
    return QRect(column * 81, top, 80, bottoms[row] - top + 1);
}

// The indicator at the foot of a cell.
QRect underline(int column)
{
    // Centred in its cell: column 1 gives x 101, 40 wide, at y 71, just above the first row's
    // bottom.
    return QRect(column * 81 + 20, 71, 40, 2);
}

} // namespace

MeetingShareTopWidget::MeetingShareTopWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUi();
    QMetaObject::connectSlotsByName(this);
}

QPushButton* MeetingShareTopWidget::addButton(const char* objectName, const QRect& geometry)
{
    auto* button = new QPushButton(this);
    button->setObjectName(QLatin1String(objectName));
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* MeetingShareTopWidget::addLabel(const char* objectName, const QRect& geometry)
{
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(objectName));
    label->setGeometry(geometry);
    return label;
}

void MeetingShareTopWidget::setupUi()
{
    setObjectName(QStringLiteral("MeetingShareTopWidget"));
    setWindowTitle(QStringLiteral("Form"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(242, kUnfoldedHeight);

    m_mute = addButton("mutePBtn", cell(0, 0));
    m_muteRemove = addButton("muteRmovePBtn", cell(0, 0));
    m_noSpeak = addLabel("noSpeakLabel", cell(0, 0));
    addButton("markPBtn", cell(0, 1));
    m_markLabel = addLabel("markLabel", underline(1));
    addButton("attendeePBtn", cell(0, 2));
    m_attendLabel = addLabel("attendLabel", underline(2));

    addButton("invitePBtn", cell(1, 0));
    addButton("screenshotsPBtn", cell(1, 1));
    addButton("setPBtn", cell(1, 2));

    m_end = addButton("endPBtn", cell(2, 0));
    m_leave = addButton("leavePBtn", cell(2, 0));
    m_pause = addButton("pausePBtn", cell(2, 1));
    m_pauseing = addButton("pauseingPBtn", cell(2, 1));
    m_quitAll = addButton("quitAllPBtn", cell(2, 1));
    m_stop = addButton("stopPBtn", cell(2, 2));
    m_stop->setMinimumSize(1, 1);
    m_stop->setMaximumSize(273, 207);

    // Both share the strip above the first row, which starts at y 13, and only one of them shows
    // at a time.
    m_stretch = addButton("stretchPBtn", QRect(96, 0, 50, 13));
    m_push = addButton("pushPBtn", QRect(96, 0, 50, 13));

    m_muteRemove->hide();
    m_noSpeak->hide();
    m_attendLabel->hide();
    m_push->hide();
    setMode(0);
}

void MeetingShareTopWidget::setMode(int mode)
{
    // The mode is stored even when out of range, but only 0 to 3 change anything: 0 shows end and
    // quit all; 1 shows end, pause and stop; 2 shows leave and quit all; 3 shows leave, pause and
    // stop. Every valid mode hides the paused button.
    m_mode = mode;
    if (mode < 0 || mode > 3)
        return;
    const bool projecting = mode == 1 || mode == 3;
    const bool master = mode == 0 || mode == 1;
    VokPartVisibility::setVisible(m_end, master);
    VokPartVisibility::setVisible(m_leave, !master);
    VokPartVisibility::setVisible(m_quitAll, !projecting);
    VokPartVisibility::setVisible(m_pause, projecting);
    m_pauseing->hide();
    VokPartVisibility::setVisible(m_stop, projecting);
}

int MeetingShareTopWidget::mode() const
{
    return m_mode;
}

void MeetingShareTopWidget::setMicState(int state)
{
    // 0 shows the no-speak label, 1 the unmute button and 2 the mute button; any other value hides
    // all three.
    m_noSpeak->setVisible(state == 0);
    m_muteRemove->setVisible(state == 1);
    m_mute->setVisible(state == 2);
}

void MeetingShareTopWidget::setMarkPageShown(bool markPage)
{
    m_markLabel->setVisible(markPage);
    m_attendLabel->setVisible(!markPage);
}

void MeetingShareTopWidget::showStretchButton()
{
    m_stretch->show();
    m_push->hide();
}

void MeetingShareTopWidget::showEndButton()
{
    m_end->show();
    m_leave->hide();
}

void MeetingShareTopWidget::setPaused(bool paused)
{
    m_pauseing->setVisible(paused);
    m_pause->setVisible(!paused);
}

void MeetingShareTopWidget::on_mutePBtn_clicked()
{
    emit signal_muteMyself(true);
    // After asking to mute, the cell shows the unmute button.
    setMicState(1);
}

void MeetingShareTopWidget::on_muteRmovePBtn_clicked()
{
    emit signal_muteMyself(false);
    setMicState(2);
}

void MeetingShareTopWidget::on_markPBtn_clicked()
{
    emit signal_markWlgShow();
    setMarkPageShown(true);
}

void MeetingShareTopWidget::on_attendeePBtn_clicked()
{
    emit signal_attendeeWlgShow();
    setMarkPageShown(false);
}

void MeetingShareTopWidget::on_invitePBtn_clicked()
{
    emit signal_invitePBtn_clicked();
}

void MeetingShareTopWidget::on_screenshotsPBtn_clicked()
{
    emit signal_screenshotsPBtn_clicked();
}

void MeetingShareTopWidget::on_setPBtn_clicked()
{
    emit signal_setShow();
}

void MeetingShareTopWidget::on_endPBtn_clicked()
{
    emit signal_leaveMeeting();
}

void MeetingShareTopWidget::on_leavePBtn_clicked()
{
    emit signal_leaveMeeting();
}

void MeetingShareTopWidget::on_pausePBtn_clicked()
{
    emit signal_suspendMeeting(true);
    setPaused(true);
}

void MeetingShareTopWidget::on_pauseingPBtn_clicked()
{
    emit signal_suspendMeeting(false);
    setPaused(false);
}

void MeetingShareTopWidget::on_quitAllPBtn_clicked()
{
    emit signal_quitAllScreen();
}

void MeetingShareTopWidget::on_stopPBtn_clicked()
{
    emit signal_endMeeting();
}

void MeetingShareTopWidget::on_stretchPBtn_clicked()
{
    // Folds the panel to its first row and swaps in the push button, which unfolds it again.
    setFixedHeight(kFoldedHeight);
    m_stretch->hide();
    m_push->show();
    emit signal_stretchWlg();
}

void MeetingShareTopWidget::on_pushPBtn_clicked()
{
    setFixedHeight(kUnfoldedHeight);
    emit signal_pushWlg();
    m_stretch->show();
    m_push->hide();
}
