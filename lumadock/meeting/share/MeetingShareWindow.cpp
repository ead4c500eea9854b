#include "MeetingShareWindow.h"

#include "common/CustomRectLabel.h"
#include "common/MeetingPrompts.h"
#include "common/ProjectRequestAnswer.h"
#include "screenshot/ScreenSaveTipWidget.h"
#include "screenshot/VokMarkShadeWidget.h"
#include "share/MeetingShareBallWidget.h"
#include "share/MeetingShareTopBarWidget.h"
#include "share/MeetingShareWlg.h"

#include "prompt/DovInfoPopupWidget.h"

#include "app/DovWindowsManage.h"

#include "VokButtonsBar.h"
#include "VokGLVideoRender.h"
#include "VokGraphicsMark.h"
#include "VokShowTipWidget.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QGraphicsItem>
#include <QKeyEvent>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr int kBarHideMs = 1500;
constexpr int kTipMs = 3000;

const char* const kRunningColor = "#28b4d7";
const char* const kPausedColor = "#ef812e";

QSize desktopSize()
{
    const QRect desktop = QApplication::desktop()->geometry();
    return desktop.size();
}

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

} // namespace

MeetingShareWindow::MeetingShareWindow(QWidget* parent, const DovServices& services)
    : QWidget(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("MeetingShareWindow"));
    setWindowFlags(Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("MeetingShareWindow"));
    setWindowIcon(QIcon(QStringLiteral(":/image/image/dov_logo.ico")));
    // Never shown; its geometry is the desktop's, where centred tips go.
    setGeometry(QRect(QPoint(0, 0), desktopSize()));
    createParts();
    m_barHideTimer.setInterval(kBarHideMs);
    connectParts();
    connectController();

    installEventFilter(this);
    m_ball->installEventFilter(this);
    m_bar->installEventFilter(this);
    m_render->installEventFilter(this);

    m_services.control()->addFrameSink(this, DovControl::eFrameSink_First);
    m_services.control()->setExcludedWindowsProvider(this);
}

// No frame may reach the render widget once it is gone: the sink leaves first.
MeetingShareWindow::~MeetingShareWindow()
{
    m_services.control()->removeFrameSink(this);
    m_services.control()->removeExcludedWindowsProvider(this);
    delete m_render;
    delete m_bar;
    delete m_ball;
    delete m_tipPopup;
    delete m_applyPopup;
    delete m_leavePopup;
    delete m_frame;
}

void MeetingShareWindow::createParts()
{
    const QSize desktop = desktopSize();
    const int w = desktop.width();
    const int h = desktop.height();

    m_frame = new CustomRectLabel();
    m_frame->setGeometry(0, 0, w, h);
    auto* inner = new QVBoxLayout();
    inner->addSpacing(0);
    m_frame->setInnerLayout(inner);

    m_leavePopup = new DovInfoPopupWidget(false);
    m_leavePopup->setWindowModality(Qt::ApplicationModal);
    m_leavePopup->hide();
    m_applyPopup = new DovInfoPopupWidget(false);
    m_applyPopup->setWindowModality(Qt::ApplicationModal);
    m_applyPopup->hide();
    m_requestAnswer = new ProjectRequestAnswer(
        m_applyPopup, {tr("不同意"), QStringLiteral("Accept Share"), true}, m_services, this);

    m_tipPopup = new VokShowTipWidget();
    m_tipPopup->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                               | Qt::WindowStaysOnTopHint);
    m_tipPopup->setWindowModality(Qt::ApplicationModal);
    m_tipPopup->hide();

    m_settingManager = m_services.windows()->window(DovWindowsManage::eWindow_Setting);
    if (m_settingManager)
        m_settingManager->hide();

    m_ball = new MeetingShareBallWidget();
    m_ball->move(w - 242, 20);

    m_bar = new MeetingShareWlg(nullptr, m_services);
    m_bar->setGeometry(0, 0, w, h);

    m_strip = new MeetingShareTopBarWidget(m_frame->innerFrame());
    m_strip->setScreenText(blanks(10));
    m_strip->setSpeakingText(blanks(13));
    placeStrip();

    m_render = new Vok::VokGLVideoRender();
    m_render->setObjectName(QStringLiteral("shareRender"));
    m_render->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                             | Qt::WindowStaysOnTopHint);
    m_render->setGeometry(5, 5, w - 10, h - 10);
    m_render->hide();

    // The desktop names these windows in its window lists too.
    m_frame->setWindowTitle(QStringLiteral("Lumadock"));
    m_render->setWindowTitle(QStringLiteral("Lumadock"));
}

