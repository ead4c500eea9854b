/*
 * Data-driven checks of CommandParser. They cover switch values read from an argc/argv array and
 * from one blank-separated string, whether a switch is present in both forms, and the parser's
 * object name. Each data function adds rows that the matching test fetches by column name, and
 * Argv turns a string list into the argv the parser takes. The locale codec is set to UTF-8 before
 * any row runs, so UTF-8 argument bytes stand for the original text.
 */
#include "Argv.h"
#include "CommandParser.h"

#include <QtTest>

#include <QTextCodec>

class tst_CommandParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void getParameterFromArgvs_data();
    void getParameterFromArgvs();
    void getParameterFromQstring_data();
    void getParameterFromQstring();
    void isSetParameter_data();
    void isSetParameter();
    void objectName();
};

void tst_CommandParser::initTestCase()
{
    // This must run before the rows, because Argv encodes as UTF-8 and the non-ASCII row expects
    // the same text back.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

void tst_CommandParser::getParameterFromArgvs_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    const QString prog = QStringLiteral("lumadock");
    // With only the program and the switch, no argument follows the switch, so the value comes
    // back empty.
    QTest::newRow("two arguments give nothing") << QStringList{prog, "-u"} << "u"
                                                << "";
    QTest::newRow("value follows") << QStringList{prog, "-u", "alice", "-p"} << "u"
                                   << "alice";
    QTest::newRow("last switch has no value") << QStringList{prog, "-u", "alice", "-p"} << "p"
                                              << "";
    QTest::newRow("next is a switch") << QStringList{prog, "-u", "-p", "pw"} << "u"
                                      << "";
    // The first -j is followed by the switch -c and yields nothing. The search goes on to the
    // second -j and returns 8888.
    QTest::newRow("search goes on after a switch without value")
        << QStringList{prog, "-j", "-c", "-j", "8888"} << "j"
        << "8888";
    QTest::newRow("case-sensitive") << QStringList{prog, "-U", "alice"} << "u"
                                    << "";
    // Names are given without the dash and match only arguments that carry one.
    QTest::newRow("value needs the dash") << QStringList{prog, "u", "alice"} << "u"
                                          << "";
    QTest::newRow("long switch") << QStringList{prog, "-share", "x"} << "share"
                                 << "x";
    QTest::newRow("non-ASCII value survives") << QStringList{prog, "-u", "张三Jörg"} << "u"
                                              << "张三Jörg";
    QTest::newRow("absent") << QStringList{prog, "-u", "alice"} << "h"
                            << "";
}

void tst_CommandParser::getParameterFromArgvs()
{
    QFETCH(QStringList, args);
    QFETCH(QString, name);
    QFETCH(QString, value);

    Argv argv(args);
    CommandParser parser;
    QCOMPARE(parser.getParameterFromArgvs(argv.argc(), argv.argv(), name), value);
}

void tst_CommandParser::getParameterFromQstring_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    QTest::newRow("leading blanks dropped") << "   -u alice"
                                            << "u"
                                            << "alice";
    // A second blank puts an empty element after -u, and that element is returned as the value.
    // Leading blanks, by contrast, are dropped.
    QTest::newRow("double blank gives an empty value") << "-u  alice"
                                                       << "u"
                                                       << "";
    // Unlike argv, whose index 0 is the program, every element of the text is searched.
    QTest::newRow("first element may be the switch") << "-h host -u x"
                                                     << "h"
                                                     << "host";
    QTest::newRow("no value") << "-c"
                              << "c"
                              << "";
    QTest::newRow("empty text") << ""
                                << "u"
                                << "";
}

void tst_CommandParser::getParameterFromQstring()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, value);

    CommandParser parser;
    QCOMPARE(parser.getParameterFromQstring(text, name), value);
}

void tst_CommandParser::isSetParameter_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("set");

    QTest::newRow("present") << QStringList{"lumadock", "-c"} << "c" << true;
    QTest::newRow("among others") << QStringList{"lumadock", "-u", "a", "-share"} << "share"
                                  << true;
    // Matching is on the whole argument, so -shared does not set share.
    QTest::newRow("prefix is not the switch")
        << QStringList{"lumadock", "-shared"} << "share" << false;
    QTest::newRow("value is not a switch") << QStringList{"lumadock", "-u", "c"} << "c" << false;
    // Index 0 of argv is the program, so a lone -c is never a switch in the argv form.
    QTest::newRow("a lone argument is never a switch") << QStringList{"-c"} << "c" << false;
}

void tst_CommandParser::isSetParameter()
{
    QFETCH(QStringList, args);
    QFETCH(QString, name);
    QFETCH(bool, set);

    CommandParser parser;
    Argv argv(args);
    QCOMPARE(parser.isSetParameterFromargvs(argv.argc(), argv.argv(), name), set);
    // The text form looks at every element, the first one included.
    const bool inText = set || args.size() == 1;
    // Joining with single blanks gives the text form of the same arguments.
    QCOMPARE(parser.isSetParameter(args.join(QLatin1Char(' ')), name), inText);
}

void tst_CommandParser::objectName()
{
    CommandParser parser;
    QCOMPARE(parser.objectName(), QStringLiteral("CommandParser"));
    // The expected result is empty even for text that holds two switch-value pairs.
    QVERIFY(parser.getallCommandSeprate(QStringLiteral("-u a -p b")).isEmpty());
}

// QTEST_GUILESS_MAIN builds a main without a GUI application, and the moc include supplies the
// Q_OBJECT code for this class, which is declared only in this source file.
QTEST_GUILESS_MAIN(tst_CommandParser)
#include "tst_CommandParser.moc"
