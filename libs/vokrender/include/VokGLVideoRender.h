#pragma once

#include "vokrender_export.h"
#include "I420VideoFrame.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QPainter;
class RenderSurface;
class VideoRenderCallback;
class VideoRenderModule;
class WindowPresenter;

namespace Vok {

// Shows one video stream. Pictures handed in on any thread are copied into the widget's
// render stream, whose renderer draws into the widget's surface at the screen's own
// pixels. Where the platform allows (X11), the renderer's thread puts each picture
// straight into a window of its own over the widget's place in the native window the
// widget lies in, which moves, stacks and hides with that window; elsewhere the widget
// paints the last presented picture. Either way a repaint shows the last picture again at
// once. The waiting and paused texts are the widget's own painting. The widget itself
// needs no native window.
class VOKRENDER_EXPORT VokGLVideoRender : public QWidget
{
    Q_OBJECT

public:
    // Makes the render module of a widget, drawing into its surface.
    using ModuleFactory = std::function<VideoRenderModule*(int moduleId, RenderSurface* surface)>;

    explicit VokGLVideoRender(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // Draws into the given surface with a module made by createModule, for callers that
    // watch the surface or stand something in for the module.
    VokGLVideoRender(std::shared_ptr<RenderSurface> surface, ModuleFactory createModule,
                     QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~VokGLVideoRender() override;

    // One I420 picture, strides width, (width+1)/2, (width+1)/2; copied before returning.
    // Dropped while the widget is hidden or stopped, and until its render module exists.
    void setYUVData(const unsigned char* y, const unsigned char* u, const unsigned char* v,
                    int width, int height);
    // The same for a frame; the caller keeps it.
    void setFrame(const webrtc::I420VideoFrame* frame);
    void stop(bool stopped);
    void setFullScreen(bool fullScreen);
    virtual void clear();

    // The widget's stream id in its render module: 1 for the first widget, 2 for the next.
    int streamId() const;

    // Paints what the widget shows into target: the last picture, or the widget's own
    // painting (the waiting or paused text) while it shows none. For windows laid over the
    // widget that show its picture beneath their own drawing. GUI thread.
    void paintShown(QPainter& painter, const QRect& target);

signals:
    // What the widget shows changed: a new picture, or its own painting in place of one.
    // Sent on the GUI thread; pictures that follow each other quickly give one signal.
    void signal_shownChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static int newStreamId();
    bool initVideoRender(int width, int height);
    // Makes the module over the surface, pictures going into the window through presenter
    // where there is one.
    void makeModule(std::unique_ptr<WindowPresenter> presenter);
    // Whether the picture may go on into the stream; creates or asks for the module.
    bool readyForPictureLocked(int width, int height);
    void queuePictureLocked();
    void requestModule();
    void notifyPresented();
    void notifyShown();
    void paintOwn(QPainter& painter, const QRect& target);
    // The widget's place in the native window it lies in, in that window's pixels.
    QRect nativeGeometry() const;
    void placeOnSurface();
    // Watches the widgets between this one and its window, whose moves move it there.
    void watchAncestors();

    // Counts the widgets made; each takes the value its own increment reached.
    static std::atomic<int> m_iStreamId;

    std::shared_ptr<RenderSurface> m_surface;
    ModuleFactory m_createModule;
    std::unique_ptr<VideoRenderModule> m_module;
    VideoRenderCallback* m_stream = nullptr;
    std::atomic<bool> m_hasFrame{false};
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_visible{false};
    std::atomic<bool> m_moduleRequested{false};
    std::atomic<bool> m_updatePending{false};
    std::atomic<bool> m_shownPending{false};
    bool m_fullScreen = false;
    bool m_destroying = false;
    int m_streamIdentity;
    // Held for each picture handed in and by whatever changes the stream's state, so the
    // widget is never stopped, cleared or destroyed in the middle of a picture.
    std::mutex m_feedMutex;
    webrtc::I420VideoFrame m_frame;
    std::vector<QPointer<QWidget>> m_ancestors;
};

} // namespace Vok