void MeetingShareWindow::connectParts()
{
    m_barHideTimer.setObjectName(QStringLiteral("barHideTimer"));
    connect(&m_barHideTimer, &QTimer::timeout, this, &MeetingShareWindow::slot_hide);
    connect(m_ball, &MeetingShareBallWidget::signal_iconClicked, this,
            &MeetingShareWindow::slot_iconClicked);
    connect(m_bar, &MeetingShareWlg::signal_stopMoustTrack, this,
            &MeetingShareWindow::slot_stopMouseTrack);
    connect(m_bar, &MeetingShareWlg::signal_changeMarkType, this,
            &MeetingShareWindow::slot_changeMarkType);
    connect(m_bar, &MeetingShareWlg::signal_changeColorType, this,
            &MeetingShareWindow::slot_changeColorType);
    connect(m_bar, &MeetingShareWlg::signal_stopMark, this, &MeetingShareWindow::slot_stopMark);
    connect(m_bar, &MeetingShareWlg::signal_eraserMark, this, &MeetingShareWindow::slot_eraserMark);
    connect(m_bar, &MeetingShareWlg::signal_invitePBtn_clicked, this,
            &MeetingShareWindow::slot_inviteOther);
    connect(m_render, &Vok::VokGLVideoRender::signal_shownChanged, m_canvas,
            &Vok::VokGraphicsMark::updateBackdrop);
    connect(m_canvas, &Vok::VokGraphicsMark::signal_itemOperateFinished, this,
            [this](Vok::VokGraphicsMark::eOperatorType type, QGraphicsItem* item) {
                slot_operateMarkItem(int(type), item);
            });
    connect(&m_marks, &ScreenMarkSession::signal_canvasRaised, this,
            &MeetingShareWindow::raiseAboveMarks);
    connect(m_bar, &MeetingShareWlg::signal_screenshotsPBtn_clicked, this,
            &MeetingShareWindow::slot_screenCapture);
    connect(m_bar, &MeetingShareWlg::signal_endMeeting, this, &MeetingShareWindow::slot_endMeeting);
    connect(m_bar, &MeetingShareWlg::signal_leaveMeeting, this,
            &MeetingShareWindow::slot_leaveMeeting);
    connect(m_bar, &MeetingShareWlg::signal_quitAllScreen, this,
            &MeetingShareWindow::slot_quitAllScreen);
    connect(m_leavePopup->buttonsBar(), &VokButtonsBar::signal_Stop, this,
            &MeetingShareWindow::slot_onLeaveConference);
    connect(m_leavePopup->buttonsBar(), &VokButtonsBar::signal_Reject, this,
            &MeetingShareWindow::slot_onCancelLeave);
    connect(m_leavePopup->buttonsBar(), &VokButtonsBar::signal_Accept, this,
            &MeetingShareWindow::slot_onEndConference);
    connect(m_leavePopup, &DovInfoPopupWidget::signal_close, this,
            &MeetingShareWindow::slot_onCancelLeave);
    connect(m_requestAnswer, &ProjectRequestAnswer::signal_waitOver, this,
            &MeetingShareWindow::slot_onWaitShareRelayTimeout);
    connect(m_applyPopup->buttonsBar(), &VokButtonsBar::signal_Accept, this,
            &MeetingShareWindow::slot_onAcceptApply);
    connect(m_applyPopup->buttonsBar(), &VokButtonsBar::signal_Reject, this,
            &MeetingShareWindow::slot_onRejectApply);
    connect(m_applyPopup, &DovInfoPopupWidget::signal_close, this,
            &MeetingShareWindow::slot_onRejectApply);
    connect(m_bar, &MeetingShareWlg::signal_muteAllTerminal, this,
            &MeetingShareWindow::slot_muteAllTerminal);
    connect(m_bar, &MeetingShareWlg::signal_suspendMeeting, this,
            &MeetingShareWindow::slot_suspendMeeting);
    connect(m_bar, &MeetingShareWlg::signal_setShow, this, &MeetingShareWindow::slot_setShow);
    connect(m_screenshots.saveTip(), &ScreenSaveTipWidget::signal_checkSaveImage, this,
            &MeetingShareWindow::slot_checkSaveImage);
    connect(m_screenshots.saveTip(), &ScreenSaveTipWidget::signal_ScreensavewidgetHide, this,
            &MeetingShareWindow::slot_ScreensavewidgetHide);
    // Made once: every capture uses the same shade.
    connect(m_screenshots.shade(), &VokMarkShadeWidget::signal_screenSaveFinished, this,
            &MeetingShareWindow::slot_screenSaveFinished);
    connect(m_screenshots.shade(), &VokMarkShadeWidget::signal_screenQuit, this,
            &MeetingShareWindow::slot_screenQuit);
    connect(&m_screenshots, &ScreenshotFlow::signal_failed, this,
            [this](const QString& text) { showTip(text, geometry().center()); });
    DovWindowsManage* windows = m_services.windows();
    connect(windows, &DovWindowsManage::signal_settingsClosed, this,
            &MeetingShareWindow::slot_settingManagerClose);
    connect(windows, &DovWindowsManage::signal_settingsShown, this,
            &MeetingShareWindow::slot_settingManagerShow);
    connect(windows, &DovWindowsManage::signal_settingsHidden, this,
            &MeetingShareWindow::slot_settingManagerHide);
}

