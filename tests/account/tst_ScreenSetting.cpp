/*
 * Tests the screen settings page: EditPageSuite provides the page m_page and the helpers field,
 * modify, control and userConfig that each case uses. Before each case init stores a screen name
 * and password and a token, sets the screen update reply, and builds a new page that reads those
 * values. Cases drive the fields through their double-click and focus-out signals, click the
 * modify button, and check the forms sent to the screen update endpoint, the message label, what
 * the user store keeps, and the look names WidgetLook reports. colourAt applies the program's
 * style sheet only while it grabs a widget, to read the colours the sheet paints.
 */
#include "EditPageSuite.h"
#include "ForeignAnswers.h"
#include "TestServices.h"
#include "TestWindows.h"

#include "settings/ScreenSetting.h"

#include "config/UserConfig.h"
#include "controller/DovControl.h"

#include "VokLineEditIcon.h"
#include "VokReadQssFile.h"
#include "look/WidgetLook.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// The look names WidgetLook::of reports for a field: refused, shown read-only, and being edited.
const QString kInvalidStyle = QStringLiteral("invalid");
const QString kViewingStyle = QStringLiteral("viewing");
const QString kEditingStyle = QStringLiteral("editing");

// The colour the program's style sheet paints at a point of a part.
QString colourAt(QWidget* part, const QPoint& point)
{
    // The sheet is set only for this grab and removed again, so the other cases run without it.
    qApp->setStyleSheet(VokReadQssFile().readAllQssFile(QStringLiteral(":/qss/lumadock/")));
    const QColor colour = part->grab().toImage().pixelColor(point);
    qApp->setStyleSheet(QString());
    return colour.name();
}

// A button's ground over its text, and a field's left border.
QString groundOf(QWidget* button)
{
    // Halfway across, two pixels down: the button's ground above its text, not the text.
    return colourAt(button, QPoint(button->width() / 2, 2));
}
QString borderOf(QWidget* field)
{
    // Column 0 at mid-height lies on the field's left border.
    return colourAt(field, QPoint(0, field->height() / 2));
}

} // namespace

