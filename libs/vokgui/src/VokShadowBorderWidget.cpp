/*
 * A frameless translucent widget with an inner frame. Depending on its shadow type flags, it
 * paints a white rounded panel ringed by a fading grey shadow, a shade over its parent's area, or
 * both. The outer size is the frame's size plus fixed room on the sides and bottom and a taller
 * clear strip on top. The window mask is rebuilt whenever the size or type changes. When moving is
 * enabled, presses and moves drag the window by the cursor's travel.
 */
#include "VokShadowBorderWidget.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <iterator>

namespace {

constexpr int kSide = 6; // shadow room left, right and below the frame
constexpr int kTop = 32; // frame top; the upper 26 pixels stay transparent
constexpr int kLayoutTop = 26;
constexpr int kRadius = 6;
// One alpha per ring, from the ring on the panel's edge outward. Six rings fit the six pixels of
// side room, reaching to x = 1.
constexpr int kRingAlpha[] = {100, 60, 40, 20, 10, 4};
const QColor kShade(13, 32, 53, 102);

} // namespace

VokShadowBorderWidget::VokShadowBorderWidget(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, kLayoutTop, 0, 0);
    layout->setSpacing(0);
    m_centerFrame = new QFrame(this);
    m_centerFrame->setObjectName(QStringLiteral("centerFrame"));
    layout->addWidget(m_centerFrame);
}

QFrame* VokShadowBorderWidget::centerFrame() const
{
    return m_centerFrame;
}

void VokShadowBorderWidget::setCenterLayout(QLayout* layout)
{
    m_centerFrame->setLayout(layout);
}

void VokShadowBorderWidget::setCenterFrameFixSize(int w, int h)
{
    // Example: a 400 by 300 frame gives a 412 by 338 widget, with 6 pixels on each side, 32 on top
    // and 6 below.
    setFixedSize(w + 2 * kSide, h + kTop + kSide);
    m_centerFrame->setFixedSize(w, h);
    update();
}

void VokShadowBorderWidget::setBackgroundColor(const QString& colour)
{
    // Only this string overload also sets the window opacity. setBackGroundColr leaves the opacity
    // as it is.
    setWindowOpacity(0.95);
    m_centerFrame->setStyleSheet(
        QStringLiteral("QFrame#centerFrame{border-radius:4px;border:0px;background-color:") + colour
        + QStringLiteral(";}"));
}

void VokShadowBorderWidget::setBackGroundColr(const QColor& colour)
{
    // The colour's four components, alpha included, are written into a style sheet rgba() value.
    const QString rgba = QStringLiteral("rgba( %1 , %2, %3,%4 )")
                             .arg(colour.red())
                             .arg(colour.green())
                             .arg(colour.blue())
                             .arg(colour.alpha());
    m_centerFrame->setStyleSheet(
        QStringLiteral("QFrame#centerFrame{border-radius:4px;border:0px;background-color: %1 ;}")
            .arg(rgba));
}

void VokShadowBorderWidget::setShadowType(eShadowTypes type)
{
    m_shadowType = type;
    updateMask();
    update();
}

void VokShadowBorderWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

// The white frame as the window's mask: the shadow and the clear strip above the frame
// would show black on a desktop without a compositing manager. A shade over the parent's
// area and a widget inside another window keep no mask.
void VokShadowBorderWidget::updateMask()
{
    // The type is compared as a whole, so ShadowBorder combined with ParentShade also clears the
    // mask.
    if (!isWindow() || m_shadowType != ShadowBorder) {
        clearMask();
        return;
    }
    QPainterPath frame;
    // This is the same rounded rectangle paintEvent fills white, so only the panel stays on
    // screen. The rings outside it are cut away by the mask.
    frame.addRoundedRect(QRectF(kSide, kTop, width() - 2 * kSide, height() - kTop - kSide), kRadius,
                         kRadius);
    setMask(QRegion(frame.toFillPolygon().toPolygon()));
}

void VokShadowBorderWidget::setWindowMoveEnable(bool enable)
{
    m_moveEnabled = enable;
}

void VokShadowBorderWidget::paintEvent(QPaintEvent* event)
{
    {
        // The block ends the painter before the base class handles the event.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // testFlag lets both painting parts run when both flags are set.
        if (m_shadowType.testFlag(ShadowBorder)) {
            const int w = width() - 2 * kSide;
            const int h = height() - kTop - kSide;
            QPainterPath frame;
            frame.addRoundedRect(QRectF(kSide, kTop, w, h), kRadius, kRadius);
            painter.fillPath(frame, Qt::white);
            for (int i = 0; i < int(std::size(kRingAlpha)); ++i) {
                painter.setPen(QColor(187, 185, 186, kRingAlpha[i]));
                painter.drawRoundedRect(QRectF(kSide - i, kTop - i, w + 2 * i, h + 2 * i), kRadius,
                                        kRadius);
            }
        }
        if (m_shadowType.testFlag(ParentShade)) {
            QWidget* parent = parentWidget();
            QRect area;
            // Without a parent, the primary screen's geometry is used. With neither, the area
            // stays empty and the fill draws nothing.
            if (parent)
                area = parent->geometry();
            else if (QGuiApplication::primaryScreen())
                area = QGuiApplication::primaryScreen()->geometry();
            painter.fillRect(area, kShade);
        }
    }
    QWidget::paintEvent(event);
}

void VokShadowBorderWidget::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Each press records the global position that the next move is measured from.
    if (m_moveEnabled)
        m_lastPos = event->globalPos();
}

void VokShadowBorderWidget::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (m_moveEnabled)
        moveBy(event->globalPos());
}

void VokShadowBorderWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // The release applies the last bit of travel since the previous move.
    if (m_moveEnabled)
        moveBy(event->globalPos());
}

void VokShadowBorderWidget::moveBy(const QPoint& globalPos)
{
    // Example: a press at (100,100) followed by a move to (110,95) shifts the window by (10,-5).
    const QPoint offset = globalPos - m_lastPos;
    m_lastPos = globalPos;
    move(pos() + offset);
}
