#pragma once

#include "vokcapture_export.h"
#include "ScreenCapturer.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CaptureBackend;
struct CaptureFrame;
class QWindow;

// Captures the primary screen while leaving given windows out. The rectangle asked for is
// the screen's geometry; the picture has all the screen's own pixels, also where the
// desktop is scaled and the geometry counts logical ones. When it cannot deliver
// a full picture it says so once through Callback::onCaptureFallback and from then on
// leaves every capture to the caller's own grab, until the next Start().
// A window of this program is followed by its QWindow: when Qt gives it a new native
// window, the new one is left out; a tool tip that Qt replaced by a new one for the same
// parent (a tip shown again) is followed to the new one. The picture handed to onCaptured is the
// capture's own buffer, not a copy, and is lent by sharedPicture(); its pixels are opaque
// (the fourth byte of each is 0xFF). GUI thread only. Owns its picture buffers and
// display resources, so it is not copyable.
class VOKCAPTURE_EXPORT ScreenCapturerMagnifier : public ScreenCapturer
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
    QImage sharedPicture() const override;

    // Told the text of a set-up failure the user should see; the failure is logged anyway.
    // A missing display server or extension is only logged.
    void setFailureHook(FailureHook hook);

    // The windows given to appendExcludedWindow, each once, in the order given.
    QList<WId> excludedWindows() const;

private:
    // An excluded window as given, and the program's own window it named, if any.
    struct Excluded
    {
        WId id = 0;
        bool followed = false;
        QPointer<QWindow> window;
        // What a tool tip's replacement has in common with it.
        Qt::WindowType type = Qt::Widget;
        QPointer<QWindow> transientParent;
        bool hadTransientParent = false;
    };
    enum class Filter { None, Single, List };

    bool CaptureImage(const QRect& rect);
    bool InitializeMagnifier();
    void OnCaptured(const CaptureFrame& frame);
    void applySingle();
    // Hands the backend the live ids of the windows the filter names.
    void applyExcludedWindows();
    static Excluded follow(WId id);
    static WId liveId(Excluded& excluded);

    QByteArray m_displayName;
    std::unique_ptr<CaptureBackend> m_backend;
    Excluded m_excludedWindow;
    const uint8_t* m_image = nullptr;
    // The same pixels, lent out; holding it keeps the backend from grabbing into them.
    QImage m_picture;
    CaptureBitmapHeader m_header;
    bool m_initialised = false;
    Callback* m_callback = nullptr;
    bool m_captured = false;
    bool m_usable = false;
    QList<WId> m_excludedWindows;
    std::vector<Excluded> m_excludedList;
    Filter m_filter = Filter::None;
    Excluded m_singleFilter;
    std::vector<WId> m_liveIds;
    FailureHook m_failureHook;
};