void MeetingShareWindow::connectController()
{
    DovControl* control = m_services.control();
    connect(control, &DovControl::signal_screenDrawLabel, this,
            &MeetingShareWindow::slot_screenDrawLabel);
    connect(control, &DovControl::signal_shareDataRecieved, this,
            &MeetingShareWindow::slot_onShareDataRecieved);
    connect(control, &DovControl::signal_exitConferenceSuccessed, this,
            &MeetingShareWindow::slot_onExitConferenceSuccessed);
    connect(control, &DovControl::signal_endConferenceSuccesed, this,
            &MeetingShareWindow::slot_onEndConferenceSuccessed);
    connect(control, &DovControl::signal_meetingError, this,
            &MeetingShareWindow::slot_onConferenceError);
    connect(control, &DovControl::signal_DovError, this, &MeetingShareWindow::slot_onDovError);
    connect(control, &DovControl::signal_applyShareRecieved, this,
            &MeetingShareWindow::slot_onApplyShareRecieved);
    connect(control, &DovControl::signal_projectorChanged, this,
            &MeetingShareWindow::slot_projectorChanged);
    connect(control, &DovControl::signal_terminalStateChanged, this,
            &MeetingShareWindow::slot_terminalStateChanged);
    connect(control, &DovControl::signal_terminalListChanged, this,
            &MeetingShareWindow::slot_terminalListChanged);
    connect(control, &DovControl::signal_terminalJoined, this,
            &MeetingShareWindow::slot_terminalJoined);
    connect(control, &DovControl::signal_terminalLeft, this,
            &MeetingShareWindow::slot_terminalLeft);
    connect(control, &DovControl::signal_masterChanged, this,
            &MeetingShareWindow::slot_masterChanged);
    connect(control, &DovControl::signal_speakerChanged, this,
            &MeetingShareWindow::slot_speakerChanged);
    connect(control, &DovControl::signal_projectingStateChanged, this,
            &MeetingShareWindow::slot_onProjectingStateChanged);
}

// ---------------------------------------------------------------- showing and hiding

