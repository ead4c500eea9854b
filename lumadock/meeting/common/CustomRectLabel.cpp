#include "CustomRectLabel.h"

#include <QChildEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr int kRing = 5;      // the ring's width inside the window
constexpr int kPenWidth = 10; // the pen is centred on the window's edge
const QColor kOrange(239, 129, 46);

} // namespace

CustomRectLabel::CustomRectLabel(QWidget* parent)
    : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_innerFrame = new QFrame(this);
    m_innerFrame->setObjectName(QStringLiteral("innerFrame"));
    m_innerFrame->setFixedSize(width() - 2 * kRing, height() - 2 * kRing);
    m_innerFrame->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kRing, kRing, kRing, kRing);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(m_innerFrame);
    updateMask();
}

void CustomRectLabel::setInnerLayout(QLayout* layout)
{
    m_innerFrame->setLayout(layout);
}

QFrame* CustomRectLabel::innerFrame() const
{
    return m_innerFrame;
}

void CustomRectLabel::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setPen(QPen(kOrange, kPenWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect());
}

// The inner frame keeps filling the inside of the ring when the window is given its
// size after construction, so what it holds is not cut off.
void CustomRectLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    m_innerFrame->setFixedSize(qMax(0, width() - 2 * kRing), qMax(0, height() - 2 * kRing));
    updateMask();
}

bool CustomRectLabel::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (watched == m_innerFrame) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType())
                child->installEventFilter(this);
        }
        break;
    case QEvent::ChildRemoved:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        updateMask();
        break;
    default:
        break;
    }
    return QLabel::eventFilter(watched, event);
}

// The ring plus every widget shown inside the inner frame.
void CustomRectLabel::updateMask()
{
    QRegion region(rect());
    region -= QRegion(rect().adjusted(kRing, kRing, -kRing, -kRing));
    const QPoint offset(kRing, kRing); // where the layout keeps the inner frame
    for (QObject* child : m_innerFrame->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && !widget->isHidden())
            region += widget->geometry().translated(offset);
    }
    setMask(region);
}
