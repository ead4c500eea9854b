#include "ScreenClaims.h"

#include "DesktopProbe.h"
#include "DriverClient.h"
#include "X11WindowFrame.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QScreen>
#include <QTest>

#include <cmath>

namespace {

// The share of the pixels of a widget's place that the screen shows as expected, of about
// 40000 pixels spread evenly over it; only the pixels the widget paints of the given alpha
// (255 opaque, 0 clear) count. The pictures are of one size.
double alike(const QImage& painted, int alpha, const QImage& expected, const QImage& shown)
{
    if (painted.isNull() || painted.size() != expected.size() || painted.size() != shown.size())
        return 0;
    const QImage a = painted.convertToFormat(QImage::Format_ARGB32);
    const int step = qMax(1, int(std::sqrt(double(a.width()) * a.height() / 40000)));
    int same = 0;
    int all = 0;
    for (int y = 0; y < a.height(); y += step) {
        for (int x = 0; x < a.width(); x += step) {
            if (a.pixelColor(x, y).alpha() != alpha)
                continue;
            same += colourDistance(expected.pixelColor(x, y).rgb(), shown.pixelColor(x, y).rgb())
                    < 24;
            ++all;
        }
    }
    return all == 0 ? 0 : double(same) / all;
}

// The share of the pixels of two reads of the screen at one place that are alike.
double alike(const QImage& first, const QImage& second)
{
    return alike(first, 255, first, second);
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
            count += colourDistance(shown.pixelColor(x, y).rgb(), colour.rgb()) < tolerance;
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
    if (!m_driver.save(path, m_dir.path(), name))
        return false;
    const QRect area = place(path);
    const QRect inner = QRect(QPoint(0, 0), area.size()).marginsRemoved(inset);
    // The widget paints itself in device pixels, as the screen shows it.
    const QImage painted = QImage(m_dir.filePath(name + ".png")).copy(deviceArea(inner));
    return QTest::qWaitFor(
        [&] {
            return alike(painted, 255, painted, picture(inner.translated(area.topLeft()))) >= share;
        },
        timeoutMs);
}

QString ScreenClaims::windowsAt(const QPoint& point)
{
    QHash<WId, QString> names;
    for (const QString& name : m_driver.windows())
        names.insert(WId(m_driver.state(name).value("window").toString().toULongLong()), name);
    QStringList shown;
    const QList<X11WindowFrame::TopLevel> levels = X11WindowFrame::topLevels();
    for (auto level = levels.crbegin(); level != levels.crend(); ++level) {
        const QRect frame = X11WindowFrame::frameOf(level->frame);
        if (!frame.contains(point) || !level->frameViewable)
            continue;
        const QString client = level->viewable ? names.value(level->client) : QString();
        shown << (!client.isEmpty() ? client
                                    : QString("0x%1%2 at %3,%4 %5x%6")
                                          .arg(level->client, 0, 16)
                                          .arg(level->viewable ? "" : " (unmapped)")
                                          .arg(frame.x())
                                          .arg(frame.y())
                                          .arg(frame.width())
                                          .arg(frame.height()));
    }
    return shown.join(", ");
}

QImage ScreenClaims::wholeScreen()
{
    return picture(QGuiApplication::primaryScreen()->virtualGeometry());
}

bool ScreenClaims::showsBeneathItsClearParts(const QString& path, const QImage& before,
                                             double share, int timeoutMs)
{
    if (!waitExposed(path, timeoutMs))
        return false;
    const QString name = QString("clear%1").arg(qHash(path));
    if (!m_driver.save(path, m_dir.path(), name))
        return false;
    const QRect area = place(path);
    const QImage painted(m_dir.filePath(name + ".png"));
    const QImage beneath = before.copy(deviceArea(area));
    return QTest::qWaitFor([&] { return alike(painted, 0, beneath, picture(area)) >= share; },
                           timeoutMs);
}
