#include "ScreenClaims.h"

#include "DesktopProbe.h"
#include "DriverClient.h"

#include <QJsonArray>
#include <QTest>

#include <cmath>

namespace {

int distance(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

// The share of the pixels of two pictures of one size that are alike, of about 40000
// pixels spread evenly over them; only the opaque pixels of the first count.
double alike(const QImage& first, const QImage& second)
{
    if (first.isNull() || first.size() != second.size())
        return 0;
    const QImage a = first.convertToFormat(QImage::Format_ARGB32);
    const int step = qMax(1, int(std::sqrt(double(a.width()) * a.height() / 40000)));
    int same = 0;
    int all = 0;
    for (int y = 0; y < a.height(); y += step) {
        for (int x = 0; x < a.width(); x += step) {
            const QColor pixel = a.pixelColor(x, y);
            if (pixel.alpha() < 255)
                continue;
            same += distance(pixel, second.pixelColor(x, y)) < 24;
            ++all;
        }
    }
    return all == 0 ? 0 : double(same) / all;
}

} // namespace

ScreenClaims::ScreenClaims(DriverClient& driver)
    : m_driver(driver)
{
}

QRect ScreenClaims::place(const QString& path)
{
    const QJsonArray geometry = m_driver.state(path).value("geometry").toArray();
    return QRect(geometry.at(0).toInt(), geometry.at(1).toInt(), geometry.at(2).toInt(),
                 geometry.at(3).toInt());
}

// The window a widget lies in is the longest start of its path that names a window.
bool ScreenClaims::waitExposed(const QString& path, int timeoutMs)
{
    QString window = path;
    while (!m_driver.state(window).contains("exposed") && window.contains('/'))
        window = window.section('/', 0, -2);
    return QTest::qWaitFor([&] { return m_driver.isExposed(window); }, timeoutMs);
}

QImage ScreenClaims::picture(const QRect& area)
{
    return screenPicture(area).convertToFormat(QImage::Format_RGB32);
}

QColor ScreenClaims::pixel(const QPoint& point)
{
    return screenPixel(point);
}

int ScreenClaims::pixelsNear(const QRect& area, const QColor& colour, int tolerance)
{
    const QImage shown = picture(area);
    int count = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            count += distance(shown.pixelColor(x, y), colour) < tolerance;
    }
    return count;
}

bool ScreenClaims::moves(const QString& path, int timeoutMs)
{
    if (!waitExposed(path, timeoutMs))
        return false;
    const QRect area = place(path);
    if (area.isEmpty())
        return false;
    const QImage first = picture(area);
    return QTest::qWaitFor([&] { return alike(first, picture(area)) < 0.9; }, timeoutMs);
}

bool ScreenClaims::showsAsPainted(const QString& path, const QMargins& inset, double share,
                                  int timeoutMs)
{
    if (!waitExposed(path, timeoutMs))
        return false;
    const QString name = QString("painted%1").arg(qHash(path));
    if (!m_driver.save(path, m_dir.path(), name, false))
        return false;
    const QRect area = place(path);
    const QRect inner = QRect(QPoint(0, 0), area.size()).marginsRemoved(inset);
    const QImage painted = QImage(m_dir.filePath(name + ".png")).copy(inner);
    return QTest::qWaitFor(
        [&] { return alike(painted, picture(inner.translated(area.topLeft()))) >= share; },
        timeoutMs);
}
