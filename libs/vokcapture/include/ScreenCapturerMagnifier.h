#pragma once

#include "ScreenCapturer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CaptureBackend;
struct CaptureFrame;

// Captures the primary screen while leaving given windows out. When it cannot deliver
// a full picture it says so once through Callback::onCaptureFallback and from then on
// leaves every capture to the caller's own grab, until the next Start().
// GUI thread only. Owns its picture buffer and display resources, so it is not copyable.
class ScreenCapturerMagnifier : public ScreenCapturer
{
public:
    using FailureHook = std::function<void(const QString& message)>;

    // displayName: the display to capture; empty means the default one.
    explicit ScreenCapturerMagnifier(const QByteArray& displayName = QByteArray());
    ~ScreenCapturerMagnifier() override;

    ScreenCapturerMagnifier(const ScreenCapturerMagnifier&) = delete;
    ScreenCapturerMagnifier& operator=(const ScreenCapturerMagnifier&) = delete;

    bool Start(Callback* callback) override;
    void Capture(const QRect& rect) override;
    void SetExcludedWindow(WId window) override;
    void appendExcludedWindow(WId window) override;

    // Told the text of a set-up failure the user should see; the failure is logged anyway.
    // A missing display server or extension is only logged.
    void setFailureHook(FailureHook hook);

    // The windows given to appendExcludedWindow, each once, in the order given.
    QList<WId> excludedWindows() const;

private:
    bool CaptureImage(const QRect& rect);
    bool InitializeMagnifier();
    void OnCaptured(const CaptureFrame& frame);
    void applyExcludedWindows(const QList<WId>& windows);

    QByteArray m_displayName;
    std::unique_ptr<CaptureBackend> m_backend;
    WId m_excludedWindow = 0;
    std::vector<uint32_t> m_image;
    CaptureBitmapHeader m_header;
    bool m_initialised = false;
    Callback* m_callback = nullptr;
    bool m_captured = false;
    bool m_usable = false;
    QList<WId> m_excludedWindows;
    FailureHook m_failureHook;
};
