/*
 * A Qt Test case for loginPage, which validates the phone number and password and reports a login
 * through signal_btnLogin. One TestServices fixture is started before any test and serves each
 * page built afterwards, and an application style sheet is loaded once for the border colour
 * checks. The tests drive pages with simulated keys, clicks and focus moves. They observe the page
 * through its message label, its signals, and the object names of its edits, which change to
 * "highLightInput" while an edit is in error. Network failures are simulated by emitting the
 * program's DovNetTest signal directly.
 */
#include "login/loginPage.h"

#include "TestServices.h"

#include "avatar/UserHeadImage.h"

#include "app/DovSingletonManage.h"
#include "config/UserConfig.h"

#include "VokLineEditIcon.h"
#include "VokReadQssFile.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Text of the page's single message line, the label named "label_loginmsg".
QString message(const loginPage& page)
{
    return page.findChild<QLabel*>(QStringLiteral("label_loginmsg"))->text();
}

// The edits, found once by their designed names: an edit in error changes its name.
struct Edits
{
    explicit Edits(const loginPage& page)
        : phone(page.findChild<VokLineEditIcon*>(QStringLiteral("lineEdit_username")))
        , password(page.findChild<VokLineEditIcon*>(QStringLiteral("lineEdit_Password")))
    {
    }

    // Lists phone before password whenever both are marked, so expected lists in the data rows
    // must use that order.
    QStringList marked() const
    {
        QStringList names;
        if (phone->objectName() == QLatin1String("highLightInput"))
            names << QStringLiteral("phone");
        if (password->objectName() == QLatin1String("highLightInput"))
            names << QStringLiteral("password");
        return names;
    }

    VokLineEditIcon* phone;
    VokLineEditIcon* password;
};

