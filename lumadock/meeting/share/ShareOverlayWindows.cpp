#include "ShareOverlayWindows.h"

#include "common/CustomRectLabel.h"
#include "common/MeetingPrompts.h"
#include "common/ProjectedScreen.h"
#include "screenshot/ScreenSaveTipWidget.h"
#include "screenshot/ScreenshotFlow.h"
#include "screenshot/VokMarkShadeWidget.h"
#include "share/MeetingShareBallWidget.h"
#include "share/MeetingShareTopBarWidget.h"
#include "share/MeetingShareWlg.h"
#include "share/ScreenMarkSession.h"

#include "prompt/DovInfoPopupWidget.h"

#include "app/DovWindowsManage.h"
#include "controller/DovControl.h"

#include "VokGLVideoRender.h"
#include "ScreenCapturer.h"
#include "VokGraphicsMark.h"
#include "VokOverlayLayer.h"
#include "VokOverlayStack.h"
#include "VokShowTipWidget.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <initializer_list>

namespace {

constexpr int kTipMs = 3000;

DovInfoPopupWidget* newPopup()
{
    auto* popup = new DovInfoPopupWidget(false);
    VokOverlayLayer::adopt(*popup, VokOverlayLayer::Keyboard::Takes);
    popup->setWindowModality(Qt::ApplicationModal);
    popup->hide();
    return popup;
}

void adoptAll(std::initializer_list<QWidget*> windows, VokOverlayLayer::Keyboard keyboard)
{
    for (QWidget* window : windows)
        VokOverlayLayer::adopt(*window, keyboard);
}

} // namespace

ShareOverlayWindows::ShareOverlayWindows(QWidget* overlay, ScreenMarkSession* marks,
                                         ScreenshotFlow* screenshots, const DovServices& services)
    : QObject(overlay)
    , m_overlay(overlay)
    , m_marks(marks)
    , m_screenshots(screenshots)
    , m_services(services)
{
    // The windows cover the projected screen, the picture within the frame's border.
    const QRect screen = ProjectedScreen::geometry();

    m_frame = new CustomRectLabel();
    m_frame->setGeometry(ProjectedScreen::covered());
    auto* inner = new QVBoxLayout();
    inner->addSpacing(0);
    m_frame->setInnerLayout(inner);

    m_leavePopup = newPopup();
    m_applyPopup = newPopup();

    m_tipPopup = new VokShowTipWidget();
    m_tipPopup->setWindowModality(Qt::ApplicationModal);
    m_tipPopup->hide();

    m_settings = m_services.windows()->window(DovWindowsManage::eWindow_Setting);
    if (m_settings)
        m_settings->hide();

    m_ball = new MeetingShareBallWidget();
    m_ball->move(screen.right() + 1 - 242, screen.top() + 20);

    m_bar = new MeetingShareWlg(nullptr, m_services);
    m_bar->setGeometry(screen);

    m_strip = new MeetingShareTopBarWidget(m_frame->innerFrame());

    m_render = new Vok::VokGLVideoRender();
    m_render->setObjectName(QStringLiteral("shareRender"));
    m_render->setGeometry(screen.adjusted(5, 5, -5, -5));
    m_render->hide();
    m_render->installEventFilter(this);
    connect(m_render, &Vok::VokGLVideoRender::signal_shownChanged, m_marks->canvas(),
            &Vok::VokGraphicsMark::updateBackdrop);
    connect(m_marks, &ScreenMarkSession::signal_canvasRaised, this,
            &ShareOverlayWindows::raiseAboveMarks);
    m_marks->canvas()->installEventFilter(this);
    m_marks->canvas()->view()->installEventFilter(this);
    // A layer shown is mapped on top of the others: they are put back in their order then.
    m_restackQueue.setSingleShot(true);
    m_restackQueue.setInterval(0);
    connect(&m_restackQueue, &QTimer::timeout, this, &ShareOverlayWindows::restack);
    // The overlay's windows lie over the desktop where no window manager moves, frames,
    // lists or shadows them; this object stacks them in their order. The screenshot's shade
    // and the prompts take the keyboard, and so does the watched screen, shown only while
    // watching, for Escape to leave it; the other windows never do: they stay while this
    // terminal projects, when the keys belong to the user's other programs.
    // The share bar is one from its making.
    adoptAll({m_frame, m_strip, m_ball, m_tipPopup, m_screenshots->saveTip()},
             VokOverlayLayer::Keyboard::Never);
    adoptAll({m_render, m_screenshots->shade()}, VokOverlayLayer::Keyboard::Takes);
    if (m_settings)
        m_settings->installEventFilter(this);
    // A window manager that raises a window the user picks above all others, the overlay too.
    m_stack = new VokOverlayStack(this);
    connect(m_stack, &VokOverlayStack::signal_covered, this, &ShareOverlayWindows::restack);
    if (m_services.control())
        connect(m_services.control(), &DovControl::signal_onCaptrueSuccessed, this,
                &ShareOverlayWindows::takeDesktopPicture);

    m_frame->setWindowTitle(QStringLiteral("Lumadock"));
    m_render->setWindowTitle(QStringLiteral("Lumadock"));
}

