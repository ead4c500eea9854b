#include "ScreenCapturerMagnifier.h"

#include "CaptureBackend.h"
#include "Log4Qt/Logger.h"
#include "VokLogManage.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <cmath>
#include <limits>

namespace {

Log4Qt::Logger* logger()
{
    return Vok::VokLogManage::instance()->moduleLogger(2);
}

// The largest count of device pixels that the toolkit rounds to a count of its own pixels
// at a scale.
int largestDeviceCount(int points, qreal scale)
{
    int pixels = int(std::floor((points + 0.5) * scale));
    while (pixels > 0 && qRound(pixels / scale) != points)
        --pixels;
    return pixels;
}

// A screen's own pixels on the desktop. The toolkit keeps a screen's top-left corner in
// device pixels and gives its size in its own pixels, rounded at the screen's scale: the
// device size is the largest that rounds to it, cut where another screen begins beside or
// beneath it and at the edge of the desktop.
QRect devicePixels(const QScreen& screen, const QRect& desktop)
{
    const QRect points = screen.geometry();
    const qreal scale = screen.devicePixelRatio();
    QRect pixels(points.topLeft(), QSize(largestDeviceCount(points.width(), scale),
                                         largestDeviceCount(points.height(), scale)));
    for (const QScreen* other : screen.virtualSiblings()) {
        if (other == &screen)
            continue;
        const QPoint corner = other->geometry().topLeft();
        const QSize size = other->geometry().size() * other->devicePixelRatio();
        const bool level = corner.y() <= pixels.bottom()
                           && corner.y() + size.height() > pixels.top();
        const bool aligned = corner.x() <= pixels.right()
                             && corner.x() + size.width() > pixels.left();
        if (level && corner.x() > pixels.left() && corner.x() <= pixels.right())
            pixels.setRight(corner.x() - 1);
        if (aligned && corner.y() > pixels.top() && corner.y() <= pixels.bottom())
            pixels.setBottom(corner.y() - 1);
    }
    return pixels.intersected(desktop);
}

QString rectText(const QRect& rect)
{
    return QStringLiteral("%1x%2+%3+%4")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.x())
        .arg(rect.y());
}

} // namespace

ScreenCapturerMagnifier::ScreenCapturerMagnifier(const QByteArray& displayName)
    : m_displayName(displayName)
{
}

ScreenCapturerMagnifier::~ScreenCapturerMagnifier() = default;

bool ScreenCapturerMagnifier::Start(Callback* callback)
{
    logger()->debug(QStringLiteral("capture start"));
    m_callback = callback;
    m_usable = true;
    if (m_initialised)
        return true;
    return InitializeMagnifier();
}

void ScreenCapturerMagnifier::Capture(const QRect& rect)
{
    if (!m_callback)
        return; // not started: nobody to tell
    if (m_initialised && m_usable) {
        CaptureImage(rect);
        // The held picture may come from an earlier capture.
        if (m_image && m_header.width >= rect.width() && m_header.height >= rect.height()) {
            m_callback->onCaptured(m_image, m_header);
            return;
        }
        m_usable = false;
        const QScreen* screen = QGuiApplication::primaryScreen();
        logger()->warn(
            QStringLiteral("capture: no picture for the rectangle %1 (the primary screen "
                           "is %2, %3 device pixels), the caller grabs from now on")
                .arg(rectText(rect), screen ? rectText(screen->geometry()) : QString(),
                     screen && m_backend ? rectText(devicePixels(*screen, m_backend->desktop()))
                                         : QString()));
    }
    m_callback->onCaptureFallback(rect);
}

void ScreenCapturerMagnifier::SetExcludedWindow(WId window)
{
    m_excludedWindow = follow(window);
    if (window && m_initialised)
        applySingle();
}

void ScreenCapturerMagnifier::appendExcludedWindow(WId window)
{
    if (!m_excludedWindows.contains(window)) {
        m_excludedWindows.append(window);
        m_excludedList.push_back(follow(window));
    }
    if (!m_excludedWindows.isEmpty() && m_initialised)
        m_filter = Filter::List;
}

QImage ScreenCapturerMagnifier::sharedPicture() const
{
    return m_image ? m_picture : QImage();
}

void ScreenCapturerMagnifier::setFailureHook(FailureHook hook)
{
    m_failureHook = std::move(hook);
}

