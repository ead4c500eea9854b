/*
 * Talks to the program's test driver over a local socket, sending each request as one compact JSON
 * line tagged with a rising id and reading lines until the answer with that id arrives. The widget
 * queries each make one state or windows request and pick one field out of the answer. Input
 * methods first poll the widget's state until it is shown, enabled and exposed, then send their
 * command. The on-screen variants instead read the widget's geometry and hand desktop points to
 * ServerInput. m_lastError holds the last reason given, either from an answer through succeeded or
 * set before an X server input.
 */
#include "DriverClient.h"

#include "ServerInput.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QThread>

namespace {

// An answer takes this long at most, even for a picture of a large window under the
// sanitizers.
const int kAnswerMs = 20000;
// A widget that was just shown or enabled by the program gets this long to become so.
const int kReadyMs = 30000;

// Turns a point into a two-element [x, y] JSON array, the form drag sends for its from and to
// points.
QJsonArray pair(const QPoint& point)
{
    return QJsonArray{point.x(), point.y()};
}

} // namespace

bool DriverClient::connectTo(const QString& socketPath, int timeoutMs)
{
    // Each attempt waits up to a second and then sleeps 100 ms, so the loop can overrun timeoutMs
    // by about that much. A timeoutMs of zero gives false without trying, and a negative one never
    // expires.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        m_socket.connectToServer(socketPath);
        if (m_socket.waitForConnected(1000))
            return true;
        // abort drops the failed attempt, so the next connectToServer starts from an unconnected
        // socket.
        m_socket.abort();
        // The program is still starting: the socket does not exist yet.
        QThread::msleep(100);
    }
    return false;
}

QJsonObject DriverClient::request(const QJsonObject& request)
{
    // Without a connection nothing is written, and the answer has the shape of a failed one, so
    // callers read it through succeeded like any other.
    if (m_socket.state() != QLocalSocket::ConnectedState)
        return {{"ok", false}, {"error", "not connected"}};
    // Numbered, so that the late answer to a request given up on is not taken for this one's.
    const int id = ++m_lastId;
    QJsonObject numbered = request;
    numbered.insert("id", id);
    // Requests are newline-terminated compact JSON, so each line holds exactly one request, and
    // answers are read back the same way, line by line.
    m_socket.write(QJsonDocument(numbered).toJson(QJsonDocument::Compact) + '\n');
    const QDeadlineTimer deadline(kAnswerMs);
    for (;;) {
        while (!m_socket.canReadLine()) {
            // The time left shrinks with each wait, so all reads together stay within kAnswerMs. A
            // wait that fails early from a socket error also ends the request, with the socket's
            // error string.
            if (deadline.hasExpired() || !m_socket.waitForReadyRead(int(deadline.remainingTime())))
                return {{"ok", false}, {"error", "no answer: " + m_socket.errorString()}};
        }
        QJsonObject answer = QJsonDocument::fromJson(m_socket.readLine()).object();
        // A line with another id, or one that is not JSON, is dropped and reading goes on. Such a
        // line has id 0, which no request gets, since ids start at 1. E.g. if request 3 timed out
        // and request 4 is sent, a late answer with id 3 is skipped before the one with id 4.
        if (answer.value("id").toInt() == id) {
            answer.remove("id");
            return answer;
        }
    }
}

// The error text is stored even when ok is true, so after a success lastError is usually empty.
bool DriverClient::succeeded(const QJsonObject& answer)
{
    m_lastError = answer.value("error").toString();
    return answer.value("ok").toBool();
}

QJsonObject DriverClient::state(const QString& path)
{
    return request({{"cmd", "state"}, {"path", path}});
}

bool DriverClient::isShown(const QString& path)
{
    return state(path).value("shown").toBool();
}

bool DriverClient::isExposed(const QString& path)
{
    return state(path).value("exposed").toBool();
}

QString DriverClient::text(const QString& path)
{
    return state(path).value("text").toString();
}

