#include "ScreenshotFlow.h"

#include "common/ProjectedScreen.h"
#include "screenshot/ScreenSaveTipWidget.h"
#include "screenshot/ScreenshotFolder.h"
#include "screenshot/VokMarkShadeWidget.h"

#include "config/ConfigManage.h"
#include "controller/DovControl.h"

#include "VokGraphicsMark.h"
#include "VokLog.h"
#include "VokScreenRepaint.h"
#include "VokServerPlace.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QUrl>

namespace {

constexpr int kWaitMs = 5000;
constexpr int kSavedTipMs = 3000;
// How often and how long the screen waits for a window manager to take a hidden window's
// frame away and for a compositing manager to draw the screen again there.
constexpr int kFramePollMs = 10;
constexpr int kFrameWaitMs = 2000;

// Draws this program's shown windows again where they lie under area on the screen, at
// once: what a window just gone from there left behind is replaced before anything reads
// the screen.
void repaintWindowsUnder(const QRect& area)
{
    if (area.isEmpty())
        return;
    // First the display takes away every window hidden before.
    QGuiApplication::sync();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const QRect own = window->frameGeometry().intersected(area);
        if (window->isVisible() && !own.isEmpty())
            window->repaint(QRect(window->mapFromGlobal(own.topLeft()), own.size()));
    }
}

QImage primaryScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0).toImage() : QImage();
}

} // namespace

ScreenshotFlow::ScreenshotFlow(const DovServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_shade(new VokMarkShadeWidget(services.config()->settingConfig()))
    , m_saveTip(new ScreenSaveTipWidget())
{
    m_shade->setWindowFlags(m_shade->windowFlags() | Qt::Dialog);
    m_shade->setWindowModality(Qt::ApplicationModal);
    m_shade->setWindowTitle(QStringLiteral("Lumadock"));
    m_shade->hide();
    m_saveTip->setWindowModality(Qt::ApplicationModal);
    m_saveTip->hide();

    m_timer.setSingleShot(true);
    m_timer.setInterval(kWaitMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        endWait();
        emit signal_failed(tr("The screenshot could not be taken"));
    });
    m_frameTimer.setInterval(kFramePollMs);
    connect(&m_frameTimer, &QTimer::timeout, this, &ScreenshotFlow::grabWhenFrameGone);
    connect(m_shade, &VokMarkShadeWidget::signal_screenSaveFailed, this,
            [this] { emit signal_failed(tr("The screenshot could not be saved")); });
}

ScreenshotFlow::~ScreenshotFlow()
{
    delete m_saveTip;
    delete m_shade;
}

VokMarkShadeWidget* ScreenshotFlow::shade() const
{
    return m_shade;
}

ScreenSaveTipWidget* ScreenshotFlow::saveTip() const
{
    return m_saveTip;
}

void ScreenshotFlow::setTimeout(int ms)
{
    m_timer.setInterval(ms);
}

void ScreenshotFlow::take(bool projecting, QWidget* bar)
{
    if (m_wait || m_frameTimer.isActive() || m_shade->isVisible())
        return;
    const QRect freedArea = bar->isVisible() ? bar->frameGeometry() : QRect();
    // What the screen draws counts from before the bar goes.
    if (!projecting)
        m_repaint = std::make_unique<VokScreenRepaint>();
    bar->hide();
    if (projecting) {
        Vok::logInfo(
            QStringLiteral("MeetingShareWindow::slot_screenCapture termidIsProjectId is true"));
        m_wait = connect(m_services.control(), &DovControl::signal_onCaptrueSuccessed, this,
                         &ScreenshotFlow::show);
        m_timer.start();
        return;
    }
    m_bar = bar;
    m_freedArea = freedArea;
    m_frame = Frame::NotLooked;
    m_waitingForFrame.start();
    grabWhenFrameGone();
}

void ScreenshotFlow::grabWhenFrameGone()
{
    QGuiApplication::sync();
    const bool inTime = m_waitingForFrame.elapsed() < kFrameWaitMs;
    if (inTime && m_frame != Frame::Gone) {
        // While the frame shows, what is drawn counts from before each look: the frame may
        // go and the screen be drawn again where it was just after it.
        if (m_frame == Frame::Shown)
            m_repaint->restart();
        m_frame = m_bar && m_bar->windowHandle()
                          && VokServerPlace::frameShown(*m_bar->windowHandle())
                      ? Frame::Shown
                      : Frame::Gone;
    }
    if (inTime && (m_frame != Frame::Gone || !m_repaint->drawnOver(m_freedArea))) {
        m_frameTimer.start();
        return;
    }
    m_frameTimer.stop();
    m_repaint.reset();
    repaintWindowsUnder(m_freedArea);
    // The screen read shows the marks themselves.
    open(primaryScreen());
}

void ScreenshotFlow::endWait()
{
    disconnect(m_wait);
    m_wait = QMetaObject::Connection();
    m_timer.stop();
}

void ScreenshotFlow::setMarks(Vok::VokGraphicsMark* marks)
{
    m_marks = marks;
}

void ScreenshotFlow::show(const QImage& image)
{
    open(withMarks(image));
}

// The picture has the screen's own pixels, on a scaled desktop more than its points; the
// marks' scene has the points of the drawing surface, which lies on the screen.
QImage ScreenshotFlow::withMarks(const QImage& picture) const
{
    const QRect screen = ProjectedScreen::geometry();
    if (!m_marks || picture.isNull() || screen.isEmpty())
        return picture;
    QImage drawn = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(qreal(drawn.width()) / screen.width(), qreal(drawn.height()) / screen.height());
    QGraphicsScene* scene = m_marks->scene();
    scene->render(&painter, QRectF(m_marks->geometry().translated(-screen.topLeft())),
                  scene->sceneRect(), Qt::IgnoreAspectRatio);
    return drawn;
}

void ScreenshotFlow::open(const QImage& image)
{
    endWait();
    // The tip of the last screenshot saved goes: its end closes the shade it belongs to,
    // never this one.
    m_saveTip->hide();
    const QRect screen = ProjectedScreen::geometry();
    m_shade->setGeometry(screen);
    m_shade->setupCapture(screen.width(), screen.height());
    m_shade->setCaptureImage(image);
    m_shade->show();
    m_shade->raise();
}

void ScreenshotFlow::showSavedTip()
{
    const QPoint centre = ProjectedScreen::geometry().center();
    m_saveTip->setGeometry(centre.x() - 150, centre.y() - 30, 150, 30);
    m_saveTip->showTip(QStringLiteral("11"), kSavedTipMs);
}

void ScreenshotFlow::close()
{
    m_shade->stopMarking();
    m_shade->hide();
}

void ScreenshotFlow::openFolder()
{
    // The user is told which folder, to open it by other means.
    const QString folder = ScreenshotFolder::path(m_services.config()->settingConfig());
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        emit signal_failed(tr("The screenshot folder %1 could not be opened")
                               .arg(QDir::toNativeSeparators(folder)));
}
