#pragma once

#include "app/DovServices.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <memory>

class ScreenSaveTipWidget;
class VokScreenRepaint;
class VokMarkShadeWidget;

namespace Vok {
class VokGraphicsMark;
}

// A screenshot of the shared screen, one at a time: the screen as it is while another
// terminal projects, without the share bar, or the next picture screen capture delivers
// while this terminal projects, unless none comes in time, with the marks drawn over it. A window
// manager takes the hidden bar's frame away in its own time, and the frame may go on showing the
// bar until then; a compositing manager draws the screen again where the bar was in its own time
// too: the screen is read once the frame is gone and the screen drawn again there. The
// picture opens on the shade, where the user writes notes on it and saves it; the saved
// tip then offers the screenshot folder. The shade and the tip are windows of their own,
// owned here.
class ScreenshotFlow : public QObject
{
    Q_OBJECT

public:
    explicit ScreenshotFlow(const DovServices& services, QObject* parent = nullptr);
    ~ScreenshotFlow() override;

    VokMarkShadeWidget* shade() const;
    ScreenSaveTipWidget* saveTip() const;
    // How long a screenshot waits for the next captured picture while projecting.
    void setTimeout(int ms);

    // Hides the share bar, which no screenshot shows, and takes one; nothing while a
    // screenshot is on the way or open.
    void take(bool projecting, QWidget* bar);
    // The marks on the shared screen, which screen capture leaves out of the pictures it
    // takes while this terminal projects.
    void setMarks(Vok::VokGraphicsMark* marks);
    // Opens a picture screen capture took while this terminal projects on the shade over the
    // whole desktop, with the marks the screen shows drawn over it.
    void show(const QImage& image);
    void showSavedTip();
    void close();
    void openFolder();

signals:
    // A step failed; text tells the user.
    void signal_failed(const QString& text);

private:
    void open(const QImage& image);
    QImage withMarks(const QImage& picture) const;
    void endWait();
    // Reads the screen once the hidden bar's frame has gone from it and the screen has been
    // drawn again where the bar was, or after a while.
    void grabWhenFrameGone();

    DovServices m_services;
    VokMarkShadeWidget* m_shade = nullptr;
    ScreenSaveTipWidget* m_saveTip = nullptr;
    QPointer<Vok::VokGraphicsMark> m_marks;
    QTimer m_timer{this};
    QMetaObject::Connection m_wait;
    // The bar hidden, where it lay before, and since when the screen waits for its frame to go.
    QPointer<QWidget> m_bar;
    QRect m_freedArea;
    QElapsedTimer m_waitingForFrame;
    QTimer m_frameTimer{this};
    // What the screen drew since the bar's frame was last seen, and what the last look at
    // the frame found.
    enum class Frame { NotLooked, Shown, Gone };
    std::unique_ptr<VokScreenRepaint> m_repaint;
    Frame m_frame = Frame::NotLooked;
};
