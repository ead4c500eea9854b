#include "ScreenClaims.h"

#include "DesktopProbe.h"
#include "DesktopSetup.h"
#include "DriverClient.h"
#include "ManagerHeld.h"
#include "ScreenRecording.h"
#include "X11WindowFrame.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

using Likeness = ScreenClaims::Likeness;

QString text(const QRect& area)
{
    return QString("%1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
}

// A window's own name and class after its number, where it carries one.
QString named(const QString& name)
{
    return name.isEmpty() ? name : " " + name;
}

// How the screen shows a widget's place, of about 40000 pixels spread evenly over what the
// widget paints: for each pixel that counts (by its colour as painted), whether the screen
// shows it alike (by the pixel's colour as painted and its place).
Likeness sample(const QImage& painted, const std::function<bool(const QColor&)>& counts,
                const std::function<bool(const QColor&, int x, int y)>& alikeAt)
{
    Likeness likeness;
    const QImage a = painted.convertToFormat(QImage::Format_ARGB32);
    const int step = qMax(1, int(std::sqrt(double(a.width()) * a.height() / 40000)));
    int same = 0;
    int all = 0;
    for (int y = 0; y < a.height(); y += step) {
        for (int x = 0; x < a.width(); x += step) {
            const QColor paint = a.pixelColor(x, y);
            if (!counts(paint))
                continue;
            const bool alike = alikeAt(paint, x, y);
            same += alike;
            if (!alike)
                likeness.unlike |= QRect(x, y, 1, 1);
            ++all;
        }
    }
    likeness.share = all == 0 ? 0 : double(same) / all;
    return likeness;
}

// Whether the screen shows a colour as expected, or, where the compositing manager casts
// shadows, darkened by one: each channel by one factor, to a quarter at most.
bool alikeOrShadowed(QRgb expected, QRgb shown, bool shadows)
{
    if (colourDistance(expected, shown) < 24)
        return true;
    const int sum = qRed(expected) + qGreen(expected) + qBlue(expected);
    if (!shadows || sum == 0)
        return false;
    const double factor = double(qRed(shown) + qGreen(shown) + qBlue(shown)) / sum;
    if (factor < DesktopSetup::kDarkestShadow || factor > 1)
        return false;
    for (const auto& [from, to] : {std::pair<int, int>{qRed(expected), qRed(shown)},
                                   {qGreen(expected), qGreen(shown)},
                                   {qBlue(expected), qBlue(shown)}}) {
        if (qAbs(from * factor - to) > 8)
            return false;
    }
    return true;
}

// How the screen shows a widget's place against what is expected there; only the pixels the
// widget paints of the given alpha (255 opaque, 0 clear) count; where shadows are cast,
// what is expected may show darkened by one. The pictures are of one size.
Likeness compare(const QImage& painted, int alpha, const QImage& expected, const QImage& shown,
                 bool shadows = false)
{
    if (painted.isNull() || painted.size() != expected.size() || painted.size() != shown.size())
        return Likeness();
    return sample(
        painted, [alpha](const QColor& paint) { return paint.alpha() == alpha; },
        [&](const QColor&, int x, int y) {
            return alikeOrShadowed(expected.pixel(x, y), shown.pixel(x, y), shadows);
        });
}

// How far a colour lies from those a widget's pixel can show as on the screen, summed over
// red, green and blue: what it paints, premultiplied, over whatever lies beneath where a
// compositing manager blends it, or as if over black without one, where the server shows
// the colours as the widget's window holds them.
int distanceFromShown(const QColor& paint, bool blended, QRgb colour)
{
    const int alpha = paint.alpha();
    const int room = blended ? 255 - alpha : 0;
    int distance = 0;
    for (const auto& [painted, shown] : {std::pair<int, int>{paint.red(), qRed(colour)},
                                         {paint.green(), qGreen(colour)},
                                         {paint.blue(), qBlue(colour)}}) {
        const int least = painted * alpha / 255;
        distance += qMax(0, least - shown) + qMax(0, shown - (least + room));
    }
    return distance;
}

// How the screen shows a widget's place against what the widget paints over whatever lies
// beneath, blended there or not (distanceFromShown); the pixels it paints clear do not count.
// The pictures are of one size.
Likeness compareOver(const QImage& painted, bool blended, const QImage& shown)
{
    if (painted.isNull() || painted.size() != shown.size())
        return Likeness();
    return sample(
        painted, [](const QColor& paint) { return paint.alpha() != 0; },
        [&](const QColor& paint, int x, int y) {
            return distanceFromShown(paint, blended, shown.pixel(x, y)) < 24;
        });
}

// Where a widget lies on the screen, as the driver tells its state.
QRect placeIn(const QJsonObject& state)
{
    const QJsonArray geometry = state.value("geometry").toArray();
    return QRect(geometry.at(0).toInt(), geometry.at(1).toInt(), geometry.at(2).toInt(),
                 geometry.at(3).toInt());
}

// The share of the pixels of two reads of the screen at one place that are alike.
double alike(const QImage& first, const QImage& second)
{
    return compare(first, 255, first, second).share;
}

// Pixels of a picture within tolerance of a colour (summed over the three channels).
int near(const QImage& shown, const QColor& colour, int tolerance)
{
    int count = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            count += colourDistance(shown.pixelColor(x, y).rgb(), colour.rgb()) < tolerance;
    }
    return count;
}