ShareOverlayWindows::~ShareOverlayWindows()
{
    delete m_render;
    delete m_bar;
    delete m_ball;
    delete m_tipPopup;
    delete m_applyPopup;
    delete m_leavePopup;
    delete m_frame;
}

CustomRectLabel* ShareOverlayWindows::frame() const
{
    return m_frame;
}

MeetingShareBallWidget* ShareOverlayWindows::ball() const
{
    return m_ball;
}

MeetingShareWlg* ShareOverlayWindows::bar() const
{
    return m_bar;
}

MeetingShareTopBarWidget* ShareOverlayWindows::strip() const
{
    return m_strip;
}

Vok::VokGLVideoRender* ShareOverlayWindows::render() const
{
    return m_render;
}

DovInfoPopupWidget* ShareOverlayWindows::leavePopup() const
{
    return m_leavePopup;
}

DovInfoPopupWidget* ShareOverlayWindows::applyPopup() const
{
    return m_applyPopup;
}

bool ShareOverlayWindows::inUse() const
{
    return m_ball->isVisible();
}

void ShareOverlayWindows::setShown(bool shown, bool watching)
{
    if (!shown) {
        m_render->hide();
        m_screenshots->saveTip()->hide();
        m_leavePopup->hide();
        m_applyPopup->hide();
        if (m_settings)
            m_settings->hide();
    } else if (watching) {
        m_render->show();
    }
    for (QWidget* window : {static_cast<QWidget*>(m_frame), static_cast<QWidget*>(m_strip),
                            static_cast<QWidget*>(m_ball)}) {
        window->setVisible(shown);
        window->raise();
    }
    m_marks->canvas()->hide();
    m_bar->setVisible(shown);
    m_bar->raise();
    m_tipPopup->hide();
    m_stack->setActive(shown);
}

void ShareOverlayWindows::showPicture()
{
    m_render->show();
    m_frame->raise();
    m_ball->raise();
}

void ShareOverlayWindows::restack()
{
    if (m_render->isVisible())
        m_render->raise();
    // The marks above the picture, also while nobody draws on the canvas.
    m_marks->canvas()->raseView();
    m_frame->raise();
    m_strip->raise();
    if (m_bar->isVisible())
        m_bar->raise();
    // The dialogs and tips the overlay opens lie above its windows, the ball above them.
    for (QWidget* window :
         {static_cast<QWidget*>(m_settings.data()), static_cast<QWidget*>(m_leavePopup),
          static_cast<QWidget*>(m_screenshots->shade()), static_cast<QWidget*>(m_applyPopup),
          static_cast<QWidget*>(m_screenshots->saveTip()), static_cast<QWidget*>(m_tipPopup)}) {
        if (window && window->isVisible())
            window->raise();
    }
    // The program's shared bubble, where it shows over the overlay as a layer.
    VokShowTipWidget* bubble = VokShowTipWidget::bubble();
    if (bubble && bubble->isVisible() && VokOverlayLayer::isLayer(*bubble))
        bubble->raise();
    m_ball->raise();
}

void ShareOverlayWindows::raiseAboveMarks()
{
    m_frame->raise();
    m_strip->raise();
    m_ball->raise();
    m_bar->raise();
}

bool ShareOverlayWindows::promptShown() const
{
    return m_screenshots->shade()->isVisible() || m_applyPopup->isVisible()
           || m_leavePopup->isVisible();
}

void ShareOverlayWindows::showCentred(QWidget* window)
{
    MeetingPrompts::showCentred(window, m_overlay);
    window->raise();
}

void ShareOverlayWindows::showDoneTip(const QString& text)
{
    m_tipPopup->setFixedSize(314, 64);
    m_tipPopup->setIcon(QPixmap(QStringLiteral(":/image/image/forget_ok_icon.png")));
    const QPoint centre = m_overlay->geometry().center();
    m_tipPopup->move(centre.x() - 157, centre.y() - 32);
    m_tipPopup->setTextInfo(text, kTipMs);
}

