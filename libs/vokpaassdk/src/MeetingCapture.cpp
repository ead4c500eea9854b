#include "MeetingCapture.h"

#include "ScreenCapturerMagnifier.h"
#include "VokLogManage.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimerEvent>

#include <cstring>

namespace VokPaas {

MeetingCapture::MeetingCapture(QObject* parent, std::unique_ptr<ScreenCapturer> capturer)
    : QObject(parent)
    , m_capturer(capturer ? std::move(capturer) : std::make_unique<ScreenCapturerMagnifier>())
{
    m_state.capturer = m_capturer.get();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->size();
        m_state.rect = QRect(QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1));
    }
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
    // The capturer reuses its buffer at the next capture and the picture crosses a queued
    // connection, so the image gets its own copy: the one copy of this path.
    QImage image(header.width, header.height, QImage::Format_ARGB32);
    // 32-bit rows are packed in both the capturer's buffer and the image.
    if (image.isNull() || !pixels || header.bitCount != 32
        || qint64(header.sizeImage) < image.sizeInBytes()) {
        emit signal_getCaptrueImage(QImage());
        return;
    }
    std::memcpy(image.bits(), pixels, size_t(image.sizeInBytes()));
    emit signal_getCaptrueImage(image);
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