bool MeetingShareWindow::termidIsProjectId() const
{
    const VokPaas::MeetingInfo meeting = m_services.control()->meetingInfo();
    return meeting.currentTerminalId() == meeting.projectorId();
}

void MeetingShareWindow::setVisible(bool visible)
{
    if (!visible) {
        m_marks.putAway();
        m_render->hide();
        setWindowOpacity(0.0);
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        m_screenshots.saveTip()->hide();
        m_leavePopup->hide();
        m_applyPopup->hide();
        m_tipPopup->hide();
        if (m_settingManager)
            m_settingManager->hide();
    } else if (!termidIsProjectId()) {
        m_render->show();
        setWindowOpacity(1.0);
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    m_strip->setVisible(visible);
    m_strip->raise();
    m_frame->setVisible(visible);
    m_frame->raise();
    m_ball->setVisible(visible);
    m_ball->raise();
    m_canvas->hide();
    placeBar();
    m_bar->setVisible(visible);
    m_bar->raise();
    m_tipPopup->hide();
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
}

QRect MeetingShareWindow::barGeometry(const QRect& ball, const QSize& bar, const QSize& desktop)
{
    const int w = bar.width();
    const int h = bar.height() - 26;
    const int x = ball.x();
    const int y = ball.y();
    const int besideLeft = x + w < desktop.width() ? x : desktop.width() - w;
    int left = besideLeft;
    int top = 0;
    if (y + ball.height() + h < desktop.height()) {
        top = y + ball.height() - 32;
    } else if (y >= h) {
        top = y - h;
    } else {
        top = y + h / 2 < desktop.height() ? y - h / 2 : desktop.height() - h;
        if (top < 1)
            top = 8;
        left = x + ball.width() + w < desktop.width() ? x + ball.width() : x - w;
    }
    return QRect(left, top, w, h);
}

void MeetingShareWindow::placeBar()
{
    m_bar->setGeometry(barGeometry(m_ball->geometry(), m_bar->size(), desktopSize()));
}

void MeetingShareWindow::placeStrip()
{
    m_strip->move(desktopSize().width() / 2 - m_strip->width() / 2, 5);
}

void MeetingShareWindow::setStripScreen(const QString& text, const QString& color)
{
    m_strip->setScreenText(text);
    m_strip->setFrameColor(color);
    placeStrip();
}

void MeetingShareWindow::showCentred(QWidget* window)
{
    const QPoint centre = geometry().center();
    window->move(centre.x() - window->width() / 2, centre.y() - window->height() / 2);
    window->show();
    window->raise();
}

void MeetingShareWindow::showTip(const QString& text, const QPoint& centre)
{
    VokShowTipWidget::showTip(text, centre, kTipMs, QString(), QPixmap());
}

// A refusal reached from a button: a box the user closes, without waiting for it here.
void MeetingShareWindow::warnNotInConference()
{
    auto* box = new QMessageBox(QMessageBox::Warning, QString(),
                                tr("Conference current state is not In"), QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void MeetingShareWindow::setBarHideInterval(int ms)
{
    m_barHideTimer.setInterval(ms);
}

void MeetingShareWindow::slot_hide()
{
    m_bar->hide();
    m_barHideTimer.stop();
}

void MeetingShareWindow::slot_iconClicked(bool open)
{
    if (open) {
        placeBar();
        m_bar->show();
    } else if (m_bar->isVisible()) {
        m_bar->hide();
    }
}

bool MeetingShareWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && !termidIsProjectId()
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        slot_quitAllScreen();
    if (watched == m_ball) {
        if (event->type() == QEvent::Enter) {
            m_ball->setLook(2);
            placeBar();
            m_barHideTimer.stop();
            m_bar->show();
        } else if (event->type() == QEvent::Leave) {
            m_barHideTimer.start();
        }
    } else if (watched == m_bar) {
        if (event->type() == QEvent::Leave)
            m_barHideTimer.start();
        else if (event->type() == QEvent::Enter && m_barHideTimer.isActive())
            m_barHideTimer.stop();
    } else if (watched == m_render) {
        if (event->type() == QEvent::MouseButtonPress)
            slot_settingManagerClose();
        else if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            showPictureBeneathMarks(event->type() == QEvent::Show);
    }
    return QWidget::eventFilter(watched, event);
}

// The marks' windows cover the received picture: without a compositing manager they
// would hide it behind their own ground, so they show it beneath the marks themselves.
void MeetingShareWindow::showPictureBeneathMarks(bool show)
{
    if (!show) {
        m_canvas->setBackdrop(nullptr);
        return;
    }
    m_canvas->setBackdrop([this](QPainter& painter, const QRect& area) {
        m_render->paintShown(painter, m_render->geometry().translated(-area.topLeft()));
    });
}

void MeetingShareWindow::keyPressEvent(QKeyEvent* event)
{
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
    if (m_render->isVisible())
        m_render->raise();
    // The marks above the picture, also while nobody draws on the canvas.
    m_canvas->raseView();
    m_strip->raise();
    m_frame->raise();
    if (m_bar->isVisible())
        m_bar->raise();
    for (QWidget* window :
         {static_cast<QWidget*>(m_settingManager.data()), static_cast<QWidget*>(m_leavePopup),
          static_cast<QWidget*>(m_screenshots.shade()), static_cast<QWidget*>(m_applyPopup)}) {
        if (window && window->isVisible())
            window->raise();
    }
    m_ball->raise();
}

// ---------------------------------------------------------------- frames

void MeetingShareWindow::showShareData(int, unsigned char* y, unsigned char* u, unsigned char* v,
                                       int width, int height)
{
    if (m_services.control()->currentProjectorId() > 0)
        m_render->setYUVData(y, u, v, width, height);
}

void MeetingShareWindow::showShareFrame(int, webrtc::I420VideoFrame*) { }

void MeetingShareWindow::slot_onShareDataRecieved()
{
    if (m_services.control()->currentProjectorId() <= 0 || !m_ball->isVisible()
        || m_screenshots.shade()->isVisible() || m_applyPopup->isVisible()
        || m_leavePopup->isVisible())
        return;
    m_render->show();
    m_frame->raise();
    m_ball->raise();
}

QList<uint> MeetingShareWindow::excludedWindows()
{
    QList<uint> ids;
    for (QWidget* window :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(m_frame),
          static_cast<QWidget*>(m_ball), static_cast<QWidget*>(m_bar),
          static_cast<QWidget*>(m_strip), static_cast<QWidget*>(m_canvas), m_canvas->view(),
          static_cast<QWidget*>(m_screenshots.shade()),
          static_cast<QWidget*>(m_screenshots.saveTip()), static_cast<QWidget*>(m_leavePopup),
          static_cast<QWidget*>(m_applyPopup), static_cast<QWidget*>(m_tipPopup)}) {
        window->winId();
        if (QWindow* handle = window->windowHandle())
            ids << uint(handle->winId());
    }
    return ids;
}

void MeetingShareWindow::setLeavingForLink(bool leaving)
{
    if (m_ball->isVisible())
        m_leavingForLink = leaving;
}

bool MeetingShareWindow::leavingForLink() const
{
    return m_leavingForLink;
}

// ---------------------------------------------------------------- leaving

void MeetingShareWindow::slot_leaveMeeting()
{
    MeetingPrompts::prepareLeave(m_leavePopup,
                                 m_services.control()->currentTerminalInfo().bMaster());
    m_leavePopup->buttonsBar()->setEnabled(true);
    m_bar->slot_markWlgShow();
    showCentred(m_leavePopup);
    if (m_markMode != 0)
        slot_settingManagerClose();
}

void MeetingShareWindow::slot_onLeaveConference()
{
    m_leavePopup->buttonsBar()->setEnabled(false);
    m_leavePopup->hide();
    if (!m_services.control()->leaveConference())
        warnNotInConference();
    m_bar->reset(false);
    if (m_markMode != 0)
        slot_settingManagerClose();
}

// Only the host ends the meeting for everybody; another terminal's choice leaves it.
void MeetingShareWindow::slot_onEndConference()
{
    m_leavePopup->buttonsBar()->setEnabled(false);
    if (!m_services.control()->endOrLeaveConference())
        warnNotInConference();
    m_leavePopup->hide();
    m_bar->reset(false);
    m_currentItemType = -1;
    m_canvas->stopMark(false);
    if (m_markMode == 0)
        slot_settingManagerClose();
}

void MeetingShareWindow::slot_onCancelLeave()
{
    m_leavePopup->hide();
    if (m_markMode != 0)
        slot_settingManagerClose();
}

void MeetingShareWindow::slot_onExitConferenceSuccessed()
{
    m_bar->reset(false);
    m_currentItemType = -1;
    m_canvas->stopMark(false);
    if (m_ball->isVisible()) {
        m_leavePopup->hide();
        const VokPaas::TerminalInfo own = m_services.control()->currentTerminalInfo();
        if (m_services.control()->projectingState() == VokPaas::eProjectingState_Paused
            && (own.bMaster() || own.bProjector()))
            m_services.control()->restoreShare();
        m_leavingForLink = false;
        hide();
        m_services.windows()->showHome();
    }
    if (m_markMode == 0)
        slot_settingManagerClose();
}

void MeetingShareWindow::slot_onEndConferenceSuccessed()
{
    slot_onExitConferenceSuccessed();
}

void MeetingShareWindow::slot_endMeeting()
{
    m_leavePopup->hide();
    if (m_services.control()->projectingState() == VokPaas::eProjectingState_Paused)
        m_services.control()->restoreShare();
    if (!m_services.control()->stopSharing())
        return;
    m_bar->reset(true);
    m_currentItemType = -1;
    m_canvas->stopMark(false);
    m_services.windows()->showWindow(DovWindowsManage::eWindow_Projecting);
    hide();
}

void MeetingShareWindow::slot_quitAllScreen()
{
    if (termidIsProjectId())
        return;
    m_currentItemType = -1;
    m_canvas->stopMark(false);
    m_bar->reset(true);
    m_services.windows()->showWindow(DovWindowsManage::eWindow_Projecting);
    hide();
}

// ---------------------------------------------------------------- meeting events

void MeetingShareWindow::slot_projectorChanged(int currentId, int)
{
    m_marks.clearForNewScreen();
    const bool master = m_services.control()->currentTerminalInfo().bMaster();
    if (termidIsProjectId())
        m_bar->setToolbarMode(master ? 1 : 3);
    else
        m_bar->setToolbarMode(master ? 0 : 2);
    if (m_services.control()->projectingState() == VokPaas::eProjectingState_Projecting)
        setStripScreen(m_services.control()->accountInfo()->joinScreenName(),
                       QLatin1String(kRunningColor));
    const DovControl::eConferenceState state = m_services.control()->conferenceState();
    if (state == DovControl::eConference_Leaving || state == DovControl::eConference_Ending)
        return;
    if (m_ball->isVisible() && currentId == 0) {
        m_bar->reset(true);
        m_services.windows()->showWindow(DovWindowsManage::eWindow_Projecting);
        m_render->clear();
        hide();
    }
}

void MeetingShareWindow::slot_onProjectingStateChanged(VokPaas::eProjectingState now,
                                                       VokPaas::eProjectingState)
{
    switch (now) {
    case VokPaas::eProjectingState_None:
    case VokPaas::eProjectingState_Projecting:
        m_render->stop(false);
        setStripScreen(m_services.control()->accountInfo()->joinScreenName(),
                       QLatin1String(kRunningColor));
        break;
    case VokPaas::eProjectingState_Paused:
        if (!termidIsProjectId()) {
            m_render->stop(true);
            setStripScreen(tr("对方暂停了桌面投影，请等待对方恢复"), QLatin1String(kPausedColor));
        } else {
            setStripScreen(tr("您的桌面投影已暂停，不会被其他人看到"), QLatin1String(kPausedColor));
        }
        break;
    default:
        break;
    }
}

void MeetingShareWindow::slot_masterChanged(int, int)
{
    const bool master = m_services.control()->currentTerminalInfo().bMaster();
    if (!termidIsProjectId()) {
        m_bar->setToolbarMode(master ? 0 : 2);
    } else {
        if (master)
            m_bar->setProjectingMasterLayout();
        else
            m_bar->setToolbarMode(3);
        if (m_services.control()->projectingState() == VokPaas::eProjectingState_Paused)
            m_bar->setPausedLayout(true);
    }
    m_bar->refreshAttendees();
}

void MeetingShareWindow::slot_speakerChanged(int currentId, int)
{
    if (currentId == 0) {
        m_strip->setSpeakingText(blanks(13));
    } else {
        const QString name = m_services.control()->meetingInfo().terminalInfo(currentId).nickName();
        m_strip->setSpeakingText(tr("%1正在讲话...").arg(name));
    }
    placeStrip();
}

void MeetingShareWindow::slot_terminalStateChanged(int terminalId, VokPaas::eTerminalState state,
                                                   const QVariant& value)
{
    m_bar->slot_terminalStateChanged(terminalId, state, value);
}

void MeetingShareWindow::slot_terminalListChanged(const QMap<int, VokPaas::TerminalInfo>& terminals)
{
    m_bar->slot_terminalListChanged(terminals);
}

void MeetingShareWindow::slot_terminalJoined(const VokPaas::TerminalInfo& terminal)
{
    m_bar->slot_terminalJoined(terminal);
}

void MeetingShareWindow::slot_terminalLeft(const VokPaas::TerminalInfo& terminal)
{
    m_bar->slot_terminalLeft(terminal);
}

void MeetingShareWindow::slot_onConferenceError(VokPaas::eMeetingError error)
{
    if (!m_ball->isVisible())
        return;
    switch (error) {
    case VokPaas::eMeetingError_StackConnectError:
        showTip(tr("Paas server connect error"), geometry().center());
        m_leavePopup->hide();
        m_requestAnswer->withdraw();
        m_services.windows()->showHome(DovWindowsManage::eHome_ForcedOut);
        m_services.windows()->hideWindow(DovWindowsManage::eWindow_MeetingShare);
        break;
    case VokPaas::eMeetingError_ExitMeetingError:
        showTip(tr("离开会议错误"), QPoint(0, 0));
        slot_onExitConferenceSuccessed();
        break;
    case VokPaas::eMeetingError_CloseMeetingError:
        showTip(tr("结束会议错误"), geometry().center());
        slot_onExitConferenceSuccessed();
        break;
    default:
        break;
    }
    if (m_markMode == 0)
        slot_settingManagerClose();
}

// A failed request to the account service does not end the meeting: the overlay goes
// home only when the meeting is over.
void MeetingShareWindow::slot_onDovError(DovControl::eDovError error)
{
    if (!m_ball->isVisible() || error != DovControl::eDovError_Network)
        return;
    if (m_services.control()->conferenceState() == DovControl::eConference_Idle)
        slot_onExitConferenceSuccessed();
    showTip(tr("Network error"), QPoint(0, 0));
}

// ---------------------------------------------------------------- requests to project

void MeetingShareWindow::slot_onApplyShareRecieved(const VokPaas::TerminalInfo& applicant)
{
    if (!m_ball->isVisible())
        return;
    m_requestAnswer->ask(applicant);
    showCentred(m_applyPopup);
}

void MeetingShareWindow::slot_onAcceptApply()
{
    m_requestAnswer->agree();
}

void MeetingShareWindow::slot_onRejectApply()
{
    m_requestAnswer->refuse();
    if (m_markMode == 0)
        slot_settingManagerClose();
}

void MeetingShareWindow::slot_onWaitShareRelayTimeout()
{
    m_requestAnswer->refuseUnanswered();
    if (m_markMode != 0)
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
    m_bar->slot_markWlgShow();
    if (!m_settingManager)
        return;
    m_settingManager->setWindowFlags(m_settingManager->windowFlags() | Qt::WindowStaysOnTopHint);
    // In a meeting the profile and the screen stay as they are; the dialog opens on its
    // first page.
    m_services.windows()->requestSettingsPage(0, true);
    m_settingManager->raise();
    if (m_settingManager->isVisible())
        m_settingManager->showNormal();
    else
        m_settingManager->show();
}

void MeetingShareWindow::slot_settingManagerShow()
{
    m_bar->slot_markWlgShow();
}

// Hiding the dialog changes nothing here; its close restacks the overlay.
void MeetingShareWindow::slot_settingManagerHide() { }

void MeetingShareWindow::slot_inviteOther()
{
    m_services.control()->inviteOther();
    m_tipPopup->setFixedSize(314, 64);
    m_tipPopup->setIcon(QPixmap(QStringLiteral(":/image/image/forget_ok_icon.png")));
    const QPoint centre = geometry().center();
    m_tipPopup->move(centre.x() - 157, centre.y() - 32);
    m_tipPopup->setTextInfo(tr("邀请信息已经复制到粘贴板"), kTipMs);
}

// ---------------------------------------------------------------- screenshots

void MeetingShareWindow::setScreenshotTimeout(int ms)
{
    m_screenshots.setTimeout(ms);
}

void MeetingShareWindow::slot_screenCapture()
{
    const QRect barArea = m_bar->isVisible() ? m_bar->frameGeometry() : QRect();
    m_bar->hide();
    // The overlay's own picture beneath the bar shows in a screenshot, not the hole the
    // bar left.
    m_screenshots.take(termidIsProjectId(), barArea);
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
    m_screenshots.close();
    m_ball->raise();
}

void MeetingShareWindow::slot_ScreensavewidgetHide()
{
    m_screenshots.close();
}

// The folder opens in place of a watched screen.
void MeetingShareWindow::slot_checkSaveImage()
{
    m_screenshots.close();
    slot_quitAllScreen();
    if (m_markMode != 0) {
        m_marks.stopMarking();
        m_ball->raise();
        m_bar->selectTool(0);
    }
    m_screenshots.openFolder();
}

// ---------------------------------------------------------------- marks

void MeetingShareWindow::setMarkSender(MarkSender sender)
{
    m_marks.setMarkSender(std::move(sender));
}

void MeetingShareWindow::addMarkItem(int leftUpX, int leftUpY, int rightDownX, int rightDownY,
                                     QGraphicsItem* item)
{
    m_marks.addItem(QPoint(leftUpX, leftUpY), QPoint(rightDownX, rightDownY), item);
}

// The marks' windows cover the desktop: the overlay's own controls stay above them.
void MeetingShareWindow::raiseAboveMarks()
{
    m_strip->raise();
    m_frame->raise();
    m_ball->raise();
    m_bar->raise();
}

void MeetingShareWindow::slot_changeMarkType(int tool)
{
    m_marks.chooseTool(tool);
}

void MeetingShareWindow::slot_changeColorType(int color)
{
    m_marks.chooseColor(color);
}

void MeetingShareWindow::slot_stopMark()
{
    m_marks.stopMarking();
    raiseAboveMarks();
}

void MeetingShareWindow::slot_stopMouseTrack(bool stop)
{
    if (!stop)
        return;
    setWindowOpacity(0.0);
    m_marks.takeRubber();
}

void MeetingShareWindow::slot_eraserMark(int code)
{
    m_marks.erase(code, termidIsProjectId());
}

void MeetingShareWindow::slot_operateMarkItem(int operation, QGraphicsItem* item)
{
    m_ball->raise();
    m_marks.send(operation, item);
}

void MeetingShareWindow::slot_clearSCreen()
{
    m_marks.dropSentStroke();
}

void MeetingShareWindow::slot_screenDrawLabel(const VokPaas::VokPaasMarkInfo& mark)
{
    if (!m_ball->isVisible())
        return;
    m_marks.receive(mark);
    slot_settingManagerClose();
}