// The screen at each area, read while the program (its process) stands still and the server
// shows its window, so that nothing the window shows can go meanwhile; none when either is not
// so.
std::vector<QImage> readWhileHeld(qint64 program, WId window, const std::vector<QRect>& areas)
{
    const ManagerHeld held{pid_t(program)};
    if (!held.held() || !X11WindowFrame::viewable(window))
        return {};
    std::vector<QImage> pictures;
    for (const QRect& area : areas)
        pictures.push_back(ScreenClaims::picture(area));
    return pictures;
}

} // namespace

ScreenClaims::ScreenClaims(DriverClient& driver)
    : m_driver(driver)
{
}

QRect ScreenClaims::place(const QString& path)
{
    return placeIn(m_driver.state(path));
}

// The window a widget lies in is the longest start of its path that names a window.
bool ScreenClaims::waitExposed(const QString& path, int timeoutMs)
{
    QString window = path;
    while (!m_driver.state(window).contains("exposed") && window.contains('/'))
        window = window.section('/', 0, -2);
    return QTest::qWaitFor([&] { return m_driver.isExposed(window); }, timeoutMs);
}

bool ScreenClaims::showsNearWhileHeld(const QString& path, const QJsonObject& seen,
                                      const QRect& area, const QColor& colour, int count,
                                      qint64 program, int timeoutMs)
{
    m_failure.clear();
    const auto window = WId(seen.value("window").toString().toULongLong());
    int best = 0;
    int reads = 0;
    int heldReads = 0;
    bool gone = false;
    const bool shown = QTest::qWaitFor(
        [&] {
            // Read at once too: holding the program waits for a busy server's answers.
            ++reads;
            best = std::max(best, pixelsNear(area, colour));
            if (best >= count)
                return true;
            for (const QImage& shown : readWhileHeld(program, window, {area})) {
                ++heldReads;
                best = std::max(best, near(shown, colour, ScreenClaims::kNearTolerance));
            }
            if (best >= count)
                return true;
            gone = !m_driver.state(path).value("shown").toBool();
            return gone;
        },
        timeoutMs);
    if (shown && best >= count)
        return true;
    m_failure = QStringLiteral("%1 at %2: at best %3 pixels near %4 of the %5 needed, in %6 "
                               "reads of the screen, %7 of them while the program stood still "
                               "and the server showed it%8")
                    .arg(path, text(area))
                    .arg(best)
                    .arg(colour.name())
                    .arg(count)
                    .arg(reads + heldReads)
                    .arg(heldReads)
                    .arg(gone ? QStringLiteral("; it no longer shows") : QString());
    return false;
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
    return near(picture(area), colour, tolerance);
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
    return showsPainted(path, inset, share, timeoutMs, nullptr);
}

