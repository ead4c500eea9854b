/*
 * Checks VokOption on its own. parseValue hands the text to the command or the link parser
 * according to the option kind, and ignores it when the kind is unset. isEqual treats two options
 * as equal when either their long names or their short names match, case-sensitively. A derived
 * option must also be fully destroyed when deleted through a base pointer.
 */
#include "RecordingOption.h"

#include <QtTest>

class tst_VokOption : public QObject
{
    Q_OBJECT

private slots:
    void parseValueDispatchesOnKind_data();
    void parseValueDispatchesOnKind();
    void isEqualComparesLongThenShortName_data();
    void isEqualComparesLongThenShortName();
    void derivedOptionIsDeletedThroughBase();
};

void tst_VokOption::parseValueDispatchesOnKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("command") << int(eOption_Cmd) << QVariant(QStringLiteral("cmd:a b"));
    QTest::newRow("link") << int(eOption_Url) << QVariant(QStringLiteral("url:a b"));
    // With an unset kind neither parser runs, so the value stays an invalid QVariant.
    QTest::newRow("unset ignores the text") << int(eOption_Unset) << QVariant();
}

void tst_VokOption::parseValueDispatchesOnKind()
{
    QFETCH(int, kind);
    QFETCH(QVariant, value);

    // Kinds travel through the data table as int and are cast back here.
    RecordingOption option{eOptionType(kind)};
    option.parseValue(QStringLiteral("a b"));
    QCOMPARE(option.value(), value);
}

void tst_VokOption::isEqualComparesLongThenShortName_data()
{
    QTest::addColumn<QString>("longA");
    QTest::addColumn<QString>("shortA");
    QTest::addColumn<QString>("longB");
    QTest::addColumn<QString>("shortB");
    QTest::addColumn<bool>("equal");

    // One matching name is enough: here the long names match though the short names differ.
    QTest::newRow("same long name") << "-login"
                                    << "-l"
                                    << "-login"
                                    << "-x" << true;
    QTest::newRow("same short name") << "-login"
                                     << "-l"
                                     << "-other"
                                     << "-l" << true;
    QTest::newRow("nothing shared") << "-login"
                                    << "-l"
                                    << "-other"
                                    << "-o" << false;
    // Names are compared case-sensitively, so neither -LOGIN nor -L matches.
    QTest::newRow("case differs") << "-login"
                                  << "-l"
                                  << "-LOGIN"
                                  << "-L" << false;
}

void tst_VokOption::isEqualComparesLongThenShortName()
{
    QFETCH(QString, longA);
    QFETCH(QString, shortA);
    QFETCH(QString, longB);
    QFETCH(QString, shortB);
    QFETCH(bool, equal);

    VokOption a;
    a.setLongName(longA);
    a.setShortName(shortA);
    VokOption b;
    b.setLongName(longB);
    b.setShortName(shortB);
    QCOMPARE(a.isEqual(b), equal);
}

void tst_VokOption::derivedOptionIsDeletedThroughBase()
{
    // The derived value must be released through a base pointer (leak check under ASan).
    VokOption* option = new RecordingOption(eOption_Cmd);
    // A 1000-character value puts memory on the heap that a leak checker reports if the derived
    // part is not destroyed.
    option->parseValue(QString(1000, QLatin1Char('x')));
    delete option;
}

QTEST_GUILESS_MAIN(tst_VokOption)
#include "tst_VokOption.moc"
