#pragma once

#include "app/DovServices.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QTimer>

class ScreenSaveTipWidget;
class VokMarkShadeWidget;

// A screenshot of the shared screen, one at a time: the screen as it is while another
// terminal projects, or the next picture screen capture delivers while this terminal
// projects, unless none comes in time. The picture opens on the shade, where the user
// writes notes on it and saves it; the saved tip then offers the screenshot folder.
// The shade and the tip are windows of their own, owned here.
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

    // Nothing while a screenshot is on the way or open. freedArea is where a window of the
    // program has just gone from the screen: what lies beneath is drawn again before the
    // screen is read.
    void take(bool projecting, const QRect& freedArea);
    // Opens image on the shade over the whole desktop.
    void show(const QImage& image);
    void showSavedTip();
    void close();
    void openFolder();

signals:
    // A step failed; text tells the user.
    void signal_failed(const QString& text);

private:
    void endWait();

    DovServices m_services;
    VokMarkShadeWidget* m_shade = nullptr;
    ScreenSaveTipWidget* m_saveTip = nullptr;
    QTimer m_timer{this};
    QMetaObject::Connection m_wait;
};
