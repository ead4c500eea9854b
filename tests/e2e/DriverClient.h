#pragma once

#include <QJsonObject>
#include <QLocalSocket>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// The test's end of the program's test driver: one JSON request a line, one answer a
// line. Every call waits for its answer for a bounded time; a driver that does not answer
// gives {"ok": false} with the reason, and its answer, should it come later, is passed
// over.
class DriverClient
{
public:
    // Connects to the socket, trying again until the program listens or the time is up.
    bool connectTo(const QString& socketPath, int timeoutMs);
    QJsonObject request(const QJsonObject& request);

    QJsonObject state(const QString& path);
    bool isShown(const QString& path);
    // Whether the X server shows the widget's window now.
    bool isExposed(const QString& path);
    QString text(const QString& path);
    // The object names of the shown top-level widgets.
    QStringList windows();
    // Input waits until the widget is shown and enabled and the screen shows its window, as
    // a user waits for a window the program is still busy with; it is refused if that does
    // not happen in time.
    bool click(const QString& path);
    bool clickAt(const QString& path, const QPoint& point);
    bool doubleClick(const QString& path);
    bool drag(const QString& path, const QPoint& from, const QPoint& to);
    // The same input through the X server (tests/support ServerInput) at the widget's place
    // on the screen, once the widget is ready as above: the server gives it to whatever
    // window it gives input there, so stacking, input shapes and focus decide where it lands.
    bool clickOnScreen(const QString& path);
    bool clickOnScreenAt(const QString& path, const QPoint& point);
    bool dragOnScreen(const QString& path, const QPoint& from, const QPoint& to);
    // Clicks the field, selects what it holds and types the text over it.
    bool fill(const QString& path, const QString& text);
    bool key(const QString& path, const QString& key);
    // A picture of the widget as it paints itself, <folder>/<name>.png.
    bool save(const QString& path, const QString& folder, const QString& name);
    QString lastError() const { return m_lastError; }

private:
    bool waitUntilReady(const QString& path);
    // Where the widget lies on the desktop, once it is ready for input; false, with the
    // reason told, when it is not in time.
    bool readyIn(const QString& path, QRect* place);
    bool succeeded(const QJsonObject& answer);

    QLocalSocket m_socket;
    QString m_lastError;
    int m_lastId = 0;
};
