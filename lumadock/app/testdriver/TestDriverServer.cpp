/*
 * Serves the test driver over a local socket. startIfAsked takes the path from the environment,
 * and listen vets the folder and any leftover socket before listening. Each connection is then
 * read line by line. Every complete line is parsed as JSON and answered by answer(). The reply is
 * written back as one compact JSON line that carries the request's id. answer() dispatches on
 * "cmd", looking up the widget by its path for every command except "windows". The
 * anonymous-namespace helpers turn what the finder, reader and poster return into ok/error
 * objects.
 */
#include "TestDriverServer.h"

#include "InputPoster.h"
#include "WidgetFinder.h"
#include "WidgetReader.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A request line longer than this ends the connection.
const qint64 kMaxLine = 64 * 1024;
// How long a socket left in the driver's place may take to answer before it counts as
// left by a driver that is gone.
const int kProbeMs = 1000;

QJsonObject failure(const QString& reason)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), reason}};
}

QJsonObject success(QJsonObject fields = {})
{
    // Any "ok" already among the fields is overwritten with true.
    fields[QStringLiteral("ok")] = true;
    return fields;
}

QJsonObject outcome(const QString& refusal)
{
    return refusal.isEmpty() ? success() : failure(refusal);
}

QPoint point(const QJsonValue& value)
{
    const QJsonArray pair = value.toArray();
    // An index past the end of the array reads as undefined, which converts to 0. So [] or a value
    // that is not an array gives (0,0).
    return QPoint(pair.at(0).toInt(), pair.at(1).toInt());
}

QJsonObject listWindows()
{
    QJsonArray windows;
    for (QWidget* window : WidgetFinder::shownWindows())
        windows.append(WidgetReader::describeWindow(window));
    return success({{QStringLiteral("windows"), windows}});
}

QJsonObject readPixel(QWidget* widget, const QJsonObject& request)
{
    const QString rgb = WidgetReader::pixel(widget,
                                            QPoint(request.value(QStringLiteral("x")).toInt(),
                                                   request.value(QStringLiteral("y")).toInt()));
    // An empty string from the reader is turned into a failure rather than passed on as a colour.
    return rgb.isEmpty() ? failure(QStringLiteral("no pixel there"))
                         : success({{QStringLiteral("rgb"), rgb}});
}

// Writes a picture only as a plain file name into an existing folder.
QJsonObject savePicture(const QImage& picture, const QJsonObject& request)
{
    const QString folder = request.value(QStringLiteral("folder")).toString();
    const QString name = request.value(QStringLiteral("name")).toString();
    // The name must be 1 to 80 letters, digits, '_' or '-'. It therefore cannot hold a separator
    // or "..", and the file lands directly in the folder: the name "shot-1" in /home/t/run gives
    // /home/t/run/shot-1.png.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-]{1,80}$"));
    if (!QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir())
        return failure(QStringLiteral("the folder must be an existing absolute folder"));
    if (!plainName.match(name).hasMatch())
        return failure(QStringLiteral("the name takes letters, digits, '_' and '-' only"));
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!picture.save(file, "PNG"))
        return failure(QStringLiteral("cannot write ") + file);
    return success({{QStringLiteral("file"), file}});
}

QJsonObject click(QWidget* widget, const QJsonObject& request)
{
    // Only the presence of "x" selects an explicit point, and a missing "y" then reads as 0.
    // Without "x", the widget's centre is used, in its own coordinates.
    const QPoint at = request.contains(QStringLiteral("x"))
                          ? QPoint(request.value(QStringLiteral("x")).toInt(),
                                   request.value(QStringLiteral("y")).toInt())
                          : widget->rect().center();
    // Any "button" value other than "right", including no value at all, means the left button.
    const Qt::MouseButton button = request.value(QStringLiteral("button")).toString()
                                           == QLatin1String("right")
                                       ? Qt::RightButton
                                       : Qt::LeftButton;
    return outcome(
        InputPoster::click(widget, at, button, request.value(QStringLiteral("double")).toBool()));
}

} // namespace

TestDriverServer::TestDriverServer(QObject* parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
}

TestDriverServer* TestDriverServer::startIfAsked(QObject* parent)
{
    // An unset variable and an empty one both mean no driver.
    const QString path = qEnvironmentVariable(kVariable);
    if (path.isEmpty())
        return nullptr;
    auto* driver = new TestDriverServer(parent);
    if (driver->listen(path))
        return driver;
    // A driver that could not listen is deleted right away, so no idle server object stays behind.
    delete driver;
    return nullptr;
}

