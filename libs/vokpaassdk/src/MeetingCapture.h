#pragma once

#include "vokpaassdk_export.h"
#include "IXCaptureThread.h"
#include "ScreenCapturer.h"

#include <QImage>
#include <QList>
#include <QObject>

#include <memory>

namespace VokPaas {

// Paces the capture of the primary screen while this terminal projects: a coarse timer
// asks the capturer for a picture on every tick, and each picture leaves by
// signal_getCaptrueImage as an image whose pixels stay as they are while it lives: the
// capturer's own buffer when it lends it, else a copy the image owns. GUI thread only.
class VOKPAASSDK_AUTOTEST_EXPORT MeetingCapture : public QObject, public ScreenCapturer::Callback
{
    Q_OBJECT

public:
    // Captures with capturer; a ScreenCapturerMagnifier when none is given.
    explicit MeetingCapture(QObject* parent = nullptr,
                            std::unique_ptr<ScreenCapturer> capturer = nullptr);
    ~MeetingCapture() override;

    void startCapture();
    void stopCapture();
    // Values of 0 or less are ignored.
    void setCaptureInterval(int ms);
    // Adds the handles not yet excluded; handles are never removed.
    void setExcludedWindow(const QList<unsigned int>& windows);

    int captureInterval() const;
    bool isCapturing() const;
    QList<unsigned int> excludedWindows() const;
    QRect captureRect() const;

signals:
    void signal_getCaptrueImage(QImage image);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void onCaptured(const uint8_t* pixels, const CaptureBitmapHeader& header) override;
    void onCaptureFallback(const QRect& rect) override;
    void restartTimer();
    // An image of size whose pixels only this object holds.
    QImage& reusableImage(const QSize& size);

    std::unique_ptr<ScreenCapturer> m_capturer;
    IXCaptureThread m_state;
    QList<unsigned int> m_excludedWindows;
    int m_interval = 60;
    int m_timerId = -1;
    bool m_started = false;
    QImage m_images[3];
    int m_nextImage = 0;
};

} // namespace VokPaas
