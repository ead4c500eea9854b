#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kHelper = QStringLiteral(SINGLEAPP_HELPER);
const QString kListener = QStringLiteral(SINGLEAPP_LISTENER);
const QString kRunAsNobody = QStringLiteral(SINGLEAPP_RUN_AS_NOBODY);
// A start under the sanitizers on a machine busy with other work may take tens of seconds.
constexpr int kWaitMs = 60000;

// What a run changes in this test's environment, and whether it runs as the second
// local user, nobody.
struct Environment
{
    QMap<QString, QString> set;
    QStringList unset;
    bool asNobody = false;
};

// One run of a helper program, collecting its report lines and its log (stderr).
class Instance
{
public:
    explicit Instance(const QString& name, const QString& mode = QString(),
                      const QString& workDir = QString(), const Environment& changes = {})
        : m_asNobody(changes.asNobody)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SINGLEAPP_NAME"), name);
        // The helpers start often: quick stacks and no leak report at their exit
        // (this program checks the same code for leaks in its own process).
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS"))
                       + QStringLiteral(":fast_unwind_on_malloc=1:detect_leaks=0"));
        if (!mode.isEmpty())
            env.insert(QStringLiteral("SINGLEAPP_MODE"), mode);
        for (auto it = changes.set.begin(); it != changes.set.end(); ++it)
            env.insert(it.key(), it.value());
        for (const QString& key : changes.unset)
            env.remove(key);
        process.setProcessEnvironment(env);
        if (!workDir.isEmpty())
            process.setWorkingDirectory(workDir);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
                         [this] { output += process.readAllStandardOutput(); });
        QObject::connect(&process, &QProcess::readyReadStandardError, &process,
                         [this] { log += process.readAllStandardError(); });
    }

    ~Instance()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kWaitMs);
        }
    }

    void start(const QStringList& arguments = {}) { startProgram(kHelper, arguments); }

    void startProgram(const QString& program, const QStringList& arguments)
    {
        if (m_asNobody)
            process.start(kRunAsNobody, QStringList{program} + arguments);
        else
            process.start(program, arguments);
    }

    bool isReady() const { return output.contains("READY"); }
    // The path the first instance listens on, as it reported it.
    QString serverPath() const { return reports("READY").value(0).value(0); }

    // Values of every report line with the tag, in order.
    QList<QStringList> reports(const QByteArray& tag) const
    {
        QList<QStringList> result;
        for (const QByteArray& line : output.split('\n')) {
            if (!line.startsWith(tag + ' '))
                continue;
            QStringList values;
            for (const QJsonValue& v : QJsonDocument::fromJson(line.mid(tag.size() + 1)).array())
                values << v.toString();
            result << values;
        }
        return result;
    }

    QProcess process;
    QByteArray output;
    QByteArray log;

private:
    bool m_asNobody;
};

// True once the process has ended. The event loop of a QTRY_* may already have
// seen it end, and waitForFinished() answers false for a process that is gone.
bool ended(QProcess& process)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(kWaitMs);
}

QString helperPath()
{
    return QFileInfo(kHelper).canonicalFilePath();
}

// Where an instance of this user listens under the name, in a runtime folder.
QString socketPathIn(const QString& runtime, const QString& name, uint user)
{
    return QStringLiteral("%1/%2-%3/%2").arg(runtime, name).arg(user);
}

// A message as a later start frames it: its length, then its UTF-8 bytes.
QByteArray frame(const QByteArray& bytes)
{
    QByteArray header(4, '\0');
    qToBigEndian(quint32(bytes.size()), header.data());
    return header + bytes;
}

// The second local user, for the tests where another user is the attacker.
const passwd* nobody()
{
    return ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
}

// A folder that every local user may write in, as /tmp is (sticky, mode 1777).
class SharedFolder
{
public:
    SharedFolder()
        : m_dir(QStringLiteral("/tmp/lumadock-twousers-XXXXXX"))
    {
        m_valid = m_dir.isValid()
                  && ::chmod(QFile::encodeName(m_dir.path()).constData(), 01777) == 0;
    }

