/*
 * These tests cover how the single-instance application handles start text. DovCmdOption splits a
 * command value on single blanks and keeps empty words, and DovUrlOption turns a link's query into
 * a JSON object of raw texts. DovSingleApp::dispatch tries the text as a command first, then as a
 * link, and announces any match through VokOptions::signal_optionRecieved, while commandLineText
 * joins argv with blanks after dropping the program name. init connects a recorder to that signal
 * and cleanup disconnects it, so each test function sees only its own announcements. The last test
 * launches this same executable a second time; main tells the two runs apart by an environment
 * variable.
 */
#include "command/DovCmdOption.h"
#include "command/DovSingleApp.h"
#include "command/DovUrlOption.h"

#include "VokOptions.h"

#include <QtTest>

#include <QJsonObject>

#include <cstring>

namespace {

// Both runs construct DovSingleApp under this shared name, which is how the second start finds the
// first.
const QString kAppName = QStringLiteral("lumadock-singleapp-test");

// What the option table announced, flattened to compare: "cmd 1 [a|b]" or
// "url 1 {k=v,...}".
QString describe(const VokOption& option)
{
    // Commands print as their id and their words joined with |, so an empty word shows as ||.
    // Links print their pairs in the JSON object's key order, which QJsonObject keeps sorted.
    if (option.optionType() == eOption_Cmd)
        return QString("cmd %1 [%2]").arg(option.id()).arg(option.value().toStringList().join('|'));
    QStringList pairs;
    const QJsonObject object = option.value().toJsonObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        pairs << it.key() + '=' + it.value().toString();
    return QString("url %1 {%2}").arg(option.id()).arg(pairs.join(','));
}

} // namespace

class tst_DovSingleApp : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandValueKeepsEmptyWords_data();
    void commandValueKeepsEmptyWords();
    void linkValueIsTheQueryAsTexts_data();
    void linkValueIsTheQueryAsTexts();
    void dispatchTriesCommandThenLink_data();
    void dispatchTriesCommandThenLink();
    void commandLineIsJoinedByBlanks_data();
    void commandLineIsJoinedByBlanks();
    void secondStartHandsOverAndEnds_data();
    void secondStartHandsOverAndEnds();

private:
    // Each announced option is appended here in the form that describe gives, in the order the
    // announcements arrive.
    QStringList m_announced;
    QMetaObject::Connection m_connection;
};

void tst_DovSingleApp::init()
{
    m_announced.clear();
    // The recorder is connected per test function, not once, so cleanup can drop it and the next
    // function starts from an empty list.
    m_connection = connect(VokOptions::instance(), &VokOptions::signal_optionRecieved, this,
                           [this](const VokOption& option) { m_announced << describe(option); });
}

void tst_DovSingleApp::cleanup()
{
    disconnect(m_connection);
}

// Splitting happens at every single blank and empty parts are kept: two blanks give an empty word
// between them, a trailing blank gives an empty last word, and empty text gives one empty word.
void tst_DovSingleApp::commandValueKeepsEmptyWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("three words") << "a b c" << QStringList{"a", "b", "c"};
    QTest::newRow("two blanks") << "a  b" << QStringList{"a", "", "b"};
    QTest::newRow("nothing") << "" << QStringList{""};
    QTest::newRow("trailing blank") << "a " << QStringList{"a", ""};
}

void tst_DovSingleApp::commandValueKeepsEmptyWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    DovCmdOption option;
    QCOMPARE(option.optionType(), eOption_Cmd);
    option.parseValue(text);
    QCOMPARE(option.value().toStringList(), words);
}

// The query is split on &, and each part is cut at its first '='. A later duplicate key overwrites
// an earlier one, and nothing is percent- or plus-decoded. An empty part between && becomes an
// empty key with an empty value.
void tst_DovSingleApp::linkValueIsTheQueryAsTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QJsonObject>("pairs");
    QTest::newRow("two pairs, one empty")
        << "confId=77&pwd=" << QJsonObject{{"confId", "77"}, {"pwd", ""}};
    QTest::newRow("later key wins") << "a=1&a=2" << QJsonObject{{"a", "2"}};
    QTest::newRow("a key without '=' has an empty value")
        << "flag&b=2" << QJsonObject{{"flag", ""}, {"b", "2"}};
    QTest::newRow("value holds '='") << "k=a=b" << QJsonObject{{"k", "a=b"}};
    QTest::newRow("not decoded") << "id=%41+b" << QJsonObject{{"id", "%41+b"}};
    QTest::newRow("empty part") << "a=1&&b=2" << QJsonObject{{"a", "1"}, {"", ""}, {"b", "2"}};
}

void tst_DovSingleApp::linkValueIsTheQueryAsTexts()
{
    QFETCH(QString, text);
    QFETCH(QJsonObject, pairs);
    DovUrlOption option;
    QCOMPARE(option.optionType(), eOption_Url);
    option.parseValue(text);
    QCOMPARE(option.value().toJsonObject(), pairs);
}