// The socket goes only into a folder of the user's that nobody else may enter, and is
// readable and writable by the user alone.
bool TestDriverServer::listen(const QString& path)
{
    const QFileInfo socket(path);
    const QFileInfo folder(socket.absolutePath());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                      | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Listening is refused unless the path is absolute and its folder exists, belongs to the
    // running user and grants group and others nothing. For example, a folder with mode 0700
    // passes and one with 0755 fails.
    if (!socket.isAbsolute() || !folder.isDir() || folder.ownerId() != ::getuid()
        || (folder.permissions() & others)) {
        qWarning("test driver: %s must lie in a folder of the user's that only the user opens",
                 kVariable);
        return false;
    }
    // An existing file is removed only when it is a socket of this user's that no longer answers.
    // A live driver, or any other kind of file, blocks listening.
    if (socket.exists()) {
        if (!isStaleSocket(path)) {
            qWarning("test driver: the socket file exists already");
            return false;
        }
        QLocalServer::removeServer(path);
    }
    // This option limits access to the user while the socket is being created. The setPermissions
    // call after listen narrows the file to owner read and write.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        qWarning("test driver: cannot listen: %s", qPrintable(m_server->errorString()));
        return false;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // One newConnection signal can stand for several queued clients, so the handler drains them
    // all.
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            serve(socket);
    });
    qInfo("test driver: listening");
    return true;
}

// A socket of the user's that no driver answers on any more was left by one that crashed.
bool TestDriverServer::isStaleSocket(const QString& path)
{
    struct stat info = {};
    // lstat does not follow symlinks. A link at the path is therefore not taken for a socket,
    // counts as not stale, and is never removed.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISSOCK(info.st_mode)
        || info.st_uid != ::getuid())
        return false;
    QLocalSocket probe;
    probe.connectToServer(path);
    // A socket that takes no connection within kProbeMs counts as stale. One that connects belongs
    // to a driver that is still running.
    return !probe.waitForConnected(kProbeMs);
}

void TestDriverServer::serve(QLocalSocket* socket)
{
    // The socket deletes itself after it disconnects, and the server keeps no list of connections.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, socket, [socket] {
        // Only whole lines are answered. A partial line stays buffered until its newline arrives,
        // and several lines that arrive together each get their own answer, in order.
        while (socket->canReadLine()) {
            QJsonParseError error;
            const QJsonDocument request = QJsonDocument::fromJson(socket->readLine(), &error);
            QJsonObject reply = request.isObject()
                                    ? answer(request.object())
                                    : failure(QStringLiteral("a request is a JSON object"));
            // For a document that is not an object, object() is empty, so no id is echoed after a
            // parse failure.
            const QJsonValue id = request.object().value(QStringLiteral("id"));
            if (!id.isUndefined())
                reply.insert(QStringLiteral("id"), id);
            socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
        }
        // Whatever remains after the loop is an unfinished line. Once it grows past kMaxLine
        // (65536 bytes), the connection is dropped.
        if (socket->bytesAvailable() > kMaxLine)
            socket->abort();
    });
}

QJsonObject TestDriverServer::answer(const QJsonObject& request)
{
    const QString command = request.value(QStringLiteral("cmd")).toString();
    if (command == QLatin1String("windows"))
        return listWindows();

    const QString path = request.value(QStringLiteral("path")).toString();
    QWidget* widget = WidgetFinder::find(path);
    // "state" answers ok even for a missing widget, with found set to false, so a test can poll
    // until the widget appears. Every command below fails without a widget.
    if (command == QLatin1String("state"))
        return success(widget ? WidgetReader::describe(widget)
                              : QJsonObject{{QStringLiteral("found"), false}});
    if (!widget)
        return failure(QStringLiteral("no widget ") + path);
    if (command == QLatin1String("pixel"))
        return readPixel(widget, request);
    if (command == QLatin1String("save"))
        return savePicture(WidgetReader::picture(widget), request);
    if (command == QLatin1String("click"))
        return click(widget, request);
    if (command == QLatin1String("drag"))
        return outcome(InputPoster::drag(widget, point(request.value(QStringLiteral("from"))),
                                         point(request.value(QStringLiteral("to"))),
                                         request.value(QStringLiteral("steps")).toInt(10)));
    if (command == QLatin1String("type"))
        return outcome(InputPoster::type(widget, request.value(QStringLiteral("text")).toString()));
    if (command == QLatin1String("key"))
        return outcome(InputPoster::key(widget, request.value(QStringLiteral("key")).toString()));
    return failure(QStringLiteral("unknown command ") + command);
}
