#pragma once

#include "VokShadeBaseWidget.h"

#include <QImage>

class SettingConfig;
class VokScreenCapture;

// The shaded dialog over the whole screen that centres the capture panel on it, at 70%
// of the size it is given. Its shade lies over the screenshot itself, the screen as it was
// taken, so the screen beneath stays visible also where no compositing manager runs.
class VokMarkShadeWidget : public VokShadeBaseWidget
{
    Q_OBJECT

public:
    // The panel saves into the folder the settings name.
    explicit VokMarkShadeWidget(const SettingConfig* settings, QWidget* parent = nullptr);

    void setupCapture(int width, int height);
    void setCaptureImage(const QImage& image);
    void stopMarking();

    VokScreenCapture* capture() const;

signals:
    void signal_screenSaveFinished(const QString& file);
    void signal_screenSaveFailed(const QString& folder);
    void signal_screenQuit();

public slots:
    void slot_quitScreenCapture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VokScreenCapture* m_capture = nullptr;
    QImage m_screen;
};
