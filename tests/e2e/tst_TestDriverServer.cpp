/*
 * Tests the test driver through its static answer function and through the local socket that
 * startIfAsked opens. initTestCase builds one shown window holding a password field and a plain
 * field, and every test shares it; paths such as "window/name" reach its children by object name.
 * Most tests send a JSON request and check only the fields listed in the expected object. The
 * input tests add a temporary InputLog and wait for the posted events. The socket tests set the
 * environment variable only around startIfAsked, then check the folder rules, stale-socket
 * handling and one newline-terminated request.
 */
#include "testdriver/TestDriverServer.h"

#include <QtTest>

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMouseEvent>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Writes down the input a user gave it that plain widgets would not tell.
class InputLog : public QWidget
{
public:
    using QWidget::QWidget;
    // Entries are added in the order the events arrive, and inputReachesTheWidget compares the
    // whole list against the expected one.
    QStringList seen;

protected:
    // Only double clicks are recorded, so a single click leaves the list empty; coordinates are
    // local to this widget, so a request with x 7 and y 9 logs "double click at 7,9".
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        seen << QString("double click at %1,%2").arg(event->x()).arg(event->y());
    }
    // Only event->key() is kept, so modifiers are dropped; Qt::Key_Down becomes "Down".
    void keyPressEvent(QKeyEvent* event) override { seen << QKeySequence(event->key()).toString(); }
};

} // namespace

// The program's test driver: it reads what widgets show without giving away secrets,
// writes pictures only where asked, and listens only where nobody else can reach it.
class tst_TestDriverServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void answers_data();
    void answers();
    void findsTheShownOneOfTwoNamesakes();
    void inputReachesTheWidget_data();
    void inputReachesTheWidget();
    void listensOnlyInAPrivateFolder_data();
    void listensOnlyInAPrivateFolder();
    void socketLeftInThePlace_data();
    void socketLeftInThePlace();

private:
    // Deleting the window in cleanupTestCase also deletes every child still parented to it.
    QWidget* m_window = nullptr;
    // Lives as long as the test object, so the absolute path used by answers_data stays valid
    // through every row.
    QTemporaryDir m_pictures;
};

void tst_TestDriverServer::initTestCase()
{
    // The name field is moved to y 40 so it sits apart from the password field at the origin.
    m_window = new QWidget;
    m_window->setObjectName("window");
    auto* password = new QLineEdit("secret99", m_window);
    password->setObjectName("password");
    password->setEchoMode(QLineEdit::Password);
    auto* name = new QLineEdit("Alice", m_window);
    name->setObjectName("name");
    name->move(0, 40);
    m_window->resize(200, 100);
    m_window->show();
    // The exposure rows in answers expect exposed to be true, so the window must be on screen
    // before any test runs.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_TestDriverServer::cleanupTestCase()
{
    delete m_window;
}

void tst_TestDriverServer::answers_data()
{
    QTest::addColumn<QJsonObject>("request");
    // A field set to an undefined value must be absent, because QJsonObject::value returns
    // Undefined for a missing key.
    QTest::addColumn<QJsonObject>("expected"); // these fields of the answer
    const QString folder = m_pictures.path();
    QTest::newRow("text of a plain field") << QJsonObject{{"cmd", "state"}, {"path", "window/name"}}
                                           << QJsonObject{{"ok", true}, {"text", "Alice"}};
    // "secret99" has 8 characters, so only the length 8 is expected and the text itself must not
    // appear.
    QTest::newRow("password field: length only")
        << QJsonObject{{"cmd", "state"}, {"path", "window/password"}}
        << QJsonObject{{"ok", true},
                       {"password", true},
                       {"textLength", 8},
                       {"text", QJsonValue(QJsonValue::Undefined)}};
    // A path that names no widget still counts as a valid request with found false, while a path
    // with an empty segment is refused outright.
    QTest::newRow("missing widget") << QJsonObject{{"cmd", "state"}, {"path", "window/none"}}
                                    << QJsonObject{{"ok", true}, {"found", false}};
    QTest::newRow("empty name in path")
        << QJsonObject{{"cmd", "click"}, {"path", "window//name"}} << QJsonObject{{"ok", false}};
    QTest::newRow("unknown command")
        << QJsonObject{{"cmd", "call"}, {"path", "window"}} << QJsonObject{{"ok", false}};
    QTest::newRow("unknown key") << QJsonObject{{"cmd", "key"}, {"path", "window"}, {"key", "F13"}}
                                 << QJsonObject{{"ok", false}};
    // A name holding a path part and a relative folder are both refused; an accepted picture is
    // expected at folder + "/" + name + ".png".
    QTest::newRow("picture named with a path")
        << QJsonObject{{"cmd", "save"}, {"path", "window"}, {"folder", folder}, {"name", "../x"}}
        << QJsonObject{{"ok", false}};
    QTest::newRow("picture into a relative folder")
        << QJsonObject{{"cmd", "save"}, {"path", "window"}, {"folder", "pictures"}, {"name", "x"}}
        << QJsonObject{{"ok", false}};
    QTest::newRow("picture") << QJsonObject{{"cmd", "save"},
                                            {"path", "window"},
                                            {"folder", folder},
                                            {"name", "window"}}
                             << QJsonObject{{"ok", true}, {"file", folder + "/window.png"}};
    QTest::newRow("shown window is exposed") << QJsonObject{{"cmd", "state"}, {"path", "window"}}
                                             << QJsonObject{{"ok", true}, {"exposed", true}};
    // A child is expected to report the exposure of the window it lives in.
    QTest::newRow("a part of it tells its window's exposure")
        << QJsonObject{{"cmd", "state"}, {"path", "window/name"}}
        << QJsonObject{{"ok", true}, {"exposed", true}};
    // x 500 lies past the window's 200-pixel width.
    QTest::newRow("pixel outside")
        << QJsonObject{{"cmd", "pixel"}, {"path", "window"}, {"x", 500}, {"y", 5}}
        << QJsonObject{{"ok", false}};
}

void tst_TestDriverServer::answers()
{
    QFETCH(QJsonObject, request);
    QFETCH(QJsonObject, expected);
    const QJsonObject answer = TestDriverServer::answer(request);
    // Only the expected keys are compared, so any other fields in the answer are ignored; on
    // failure the message shows the key and the whole answer.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QVERIFY2(answer.value(it.key()) == it.value(),
                 qPrintable(it.key() + " in " + QJsonDocument(answer).toJson()));
}