    bool isValid() const { return m_valid; }
    QString path(const QString& name = QString()) const
    {
        return name.isEmpty() ? m_dir.path() : m_dir.filePath(name);
    }

    // A folder of the given owner and mode.
    bool makeFolder(const QString& name, uid_t owner, mode_t mode) const
    {
        const QByteArray native = QFile::encodeName(path(name));
        return ::mkdir(native.constData(), mode) == 0 && ::chmod(native.constData(), mode) == 0
               && ::chown(native.constData(), owner, owner == 0 ? 0 : nobody()->pw_gid) == 0;
    }

    // A link named `name` to `target`, owned by nobody.
    bool makeNobodysLink(const QString& name, const QString& target) const
    {
        const QByteArray native = QFile::encodeName(path(name));
        return ::symlink(QFile::encodeName(target).constData(), native.constData()) == 0
               && ::lchown(native.constData(), nobody()->pw_uid, nobody()->pw_gid) == 0;
    }

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

// Another user's server listening on the paths.
class Eavesdropper
{
public:
    explicit Eavesdropper(const QStringList& paths)
        : m_run(QString(), QString(), QString(), Environment{{}, {}, true})
    {
        m_run.startProgram(kListener, paths);
    }

    bool isReady() const { return m_run.isReady(); }
    bool heardSomething() const { return m_run.output.contains("GOT"); }
    QByteArray output() const { return m_run.output; }

private:
    Instance m_run;
};

// Connections to a local socket that are held open without a word, as many as its
// listener lets in.
class Flood
{
public:
    explicit Flood(const QString& path)
        : m_path(QFile::encodeName(path))
    {
    }
    ~Flood() { close(); }

    // Opens connections until the listener's queue is full; returns how many are held.
    int connectMore()
    {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, m_path.constData(), sizeof address.sun_path - 1);
        for (;;) {
            const int held = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (held < 0)
                break;
            if (::connect(held, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                m_held.push_back(held);
                continue;
            }
            m_refused = m_refused || errno != EAGAIN;
            ::close(held);
            break;
        }
        return int(m_held.size());
    }

    // True once a connection was refused for another reason than a full queue.
    bool refused() const { return m_refused; }

    void close()
    {
        for (const int held : m_held)
            ::close(held);
        m_held.clear();
    }

private:
    QByteArray m_path;
    std::vector<int> m_held;
    bool m_refused = false;
};

} // namespace

class tst_VokSingleApp : public QObject
{
    Q_OBJECT

private:
    // A second start with these arguments; returns its exit code. The wait runs the event
    // loop: the running instance's report and log lines are read meanwhile, so that it never
    // stands still writing to a full pipe while the second start waits for its answer.
    // Its log is left in log, where one is given.
    static int runSecond(const QString& name, const QStringList& arguments,
                         const QString& mode = QString(), const Environment& changes = {},
                         QByteArray* log = nullptr)
    {
        Instance second(name, mode, QString(), changes);
        second.start(arguments);
        const bool finished = QTest::qWaitFor(
            [&second] { return second.process.state() == QProcess::NotRunning; }, kWaitMs);
        if (log)
            *log = second.log;
        if (!finished)
            return -1;
        if (second.process.exitStatus() != QProcess::NormalExit)
            return -2;
        return second.process.exitCode();
    }

    static void endWithForceQuit(Instance& first, const QString& name,
                                 const Environment& changes = {})
    {
        QByteArray log;
        const int code = runSecond(name, {QStringLiteral("forcequit")}, QString(), changes, &log);
        QVERIFY2(code == 0, qPrintable(QString("the forcequit start gave %1; its log:\n%2\nthe "
                                               "running instance's log:\n%3")
                                           .arg(code)
                                           .arg(QString::fromUtf8(log.right(3000)),
                                                QString::fromUtf8(first.log.right(3000)))));
        QVERIFY(ended(first.process));
        QCOMPARE(first.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.process.exitCode(), 0);
    }

private slots:
    void secondStartHandsOverItsArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");

