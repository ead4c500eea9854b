/*
 * A single shared tip bubble shows text with an optional icon or animation over a background
 * picture, and hides when its timer fires. showTip and showMovieTip go through prepare, which
 * creates the instance on first use, switches it in or out of the overlay layers depending on
 * whether other layers are shown, and sets text and timer. place then positions and raises it.
 * When the last other layer hides, leaveLayers turns the bubble back into a managed window at the
 * same spot. The window mask follows the background picture's alpha.
 */
#include "VokShowTipWidget.h"

#include "VokOverlayLayer.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QSpacerItem>

// The one shared bubble. prepare creates it, and the destructor clears it so bubble() cannot
// return a deleted one.
VokShowTipWidget* VokShowTipWidget::m_showTipWidget = nullptr;

VokShowTipWidget::VokShowTipWidget(QWidget* parent)
    : QWidget(parent)
    , m_background(QStringLiteral(":/image/image/showtip_bg.png"))
{
    setupUi();
    m_timer.setObjectName(QStringLiteral("hideTimer"));
    // The timer hides the bubble after the time given to setTextInfo. It repeats, so the timeout
    // slot also stops it.
    connect(&m_timer, &QTimer::timeout, this, &VokShowTipWidget::slot_TimerShowTimeout);
    m_iconLabel->adjustSize();
    m_label->adjustSize();
    m_label->setStyleSheet(QStringLiteral("font: 14px Microsoft YaHei;color:#FFF;"));
    setAttribute(Qt::WA_TranslucentBackground);
}

VokShowTipWidget::~VokShowTipWidget()
{
    if (m_showTipWidget == this)
        m_showTipWidget = nullptr;
}

void VokShowTipWidget::setupUi()
{
    setObjectName(QStringLiteral("ShowTipWidget"));
    resize(300, 60);
    setWindowTitle(tr("Form"));
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto* inner = new QHBoxLayout();
    inner->setObjectName(QStringLiteral("horizontalLayout"));
    inner->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("iconLabel"));
    inner->addWidget(m_iconLabel);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    QFont font;
    font.setFamily(QStringLiteral("新宋体"));
    font.setWeight(50);
    font.setItalic(false);
    m_label->setFont(font);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setText(QCoreApplication::translate("ShowTipWidget", "信息提示"));
    inner->addWidget(m_label);
    inner->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(inner);
}

VokShowTipWidget* VokShowTipWidget::prepare(const QString& text, int ms, const QString& background)
{
    if (!m_showTipWidget) {
        m_showTipWidget = new VokShowTipWidget();
        m_showTipWidget->setWindowFlags(m_showTipWidget->windowFlags() | Qt::Tool
                                        | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                                        | Qt::WindowStaysOnTopHint);
        m_showTipWidget->setWindowModality(Qt::ApplicationModal);
        // Registered only on creation, so leaveLayers runs whenever any layer hides.
        VokOverlayLayer::whenALayerHides(m_showTipWidget, &VokShowTipWidget::leaveLayers);
    }
    VokShowTipWidget* tip = m_showTipWidget;
    // A managed window over the layers would be put beneath them again. Its flags change
    // while the server does not show it: a window shown as a layer, mapped, would never reach
    // the manager.
    QList<QWidget*> layers = VokOverlayLayer::shown();
    layers.removeOne(tip);
    // The bubble's kind changes only when it is wrong: a layer with no other layers shown, or a
    // managed window while others are. Example: other layers shown and the bubble not a layer
    // gives false == false, so it is hidden and adopted.
    if (layers.isEmpty() == VokOverlayLayer::isLayer(*tip)) {
        tip->hide();
        if (layers.isEmpty())
            VokOverlayLayer::release(*tip);
        else
            VokOverlayLayer::adopt(*tip, VokOverlayLayer::Keyboard::Never);
    }
    tip->setTextInfo(text, ms);
    // The width is fixed to the content's preferred width plus 40 pixels, so each new text resizes
    // the bubble.
    tip->setFixedWidth(tip->sizeHint().width() + 40);
    // An empty path keeps the picture from the last call or from the constructor.
    if (!background.isEmpty())
        tip->setBackground(background);
    return tip;
}