void ShareOverlayWindows::openSettings()
{
    if (!m_settings)
        return;
    // Over the overlay the dialog is one of its layers, until it closes.
    VokOverlayLayer::adopt(*m_settings, VokOverlayLayer::Keyboard::Takes);
    // In a meeting the profile and the screen stay as they are; the dialog opens on its
    // first page.
    m_services.windows()->requestSettingsPage(0, true);
    m_settings->raise();
    if (m_settings->isVisible())
        m_settings->showNormal();
    else
        m_settings->show();
}

QList<uint> ShareOverlayWindows::excludedWindows() const
{
    Vok::VokGraphicsMark* canvas = m_marks->canvas();
    QList<uint> ids;
    for (QWidget* window :
         {m_overlay, static_cast<QWidget*>(m_frame), static_cast<QWidget*>(m_ball),
          static_cast<QWidget*>(m_bar), static_cast<QWidget*>(m_strip),
          static_cast<QWidget*>(canvas), canvas->view(),
          static_cast<QWidget*>(m_screenshots->shade()),
          static_cast<QWidget*>(m_screenshots->saveTip()), static_cast<QWidget*>(m_leavePopup),
          static_cast<QWidget*>(m_applyPopup), static_cast<QWidget*>(m_tipPopup)}) {
        window->winId();
        if (QWindow* handle = window->windowHandle())
            ids << uint(handle->winId());
    }
    return ids;
}

bool ShareOverlayWindows::eventFilter(QObject* watched, QEvent* event)
{
    Vok::VokGraphicsMark* canvas = m_marks->canvas();
    if (watched == m_render && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        showPictureBeneathMarks(event->type() == QEvent::Show);
    if (watched == canvas && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        showDesktopBeneathMarks(event->type() == QEvent::Show);
    if (event->type() == QEvent::Show
        && (watched == m_render || watched == canvas || watched == canvas->view()))
        m_restackQueue.start();
    if (watched == m_settings && event->type() == QEvent::Hide
        && VokOverlayLayer::isLayer(*m_settings)) {
        // Closed, the dialog is an ordinary window again, once its hiding is done.
        QTimer::singleShot(0, this, [this] {
            if (m_settings && !m_settings->isVisible())
                VokOverlayLayer::release(*m_settings);
        });
    }
    return QObject::eventFilter(watched, event);
}

// The marks' windows cover the received picture: without a compositing manager they
// would hide it behind their own ground, so they show it beneath the marks themselves. The
// marks' view then covers the whole picture and only shows it: the picture beneath takes the
// clicks, and with them the keys.
void ShareOverlayWindows::showPictureBeneathMarks(bool show)
{
    Vok::VokGraphicsMark* canvas = m_marks->canvas();
    canvas->view()->winId();
    canvas->view()->windowHandle()->setFlag(Qt::WindowTransparentForInput, show);
    if (!show) {
        canvas->setBackdrop(nullptr);
        return;
    }
    canvas->setBackdrop([this](QPainter& painter, const QRect& area) {
        m_render->paintShown(painter, m_render->geometry().translated(-area.topLeft()));
    });
}

// Marking while this terminal projects, the drawing surface covers the desktop itself. A
// compositing manager shows the desktop through it; without one the surface shows the
// desktop as capture last read it, which leaves the overlay's windows out.
void ShareOverlayWindows::showDesktopBeneathMarks(bool show)
{
    if (!show) {
        if (m_desktopBeneathMarks)
            m_marks->canvas()->setBackdrop(nullptr);
        m_desktopBeneathMarks = false;
        m_desktopPicture = QImage();
        return;
    }
    if (!m_services.control()
        || m_services.control()->meetingState()->projectingState()
               == VokPaas::eProjectingState_None)
        return;
    const DovMeetingState* state = m_services.control()->meetingState();
    // Asked last: it opens a connection to the X server.
    if (state->ownId() != state->projectorId() || ScreenCapturer::compositingManagerRuns())
        return;
    m_desktopBeneathMarks = true;
    m_marks->canvas()->setBackdrop([this](QPainter& painter, const QRect& area) {
        // The picture has the screen's own pixels: on a scaled desktop more than its points.
        const QRect screen = ProjectedScreen::geometry();
        if (m_desktopPicture.isNull() || screen.isEmpty())
            return;
        const qreal across = qreal(m_desktopPicture.width()) / screen.width();
        const qreal down = qreal(m_desktopPicture.height()) / screen.height();
        const QRect inScreen = area.translated(-screen.topLeft());
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(area.size())), m_desktopPicture,
                          QRectF(inScreen.x() * across, inScreen.y() * down,
                                 inScreen.width() * across, inScreen.height() * down));
    });
}

void ShareOverlayWindows::takeDesktopPicture(const QImage& picture)
{
    if (!m_desktopBeneathMarks)
        return;
    m_desktopPicture = picture;
    m_marks->canvas()->updateBackdrop();
}
