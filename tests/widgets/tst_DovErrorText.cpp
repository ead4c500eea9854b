// The failure texts as each kind of window tells them, and their words in the English
// catalogue: a text that moves into the error table keeps the words the user reads.
#include "prompt/DovErrorText.h"

#include <QTranslator>
#include <QtTest>

class tst_DovErrorText : public QObject
{
    Q_OBJECT

private slots:
    void meetingErrorInEachWindow_data();
    void meetingErrorInEachWindow();
    void meetingTextsInEnglish_data();
    void meetingTextsInEnglish();
};

// Each row gives, for one error code, the untranslated text from each of three functions, because
// no translator is installed in this test. An empty string means that window shows nothing for the
// code.
void tst_DovErrorText::meetingErrorInEachWindow_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("warning"); // the in-meeting window's box
    QTest::addColumn<QString>("tip");     // the in-meeting window's tip
    QTest::addColumn<QString>("overlay"); // the share overlay's tip
    // Code 1 puts nothing in the warning box but gives the same text to both tips. Code 4, the
    // next row, is the reverse.
    QTest::newRow("1 conference lost") << 1 << ""
                                       << "Paas server connect error"
                                       << "Paas server connect error";
    QTest::newRow("4 server") << 4 << "Server Error"
                              << ""
                              << "";
    QTest::newRow("5 network") << 5 << ""
                               << ""
                               << "";
    // Leave and end failures show the warning box, put a different text in the overlay tip and
    // leave the in-meeting tip empty.
    QTest::newRow("10 leave failed") << 10 << "LeaveConference Error"
                                     << ""
                                     << "离开会议错误";
    QTest::newRow("11 end failed") << 11 << "EndConference Error"
                                   << ""
                                   << "结束会议错误";
    QTest::newRow("13 control") << 13 << "MeetingError ControlError"
                                << ""
                                << "";
    QTest::newRow("18 apply share") << 18 << "Apply share Failed"
                                    << ""
                                    << "";
    // A code with no text of its own must give empty text from all three functions.
    QTest::newRow("99 unknown") << 99 << ""
                                << ""
                                << "";
}

void tst_DovErrorText::meetingErrorInEachWindow()
{
    QFETCH(int, code);
    // The int goes through a plain functional cast, so any value, 99 included, reaches the
    // functions without a range check.
    const auto error = VokPaas::eMeetingError(code);
    // QTEST compares with the column of that name in the current row, so the three texts need no
    // QFETCH.
    QTEST(DovErrorText::meetingWarning(error), "warning");
    QTEST(DovErrorText::meetingTip(error), "tip");
    QTEST(DovErrorText::overlayTip(error), "overlay");
}

// Each row names a window, a code and the English catalogue's words for it. Any window other than
// "in-meeting" or "overlay" is read through ofDovError, which takes the raw int and not the enum.
void tst_DovErrorText::meetingTextsInEnglish_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("english");
    QTest::newRow("conference lost, in-meeting window")
        << "in-meeting" << 1 << "The meeting service could not be reached";
    QTest::newRow("conference lost, overlay")
        << "overlay" << 1 << "The meeting service could not be reached";
    QTest::newRow("leave failed, overlay") << "overlay" << 10 << "Leaving the meeting failed";
    QTest::newRow("end failed, overlay") << "overlay" << 11 << "Ending the meeting failed";
    QTest::newRow("network, either window")
        << "controller" << 2 << "Network error, please try again later";
}

void tst_DovErrorText::meetingTextsInEnglish()
{
    QFETCH(QString, window);
    QFETCH(int, code);
    // The English texts differ from the source texts in the first table, so this row only passes
    // if the catalogue really applies.
    QTranslator english;
    // The catalogue is read from the test's resources. If the compiled .qm file is not there,
    // loading fails and the row stops here.
    QVERIFY(english.load(QStringLiteral(":/translations/lumadock_en.qm")));
    QVERIFY(QCoreApplication::installTranslator(&english));
    const auto error = VokPaas::eMeetingError(code);
    // The text is fetched between install and remove, which is the only span in which the English
    // catalogue can apply to it.
    const QString text = window == QLatin1String("in-meeting") ? DovErrorText::meetingTip(error)
                         : window == QLatin1String("overlay")  ? DovErrorText::overlayTip(error)
                                                               : DovErrorText::ofDovError(code);
    // The translator is removed before QTEST because a failing QTEST returns at once. Removing it
    // first keeps it from staying installed into the next row.
    QCoreApplication::removeTranslator(&english);
    QTEST(text, "english");
}

QTEST_GUILESS_MAIN(tst_DovErrorText)
#include "tst_DovErrorText.moc"
