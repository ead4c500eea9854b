#pragma once

#include "app/DovServices.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class CustomRectLabel;
class DovInfoPopupWidget;
class MeetingShareBallWidget;
class MeetingShareTopBarWidget;
class MeetingShareWlg;
class ScreenMarkSession;
class ScreenshotFlow;
class VokOverlayStack;
class VokShowTipWidget;
class QWidget;
class QWindow;

namespace Vok {
class VokGLVideoRender;
}

// The share overlay's windows, each a layer over the desktop that no window manager manages
// (VokOverlayLayer), stacked here alone: the orange frame with the screen-name strip, the floating
// ball, the share bar, the render widget with the received screen, the leave and apply prompts and
// the tip popup, made here and deleted with this object; beside them the settings dialog, the
// marks' canvas and the screenshot windows, which belong to others. It shows and hides
// them together, keeps them in their order above the marks with the ball on top, and
// names them to screen capture, which leaves them out.
class ShareOverlayWindows : public QObject
{
    Q_OBJECT

public:
    // The overlay's own window, never shown, spans the desktop; the windows centre on it.
    ShareOverlayWindows(QWidget* overlay, ScreenMarkSession* marks, ScreenshotFlow* screenshots,
                        const DovServices& services);
    ~ShareOverlayWindows() override;

    CustomRectLabel* frame() const;
    MeetingShareBallWidget* ball() const;
    MeetingShareWlg* bar() const;
    MeetingShareTopBarWidget* strip() const;
    Vok::VokGLVideoRender* render() const;
    DovInfoPopupWidget* leavePopup() const;
    DovInfoPopupWidget* applyPopup() const;
    // The ball shows while the overlay is in use.
    bool inUse() const;

    // The frame, the strip, the ball and the bar take the visibility, each raised; the
    // render widget shows only for watching. Hidden, the prompts, the tips and the
    // settings dialog go too. The canvas closes either way.
    void setShown(bool shown, bool watching);
    // The received screen came: the render widget shows, the frame and the ball above it.
    void showPicture();
    // Each window in its order, the marks above the picture, the dialogs and tips shown over
    // the overlay above them, the ball on top.
    void restack();
    // The marks' windows cover the desktop: the controls stay above them.
    void raiseAboveMarks();
    // A prompt or the screenshot shade is open in front of the received screen.
    bool promptShown() const;
    // Shown and raised at the centre of the desktop.
    void showCentred(QWidget* window);
    // The tip popup with its done icon, centred, for a while.
    void showDoneTip(const QString& text);
    // The settings dialog opens above the overlay on its first page, kept on top.
    void openSettings();
    // The native ids of the overlay's windows, the marks' and the screenshot windows (not
    // the render widget's), made first where they do not exist yet.
    QList<uint> excludedWindows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPictureBeneathMarks(bool show);
    void showDesktopBeneathMarks(bool show);
    void takeDesktopPicture(const QImage& picture);

    QWidget* m_overlay;
    ScreenMarkSession* m_marks;
    ScreenshotFlow* m_screenshots;
    DovServices m_services;
    CustomRectLabel* m_frame = nullptr;
    DovInfoPopupWidget* m_leavePopup = nullptr;
    DovInfoPopupWidget* m_applyPopup = nullptr;
    VokShowTipWidget* m_tipPopup = nullptr;
    QPointer<QWidget> m_settings;
    MeetingShareBallWidget* m_ball = nullptr;
    MeetingShareWlg* m_bar = nullptr;
    MeetingShareTopBarWidget* m_strip = nullptr;
    Vok::VokGLVideoRender* m_render = nullptr;
    VokOverlayStack* m_stack = nullptr;
    QTimer m_restackQueue;
    // The projected desktop as last captured, while the drawing surface shows it.
    QImage m_desktopPicture;
    bool m_desktopBeneathMarks = false;
};