void tst_TestDriverServer::findsTheShownOneOfTwoNamesakes()
{
    // The hidden namesake is created first, so a lookup that went by creation order would pick it;
    // the shown text proves visibility decides.
    auto* hidden = new QLabel("hidden", m_window);
    hidden->setObjectName("label");
    hidden->hide();
    auto* shown = new QLabel("shown", m_window);
    shown->setObjectName("label");
    shown->show();
    const QJsonObject answer = TestDriverServer::answer(
        {{"cmd", "state"}, {"path", "window/label"}});
    QCOMPARE(answer.value("text").toString(), QString("shown"));
    delete hidden;
    delete shown;
}

void tst_TestDriverServer::inputReachesTheWidget_data()
{
    QTest::addColumn<QJsonObject>("request");
    QTest::addColumn<QStringList>("seen");
    QTest::newRow("double click") << QJsonObject{{"cmd", "click"},
                                                 {"path", "window/log"},
                                                 {"x", 7},
                                                 {"y", 9},
                                                 {"double", true}}
                                  << QStringList{"double click at 7,9"};
    QTest::newRow("single click") << QJsonObject{{"cmd", "click"}, {"path", "window/log"}}
                                  << QStringList{};
    QTest::newRow("arrow keys") << QJsonObject{{"cmd", "key"}, {"path", "window"}, {"key", "Down"}}
                                << QStringList{"Down"};
}

