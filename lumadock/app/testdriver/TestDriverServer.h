#pragma once

#include <QJsonObject>
#include <QObject>

class QLocalServer;
class QLocalSocket;

// A local socket through which an end-to-end test looks at the program and works it as a
// user would: it finds widgets by their object names, reads what they show and sends
// mouse and key input to them. It calls nothing else of the program. Only a tree configured
// with LUMADOCK_BUILD_TEST_DRIVER builds it into the program, and there it exists only when
// LUMADOCK_TEST_DRIVER names the socket to listen on, in a folder only the user can open.
//
// Each request is one line of JSON, {"cmd": ..., ...}; each answer is one line of JSON
// with "ok" and, when not ok, "error", and the request's "id" when it had one, so that a
// test that gave up waiting for an answer can tell a late one from the next:
//   windows                          the shown top-level widgets
//   state   path                     found, shown, enabled, geometry, text, ...
//   pixel   path x y                 "rgb": "#rrggbb" at a point of the widget's painting
//   save    path folder name         writes <folder>/<name>.png of the widget's painting
//   click   path [x y] [button] [double]  a click at a point (the centre by default),
//                                    two in a row when "double" is true
//   drag    path from to [steps]     press, moves, release; points as [x, y]
//   type    path text                text into the focus widget of the widget's window
//   key     path key                 "Return", "Escape", "Backspace", "Delete", "Tab",
//                                    "Up", "Down", "SelectAll"
// Points are in the widget's coordinates; "state" tells whether the widget's window is
// "exposed", shown by the X server, whether the widget has the keyboard focus ("focus") in
// the window that has the keys ("active"), and of a window its native id ("window"), which
// "windows" tells of each. What the screen shows, the test reads from the X server's
// framebuffer itself.
class TestDriverServer : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kVariable = "LUMADOCK_TEST_DRIVER";

    // The driver when the variable is set and it listens; nothing otherwise.
    static TestDriverServer* startIfAsked(QObject* parent);

    // The answer to one request.
    static QJsonObject answer(const QJsonObject& request);

private:
    explicit TestDriverServer(QObject* parent);
    bool listen(const QString& path);
    static bool isStaleSocket(const QString& path);
    void serve(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
};