QList<WId> ScreenCapturerMagnifier::excludedWindows() const
{
    return m_excludedWindows;
}

bool ScreenCapturerMagnifier::CaptureImage(const QRect& rect)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || rect != screen->geometry())
        return false;
    m_captured = false;
    applyExcludedWindows();
    // The screen's own pixels, all of them: on a scaled desktop the geometry counts
    // logical pixels, from the same corner.
    const QRect pixels = devicePixels(*screen, m_backend->desktop());
    CaptureFrame frame;
    if (!m_backend->grab(pixels, &frame)) {
        // The backend may have replaced the buffer the held picture lay in.
        m_image = nullptr;
        m_picture = QImage();
        return false;
    }
    OnCaptured(frame);
    return m_captured;
}

bool ScreenCapturerMagnifier::InitializeMagnifier()
{
    CaptureBackend::Opened opened = CaptureBackend::open(m_displayName);
    if (!opened.backend) {
        logger()->error(opened.message);
        if (opened.error == CaptureBackend::OpenError::Failed && m_failureHook)
            m_failureHook(opened.message);
        return false;
    }
    m_backend = std::move(opened.backend);
    m_initialised = true;
    if (m_excludedWindow.id)
        applySingle();
    else if (!m_excludedWindows.isEmpty())
        m_filter = Filter::List;
    return true;
}

void ScreenCapturerMagnifier::OnCaptured(const CaptureFrame& frame)
{
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0 || frame.bitsPerPixel != 32
        || frame.bytesPerLine != frame.width * 4
        || size_t(frame.width) * size_t(frame.height) > std::numeric_limits<uint32_t>::max() / 4)
        return;
    m_image = frame.pixels;
    m_picture = frame.image;
    m_header = CaptureBitmapHeader();
    m_header.size = sizeof(CaptureBitmapHeader);
    m_header.width = frame.width;
    m_header.height = frame.height;
    m_header.planes = 1;
    m_header.bitCount = 32;
    m_header.compression = 0;
    m_header.sizeImage = uint32_t(size_t(frame.width) * size_t(frame.height) * 4);
    m_captured = true;
}

void ScreenCapturerMagnifier::applySingle()
{
    m_filter = Filter::Single;
    m_singleFilter = m_excludedWindow;
}

void ScreenCapturerMagnifier::applyExcludedWindows()
{
    // Filled in place: steady capturing allocates nothing here.
    m_liveIds.clear();
    if (m_filter == Filter::Single) {
        m_liveIds.push_back(liveId(m_singleFilter));
    } else if (m_filter == Filter::List) {
        for (Excluded& excluded : m_excludedList)
            m_liveIds.push_back(liveId(excluded));
    }
    m_backend->setExcludedWindows(m_liveIds);
}

ScreenCapturerMagnifier::Excluded ScreenCapturerMagnifier::follow(WId id)
{
    Excluded excluded;
    excluded.id = id;
    if (!id || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return excluded;
    const QWindowList windows = QGuiApplication::allWindows();
    for (QWindow* window : windows) {
        // handle() first: winId() would create a native window for one that has none.
        if (window->handle() && window->winId() == id) {
            excluded.followed = true;
            excluded.window = window;
            excluded.type = window->type();
            excluded.transientParent = window->transientParent();
            excluded.hadTransientParent = window->transientParent() != nullptr;
            break;
        }
    }
    return excluded;
}

WId ScreenCapturerMagnifier::liveId(Excluded& excluded)
{
    if (!excluded.followed)
        return excluded.id;
    if (!excluded.window && excluded.type == Qt::ToolTip) {
        // Qt deletes a tool tip when it hides and makes a new one for the next tip: a live
        // tool tip for the same parent takes the old one's place. allWindows() shares
        // Qt's own list, so looking costs no allocation.
        const QWindowList windows = QGuiApplication::allWindows();
        for (QWindow* window : windows) {
            if (window->handle() && window->type() == excluded.type
                && window->transientParent() == excluded.transientParent.data()
                && (window->transientParent() != nullptr) == excluded.hadTransientParent) {
                excluded.window = window;
                break;
            }
        }
    }
    // A window without a native window shows nothing to leave out.
    QWindow* window = excluded.window.data();
    return window && window->handle() ? window->winId() : 0;
}