bool ScreenClaims::showsPainted(const QString& path, const QMargins& inset, double share,
                                int timeoutMs, QImage* whole, const QString& live)
{
    m_failure.clear();
    if (!ready(path, timeoutMs))
        return false;
    const QRect area = place(path);
    const QRect inner = QRect(QPoint(0, 0), area.size()).marginsRemoved(inset);
    // The widget paints itself in device pixels, as the screen shows it.
    const QImage painted = leftOut(m_saved, live, area.topLeft()).copy(deviceArea(inner));
    std::function<QImage(const QRect&)> read = &ScreenClaims::picture;
    if (whole) {
        // The widget is judged in the very picture handed back, which a second read after
        // the judgement could catch changing.
        const QPoint origin = QGuiApplication::primaryScreen()->virtualGeometry().topLeft();
        read = [whole, origin](const QRect& at) {
            *whole = wholeScreen();
            return whole->copy(deviceArea(at.translated(-origin)));
        };
    }
    return showsWithin(
        path, inner.translated(area.topLeft()), share, timeoutMs,
        [&](const QImage& shown) { return compare(painted, 255, painted, shown); }, read);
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
                                    : QString("0x%1%2%3 at %4,%5 %6x%7")
                                          .arg(level->client, 0, 16)
                                          .arg(level->viewable ? "" : " (unmapped)")
                                          .arg(named(X11WindowFrame::nameOf(level->client)))
                                          .arg(frame.x())
                                          .arg(frame.y())
                                          .arg(frame.width())
                                          .arg(frame.height()));
    }
    return shown.join(", ");
}

QImage ScreenClaims::wholeScreen()
{
    // The framebuffer whole: the desktop's size in points, rounded at a scale that is not
    // whole, can pass its last pixel.
    QGuiApplication::sync();
    QString error;
    QImage whole = XwdFramebuffer::read(QRect(), &error);
    if (whole.isNull())
        qWarning("wholeScreen: %s", qPrintable(error));
    whole.setDevicePixelRatio(desktopScale());
    return whole.convertToFormat(QImage::Format_RGB32);
}

bool ScreenClaims::showedAsPainted(const QString& path, ScreenRecording& recording, double share,
                                   int timeoutMs, qint64 program, const QJsonObject& seen)
{
    m_failure.clear();
    // Each place the widget is found at while it shows: a window manager may not have put a
    // window just shown at its place yet, and once the widget hides its path may name
    // another.
    std::vector<QRect> places;
    const auto addPlace = [&places](const QJsonObject& state) {
        const QRect at = placeIn(state);
        if (state.value("shown").toBool() && !at.isEmpty()
            && std::find(places.begin(), places.end(), at) == places.end())
            places.push_back(at);
    };
    // The widget's places read while the program stands still and the server shows the
    // widget's window, so that the widget cannot go however late a busy machine lets the
    // screen be read. The program runs between such reads and can paint: held before it
    // painted a window the server has just shown, a read shows nothing of it yet.
    struct Read
    {
        QRect area;
        QImage picture;
    };
    std::vector<Read> held;
    int heldReads = 0;
    const auto readShown = [&](const QJsonObject& state) {
        addPlace(state);
        if (!state.value("shown").toBool())
            return;
        const std::vector<QImage> pictures = readWhileHeld(
            program, WId(state.value("window").toString().toULongLong()), places);
        heldReads += !pictures.empty();
        for (size_t i = 0; i < pictures.size(); ++i)
            held.push_back({places[i], pictures[i]});
    };
    // Found shown by the caller a moment ago: read before the driver is asked for the
    // widget's picture, which lets the program run on.
    readShown(seen);
    if (!save(path))
        return false;
    Likeness best;
    const bool blended = DesktopSetup::current() == DesktopSetup::Composited;
    const auto alike = [&](const QRect& area, const QImage& shown) {
        const QImage painted = m_saved.copy(deviceArea(QRect(QPoint(0, 0), area.size())));
        const Likeness likeness = compareOver(painted, blended, shown);
        if (likeness.share >= best.share)
            best = likeness;
        return likeness.share >= share;
    };
    size_t looked = 0;
    bool gone = false;
    const QPoint origin = QGuiApplication::primaryScreen()->virtualGeometry().topLeft();
    const bool shown = QTest::qWaitFor(
        [&] {
            if (!gone) {
                const QJsonObject state = m_driver.state(path);
                gone = !state.value("shown").toBool();
                readShown(state);
            }
            for (const Read& read : held) {
                if (alike(read.area, read.picture))
                    return true;
            }
            held.clear();
            const std::vector<QImage> pictures = recording.pictures();
            looked = pictures.size();
            for (const QRect& area : places) {
                const QRect inPictures = deviceArea(area.translated(-origin));
                for (const QImage& picture : pictures) {
                    if (alike(area, picture.copy(inPictures)))
                        return true;
                }
            }
            return false;
        },
        timeoutMs);
    recording.stop();
    if (shown)
        return true;
    QStringList at;
    for (const QRect& area : places)
        at << text(area);
    m_failure = QString("%1, found shown at %2: in none of the %3 pictures the screen showed nor "
                        "of %4 reads while the program stood still and the server showed it; at "
                        "best %5% of the pixels it paints alike, %6% needed, differing within %7 "
                        "of its place; the screen was read %8 times, at most %9 ms apart%10")
                    .arg(path, at.isEmpty() ? QString("no place") : at.join(" and "))
                    .arg(looked)
                    .arg(heldReads)
                    .arg(qRound(best.share * 100))
                    .arg(qRound(share * 100))
                    .arg(text(best.unlike))
                    .arg(recording.reads())
                    .arg(recording.longestGapMs())
                    .arg(gone ? QStringLiteral("; it no longer shows") : QString());
    return false;
}

