#include "ScreenCapturerMagnifier.h"

#include "CaptureBackend.h"
#include "Log4Qt/Logger.h"
#include "VokLogManage.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstring>
#include <limits>

namespace {

Log4Qt::Logger* logger()
{
    return Vok::VokLogManage::instance()->moduleLogger(2);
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
        if (!m_image.empty() && m_header.width >= rect.width()
            && m_header.height >= rect.height()) {
            m_callback->onCaptured(reinterpret_cast<const uint8_t*>(m_image.data()), m_header);
            return;
        }
        m_usable = false;
        logger()->warn(
            QStringLiteral("capture: no picture for the rectangle, the caller grabs from now on"));
    }
    m_callback->onCaptureFallback(rect);
}

void ScreenCapturerMagnifier::SetExcludedWindow(WId window)
{
    m_excludedWindow = window;
    if (window && m_initialised)
        applyExcludedWindows({window});
}

void ScreenCapturerMagnifier::appendExcludedWindow(WId window)
{
    if (!m_excludedWindows.contains(window))
        m_excludedWindows.append(window);
    if (!m_excludedWindows.isEmpty() && m_initialised)
        applyExcludedWindows(m_excludedWindows);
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
    CaptureFrame frame;
    if (!m_backend->grab(rect, &frame))
        return false;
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
    if (m_excludedWindow)
        applyExcludedWindows({m_excludedWindow});
    else if (!m_excludedWindows.isEmpty())
        applyExcludedWindows(m_excludedWindows);
    return true;
}

void ScreenCapturerMagnifier::OnCaptured(const CaptureFrame& frame)
{
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0 || frame.bitsPerPixel != 32
        || frame.bytesPerLine / 4 < frame.width)
        return;
    const size_t width = size_t(frame.width);
    const size_t height = size_t(frame.height);
    if (width * height > std::numeric_limits<uint32_t>::max() / 4)
        return;

    m_image.resize(width * height);
    for (size_t y = 0; y < height; ++y) {
        uint32_t* row = m_image.data() + y * width;
        std::memcpy(row, frame.pixels + y * size_t(frame.bytesPerLine), width * 4);
        for (size_t x = 0; x < width; ++x)
            row[x] |= 0xff000000u; // the screen has no alpha: opaque
    }

    m_header = CaptureBitmapHeader();
    m_header.size = sizeof(CaptureBitmapHeader);
    m_header.width = frame.width;
    m_header.height = frame.height;
    m_header.planes = 1;
    m_header.bitCount = 32;
    m_header.compression = 0;
    m_header.sizeImage = uint32_t(width * height * 4);
    m_captured = true;
}

void ScreenCapturerMagnifier::applyExcludedWindows(const QList<WId>& windows)
{
    m_backend->setExcludedWindows(windows.toVector());
}