// A bubble shown as a layer that outlives the other layers is stacked by nobody any more:
// the manager would put each window it raises above it. It shows on as a managed window.
void VokShowTipWidget::leaveLayers()
{
    VokShowTipWidget* tip = m_showTipWidget;
    QList<QWidget*> layers = VokOverlayLayer::shown();
    layers.removeOne(tip);
    // Acts only when the bubble is visible, is a layer and no other layer remains shown.
    if (!tip->isVisible() || !VokOverlayLayer::isLayer(*tip) || !layers.isEmpty())
        return;
    // The position is saved before hiding and set again after release, so the bubble comes back
    // where it was.
    const QPoint at = tip->pos();
    tip->hide();
    VokOverlayLayer::release(*tip);
    tip->move(at);
    place(tip, QPoint());
}

void VokShowTipWidget::place(VokShowTipWidget* tip, const QPoint& centre)
{
    // A null point, (0,0), keeps the current position. Example: centre (500,300) with a 300 by 60
    // bubble gives a top-left of (350,270).
    if (!centre.isNull())
        tip->move(centre.x() - tip->width() / 2, centre.y() - tip->height() / 2);
    tip->show();
    tip->raise();
    tip->activateWindow();
}

void VokShowTipWidget::showTip(const QString& text, const QPoint& centre, int ms,
                               const QString& background, const QPixmap& icon)
{
    VokShowTipWidget* tip = prepare(text, ms, background);
    // The old animation is deleted first, so the label shows the pixmap.
    tip->clearMovie();
    tip->setIcon(icon);
    place(tip, centre);
}

void VokShowTipWidget::showMovieTip(const QString& text, const QPoint& centre, int ms,
                                    const QString& background, QMovie* movie)
{
    VokShowTipWidget* tip = prepare(text, ms, background);
    tip->setMovie(movie);
    place(tip, centre);
}

void VokShowTipWidget::hideTip()
{
    if (m_showTipWidget && m_showTipWidget->isVisible())
        m_showTipWidget->hide();
}

VokShowTipWidget* VokShowTipWidget::bubble()
{
    return m_showTipWidget;
}

void VokShowTipWidget::setTextInfo(const QString& text)
{
    // This overload translates the text and starts no timer, so the bubble stays until it is
    // hidden.
    m_label->setText(QCoreApplication::translate("VokShowTipWidget", text.toUtf8().constData()));
    show();
}

void VokShowTipWidget::setTextInfo(const QString& text, int ms)
{
    // Empty text changes nothing: the timer is not restarted and the previous text stays.
    if (text.isEmpty())
        return;
    // A running timer restarts, so the full ms counts from this call.
    m_timer.start(ms);
    m_label->setText(text);
    show();
}

void VokShowTipWidget::setBackground(const QString& path)
{
    m_background.load(path);
    // The mask is rebuilt from the new picture's alpha.
    updateMask();
}

void VokShowTipWidget::setIcon(const QPixmap& pixmap)
{
    m_iconLabel->setPixmap(pixmap);
}

// Replaces the shown animation; the bubble owns it from now on. Passing the movie
// already shown only restarts it.
void VokShowTipWidget::setMovie(QMovie* movie)
{
    if (m_iconLabel->movie() != movie)
        clearMovie();
    if (!movie)
        return;
    // With the bubble as its parent, the movie is deleted along with the bubble.
    movie->setParent(this);
    m_iconLabel->setMovie(movie);
    // Starting, stopping and starting again makes a movie that is already running begin again from
    // its first frame.
    movie->start();
    movie->stop();
    movie->start();
}

void VokShowTipWidget::clearMovie()
{
    QMovie* movie = m_iconLabel->movie();
    if (!movie)
        return;
    movie->stop();
    m_iconLabel->setMovie(nullptr);
    // The label drops the movie before the delete, so it keeps no pointer to freed memory.
    delete movie;
}

void VokShowTipWidget::slot_TimerShowTimeout()
{
    hide();
    m_timer.stop();
}

void VokShowTipWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // The picture is stretched over the whole widget, just as the mask scales it to size().
    painter.drawPixmap(rect(), m_background);
}

void VokShowTipWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

// Only the picture covers the desktop: where no compositing manager runs, the clear corners
// of a translucent window would show black.
void VokShowTipWidget::updateMask()
{
    if (m_background.isNull())
        clearMask();
    else
        setMask(QBitmap::fromImage(m_background.toImage().scaled(size()).createAlphaMask()));
}