        QTest::newRow("two words")
            << QStringList{"-login", "x"} << "-login x" << QStringList{"-login", "x"};
        QTest::newRow("no argument is one line feed") << QStringList{} << "\n" << QStringList{"\n"};
        QTest::newRow("empty argument gives an empty word")
            << QStringList{"a", "", "b"} << "a  b" << QStringList{"a", "", "b"};
        QTest::newRow("non-ascii text")
            << QStringList{"会议", "-u"} << "会议 -u" << QStringList{"会议", "-u"};
        QTest::newRow("forcequit with a second word does not end it")
            << QStringList{"forcequit", "now"} << "forcequit now"
            << QStringList{"forcequit", "now"};
    }

    void secondStartHandsOverItsArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        const QString name = QStringLiteral("handover");

        Instance first(name);
        first.start({QStringLiteral("-first")});
        QTRY_VERIFY_WITH_TIMEOUT(first.isReady(), kWaitMs);

        QCOMPARE(runSecond(name, arguments), 0);
        QTRY_COMPARE_WITH_TIMEOUT(first.reports("ARGS").size(), 1, kWaitMs);
        QCOMPARE(first.reports("TEXT"), QList<QStringList>{{text}});
        QCOMPARE(first.reports("ARGS").first(), QStringList{helperPath()} + words);
        QCOMPARE(first.process.state(), QProcess::Running);

        endWithForceQuit(first, name);
    }

    // Arguments past what one message carries stay with the later start, which tells
    // that they were not handed over; the running instance hears nothing of them.
    void argumentsPastTheCapAreNotHandedOver()
    {
        const QString name = QStringLiteral("toolong");
        Instance first(name);
        first.start();
        QTRY_VERIFY_WITH_TIMEOUT(first.isReady(), kWaitMs);

        // Two arguments, each below the system's cap on one, together past the message's
        // cap of 128 KiB.
        const QString half(64 * 1024 + 1, QLatin1Char('a'));
        QCOMPARE(runSecond(name, {half, half}), 3);
        QCOMPARE(runSecond(name, {half}), 0);
        // Only the second message arrives; its long report line may come in pieces.
        QTRY_COMPARE_WITH_TIMEOUT(first.reports("TEXT"), QList<QStringList>{{half}}, kWaitMs);

        endWithForceQuit(first, name);
    }

    void forceQuitEndsTheFirstInstance_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("lower") << "forcequit";
        QTest::newRow("upper") << "FORCEQUIT";
        QTest::newRow("mixed") << "ForceQuit";
    }

    void forceQuitEndsTheFirstInstance()
    {
        QFETCH(QString, word);
        const QString name = QStringLiteral("forcequit");
        Instance first(name);
        first.start();
        QTRY_VERIFY_WITH_TIMEOUT(first.isReady(), kWaitMs);

        QCOMPARE(runSecond(name, {word}), 0);
        QVERIFY(ended(first.process));
        QCOMPARE(first.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.process.exitCode(), 0);
        // The word still reaches the instance before its loop ends.
        QCOMPARE(first.reports("TEXT"), QList<QStringList>{{word}});
    }

    void staleSocketOfAKilledInstanceIsRecovered()
    {
        const QString name = QStringLiteral("stale");
        // A file named like the instance in the working folder is none of its business.
        QTemporaryDir workDir;
        QVERIFY(workDir.isValid());
        QFile bystander(workDir.filePath(name));
        QVERIFY(bystander.open(QIODevice::WriteOnly));
        bystander.write("keep me");
        bystander.close();

        QString killedPath;
        {
            Instance killed(name, QString(), workDir.path());
            killed.start();
            QTRY_VERIFY_WITH_TIMEOUT(killed.isReady(), kWaitMs);
            killedPath = killed.serverPath();
            killed.process.kill();
            QVERIFY(killed.process.waitForFinished(kWaitMs));
        }
        QVERIFY2(QFile::exists(killedPath), "the killed instance leaves its socket behind");

        Instance next(name, QString(), workDir.path());
        next.start();
        QTRY_VERIFY_WITH_TIMEOUT(next.isReady(), kWaitMs);
        QCOMPARE(runSecond(name, {QStringLiteral("-again")}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(next.reports("ARGS").size(), 1, kWaitMs);
        QCOMPARE(next.reports("ARGS").first(), (QStringList{helperPath(), "-again"}));

        QVERIFY(QFile::exists(workDir.filePath(name)));
        endWithForceQuit(next, name);
    }

    void socketIsPrivateToTheUser()
    {
        const QString name = QStringLiteral("private");
        Instance first(name);
        first.start();
        QTRY_VERIFY_WITH_TIMEOUT(first.isReady(), kWaitMs);
        QCOMPARE(first.serverPath(),
                 socketPathIn(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                              name, ::geteuid()));
        const QFileInfo info(first.serverPath());
        QVERIFY(info.exists());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                          | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(info.permissions() & others, QFile::Permissions());
        // Its folder is the user's alone: a real folder nobody else may enter.
        struct stat folder = {};
        QCOMPARE(::lstat(QFile::encodeName(info.absolutePath()).constData(), &folder), 0);
        QVERIFY(S_ISDIR(folder.st_mode));
        QCOMPARE(folder.st_uid, ::geteuid());
        QCOMPARE(folder.st_mode & 0777, mode_t(0700));
        endWithForceQuit(first, name);
    }

    void handedOverTextIsNotLogged_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("logged");

        QTest::newRow("login") << QStringList{"-login", "13800000000", "Zq7pass"} << "-login";
        QTest::newRow("old switches") << QStringList{"-u", "13800000000", "-p", "Zq7pass"} << "-u";
        QTest::newRow("link") << QStringList{"lumadock://h/jm?id=Zq7screen&pwd=Zq7pass"}
                              << "lumadock://h/jm";
    }

    void handedOverTextIsNotLogged()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, logged);
        const QString name = QStringLiteral("quiet");
        Instance first(name);
        first.start();
        QTRY_VERIFY_WITH_TIMEOUT(first.isReady(), kWaitMs);
        QCOMPARE(runSecond(name, arguments), 0);
        QTRY_COMPARE_WITH_TIMEOUT(first.reports("ARGS").size(), 1, kWaitMs);

        QVERIFY2(first.log.contains("The value is: " + logged.toUtf8() + '\n'), first.log);
        QVERIFY2(!first.log.contains("Zq7") && !first.log.contains("13800000000"), first.log);
        endWithForceQuit(first, name);
    }

    // More connections at once than the instance may open files: it goes on listening,
    // reading a few of them at a time, and hears a later start once they are gone.
    void floodOfConnectionsLeavesTheInstanceListening()
    {
        const QString name = QStringLiteral("flood");
        const int openFiles = 128;
        Instance first(
            name, QString(), QString(),
            Environment{
                {{QStringLiteral("SINGLEAPP_OPEN_FILES"), QString::number(openFiles)}}, {}, false});
        first.start();
        QTRY_VERIFY_WITH_TIMEOUT(first.isReady(), kWaitMs);

        Flood flood(first.serverPath());
        QTRY_VERIFY_WITH_TIMEOUT(flood.connectMore() >= openFiles * 3 / 2 || flood.refused(),
                                 kWaitMs);
        QVERIFY2(!flood.refused(), "the instance stopped listening");
        flood.close();

        QCOMPARE(runSecond(name, {QStringLiteral("-after")}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(first.reports("ARGS").size(), 1, kWaitMs);
        QCOMPARE(first.reports("ARGS").first(), (QStringList{helperPath(), "-after"}));
        endWithForceQuit(first, name);
    }

    // An instance that ends while later starts speak to it, before taking their
    // arguments: no start leaves as if they were taken; one of them runs as the instance
    // and takes the others'.
    void laterStartMeetingAnEndingInstanceRunsItself_data()
    {
        QTest::addColumn<int>("starts");
        QTest::addColumn<bool>("readsTheMessages");
        QTest::newRow("the instance ends before it reads the message") << 1 << false;
        QTest::newRow("the instance ends after it read the message") << 1 << true;
        QTest::newRow("two starts, the instance ends after it read both") << 2 << true;
    }

    void laterStartMeetingAnEndingInstanceRunsItself()
    {
        QFETCH(int, starts);
        QFETCH(bool, readsTheMessages);
        const QString name = QStringLiteral("ending");
        const QString path = socketPathIn(
            QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), name, ::geteuid());
        const QString folder = QFileInfo(path).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
        QLocalServer ending;
        QVERIFY2(ending.listen(path), qPrintable(ending.errorString()));
        QHash<QLocalSocket*, QByteArray> connections;
        const int messageSize = frame("-start 0").size(); // each start sends its number
        int whole = 0;
        const auto end = [&] {
            ending.close();
            for (QLocalSocket* connection : connections.keys())
                connection->abort();
        };
        QObject::connect(&ending, &QLocalServer::newConnection, &ending, [&] {
            QLocalSocket* socket = ending.nextPendingConnection();
            connections.insert(socket, QByteArray());
            if (!readsTheMessages)
                return end();
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [&, socket] {
                QByteArray& received = connections[socket];
                received += socket->readAll();
                if (received.size() == messageSize && ++whole == starts)
                    end();
            });
        });

        std::vector<std::unique_ptr<Instance>> later;
        for (int i = 0; i < starts; ++i) {
            later.push_back(std::make_unique<Instance>(name));
            later.back()->start({QStringLiteral("-start"), QString::number(i)});
        }
        QList<QStringList> handedOver;
        Instance* running = nullptr;
        for (int i = 0; i < starts; ++i) {
            Instance& start = *later[size_t(i)];
            QTRY_VERIFY_WITH_TIMEOUT(
                start.isReady() || start.process.state() == QProcess::NotRunning, kWaitMs);
            if (start.isReady()) {
                QVERIFY2(!running, "two starts run as the instance");
                running = &start;
            } else {
                QCOMPARE(start.process.exitCode(), 0);
                handedOver << QStringList{QStringLiteral("-start %1").arg(i)};
            }
        }
        QVERIFY2(running, "the starts left as if their arguments had been taken");
        QCOMPARE(running->serverPath(), path);
        QTRY_COMPARE_WITH_TIMEOUT(running->reports("TEXT"), handedOver, kWaitMs);
        endWithForceQuit(*running, name);
    }

    // What a client sends that is no later start's whole message.
    void rawClientIsNotActedOn_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("nothing at all") << QByteArray();
        QTest::newRow("half a message") << frame("-login 13800000000 secret").left(12);
        QTest::newRow("length past the cap") << frame(QByteArray(10 * 1024 * 1024, 'x')).left(64);
        QTest::newRow("unframed text") << QByteArray("forcequit");
    }

    void rawClientIsNotActedOn()
    {
        QFETCH(QByteArray, bytes);
        const QString name = QStringLiteral("raw");
        Instance first(name);
        first.start();
        QTRY_VERIFY_WITH_TIMEOUT(first.isReady(), kWaitMs);

        QLocalSocket raw;
        raw.connectToServer(first.serverPath());
        QVERIFY(raw.waitForConnected(kWaitMs));
        raw.write(bytes);
        QVERIFY(raw.flush() || bytes.isEmpty());

        // A later start is heard while the raw client still holds its connection.
        QCOMPARE(runSecond(name, {QStringLiteral("-b")}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(first.reports("ARGS").size(), 1, kWaitMs);
        QCOMPARE(first.reports("ARGS").first(), (QStringList{helperPath(), "-b"}));
        // The raw client is let go without being heard.
        QTRY_COMPARE_WITH_TIMEOUT(raw.state(), QLocalSocket::UnconnectedState, kWaitMs);
        QCOMPARE(first.reports("TEXT"), QList<QStringList>{{"-b"}});
        QCOMPARE(first.reports("ARGS").size(), 1);
        QCOMPARE(first.process.state(), QProcess::Running);
        endWithForceQuit(first, name);
    }

    // The runtime folder's fallback in a shared temporary folder is taken by another
    // user, who also listens wherever a careless program might look for its instance.
    void secondStartNeverReachesAnotherUsersServer_data()
    {
        QTest::addColumn<QString>("trap");
        QTest::addColumn<bool>("safePlace");

        QTest::newRow("the bare name in the temporary folder") << "bare" << true;
        QTest::newRow("the private folder made by the other user") << "folder" << false;
        QTest::newRow("the private folder a link to the other user's") << "link" << false;
    }

    void secondStartNeverReachesAnotherUsersServer()
    {
        QFETCH(QString, trap);
        QFETCH(bool, safePlace);
        if (!nobody())
            QSKIP("needs root, to run the other user's server as the user nobody");
        const QString name = QStringLiteral("shared");
        SharedFolder shared;
        QVERIFY(shared.isValid());
        const QString user = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        QVERIFY(shared.makeFolder(QStringLiteral("runtime-") + user, nobody()->pw_uid, 0777));
        const QString privateName = QStringLiteral("%1-%2").arg(name).arg(::geteuid());
        QStringList traps{shared.path(name)};
        if (trap == QLatin1String("folder")) {
            QVERIFY(shared.makeFolder(privateName, nobody()->pw_uid, 0777));
            traps << shared.path(privateName + QLatin1Char('/') + name);
        } else if (trap == QLatin1String("link")) {
            QVERIFY(shared.makeFolder(QStringLiteral("elsewhere"), nobody()->pw_uid, 0777));
            QVERIFY(shared.makeNobodysLink(privateName, shared.path(QStringLiteral("elsewhere"))));
            traps << shared.path(QStringLiteral("elsewhere/") + name);
        }
        Eavesdropper other(traps);
        QTRY_VERIFY_WITH_TIMEOUT(other.isReady(), kWaitMs);

        // No runtime folder but the taken fallback: only the temporary folder is left.
        const Environment mine{{{QStringLiteral("TMPDIR"), shared.path()}},
                               {QStringLiteral("XDG_RUNTIME_DIR")},
                               false};
        const QStringList secret{QStringLiteral("-login"), QStringLiteral("13800000000"),
                                 QStringLiteral("Zq7pass")};
        Instance first(name, QString(), QString(), mine);
        first.start(secret);
        QTRY_VERIFY_WITH_TIMEOUT(first.isReady() || first.process.state() == QProcess::NotRunning,
                                 kWaitMs);
        QVERIFY2(first.isReady(), "the start took the other user's server for its instance");
        if (safePlace) {
            // This user's own instance is still found there.
            QCOMPARE(runSecond(name, secret, QString(), mine), 0);
            QTRY_COMPARE_WITH_TIMEOUT(first.reports("ARGS").size(), 1, kWaitMs);
            QCOMPARE(first.reports("ARGS").first(), QStringList{helperPath()} + secret);
            endWithForceQuit(first, name, mine);
        } else {
            QVERIFY2(first.log.contains("runs on its own"), first.log);
        }
        QVERIFY2(!other.heardSomething(), other.output());
    }

    // A server of another user where this user's instance should be gets nothing.
    void secondStartChecksTheServersUser()
    {
        if (!nobody())
            QSKIP("needs root, to run the other user's server as the user nobody");
        const QString name = QStringLiteral("peer");
        SharedFolder shared;
        QVERIFY(shared.isValid());
        QVERIFY(shared.makeFolder(QStringLiteral("runtime"), ::geteuid(), 0700));
        const QString runtime = shared.path(QStringLiteral("runtime"));
        const QString socket = socketPathIn(runtime, name, ::geteuid());
        QVERIFY(QDir().mkpath(QFileInfo(socket).absolutePath()));
        QVERIFY(QFile::setPermissions(QFileInfo(socket).absolutePath(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        Eavesdropper other({shared.path(QStringLiteral("decoy"))});
        QTRY_VERIFY_WITH_TIMEOUT(other.isReady(), kWaitMs);
        // The other user's socket, where this user's instance listens (and where it
        // listened before it had a folder of its own).
        for (const QString& place : {socket, runtime + QLatin1Char('/') + name})
            QCOMPARE(::link(QFile::encodeName(shared.path(QStringLiteral("decoy"))).constData(),
                            QFile::encodeName(place).constData()),
                     0);

        const Environment mine{{{QStringLiteral("XDG_RUNTIME_DIR"), runtime}}, {}, false};
        Instance first(name, QString(), QString(), mine);
        first.start(
            {QStringLiteral("-login"), QStringLiteral("13800000000"), QStringLiteral("Zq7pass")});
        QTRY_VERIFY_WITH_TIMEOUT(first.isReady() || first.process.state() == QProcess::NotRunning,
                                 kWaitMs);
        QVERIFY2(first.isReady(), "the start handed its arguments to another user's server");
        QVERIFY2(first.log.contains("runs as another user"), first.log);
        QVERIFY2(!other.heardSomething(), other.output());
        endWithForceQuit(first, name, mine);
    }

    // A client of another user is not heard; the instance's own user still is.
    void serverHearsOnlyItsOwnUser()
    {
        if (!nobody())
            QSKIP("needs root, to run the instance as the user nobody");
        const QString name = QStringLiteral("hears");
        SharedFolder shared;
        QVERIFY(shared.isValid());
        QVERIFY(shared.makeFolder(QStringLiteral("runtime"), nobody()->pw_uid, 0700));
        QVERIFY(shared.makeFolder(QStringLiteral("home"), nobody()->pw_uid, 0700));
        const Environment theirs{
            {{QStringLiteral("XDG_RUNTIME_DIR"), shared.path(QStringLiteral("runtime"))},
             {QStringLiteral("HOME"), shared.path(QStringLiteral("home"))},
             {QStringLiteral("TMPDIR"), shared.path()}},
            {QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("XDG_DATA_HOME"),
             QStringLiteral("XDG_CACHE_HOME")},
            true};
        Instance first(name, QString(), QString(), theirs);
        first.start();
        QTRY_VERIFY_WITH_TIMEOUT(first.isReady(), kWaitMs);

        QLocalSocket stranger;
        stranger.connectToServer(first.serverPath());
        QVERIFY(stranger.waitForConnected(kWaitMs));
        // The server may drop the stranger before its frame is written: whether the write
        // gets through or not, what counts is that the server never acts on it.
        stranger.write(frame("-login 13800000000 secret"));
        stranger.flush();
        QTRY_COMPARE_WITH_TIMEOUT(stranger.state(), QLocalSocket::UnconnectedState, kWaitMs);

        QCOMPARE(runSecond(name, {QStringLiteral("-again")}, QString(), theirs), 0);
        QTRY_COMPARE_WITH_TIMEOUT(first.reports("ARGS").size(), 1, kWaitMs);
        QCOMPARE(first.reports("TEXT"), QList<QStringList>{{"-again"}});
        endWithForceQuit(first, name, theirs);
    }

    void sharedMemoryHandsOverArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("cut");

        QTest::newRow("short") << QStringList{"-login", "x"} << false;
        QTest::newRow("cut at the segment size")
            << QStringList{QString(3000, QLatin1Char('a'))} << true;
        QTest::newRow("cut keeps whole characters")
            << QStringList{QString(600, QChar(0x4f1a))} << true;
    }

    void sharedMemoryHandsOverArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, cut);
        const QString name = QStringLiteral("segment-%1").arg(QTest::currentDataTag());
        const QString mode = QStringLiteral("shm");

        Instance first(name, mode);
        first.start();
        QTRY_VERIFY_WITH_TIMEOUT(first.isReady(), kWaitMs);
        QCOMPARE(runSecond(name, arguments, mode), 0);
        QTRY_COMPARE_WITH_TIMEOUT(first.reports("ARGS").size(), 1, kWaitMs);

        const QStringList received = first.reports("ARGS").first();
        const QString joined = received.join(QLatin1Char(','));
        const QString sent = (QStringList{helperPath()} + arguments).join(QLatin1Char(','));
        if (!cut) {
            QCOMPARE(joined, sent);
        } else {
            // One byte of the 1024 stays free for the end mark; no character is split.
            QVERIFY2(joined.toUtf8().size() <= 1023 && joined.toUtf8().size() >= 1021,
                     QByteArray::number(joined.toUtf8().size()).constData());
            QVERIFY(!joined.contains(QChar::ReplacementCharacter));
            QVERIFY(sent.startsWith(joined));
        }
        // The helper leaves after its first report in this mode, releasing the segment.
        QVERIFY(ended(first.process));
        QCOMPARE(first.process.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_VokSingleApp)
#include "tst_VokSingleApp.moc"
