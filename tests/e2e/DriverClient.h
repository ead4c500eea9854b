#pragma once

#include <QJsonObject>
#include <QLocalSocket>
#include <QPoint>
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
    // Clicks the field, selects what it holds and types the text over it.
    bool fill(const QString& path, const QString& text);
    bool key(const QString& path, const QString& key);
    // A picture of the widget as it paints itself, <folder>/<name>.png.
    bool save(const QString& path, const QString& folder, const QString& name);
    QString lastError() const { return m_lastError; }

private:
    bool waitUntilReady(const QString& path);
    bool succeeded(const QJsonObject& answer);

    QLocalSocket m_socket;
    QString m_lastError;
    int m_lastId = 0;
};