// The screen page: its checks, and what the screen service's answers do to the page and
// the user store.
class tst_ScreenSetting : public QObject, private EditPageSuite<ScreenSetting>
{
    Q_OBJECT

private:
    TestServices m_services;
    QLabel* message() const { return m_page->findChild<QLabel*>(QStringLiteral("label_msg")); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start(std::make_unique<TestWindows>(m_services, QList<int>{4})));
        m_services.serveMeetings();
    }

    void init()
    {
        // Restored before each case because several cases change the stored name and password.
        userConfig()->setScreenName(QStringLiteral("投影幕20001"));
        userConfig()->setScreenPassword(QStringLiteral("Sp1"));
        DovAccountInfo account;
        // The token every form of this page is expected to carry as "token".
        account.setToken(QStringLiteral("tk-screen"));
        control()->setAccountInfo(account);
        // The default update reply; answersNotOfItsUpdateLeaveThePage waits for the message
        // TestServices::kAnswered it brings.
        m_services.replyAnswered("screen", "update");
        // Built last, so the page reads the values just stored.
        m_page = std::make_unique<ScreenSetting>(nullptr, m_services.services());
    }

    void fieldsShowTheStoredScreen()
    {
        QCOMPARE(field("lineEdit_screenname")->text(), QStringLiteral("投影幕20001"));
        QCOMPARE(field("lineEdit_password")->text(), QStringLiteral("Sp1"));
        QCOMPARE(field("lineEdit_password")->echoMode(), QLineEdit::Password);
        for (const char* name : {"lineEdit_screenname", "lineEdit_password"}) {
            QVERIFY(field(name)->isReadOnly());
            QCOMPARE(WidgetLook::of(field(name)), kViewingStyle);
            // A double-click makes each field editable and turns its look from viewing to editing.
            emit field(name)->signal_dbclicked();
            QVERIFY(!field(name)->isReadOnly());
            QCOMPARE(WidgetLook::of(field(name)), kEditingStyle);
        }

        // A later showing reloads the texts, keeps the fields editable, clears the message.
        userConfig()->setScreenName(QStringLiteral("新投影幕name"));
        // A failure signal and a new stored name before refresh: the refresh must clear the
        // message and load the new text.
        emit control()->signal_updateScreenInformationFailed("30001", "taken");
        m_page->refresh();
        QCOMPARE(field("lineEdit_screenname")->text(), QStringLiteral("新投影幕name"));
        QVERIFY(!field("lineEdit_screenname")->isReadOnly());
        QCOMPARE(message()->text(), QString());
    }

    void typingIsLimited_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Nine characters at most, letters and digits only.
        QTest::newRow("ten password characters keep nine") << "lineEdit_password"
                                                           << "abcdefghij"
                                                           << "abcdefghi";
        QTest::newRow("password takes letters and digits only") << "lineEdit_password"
                                                                << "a-b_c!9"
                                                                << "abc9";
        QTest::newRow("name takes ideographs, letters, digits, - and _") << "lineEdit_screenname"
                                                                         << "投影 幕-a_1!"
                                                                         << "投影幕-a_1";
        // 投影幕 and abcdefghi make twelve; the k is dropped.
        QTest::newRow("name stops at twelve") << "lineEdit_screenname"
                                              << "投影幕abcdefghijk"
                                              << "投影幕abcdefghi";
    }

    void typingIsLimited()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // field takes a const char*, so the row's name is converted.
        VokLineEditIcon* edit = field(name.toLatin1().constData());
        // Made editable and emptied first, as a read-only field takes no typed text.
        emit edit->signal_dbclicked();
        edit->clear();
        // One key press per character, ideographs included.
        for (const QChar c : typed) {
            // Key_unknown with the character as text, so each character, ideographs included,
            // arrives as typed text.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &press);
        }
        QCOMPARE(edit->text(), kept);
    }

    void leavingTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("style");
        // Two spaces count as empty.
        QTest::newRow("empty") << "  "
                               << "screenName is empty" << kInvalidStyle;
        // A name needs an ideograph and five to eleven characters: 投影幕1 has four, 投影幕abcdefghi
        // twelve, both refused; 投影幕a1 (five) and 投影幕abcdefgh (eleven) pass.
        QTest::newRow("no ideograph") << "screen01"
                                      << "screen name not validate" << kInvalidStyle;
        QTest::newRow("four characters") << "投影幕1"
                                         << "screen name not validate" << kInvalidStyle;
        QTest::newRow("twelve characters (checked 5 to 11)")
            << "投影幕abcdefghi"
            << "screen name not validate" << kInvalidStyle;
        // A valid name clears the message and returns the field to the viewing look.
        QTest::newRow("five characters") << "投影幕a1"
                                         << "" << kViewingStyle;
        QTest::newRow("eleven characters") << "投影幕abcdefgh"
                                           << "" << kViewingStyle;
    }

    void leavingTheName()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, style);
        VokLineEditIcon* edit = field("lineEdit_screenname");
        edit->setText(name);
        // The signal is emitted directly rather than moving focus.
        emit edit->signal_focusOUt();
        QCOMPARE(this->message()->text(), message);
        QCOMPARE(WidgetLook::of(edit), style);
    }

    void modifySends_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("sent");
        QTest::newRow("stored values again") << ""
                                             << "" << true;
        // 新投影幕ab has six characters; an empty password is still sent.
        QTest::newRow("new name, empty password") << "新投影幕ab"
                                                  << "-" << true;
        QTest::newRow("nine-character password") << "新投影幕ab"
                                                 << "abcdefghi" << true;
        QTest::newRow("name without ideograph") << "screen01"
                                                << "abc" << false;
        // 投影幕 has three characters, below five, so nothing is sent.
        QTest::newRow("name too short") << "投影幕"
                                        << "abc" << false;
    }

    // "" keeps the field as stored; "-" empties it. A second, valid click follows as a
    // fence: once its answer is shown, a request of the first click would have arrived.
    void modifySends()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, sent);
        // Every update of this case answers with success and token tk-2.
        m_services.reply("screen", "update", R"({"respCode":"200","token":"tk-2"})");
        if (!name.isEmpty())
            field("lineEdit_screenname")->setText(name);
        if (!password.isEmpty())
            field("lineEdit_password")->setText(password == "-" ? QString() : password);
        // Read back from the fields after setting them, so rows with "" take the stored values.
        const TestServices::Items clicked{{"token", "tk-screen"},
                                          {"screenName", field("lineEdit_screenname")->text()},
                                          {"screenPwd", field("lineEdit_password")->text()}};
        modify()->click();
        QCOMPARE(message()->text(), QString());
        field("lineEdit_screenname")->setText(QStringLiteral("围栏投影幕ab"));
        field("lineEdit_password")->setText(QStringLiteral("F1"));
        // The fence click, with values always valid.
        modify()->click();

        const TestServices::Items fence{
            {"token", "tk-screen"}, {"screenName", "围栏投影幕ab"}, {"screenPwd", "F1"}};
        // Waits until the expected number of forms has arrived, then for the success message the
        // fence's answer brings.
        QTRY_COMPARE(m_services.formsTo("screen", "update").size(), sent ? 2 : 1);
        QTRY_COMPARE(message()->text(), QStringLiteral("ScreenInformation modify success"));
        const QList<TestServices::Items> forms = m_services.formsTo("screen", "update");
        // Counted again after the message, so a late request of the first click would still fail
        // the case.
        QCOMPARE(forms.size(), sent ? 2 : 1);
        QVERIFY(forms.contains(fence));
        QCOMPARE(forms.contains(clicked), sent);
    }

    // The values of the last click are stored, not what the fields show at the answer.
    void successStoresTheValuesOfTheClick()
    {
        m_services.reply("screen", "update", R"({"respCode":"200","token":"tk-new"})");
        field("lineEdit_screenname")->setText(QStringLiteral("新投影幕ab"));
        field("lineEdit_password")->setText(QStringLiteral("Np2"));
        // The fields are changed before the answer comes; the store must keep what the click sent,
        // 新投影幕ab and Np2.
        modify()->click();
        field("lineEdit_screenname")->setText(QStringLiteral("别的投影幕cd"));
        field("lineEdit_password")->setText(QStringLiteral("Xx9"));
        QTRY_COMPARE(message()->text(), QStringLiteral("ScreenInformation modify success"));
        QCOMPARE(WidgetLook::of(message()), QStringLiteral("message"));
        QCOMPARE(userConfig()->screenName(), QStringLiteral("新投影幕ab"));
        QCOMPARE(userConfig()->screenPassword(), QStringLiteral("Np2"));

        // The update has ended: a later answer, of anybody's update, stores nothing.
        userConfig()->setScreenName(QStringLiteral("投影幕20001"));
        // Emitted after the update has ended, with the same token, and still nothing is stored.
        emit control()->signal_updateScreenInformationSuccess(QStringLiteral("tk-new"));
        QCOMPARE(userConfig()->screenName(), QStringLiteral("投影幕20001"));
    }

    // The page hears its update through the update's own outcome alone: the controller's
    // signals of any update, and the outcome of an update the page did not send, are not
    // the page's.
    void answersNotOfItsUpdateLeaveThePage_data() { ForeignAnswers::addRows(); }

    void answersNotOfItsUpdateLeaveThePage()
    {
        QFETCH(QString, heard);
        field("lineEdit_screenname")->setText(QStringLiteral("新投影幕ab"));
        modify()->click();
        // The page's own update is answered first, so the signals below arrive with no update
        // pending.
        QTRY_COMPARE(message()->text(), TestServices::kAnswered);
        // ForeignAnswers picks by the row what to emit: the controller's failure or success signal
        // given here, or the outcome of a screen update the page did not send.
        ForeignAnswers::emitAnswer(
            heard, control(), RestfulConfig::eFunc_Dov_ScreenUpdate,
            [this] {
                emit control()->signal_updateScreenInformationFailed(QStringLiteral("30001"),
                                                                     QStringLiteral("名称已存在"));
            },
            [this] {
                emit control()->signal_updateScreenInformationSuccess(QStringLiteral("tk-new"));
            });
        QCOMPARE(message()->text(), TestServices::kAnswered);
        QCOMPARE(userConfig()->screenName(), QStringLiteral("投影幕20001"));
        QCOMPARE(userConfig()->screenPassword(), QStringLiteral("Sp1"));
    }

    void roadThroughTheService_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("storedName");
        // A success stores the new name; a refusal shows the service's codeDesc and keeps
        // 投影幕20001.
        QTest::newRow("taken") << QByteArray(R"({"respCode":"200","token":"tk-2"})")
                               << "ScreenInformation modify success"
                               << "新投影幕ab";
        QTest::newRow("refused") << QByteArray(
            R"({"respCode":"30001","codeDesc":"投影幕名称已存在"})")
                                 << "投影幕名称已存在"
                                 << "投影幕20001";
    }

    void roadThroughTheService()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(QString, storedName);
        m_services.reply("screen", "update", reply);
        emit field("lineEdit_screenname")->signal_dbclicked();
        field("lineEdit_screenname")->setText(QStringLiteral("新投影幕ab"));
        modify()->click();
        QTRY_COMPARE(this->message()->text(), message);
        QCOMPARE(userConfig()->screenName(), storedName);
    }

    // A change that does not go through says why in the message line: the service's words,
    // a bad answer, the network, no answer in time; the store keeps the screen.
    void failuresOfTheRequestSayWhy_data()
    {
        // The service's words for the refused row.
        ServiceAnswers::addFailureRows(QStringLiteral("投影幕名称已存在"));
    }

    void failuresOfTheRequestSayWhy()
    {
        QFETCH(ServiceAnswer, answer);
        QFETCH(QString, message);
        QVERIFY(m_services.script("screen", "update", answer));
        field("lineEdit_screenname")->setText(QStringLiteral("新投影幕ab"));
        modify()->click();
        // The rows include a time-out, so the wait is eight seconds, longer than QTRY's default
        // five.
        QTRY_COMPARE_WITH_TIMEOUT(this->message()->text(), message, 8000);
        QCOMPARE(userConfig()->screenName(), QStringLiteral("投影幕20001"));
        // After any failure the modify button can be used again.
        QVERIFY(modify()->isEnabled());
        // The update is set back to answering at once before the next case.
        QVERIFY(m_services.answerAtOnce("screen", "update"));
    }

    void modifyButtonFollowsTheOpener()
    {
        // Disabled, the button's ground is #b4bbc2; enabled, #28b4d7, both as the program's style
        // sheet paints them.
        m_page->setModifyDisabled(true);
        QVERIFY(!modify()->isEnabled());
        QCOMPARE(groundOf(modify()), QStringLiteral("#b4bbc2"));
        m_page->setModifyDisabled(false);
        QVERIFY(modify()->isEnabled());
        QCOMPARE(groundOf(modify()), QStringLiteral("#28b4d7"));
    }

    // Each look of a field is drawn by the program's style sheet: no border while shown,
    // blue while edited, orange when refused.
    void fieldLooksDrawTheirBorders()
    {
        VokLineEditIcon* edit = field("lineEdit_screenname");
        // While shown, the border is neither the editing blue nor the refused orange.
        QVERIFY(borderOf(edit) != QStringLiteral("#28b4d7"));
        QVERIFY(borderOf(edit) != QStringLiteral("#ef812e"));
        emit edit->signal_dbclicked();
        QCOMPARE(borderOf(edit), QStringLiteral("#28b4d7"));
        // screen01 has no ideograph, so leaving the field refuses it and the border turns orange.
        edit->setText(QStringLiteral("screen01"));
        emit edit->signal_focusOUt();
        QCOMPARE(borderOf(edit), QStringLiteral("#ef812e"));
    }
};

QTEST_MAIN(tst_ScreenSetting)
#include "tst_ScreenSetting.moc"