// -login and its short form -l announce the same command id, and a link path may also use a short
// name. A link whose path is a command name is not run as a command, and text that matches neither
// a known command nor a link announces nothing.
void tst_DovSingleApp::dispatchTriesCommandThenLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("announced");
    QTest::newRow("login") << "-login 13800000000 secret"
                           << "cmd 1 [13800000000|secret]";
    QTest::newRow("short name") << "-l a  b"
                                << "cmd 1 [a||b]";
    QTest::newRow("timed leave") << "-t 5000"
                                 << "cmd 6 [5000]";
    QTest::newRow("leave without value") << "-q"
                                         << "cmd 4 []";
    QTest::newRow("link") << "lumadock://host/joinmeeting?confId=77&pwd="
                          << "url 1 {confId=77,pwd=}";
    QTest::newRow("link by short name") << "https://127.0.0.1:8080/jm?id=20001"
                                        << "url 1 {id=20001}";
    QTest::newRow("link naming a command") << "lumadock://host/-login?a b"
                                           << "";
    QTest::newRow("link naming a leave") << "lumadock://host/-endmeeting"
                                         << "";
    QTest::newRow("unknown command") << "-format c"
                                     << "";
    QTest::newRow("plain words") << "hello world"
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_DovSingleApp::dispatchTriesCommandThenLink()
{
    QFETCH(QString, text);
    QFETCH(QString, announced);
    // dispatch returns true exactly when it announced something.
    QCOMPARE(DovSingleApp::dispatch(text), !announced.isEmpty());
    QCOMPARE(m_announced.join('\n'), announced);
}

// argv[0] is dropped and the rest is joined with single blanks, so an empty argument leaves two
// blanks in a row, which the command parsing above reads back as an empty word.
void tst_DovSingleApp::commandLineIsJoinedByBlanks_data()
{
    QTest::addColumn<QByteArrayList>("argv");
    QTest::addColumn<QString>("text");
    QTest::newRow("no arguments") << QByteArrayList{"lumadock"} << "";
    QTest::newRow("login") << QByteArrayList{"lumadock", "-login", "1", "2"} << "-login 1 2";
    QTest::newRow("utf-8") << QByteArrayList{"lumadock", "-joinmeeting", "投影幕", "pw"}
                           << "-joinmeeting 投影幕 pw";
    QTest::newRow("empty argument") << QByteArrayList{"lumadock", "a", "", "b"} << "a  b";
}

void tst_DovSingleApp::commandLineIsJoinedByBlanks()
{
    QFETCH(QByteArrayList, argv);
    QFETCH(QString, text);
    // The pointers refer into the QByteArray buffers held in argv, which stay alive for the whole
    // call.
    QVector<char*> pointers;
    for (QByteArray& argument : argv)
        pointers << argument.data();
    QCOMPARE(DovSingleApp::commandLineText(pointers.size(), pointers.data()), text);
}

void tst_DovSingleApp::secondStartHandsOverAndEnds_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("announced");
    QTest::newRow("command") << QStringList{"-login", "a", "b"} << "cmd 1 [a|b]";
    QTest::newRow("link") << QStringList{"lumadock://h/joinmeeting?confId=77"}
                          << "url 1 {confId=77}";
    QTest::newRow("no arguments") << QStringList{} << "";
}

void tst_DovSingleApp::secondStartHandsOverAndEnds()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, announced);

    // The running test is itself the first instance, the one main made before starting the tests.
    auto* app = qobject_cast<DovSingleApp*>(QCoreApplication::instance());
    QSignalSpy received(app, &VokSingleApp::signal_new_connection);

    // This program again, as a later start of the same application.
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SINGLEAPP_SECOND_START", "1");
    second.setProcessEnvironment(environment);
    second.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(second.waitForStarted());
    // The 30 s wait leaves the second process time to start, reach the first instance, hand over
    // and exit.
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 30000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    // Exit code 0 means the second run found the first instance running; see main.
    QCOMPARE(second.exitCode(), 0);

    QTRY_COMPARE(received.size(), 1);
    // The handed-over message is the arguments joined by blanks; it is compared trimmed, so blanks
    // around it do not matter, and no arguments compare as empty text.
    QCOMPARE(received.first().first().toString().trimmed(), arguments.join(' '));
    // The first instance dispatches what it receives, so a command or a link is announced once,
    // and no arguments announce nothing.
    QCOMPARE(m_announced, announced.isEmpty() ? QStringList() : QStringList{announced});
}

// One executable plays two roles. With SINGLEAPP_SECOND_START set, it only constructs DovSingleApp
// and returns 0 if another instance is running, else 1. Without it, the program must be the only
// instance, returning 2 otherwise, before it runs the tests.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("SINGLEAPP_SECOND_START")) {
        DovSingleApp app(kAppName, argc, argv);
        return app.isRunning() ? 0 : 1;
    }
    DovSingleApp app(kAppName, argc, argv);
    if (app.isRunning())
        return 2;
    // The test object relies on the application made above, because secondStartHandsOverAndEnds
    // casts QCoreApplication::instance() to DovSingleApp.
    tst_DovSingleApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DovSingleApp.moc"
