#include "VokGLVideoRender.h"

#include "RenderNoticeEvent.h"
#include "RenderSurface.h"
#include "VideoRenderCallback.h"
#include "VideoRenderModule.h"
#include "VokLogManage.h"
#include "WindowPresenter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QPainter>
#include <QScreen>
#include <QThread>

namespace Vok {

namespace {

const QEvent::Type kPresentedEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kShownEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
std::atomic<int> g_moduleCount{0};

const char* const kPausedText = "对方暂停了桌面投影，请等待对方恢复";
const char* const kWaitingText = "投影数据接收中...";
constexpr int kLargestPointSize = 30;
constexpr int kMaxPictureSide = 16384;

} // namespace

std::atomic<int> VokGLVideoRender::m_iStreamId{0};

VokGLVideoRender::VokGLVideoRender(QWidget* parent, Qt::WindowFlags flags)
    : VokGLVideoRender(std::make_shared<RenderSurface>(), nullptr, parent, flags)
{
}

VokGLVideoRender::VokGLVideoRender(std::shared_ptr<RenderSurface> surface,
                                   ModuleFactory createModule, QWidget* parent,
                                   Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_surface(std::move(surface))
    , m_createModule(std::move(createModule))
    , m_streamIdentity(newStreamId())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_surface->setClientGeometry(nativeGeometry());
    m_surface->setPresentListener([this] { notifyPresented(); });
    m_surface->setShownListener([this] { notifyShown(); });
    watchAncestors();
}

VokGLVideoRender::~VokGLVideoRender()
{
    std::unique_ptr<VideoRenderModule> module;
    {
        // Waits for a picture being handed in; later ones find the widget going.
        std::lock_guard<std::mutex> feed(m_feedMutex);
        m_destroying = true;
        module = std::move(m_module);
        m_stream = nullptr;
    }
    if (module) {
        module->StopRender(uint32_t(m_streamIdentity));
        module->DeleteIncomingRenderStream(uint32_t(m_streamIdentity));
    }
    // Ends the renderer's threads before the surface goes; a surface that someone else
    // still holds no longer calls back, nor shows anything in the window that goes now.
    module.reset();
    m_surface->setPresentListener(nullptr);
    m_surface->setShownListener(nullptr);
    m_surface->setPresenter(nullptr);
}

int VokGLVideoRender::newStreamId()
{
    return ++m_iStreamId;
}

int VokGLVideoRender::streamId() const
{
    return m_streamIdentity;
}

bool VokGLVideoRender::initVideoRender(int, int)
{
    if (!m_module)
        makeModule(WindowPresenter::create(window()->winId(), nativeGeometry()));
    return true;
}

void VokGLVideoRender::makeModule(std::unique_ptr<WindowPresenter> presenter)
{
    if (m_module)
        return;
    const int moduleId = ++g_moduleCount;
    QScreen* screen = QGuiApplication::primaryScreen();
    m_surface->setRefreshRate(screen ? qRound(screen->refreshRate()) : 0);
    m_surface->setClientGeometry(nativeGeometry());
    // Where the platform allows, pictures go straight into the native window the widget
    // lies in from the renderer's thread; elsewhere the widget paints each one.
    m_surface->setPresenter(std::move(presenter));
    m_module.reset(m_createModule
                       ? m_createModule(moduleId, m_surface.get())
                       : CreateVideoRenderModule(moduleId, m_surface.get(), false, kRenderDefault));
    m_module->SetKeepAspectRatio(1);
    m_stream = m_module->AddIncomingRenderStream(uint32_t(m_streamIdentity), 0, 0.0f, 0.0f, 1.0f,
                                                 1.0f);
}

void VokGLVideoRender::requestModule()
{
    if (m_moduleRequested.exchange(true))
        return;
    // The module and its surface belong to the GUI thread; pictures are dropped until then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Made before the lock the pictures take: making it waits for the server and runs
            // the event loop meanwhile, where a stop or clear queued behind this takes it.
            std::unique_ptr<WindowPresenter> presenter =
                m_module ? nullptr : WindowPresenter::create(window()->winId(), nativeGeometry());
            std::lock_guard<std::mutex> feed(m_feedMutex);
            if (!m_destroying)
                makeModule(std::move(presenter));
        },
        Qt::QueuedConnection);
}

