#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kHelper = QStringLiteral(SINGLEAPP_HELPER);
constexpr int kWaitMs = 20000;

// One run of the helper program, collecting its report lines.
class Instance
{
public:
    explicit Instance(const QString& name, const QString& mode = QString(),
                      const QString& workDir = QString())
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
        process.setProcessEnvironment(env);
        if (!workDir.isEmpty())
            process.setWorkingDirectory(workDir);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
                         [this] { output += process.readAllStandardOutput(); });
    }

    ~Instance()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kWaitMs);
        }
    }

    void start(const QStringList& arguments = {}) { process.start(kHelper, arguments); }

    bool isReady() const { return output.contains("READY"); }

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

} // namespace

class tst_VokSingleApp : public QObject
{
    Q_OBJECT

private:
    // A second start with these arguments; returns its exit code.
    static int runSecond(const QString& name, const QStringList& arguments,
                         const QString& mode = QString())
    {
        Instance second(name, mode);
        second.start(arguments);
        if (!second.process.waitForFinished(kWaitMs))
            return -1;
        if (second.process.exitStatus() != QProcess::NormalExit)
            return -2;
        return second.process.exitCode();
    }

    static void endWithForceQuit(Instance& first, const QString& name)
    {
        QCOMPARE(runSecond(name, {QStringLiteral("forcequit")}), 0);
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

        {
            Instance killed(name, QString(), workDir.path());
            killed.start();
            QTRY_VERIFY_WITH_TIMEOUT(killed.isReady(), kWaitMs);
            killed.process.kill();
            QVERIFY(killed.process.waitForFinished(kWaitMs));
        }
        const QString socketPath = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                                   + QLatin1Char('/') + name;
        QVERIFY2(QFile::exists(socketPath), "the killed instance leaves its socket behind");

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
        const QString socketPath = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                                   + QLatin1Char('/') + name;
        const QFileInfo info(socketPath);
        QVERIFY(info.exists());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                          | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(info.permissions() & others, QFile::Permissions());
        endWithForceQuit(first, name);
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