// Converts to one pixel format so two pixmaps from different sources are compared by their pixels.
QImage picture(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class tst_loginPage : public QObject
{
    Q_OBJECT

private:
    // Shared by every test in the class; started once in initTestCase before any page is built.
    TestServices m_services{TestServices::Program, 5000};

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start());
        VokReadQssFile reader;
        // Application-wide, so the border colours checked in markedFieldShowsTheErrorBorder come
        // from this style sheet.
        qApp->setStyleSheet(reader.readAllQssFile(QStringLiteral(":/qss/lumadock")));
    }

    // Typed with the keyboard, then the login button clicked.
    void checksBeforeLogin_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<bool>("sent");

        // The one message expected for every refused input, whether the edits are marked or not.
        const QString wrong = QStringLiteral("Username or passWord is wrong!");
        QTest::newRow("good") << "13800000001"
                              << "abc123"
                              << "" << QStringList() << true;
        // The longest password the field accepts (sixteen characters) still logs in.
        QTest::newRow("sixteen letters and digits") << "13800000001"
                                                    << "Abcdefgh12345678"
                                                    << "" << QStringList() << true;
        QTest::newRow("both empty") << ""
                                    << "" << wrong << QStringList{"phone", "password"} << false;
        QTest::newRow("password empty") << "13800000001"
                                        << "" << wrong << QStringList{"password"} << false;
        QTest::newRow("phone empty") << ""
                                     << "abc123" << wrong << QStringList{"phone"} << false;
        // A seven-digit phone is refused but not marked: only empty edits are marked here.
        QTest::newRow("phone too short") << "1380000"
                                         << "abc123" << wrong << QStringList() << false;
        // A five-character password is refused, while the six-character "abc123" of the good row
        // is sent.
        QTest::newRow("password of five") << "13800000001"
                                          << "abc12" << wrong << QStringList() << false;
    }

    void checksBeforeLogin()
    {
        QFETCH(QString, phone);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QStringList, marked);
        QFETCH(bool, sent);

        loginPage page(nullptr, m_services.services());
        page.show();
        // Waiting for exposure makes the simulated keys and clicks reach a mapped window.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        Edits edits(page);
        // The spy exists before typing so every emission caused by the click is counted.
        QSignalSpy login(&page, &loginPage::signal_btnLogin);
        QTest::keyClicks(edits.phone, phone);
        QTest::keyClicks(edits.password, password);
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("btn_login_do")),
                          Qt::LeftButton);

        // The leading scope picks the helper function, which the local QString named message would
        // otherwise hide.
        QCOMPARE(::message(page), message);
        QCOMPARE(edits.marked(), marked);
        QCOMPARE(login.count(), sent ? 1 : 0);
        // The signal's arguments are the phone and then the password, exactly as typed.
        if (sent)
            QCOMPARE(login.first(), (QList<QVariant>{phone, password}));
    }

    // The fields take only what can be part of a phone number or a password.
    void fieldsRefuseOtherInput_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");

        // Only a leading 1 is accepted: "2" is refused, and "3", "8", "0" would each start the
        // text and are refused too, leaving it empty.
        QTest::newRow("phone starts with 1") << "lineEdit_username"
                                             << "2380"
                                             << "";
        // The letters are dropped and the eleven digits around them are kept.
        QTest::newRow("phone digits only") << "lineEdit_username"
                                           << "138a0000000b1"
                                           << "13800000001";
        // Thirteen digits typed, eleven kept: the digits after the eleventh are refused.
        QTest::newRow("phone eleven digits") << "lineEdit_username"
                                             << "1380000000123"
                                             << "13800000001";
        // "!", the blank and "_" are dropped, leaving "abc12".
        QTest::newRow("password letters and digits") << "lineEdit_Password"
                                                     << "ab!c 1_2"
                                                     << "abc12";
        // Twenty characters typed, the first sixteen kept.
        QTest::newRow("password sixteen at most") << "lineEdit_Password"
                                                  << "abcdefghij1234567890"
                                                  << "abcdefghij123456";
    }

    void fieldsRefuseOtherInput()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        loginPage page(nullptr, m_services.services());
        // The page is not shown here; keyClicks delivers the keys to the edit directly.
        auto* edit = page.findChild<VokLineEditIcon*>(field);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), kept);
    }

    void passwordIsNotShown()
    {
        loginPage page(nullptr, m_services.services());
        QCOMPARE(Edits(page).password->echoMode(), QLineEdit::Password);
    }

    void enterInEitherFieldLogsIn_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("phone") << "lineEdit_username";
        QTest::newRow("password") << "lineEdit_Password";
    }

    void enterInEitherFieldLogsIn()
    {
        QFETCH(QString, field);
        loginPage page(nullptr, m_services.services());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        Edits edits(page);
        QSignalSpy login(&page, &loginPage::signal_btnLogin);
        QTest::keyClicks(edits.phone, QStringLiteral("13900000002"));
        QTest::keyClicks(edits.password, QStringLiteral("secret9"));
        // Return and keypad Enter are each checked in the same field, raising the count from one
        // to two.
        QTest::keyClick(page.findChild<VokLineEditIcon*>(field), Qt::Key_Return);
        QCOMPARE(login.count(), 1);
        QTest::keyClick(page.findChild<VokLineEditIcon*>(field), Qt::Key_Enter);
        QCOMPARE(login.count(), 2);
    }

    // Focus leaves a field: an empty one is marked with its message, a good one clears
    // both, a bad one changes nothing. Typing puts a blank into the message line.
    void leavingAField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("marked");

        // Only empty fields are marked; short ones keep the blank that typing put into the message
        // line.
        QTest::newRow("empty phone") << "lineEdit_username"
                                     << ""
                                     << "phone number is empty! input phone number" << true;
        QTest::newRow("good phone") << "lineEdit_username"
                                    << "13800000001"
                                    << "" << false;
        QTest::newRow("short phone") << "lineEdit_username"
                                     << "138"
                                     << " " << false;
        QTest::newRow("empty password") << "lineEdit_Password"
                                        << ""
                                        << "input password" << true;
        QTest::newRow("good password") << "lineEdit_Password"
                                       << "abc123"
                                       << "" << false;
        QTest::newRow("short password") << "lineEdit_Password"
                                        << "abc"
                                        << " " << false;
    }

    void leavingAField()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, marked);

        loginPage page(nullptr, m_services.services());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* edit = page.findChild<VokLineEditIcon*>(field);
        // Focus is entered first so the later move away is a real focus-out of this edit.
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        // Clears whatever focusing may have written, so the checked message comes only from typing
        // and leaving.
        page.clearMessage();
        QTest::keyClicks(edit, typed);
        // Focus changes go through the event loop, hence the QTRY waits before and after.
        page.findChild<QPushButton*>(QStringLiteral("btn_login_do"))->setFocus();
        QTRY_VERIFY(!edit->hasFocus());
        QCOMPARE(::message(page), message);
        QCOMPARE(edit->objectName() == QLatin1String("highLightInput"), marked);

        // Coming back restores the normal look.
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        // Focusing again gives the edit back its designed name, whether or not it was marked.
        QCOMPARE(edit->objectName(), field);
    }

    // A field in error is drawn with the orange border of the application style sheet;
    // one in the normal look with its grey border.
    void markedFieldShowsTheErrorBorder()
    {
        loginPage page(nullptr, m_services.services());
        page.resize(580, 282);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        Edits edits(page);
        // With both edits empty, the click marks both.
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("btn_login_do")),
                          Qt::LeftButton);
        QCOMPARE(edits.marked(), (QStringList{"phone", "password"}));
        edits.password->setFocus();
        // Focusing the password unmarks it, leaving only the phone in error.
        QTRY_COMPARE(edits.marked(), QStringList{"phone"});

        // A point on the top row at half the phone edit's width; the same point is sampled on the
        // password edit.
        const QPoint onBorder(edits.phone->width() / 2, 0);
        QCOMPARE(edits.phone->grab().toImage().pixelColor(onBorder), QColor("#ef812e"));
        QCOMPARE(edits.password->grab().toImage().pixelColor(onBorder), QColor("#cfd3d7"));
    }

    void linksReportThemselves_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("which"); // 0 forget, 1 register, 2 home
        QTest::newRow("forget") << "btn_forget_do" << 0;
        QTest::newRow("register") << "btn_reg_do" << 1;
        QTest::newRow("home") << "btn_gohome_do" << 2;
    }

    void linksReportThemselves()
    {
        QFETCH(QString, button);
        QFETCH(int, which);
        loginPage page(nullptr, m_services.services());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QSignalSpy forget(&page, &loginPage::signal_btnForget);
        QSignalSpy reg(&page, &loginPage::signal_btnReg);
        QSignalSpy home(&page, &loginPage::signal_btnGohome);
        QTest::mouseClick(page.findChild<QPushButton*>(button), Qt::LeftButton);
        // Each boolean converts to 0 or 1, so only the clicked link's spy may count one emission.
        QCOMPARE((QList<int>{forget.count(), reg.count(), home.count()}),
                 (QList<int>{which == 0, which == 1, which == 2}));
    }

    void avatar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPixmap>("expected");
        // Expected pixmaps are built with the avatar helpers and the same second argument, 2.
        QTest::newRow("key") << "icon_07" << userHeadImage(QStringLiteral("icon_07"), 2);
        QTest::newRow("picture name")
            << "12.jpg" << userHeadPixmap(QStringLiteral(":/image/image/userImage/12.jpg"), 2);
        // A key with no image and an upper-case ".JPG" name both leave the label without a pixmap.
        QTest::newRow("unknown key") << "icon_26" << QPixmap();
        QTest::newRow("capital JPG is a key") << "12.JPG" << QPixmap();
    }

    void avatar()
    {
        QFETCH(QString, name);
        QFETCH(QPixmap, expected);
        loginPage page(nullptr, m_services.services());
        page.setAvatar(name);
        const QPixmap shown =
            page.findChild<QLabel*>(QStringLiteral("label_icon"))->pixmap(Qt::ReturnByValue);
        // Null-ness is compared first; pixels are compared only when an image is expected.
        QCOMPARE(shown.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(picture(shown), picture(expected));
    }

    // Reports of the network test, in order ("-2": kind 2 failed, "+2": kind 2 back), then
    // a login with good input.
    void networkReports_data()
    {
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("loginStopped");

        const QString hostDown = QStringLiteral("服务器连接失败,请稍后重试");
        // "-2" stops later logins and shows the host-down message; a later "+2" lifts the stop and
        // shows the recovery message.
        QTest::newRow("service host out of reach") << QStringList{"-2"} << hostDown << true;
        QTest::newRow("service host back") << QStringList{"-2", "+2"} << "服务器已经恢复" << false;
        QTest::newRow("name look-up fails") << QStringList{"-0"} << "网络异常,请检查网络" << false;
        QTest::newRow("name look-up back") << QStringList{"-0", "+0"} << "网络已经恢复" << false;
        // Kinds 1 and 3 leave the message line empty.
        QTest::newRow("offline") << QStringList{"-1"} << "" << false;
        QTest::newRow("ping fails") << QStringList{"-3"} << "" << false;
        QTest::newRow("host out of reach, then a ping fails")
            << QStringList{"-2", "-3"} << hostDown << true;
        // Look-up recovery replaces the message but does not lift the stop set by kind 2.
        QTest::newRow("host out of reach, look-up back")
            << QStringList{"-2", "+0"} << "网络已经恢复" << true;
    }

    void networkReports()
    {
        QFETCH(QStringList, reports);
        QFETCH(QString, message);
        QFETCH(bool, loginStopped);

        loginPage page(nullptr, m_services.services());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        DovNetTest* test = TestServices::program().netTest();
        // A leading '-' reports a failure and a leading '+' a recovery; the digits after it give
        // the kind, e.g. "+2" emits false with kind 2.
        for (const QString& report : reports)
            emit test->signal_NetError(report.startsWith(QLatin1Char('-')),
                                       DovNetTest::eNETERROR(report.mid(1).toInt()));
        QCOMPARE(::message(page), message);

        Edits edits(page);
        QSignalSpy login(&page, &loginPage::signal_btnLogin);
        QTest::keyClicks(edits.phone, QStringLiteral("13800000001"));
        QTest::keyClicks(edits.password, QStringLiteral("abc123"));
        QTest::keyClick(edits.password, Qt::Key_Return);
        // A stopped login emits nothing and shows the host-down message again; otherwise the good
        // login emits once and leaves the message line empty.
        QCOMPARE(login.count(), loginStopped ? 0 : 1);
        QCOMPARE(::message(page),
                 loginStopped ? QStringLiteral("服务器连接失败,请稍后重试") : QString());
    }

    void operationsOfTheWindow()
    {
        // The saved account is set in the program's user config, which loadSavedPhoneNumber reads
        // into the phone edit.
        TestServices::program().config()->userConfig()->setAccount(QStringLiteral("13700000007"));
        loginPage page(nullptr, m_services.services());
        Edits edits(page);
        page.loadSavedPhoneNumber();
        QCOMPARE(edits.phone->text(), QStringLiteral("13700000007"));
        // phoneNumber returns the number without the blanks passed around it.
        page.setPhoneNumber(QStringLiteral(" 13600000006 "));
        QCOMPARE(page.phoneNumber(), QStringLiteral("13600000006"));
        QTest::keyClicks(edits.password, QStringLiteral("abc123"));
        page.setMessage(QStringLiteral("m"));
        // clearAfterLogin empties the message line and the password.
        page.clearAfterLogin();
        QCOMPARE(message(page), QString());
        QVERIFY(edits.password->text().isEmpty());
    }
};

QTEST_MAIN(tst_loginPage)
#include "tst_loginPage.moc"