bool VokGLVideoRender::readyForPictureLocked(int width, int height)
{
    if (m_destroying || !m_visible || m_stopped)
        return false;
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return false;
    if (!m_stream) {
        if (QThread::currentThread() != thread()) {
            requestModule();
            return false;
        }
        initVideoRender(width, height);
        if (!m_stream)
            return false;
    }
    m_module->StartRender(uint32_t(m_streamIdentity));
    return true;
}

void VokGLVideoRender::queuePictureLocked()
{
    m_hasFrame = true;
    // The stream takes the pixels by swapping buffers with a pooled frame.
    m_stream->RenderFrame(uint32_t(m_streamIdentity), m_frame);
}

void VokGLVideoRender::setYUVData(const unsigned char* y, const unsigned char* u,
                                  const unsigned char* v, int width, int height)
{
    if (!y || !u || !v)
        return;
    std::lock_guard<std::mutex> feed(m_feedMutex);
    if (!readyForPictureLocked(width, height))
        return;
    const int half = (width + 1) / 2;
    const int chroma = half * ((height + 1) / 2);
    if (m_frame.CreateFromPlanes(width * height, y, chroma, u, chroma, v, width, height, width,
                                 half, half)
        < 0)
        return;
    queuePictureLocked();
}

void VokGLVideoRender::setFrame(const webrtc::I420VideoFrame* frame)
{
    if (!frame)
        return;
    std::lock_guard<std::mutex> feed(m_feedMutex);
    if (!readyForPictureLocked(frame->Width(), frame->Height()))
        return;
    if (m_frame.CopyFrom(*frame) < 0)
        return;
    queuePictureLocked();
}

void VokGLVideoRender::stop(bool stopped)
{
    {
        std::lock_guard<std::mutex> feed(m_feedMutex);
        m_stopped = stopped;
        // The paused text is the widget's own painting.
        m_surface->setShown(!stopped);
        if (m_module) {
            const uint32_t id = uint32_t(m_streamIdentity);
            if (stopped)
                VokLogManage::instance()->debug(
                    QStringLiteral("stopRender : %1").arg(m_module->StopRender(id)));
            else
                VokLogManage::instance()->debug(
                    QStringLiteral("StartRender : %1").arg(m_module->StartRender(id)));
        }
    }
    repaint();
    emit signal_shownChanged();
}

void VokGLVideoRender::setFullScreen(bool fullScreen)
{
    m_fullScreen = fullScreen;
}

void VokGLVideoRender::clear()
{
    std::lock_guard<std::mutex> feed(m_feedMutex);
    if (m_module)
        m_module->StopRender(uint32_t(m_streamIdentity));
    m_hasFrame = false;
    m_stopped = false;
    // Nothing of the old stream shows again before the next picture. Where pictures went
    // straight into the window, the widget's own painting shows again and is brought up
    // to date.
    m_surface->clearPresented();
    m_surface->setShown(true);
    if (m_surface->presentsToWindow())
        update();
    notifyShown();
}

void VokGLVideoRender::notifyPresented()
{
    // Called on the rendering thread: one pending repaint at a time.
    if (!m_updatePending.exchange(true))
        QCoreApplication::postEvent(this, new RenderNoticeEvent(kPresentedEvent));
}

void VokGLVideoRender::notifyShown()
{
    // Any thread: one pending signal at a time, and none while nobody listens.
    static const QMetaMethod shownChanged = QMetaMethod::fromSignal(
        &VokGLVideoRender::signal_shownChanged);
    if (isSignalConnected(shownChanged) && !m_shownPending.exchange(true))
        QCoreApplication::postEvent(this, new RenderNoticeEvent(kShownEvent));
}

