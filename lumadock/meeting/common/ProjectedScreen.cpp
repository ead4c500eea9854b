#include "ProjectedScreen.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

// How many points from the screen's start a window may end at, of an extent of points
// there: the fewest device pixels the toolkit gives as that extent hold it, and a window's
// place and size rounded each to device pixels can take one more at a scale that is not
// whole.
int pointsWithin(int points, qreal scale)
{
    const int pixels = int(std::ceil((points - 0.5) * scale));
    const int rounding = qFuzzyCompare(scale, qreal(qRound(scale))) ? 0 : 1;
    return int(std::floor((pixels - rounding) / scale));
}

} // namespace

QRect ProjectedScreen::geometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QRect ProjectedScreen::covered()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect();
    return withinDevicePixels(screen->geometry(), screen->geometry().topLeft(),
                              screen->devicePixelRatio());
}

QRect ProjectedScreen::available()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect();
    return withinDevicePixels(screen->availableGeometry(), screen->geometry().topLeft(),
                              screen->devicePixelRatio());
}

QRect ProjectedScreen::withinDevicePixels(const QRect& area, const QPoint& origin, qreal scale)
{
    QRect within = area;
    within.setRight(origin.x() + pointsWithin(area.right() + 1 - origin.x(), scale) - 1);
    within.setBottom(origin.y() + pointsWithin(area.bottom() + 1 - origin.y(), scale) - 1);
    return within;
}