QImage ScreenClaims::wholeScreenShowing(const QString& path, double share, int timeoutMs,
                                        const QString& live)
{
    QImage whole;
    return showsPainted(path, QMargins(), share, timeoutMs, &whole, live) ? whole : QImage();
}

bool ScreenClaims::showsBeneathItsClearParts(const QString& path, const QImage& before,
                                             double share, int timeoutMs, const QString& live)
{
    m_failure.clear();
    if (!ready(path, timeoutMs))
        return false;
    const QRect area = place(path);
    const QImage beneath = before.copy(deviceArea(area));
    const QImage painted = leftOut(m_saved, live, area.topLeft());
    // A window's shadow darkens what lies beneath, as it does round any other window.
    const bool shadows = DesktopSetup::castsShadows();
    return showsWithin(path, area, share, timeoutMs, [&](const QImage& shown) {
        return compare(painted, 0, beneath, shown, shadows);
    });
}

QImage ScreenClaims::leftOut(const QImage& painted, const QString& live, const QPoint& origin)
{
    QImage judged = painted.convertToFormat(QImage::Format_ARGB32);
    if (live.isEmpty())
        return judged;
    // Half clear: neither opaque nor clear, so that no claim judges it.
    QPainter out(&judged);
    out.setCompositionMode(QPainter::CompositionMode_Source);
    out.fillRect(deviceArea(place(live).translated(-origin)), QColor(0, 0, 0, 128));
    return judged;
}

QString ScreenClaims::failure() const
{
    return m_failure;
}

bool ScreenClaims::ready(const QString& path, int timeoutMs)
{
    if (!waitExposed(path, timeoutMs)) {
        m_failure = QString("the window of %1 is not exposed").arg(path);
        return false;
    }
    return save(path);
}

bool ScreenClaims::save(const QString& path)
{
    const QString name = QString("widget%1").arg(qHash(path));
    m_saved = m_driver.save(path, m_dir.path(), name) ? QImage(m_dir.filePath(name + ".png"))
                                                      : QImage();
    if (m_saved.isNull())
        m_failure = QString("%1 could not be saved: %2").arg(path, m_driver.lastError());
    return !m_saved.isNull();
}

bool ScreenClaims::showsWithin(const QString& path, const QRect& area, double share, int timeoutMs,
                               const std::function<Likeness(const QImage&)>& seen,
                               const std::function<QImage(const QRect&)>& read)
{
    Likeness best;
    const bool shown = QTest::qWaitFor(
        [&] {
            const Likeness likeness = seen(read(area));
            if (likeness.share >= best.share)
                best = likeness;
            return likeness.share >= share;
        },
        timeoutMs);
    if (shown)
        return true;
    // Where the pixels that differ lie on the desktop, and what the server shows there.
    const qreal scale = desktopScale();
    const QRect unlike(area.topLeft() + best.unlike.topLeft() / scale, best.unlike.size() / scale);
    m_failure = QString("%1 at %2: at best %3% of its pixels alike, %4% needed; they differ "
                        "within %5, where the screen shows %6; it is now at %7")
                    .arg(path, text(area))
                    .arg(qRound(best.share * 100))
                    .arg(qRound(share * 100))
                    .arg(text(unlike), windowsAt(unlike.center()), text(place(path)));
    return false;
}