bool VokGLVideoRender::event(QEvent* event)
{
    if (event->type() == kPresentedEvent) {
        m_updatePending = false;
        update();
        return true;
    }
    if (event->type() == kShownEvent) {
        m_shownPending = false;
        emit signal_shownChanged();
        return true;
    }
    if (event->type() == QEvent::ParentChange) {
        watchAncestors();
        m_surface->setParentWindow(window()->internalWinId());
        placeOnSurface();
    } else if (event->type() == QEvent::WinIdChange && isWindow()) {
        m_surface->setParentWindow(internalWinId());
    }
    return QWidget::event(event);
}

bool VokGLVideoRender::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        placeOnSurface();
        break;
    case QEvent::ParentChange:
        watchAncestors();
        m_surface->setParentWindow(window()->internalWinId());
        placeOnSurface();
        break;
    case QEvent::WinIdChange:
        // The toolkit made the window a new native window; the picture's goes with it.
        if (watched == window())
            m_surface->setParentWindow(window()->internalWinId());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void VokGLVideoRender::watchAncestors()
{
    for (const QPointer<QWidget>& ancestor : m_ancestors) {
        if (ancestor)
            ancestor->removeEventFilter(this);
    }
    m_ancestors.clear();
    for (QWidget* ancestor = isWindow() ? nullptr : parentWidget(); ancestor;
         ancestor = ancestor->isWindow() ? nullptr : ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        m_ancestors.emplace_back(ancestor);
    }
}

QRect VokGLVideoRender::nativeGeometry() const
{
    const qreal ratio = devicePixelRatioF();
    const QPoint place = isWindow() ? QPoint(0, 0) : mapTo(window(), QPoint(0, 0));
    return QRect(place * ratio, size() * ratio);
}

void VokGLVideoRender::placeOnSurface()
{
    m_surface->setClientGeometry(nativeGeometry());
}

void VokGLVideoRender::paintEvent(QPaintEvent* event)
{
    if (m_stopped)
        QWidget::paintEvent(event);
    // A picture that goes straight into the window is drawn there again too, so that a
    // repaint shows it at once.
    else if (m_hasFrame)
        m_surface->showAgain();
    QPainter painter(this);
    paintShown(painter, rect());
}

void VokGLVideoRender::paintShown(QPainter& painter, const QRect& target)
{
    if (!m_stopped && m_hasFrame) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const bool painted = m_surface->paint(painter, target);
        painter.restore();
        if (painted)
            return;
    }
    paintOwn(painter, target);
}

// The paused text while stopped, else the waiting text, centred on white.
void VokGLVideoRender::paintOwn(QPainter& painter, const QRect& target)
{
    const QString text = QString::fromUtf8(m_stopped ? kPausedText : kWaitingText);
    painter.save();
    painter.fillRect(target, Qt::white);
    painter.setPen(QColor(40, 180, 215, 255));
    QFont font(QStringLiteral("Microsoft YaHei"));
    const double limit = 0.9 * (target.right() - target.left() + 1);
    for (int pointSize = kLargestPointSize; pointSize >= 1; --pointSize) {
        font.setPointSize(pointSize);
        if (QFontMetrics(font).horizontalAdvance(text) <= limit) {
            painter.setFont(font);
            break;
        }
    }
    painter.drawText(target, Qt::AlignHCenter | Qt::AlignVCenter, text);
    painter.restore();
}

void VokGLVideoRender::resizeEvent(QResizeEvent* event)
{
    placeOnSurface();
    QWidget::resizeEvent(event);
}

void VokGLVideoRender::moveEvent(QMoveEvent* event)
{
    placeOnSurface();
    QWidget::moveEvent(event);
}

void VokGLVideoRender::showEvent(QShowEvent* event)
{
    m_visible = true;
    placeOnSurface();
    m_surface->setVisible(true);
    QWidget::showEvent(event);
}

void VokGLVideoRender::hideEvent(QHideEvent* event)
{
    m_visible = false;
    // The picture's window belongs to the native window, which may stay shown.
    m_surface->setVisible(false);
    QWidget::hideEvent(event);
}

} // namespace Vok