void tst_TestDriverServer::inputReachesTheWidget()
{
    QFETCH(QJsonObject, request);
    QFETCH(QStringList, seen);
    // A fresh log is made for each row and deleted at its end, so entries never carry over between
    // rows.
    auto* log = new InputLog(m_window);
    log->setObjectName("log");
    log->setFocusPolicy(Qt::StrongFocus);
    log->setGeometry(100, 0, 50, 50);
    log->show();
    // The key row aims at "window" yet expects the log to see "Down", which relies on the log
    // holding focus.
    log->setFocus();
    QCOMPARE(TestDriverServer::answer(request).value("ok").toBool(), true);
    // Posted input is handled once the marker posted after it comes back.
    bool handled = false;
    // A queued call runs only after the events posted before it, and QTRY_VERIFY spins the event
    // loop until it has run.
    QMetaObject::invokeMethod(
        log, [&handled] { handled = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(handled);
    QCOMPARE(log->seen, seen);
    delete log;
}

void tst_TestDriverServer::listensOnlyInAPrivateFolder_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("listens");
    // These bits give the owner full access; adding any group or other access is expected to make
    // the driver refuse to listen.
    const int owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QTest::newRow("private folder") << owner << true;
    QTest::newRow("folder others may enter")
        << int(owner | QFile::ExeOther | QFile::ReadOther) << false;
    QTest::newRow("folder the group may enter") << int(owner | QFile::ExeGroup) << false;
}

void tst_TestDriverServer::listensOnlyInAPrivateFolder()
{
    QFETCH(int, folderMode);
    QFETCH(bool, listens);
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(dir.path(), QFile::Permissions(folderMode)));
    const QString socket = dir.filePath("driver");
    // The variable is unset right after the start, so later rows begin without it; startIfAsked
    // returns null when it declines, and unique_ptr deletes the driver at the end of the row.
    qputenv(TestDriverServer::kVariable, socket.toUtf8());
    std::unique_ptr<TestDriverServer> driver(TestDriverServer::startIfAsked(nullptr));
    qunsetenv(TestDriverServer::kVariable);
    QCOMPARE(driver != nullptr, listens);
    if (!listens)
        return;
    // Qt sets ReadUser and WriteUser alongside the owner bits when the current user owns the file,
    // so both pairs mark a socket that only its owner may use.
    QCOMPARE(int(QFileInfo(socket).permissions()),
             int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));

    QLocalSocket client;
    client.connectToServer(socket);
    QVERIFY(client.waitForConnected(5000));
    // The answer carries the request's number, by which a client tells it from a late one.
    client.write("{\"cmd\":\"state\",\"path\":\"window/name\",\"id\":7}\n");
    QTRY_VERIFY(client.canReadLine());
    const QJsonObject answer = QJsonDocument::fromJson(client.readLine()).object();
    QCOMPARE(answer.value("text").toString(), QString("Alice"));
    QCOMPARE(answer.value("id").toInt(), 7);
}

void tst_TestDriverServer::socketLeftInThePlace_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("listens");
    QTest::newRow("by a driver that crashed") << "stale" << true;
    QTest::newRow("by a driver that still runs") << "live" << false;
    QTest::newRow("a file that is no socket") << "file" << false;
}

// The socket of a driver that crashed is replaced; a driver still answering, or a file
// that is no socket, is left as it is.
void tst_TestDriverServer::socketLeftInThePlace()
{
    QFETCH(QString, left);
    QFETCH(bool, listens);
    QTemporaryDir dir;
    QVERIFY(
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString socket = dir.filePath("driver");
    // Declared outside the branches so that, in the live case, the server keeps listening while
    // startIfAsked runs.
    QLocalServer running;
    if (left == QLatin1String("stale")) {
        // Bound and closed without being removed, as a crash leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // The zeroed struct and the copy limit of one less than the buffer keep a terminating
        // null.
        std::strncpy(address.sun_path, QFile::encodeName(socket).constData(),
                     sizeof address.sun_path - 1);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    } else if (left == QLatin1String("live")) {
        QVERIFY(running.listen(socket));
    } else {
        QFile file(socket);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    QVERIFY(QFileInfo::exists(socket));

    qputenv(TestDriverServer::kVariable, socket.toUtf8());
    std::unique_ptr<TestDriverServer> driver(TestDriverServer::startIfAsked(nullptr));
    qunsetenv(TestDriverServer::kVariable);
    QCOMPARE(driver != nullptr, listens);
    // A plain file must keep its content, and a live server must still be listening.
    if (left == QLatin1String("file")) {
        QFile file(socket);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));
    }
    if (left == QLatin1String("live"))
        QVERIFY(running.isListening());
    if (!listens)
        return;
    QLocalSocket client;
    client.connectToServer(socket);
    QVERIFY(client.waitForConnected(5000));
    // Only the ok field of the answer to "windows" is checked, which shows the replaced socket is
    // served.
    client.write("{\"cmd\":\"windows\"}\n");
    QTRY_VERIFY(client.canReadLine());
    QVERIFY(QJsonDocument::fromJson(client.readLine()).object().value("ok").toBool());
}

// Creates the application object that the widgets need and runs every private slot as a test.
QTEST_MAIN(tst_TestDriverServer)
#include "tst_TestDriverServer.moc"