QStringList DriverClient::windows()
{
    QStringList names;
    for (const QJsonValue& window : request({{"cmd", "windows"}}).value("windows").toArray())
        names.append(window.toObject().value("name").toString());
    return names;
}

// Polls every 20 ms for up to kReadyMs, letting events run in between; all three flags come from a
// single state answer.
bool DriverClient::waitUntilReady(const QString& path)
{
    const QDeadlineTimer deadline(kReadyMs);
    for (;;) {
        const QJsonObject widget = state(path);
        // A window shown a moment ago may not be on the screen yet: a window manager that
        // is behind maps it later, and one hidden again before then it may map all the same.
        if (widget.value("shown").toBool() && widget.value("enabled").toBool()
            && widget.value("exposed").toBool())
            return true;
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
}

bool DriverClient::click(const QString& path)
{
    // The click is sent whatever the wait gives, so its success rests on the driver's answer
    // alone.
    waitUntilReady(path);
    return succeeded(request({{"cmd", "click"}, {"path", path}}));
}

bool DriverClient::clickAt(const QString& path, const QPoint& point)
{
    waitUntilReady(path);
    return succeeded(
        request({{"cmd", "click"}, {"path", path}, {"x", point.x()}, {"y", point.y()}}));
}

bool DriverClient::readyIn(const QString& path, QRect* place)
{
    if (!waitUntilReady(path)) {
        m_lastError = path + " is not shown, enabled and on the screen";
        return false;
    }
    // A second state request reads the geometry after the wait, as x, y, width, height; missing
    // entries read as 0.
    const QJsonArray geometry = state(path).value("geometry").toArray();
    *place = QRect(geometry.at(0).toInt(), geometry.at(1).toInt(), geometry.at(2).toInt(),
                   geometry.at(3).toInt());
    return true;
}

bool DriverClient::clickOnScreen(const QString& path)
{
    QRect place;
    if (!readyIn(path, &place))
        return false;
    // Set before the click, so a false from ServerInput leaves this reason; after a success it
    // stays too, so it only means something after a false.
    m_lastError = "the X server took no click";
    // Aims at the middle of the widget: a place at 100,50 of 40x20 gives 120,60.
    return ServerInput::click(place.topLeft() + QPoint(place.width() / 2, place.height() / 2));
}

bool DriverClient::clickOnScreenAt(const QString& path, const QPoint& point)
{
    QRect place;
    if (!readyIn(path, &place))
        return false;
    m_lastError = "the X server took no click";
    // point is relative to the widget's top-left corner, like from and to in dragOnScreen.
    return ServerInput::click(place.topLeft() + point);
}

bool DriverClient::dragOnScreen(const QString& path, const QPoint& from, const QPoint& to)
{
    QRect place;
    if (!readyIn(path, &place))
        return false;
    m_lastError = "the X server took no drag";
    return ServerInput::drag(place.topLeft() + from, place.topLeft() + to);
}

bool DriverClient::doubleClick(const QString& path)
{
    waitUntilReady(path);
    // A double click is the click command with a double flag, not two click requests.
    return succeeded(request({{"cmd", "click"}, {"path", path}, {"double", true}}));
}

bool DriverClient::drag(const QString& path, const QPoint& from, const QPoint& to)
{
    waitUntilReady(path);
    return succeeded(
        request({{"cmd", "drag"}, {"path", path}, {"from", pair(from)}, {"to", pair(to)}}));
}

bool DriverClient::fill(const QString& path, const QString& text)
{
    // Stops at the first step that fails. Without the click the field might not take the keys, and
    // without SelectAll the typed text would join what the field holds rather than replace it.
    return click(path) && key(path, "SelectAll")
           && succeeded(request({{"cmd", "type"}, {"path", path}, {"text", text}}));
}

bool DriverClient::key(const QString& path, const QString& key)
{
    return succeeded(request({{"cmd", "key"}, {"path", path}, {"key", key}}));
}

bool DriverClient::save(const QString& path, const QString& folder, const QString& name)
{
    return succeeded(
        request({{"cmd", "save"}, {"path", path}, {"folder", folder}, {"name", name}}));
}
