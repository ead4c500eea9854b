#include "MeetingCapture.h"

#include "ScreenCapturerMagnifier.h"
#include "VokLogManage.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimerEvent>

#include <iterator>

namespace VokPaas {

MeetingCapture::MeetingCapture(QObject* parent, std::unique_ptr<ScreenCapturer> capturer)
    : QObject(parent)
    , m_capturer(capturer ? std::move(capturer) : std::make_unique<ScreenCapturerMagnifier>())
{
    m_state.capturer = m_capturer.get();
    // What is projected is the primary screen, wherever it lies on the desktop.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_state.rect = screen->geometry();
}

MeetingCapture::~MeetingCapture() = default;

void MeetingCapture::startCapture()
{
    if (!m_state.capturer->Start(this)) {
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("MeetingCapture::startCapture Start failed"));
        return;
    }
    m_started = true;
    restartTimer();
}

void MeetingCapture::stopCapture()
{
    if (m_timerId > 0) {
        killTimer(m_timerId);
        m_timerId = -1;
    }
}

void MeetingCapture::setCaptureInterval(int ms)
{
    if (ms <= 0) {
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("MeetingCapture::setCaptureInterval ignored interval %1").arg(ms));
        return;
    }
    if (ms == m_interval) {
        Vok::VokLogManage::instance()->info(
            QStringLiteral("MeetingCapture::setCaptureInterval the interval is the same"));
        return;
    }
    m_interval = ms;
    restartTimer();
}

void MeetingCapture::setExcludedWindow(const QList<unsigned int>& windows)
{
    Vok::VokLogManage::instance()->info(
        QStringLiteral("MeetingCapture::setExcludedWindow %1").arg(windows.size()));
    for (unsigned int window : windows) {
        if (m_excludedWindows.contains(window))
            continue;
        m_state.capturer->appendExcludedWindow(window);
        m_excludedWindows.append(window);
    }
}

int MeetingCapture::captureInterval() const
{
    return m_interval;
}
bool MeetingCapture::isCapturing() const
{
    return m_timerId > 0;
}
QList<unsigned int> MeetingCapture::excludedWindows() const
{
    return m_excludedWindows;
}
QRect MeetingCapture::captureRect() const
{
    return m_state.rect;
}

void MeetingCapture::restartTimer()
{
    if (m_timerId > 0)
        killTimer(m_timerId);
    m_timerId = startTimer(m_interval, Qt::CoarseTimer);
}

void MeetingCapture::timerEvent(QTimerEvent*)
{
    // A capturer that was never started has nobody to hand its picture to.
    if (!m_started)
        return;
    for (unsigned int window : qAsConst(m_excludedWindows))
        m_state.capturer->appendExcludedWindow(window);
    m_state.capturer->Capture(m_state.rect);
}

void MeetingCapture::onCaptured(const uint8_t* pixels, const CaptureBitmapHeader& header)
{
    const int width = header.width;
    const int height = header.height;
    // 32-bit rows are packed in the capturer's buffer.
    if (!pixels || width <= 0 || height <= 0 || header.bitCount != 32
        || qint64(header.sizeImage) < qint64(width) * height * 4) {
        emit signal_getCaptrueImage(QImage());
        return;
    }
    // The picture crosses a queued connection, after the capturer may have captured
    // again. A capturer that lends its buffer does not write it while the image lives.
    const QImage lent = m_state.capturer->sharedPicture();
    if (lent.constBits() == pixels && lent.format() == QImage::Format_ARGB32
        && lent.width() == width && lent.height() == height) {
        emit signal_getCaptrueImage(lent);
        return;
    }
    QImage& image = reusableImage(QSize(width, height));
    if (image.isNull()) {
        emit signal_getCaptrueImage(QImage());
        return;
    }
    // Otherwise the image gets its own copy, which also makes the unused fourth byte of
    // each pixel an opaque alpha.
    const auto* from = reinterpret_cast<const uint32_t*>(pixels);
    auto* to = reinterpret_cast<uint32_t*>(image.bits());
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i)
        to[i] = from[i] | 0xff000000u;
    emit signal_getCaptrueImage(image);
}

QImage& MeetingCapture::reusableImage(const QSize& size)
{
    // The images of the last ticks are still held by whoever received them; one that
    // nobody else holds any more is written again instead of allocating a new one.
    for (QImage& image : m_images) {
        if (image.size() == size && image.isDetached())
            return image;
    }
    m_nextImage = (m_nextImage + 1) % int(std::size(m_images));
    QImage& image = m_images[m_nextImage];
    image = QImage(size, QImage::Format_ARGB32);
    return image;
}

void MeetingCapture::onCaptureFallback(const QRect& rect)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QApplication* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!screen || !application || !QApplication::desktop()) {
        emit signal_getCaptrueImage(QImage());
        return;
    }
    const QPixmap pixmap = screen->grabWindow(QApplication::desktop()->winId(), rect.left(),
                                              rect.top(), rect.right() - rect.left() + 1,
                                              rect.bottom() - rect.top() + 1);
    emit signal_getCaptrueImage(pixmap.toImage().convertToFormat(QImage::Format_ARGB32));
}

} // namespace VokPaas
