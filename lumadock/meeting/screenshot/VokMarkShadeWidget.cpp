/*
 * Builds the shade dialog around one capture panel laid edge to edge in its centre, passes the
 * panel's save signals straight on and turns its quit into signal_screenQuit. setupCapture sizes
 * the panel before setCaptureImage hands the picture both to the panel and to the shade's own
 * background. paintEvent draws that background under the shade the base class paints, and
 * stopMarking drops it again.
 */
#include "VokMarkShadeWidget.h"

#include "screenshot/VokScreenCapture.h"

#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

VokMarkShadeWidget::VokMarkShadeWidget(const SettingConfig* settings, QWidget* parent)
    : VokShadeBaseWidget(parent)
{
    setObjectName(QStringLiteral("VokMarkShadeWidget"));
    m_capture = new VokScreenCapture(settings, this);
    auto* layout = new QHBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_capture);
    setCenterLayout(layout);
    connect(m_capture, &VokScreenCapture::signal_quitScreenCapture, this,
            &VokMarkShadeWidget::slot_quitScreenCapture);
    connect(m_capture, &VokScreenCapture::signal_screenSaveFinished, this,
            &VokMarkShadeWidget::signal_screenSaveFinished);
    connect(m_capture, &VokScreenCapture::signal_screenSaveFailed, this,
            &VokMarkShadeWidget::signal_screenSaveFailed);
}

void VokMarkShadeWidget::setupCapture(int width, int height)
{
    // Each side is cut to 70% and truncated, so a 1920x1080 screen gives a 1344x756 panel.
    const int w = int(std::fabs(width * 0.7));
    const int h = int(std::fabs(height * 0.7));
    setCenterFixsize(w, h);
    m_capture->setCaptureSize(w, h);
}

void VokMarkShadeWidget::setCaptureImage(const QImage& image)
{
    // The whole picture is kept here as well, to be drawn stretched under the shade and not only
    // inside the panel.
    m_screen = image;
    m_capture->setCaptureImage(image);
    update();
}

void VokMarkShadeWidget::paintEvent(QPaintEvent* event)
{
    // After stopMarking the picture is null, and only the base class's shade is drawn.
    if (!m_screen.isNull()) {
        QPainter painter(this);
        painter.drawImage(rect(), m_screen);
    }
    VokShadeBaseWidget::paintEvent(event);
}

void VokMarkShadeWidget::stopMarking()
{
    m_capture->setMarking(false);
    m_screen = QImage();
}

VokScreenCapture* VokMarkShadeWidget::capture() const
{
    return m_capture;
}

void VokMarkShadeWidget::slot_quitScreenCapture()
{
    emit signal_screenQuit();
}
