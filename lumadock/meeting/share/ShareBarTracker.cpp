/*
 * Shows, places and hides the share bar around the floating ball by filtering both widgets'
 * events. Hovering the ball places the bar beside it and shows it. Leaving the ball or the bar
 * starts one shared timer whose timeout hides the bar; entering the ball or the bar, or the bar
 * hiding, stops it. barGeometry places the bar in screen-relative coordinates, and placeBar then
 * fits it into the available area.
 */
#include "ShareBarTracker.h"

#include "common/ProjectedScreen.h"
#include "share/MeetingShareBallWidget.h"
#include "share/MeetingShareWlg.h"

#include "VokWindowPlacement.h"

#include <QEvent>

namespace {

// The default delay between the pointer leaving and the bar hiding; setHideInterval changes it.
constexpr int kHideMs = 1500;

} // namespace

ShareBarTracker::ShareBarTracker(MeetingShareBallWidget* ball, MeetingShareWlg* bar,
                                 QObject* parent)
    : QObject(parent)
    , m_ball(ball)
    , m_bar(bar)
{
    m_hideTimer.setObjectName(QStringLiteral("barHideTimer"));
    m_hideTimer.setInterval(kHideMs);
    connect(&m_hideTimer, &QTimer::timeout, this, &ShareBarTracker::hideBar);
    m_ball->installEventFilter(this);
    m_bar->installEventFilter(this);
}

QRect ShareBarTracker::barGeometry(const QRect& ball, const QSize& bar, const QSize& desktop)
{
    const int w = bar.width();
    const int h = bar.height() - 26;
    const int x = ball.x();
    const int y = ball.y();
    // The bar starts at the ball's left edge unless it would run off the right side; then it ends
    // at the desktop's right edge.
    const int besideLeft = x + w < desktop.width() ? x : desktop.width() - w;
    int left = besideLeft;
    int top = 0;
    // Below the ball, overlapping it by 32, if there is room; else above it if there is room; else
    // beside it, centred on the ball's top. With a 1920 x 1080 desktop, a 60 x 60 ball at (100,
    // 900) and a 400 x 626 bar, h is 600, so the bar goes above at (100, 300).
    if (y + ball.height() + h < desktop.height()) {
        top = y + ball.height() - 32;
    } else if (y >= h) {
        top = y - h;
    } else {
        top = y + h / 2 < desktop.height() ? y - h / 2 : desktop.height() - h;
        if (top < 1)
            top = 8;
        left = x + ball.width() + w < desktop.width() ? x + ball.width() : x - w;
    }
    return QRect(left, top, w, h);
}

// Beside the ball, and then within the screen's available area, as every window.
void ShareBarTracker::placeBar()
{
    const QRect area = ProjectedScreen::available();
    // The height is fitted first, so the size read below is the fitted one.
    m_bar->fitHeight(area.height());
    const QRect screen = ProjectedScreen::geometry();
    // The ball's rectangle is made screen-relative and the result moved back, so placement also
    // holds on a screen that is not at the origin.
    const QRect beside = barGeometry(m_ball->geometry().translated(-screen.topLeft()),
                                     m_bar->size(), screen.size())
                             .translated(screen.topLeft());
    m_bar->move(
        VokWindowPlacement::placed(QRect(beside.topLeft(), m_bar->size()), area, area).topLeft());
}

void ShareBarTracker::setHideInterval(int ms)
{
    m_hideTimer.setInterval(ms);
}

void ShareBarTracker::hideBar()
{
    m_bar->hide();
    m_hideTimer.stop();
}

void ShareBarTracker::toggleBar(bool open)
{
    if (open) {
        placeBar();
        m_bar->show();
    } else if (m_bar->isVisible()) {
        m_bar->hide();
    }
}

// The pointer leaving the ball or the bar as it goes (hidden with the overlay) starts no
// hiding, and a hiding still to come ends with the bar hidden: the bar shown again with the
// overlay stays until the pointer leaves it.
bool ShareBarTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ball) {
        if (event->type() == QEvent::Enter) {
            m_ball->setLook(2);
            placeBar();
            m_hideTimer.stop();
            m_bar->show();
        } else if (event->type() == QEvent::Leave && m_ball->isVisible()) {
            m_hideTimer.start();
        }
    } else if (watched == m_bar) {
        if (event->type() == QEvent::Leave && m_bar->isVisible())
            m_hideTimer.start();
        else if ((event->type() == QEvent::Enter || event->type() == QEvent::Hide)
                 && m_hideTimer.isActive())
            m_hideTimer.stop();
    }
    return QObject::eventFilter(watched, event);
}
