/*
 * Tests MyProfile against a TestServices instance started once, with a TestWindows set holding
 * only window 4. Before each slot, init resets the saved password, puts a known account into the
 * controller, scripts the "user"/"update" route to answer, hides window 4 and builds a fresh page
 * from that account, so every slot starts from the same state. Slots then edit fields, click
 * modify or emit controller signals. They read back the tip label, the avatar image, the forms the
 * service received, the saved password, the secret store, the ini file and whether window 4 is
 * shown.
 */
#include "EditPageSuite.h"
#include "ForeignAnswers.h"
#include "TestServices.h"
#include "TestWindows.h"

#include "profile/MyProfile.h"

#include "avatar/UserHeadImage.h"

#include "config/UserConfig.h"
#include "controller/DovControl.h"

#include "VokLineEditIcon.h"
#include "VokReadQssFile.h"
#include "look/WidgetLook.h"
#include "VokUtils.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QtTest>

namespace {

// Style names that WidgetLook::of returns, used to tell whether a field is marked invalid or
// normal.
const QString kInvalidStyle = QStringLiteral("invalid");
const QString kNormalStyle = QStringLiteral("normal");
// Put into userConfig before every slot; slots check that it survives refused or failed updates
// and is replaced only after a successful one.
const QString kSavedPassword = QStringLiteral("Saved123");

} // namespace

// The profile page: the checks of nickname and password, what is sent, and what the
// account service's answers do to the page and the saved password.
class tst_MyProfile : public QObject, private EditPageSuite<MyProfile>
{
    Q_OBJECT

private:
    // Started once in initTestCase and shared by every slot; init re-scripts the update route each
    // time.
    TestServices m_services;
    // The label named "label" is where the page writes both its own check errors and the outcome
    // of the request.
    QString tip() const { return m_page->findChild<QLabel*>(QStringLiteral("label"))->text(); }
    QImage avatar() const
    {
        return m_page->findChild<QLabel*>(QStringLiteral("label_icon"))
            ->pixmap(Qt::ReturnByValue)
            .toImage();
    }

private slots:
    void initTestCase()
    {
        // Window 4 is the only index handed to TestWindows; later slots read it back through
        // window(4) to see whether a success showed it.
        QVERIFY(m_services.start(std::make_unique<TestWindows>(m_services, QList<int>{4})));
        m_services.serveMeetings();
    }

    void init()
    {
        userConfig()->setPassword(kSavedPassword);
        DovAccountInfo account;
        account.setToken(QStringLiteral("tk-profile"));
        account.setPhone(QStringLiteral("13800000001"));
        account.setNickName(QStringLiteral("张三"));
        account.setEmail(QStringLiteral("zs@example.com"));
        account.setPic(QStringLiteral("icon_03"));
        control()->setAccountInfo(account);
        // Scripts the update route to answer in the way whose resulting tip is
        // TestServices::kAnswered, as the last check of modifyChecksBeforeSending expects.
        m_services.replyAnswered("user", "update");
        // Hidden here so that a slot can see whether its own update showed the window.
        m_services.window(4)->hide();
        // A new page per slot, so edits and unlocked fields of one slot never carry into the next.
        m_page = std::make_unique<MyProfile>(nullptr, m_services.services());
        m_page->initUserInfo();
    }

    void pageShowsTheAccount()
    {
        QCOMPARE(m_page->findChild<QLabel*>(QStringLiteral("label_phone"))->text(),
                 QStringLiteral("13800000001"));
        QCOMPARE(field("lineEdit_nickname")->text(), QStringLiteral("张三"));
        QCOMPARE(field("lineEdit_email")->text(), QStringLiteral("zs@example.com"));
        QCOMPARE(field("lineEdit")->text(), kSavedPassword);
        QCOMPARE(field("lineEdit")->echoMode(), QLineEdit::Password);
        QCOMPARE(avatar(), userHeadImage(QStringLiteral("icon_03"), 0).toImage());
        // Each field starts read-only, and its double-click signal alone is enough to unlock it.
        for (const char* name : {"lineEdit", "lineEdit_nickname", "lineEdit_email"}) {
            QVERIFY(field(name)->isReadOnly());
            emit field(name)->signal_dbclicked();
            QVERIFY(!field(name)->isReadOnly());
        }
    }

    void avatarNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pictureFile");
        QTest::newRow("avatar key") << "icon_07" << false;
        QTest::newRow("picture file") << "07.jpg" << true;
        // Only a lower-case ".jpg" name is loaded as a picture from the resource folder; "07.JPG"
        // goes through userHeadImage like a key.
        QTest::newRow("upper-case JPG is a key") << "07.JPG" << false;
    }

    void avatarNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, pictureFile);
        m_page->setAvatar(name);
        const QPixmap expected = pictureFile ? userHeadPixmap(
                                     QStringLiteral(":/image/image/userImage/") + name, 0)
                                             : userHeadImage(name, 0);
        QCOMPARE(avatar(), expected.toImage());
    }

    void editingEnds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("style");
        // An emptied field gets its stored value back with no tip. Too short a value is kept but
        // draws a tip and the invalid style. Five password characters or one nickname character
        // are too short; six and two pass.
        QTest::newRow("password emptied: the saved one comes back")
            << "lineEdit"
            << "" << kSavedPassword << "" << kNormalStyle;
        QTest::newRow("password of five") << "lineEdit"
                                          << "12345"
                                          << "12345"
                                          << "input right formate password" << kInvalidStyle;
        QTest::newRow("password of six") << "lineEdit"
                                         << "123456"
                                         << "123456"
                                         << "" << kNormalStyle;
        QTest::newRow("nickname emptied: the account's comes back") << "lineEdit_nickname"
                                                                    << ""
                                                                    << "张三"
                                                                    << "" << kNormalStyle;
        QTest::newRow("nickname of one") << "lineEdit_nickname"
                                         << "a"
                                         << "a"
                                         << "input right formate nickname" << kInvalidStyle;
        QTest::newRow("nickname of two") << "lineEdit_nickname"
                                         << "ab"
                                         << "ab"
                                         << "" << kNormalStyle;
    }

    void editingEnds()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        QFETCH(QString, style);
        VokLineEditIcon* edit = field(name.toLatin1().constData());
        // The style is reset first, so a row expecting "normal" proves the handler leaves or sets
        // it, not that an earlier row left it.
        WidgetLook::set(edit, "normal");
        edit->setText(typed);
        // Emitted directly, so no focus change is needed to end the edit.
        emit edit->editingFinished();
        QCOMPARE(edit->text(), text);
        QCOMPARE(this->tip(), tip);
        QCOMPARE(WidgetLook::of(edit), style);
    }

    void modifyChecksBeforeSending_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("tip");
        // Each of the first two rows fails exactly one check; the tip text shows which check
        // refused the click.
        QTest::newRow("nickname of one") << "a"
                                         << "123456"
                                         << ""
                                         << "请输入有效的昵称";
        QTest::newRow("password of five") << "ab"
                                          << "12345"
                                          << ""
                                          << "请输入有效的密码";
        QTest::newRow("valid, e-mail empty") << "ab"
                                             << "123456"
                                             << ""
                                             << "";
        QTest::newRow("valid, e-mail given") << "李四"
                                             << "abc123"
                                             << "ls@example.com"
                                             << "";
    }

    // A refused click sends nothing: the next valid click is the only request.
    void modifyChecksBeforeSending()
    {
        QFETCH(QString, nickname);
        QFETCH(QString, password);
        QFETCH(QString, email);
        QFETCH(QString, tip);
        field("lineEdit_nickname")->setText(nickname);
        field("lineEdit")->setText(password);
        field("lineEdit_email")->setText(email);
        modify()->click();
        QCOMPARE(this->tip(), tip);
        // After a refused click a valid set is sent, so the single form counted below proves the
        // refused click sent nothing.
        if (!tip.isEmpty()) {
            field("lineEdit_nickname")->setText(QStringLiteral("围栏"));
            field("lineEdit")->setText(QStringLiteral("fence1"));
            field("lineEdit_email")->clear();
            modify()->click();
        }
        QTRY_COMPARE(m_services.formsTo("user", "update").size(), 1);
        // The token comes from the account set in init, the password goes as StringToMD5 of the
        // typed text, and an empty e-mail is sent as an empty value.
        const TestServices::Items expected =
            tip.isEmpty() ? TestServices::Items{{"token", "tk-profile"},
                                                {"pwd", StringToMD5(password)},
                                                {"nickName", nickname},
                                                {"email", email}}
                          : TestServices::Items{{"token", "tk-profile"},
                                                {"pwd", StringToMD5("fence1")},
                                                {"nickName", "围栏"},
                                                {"email", ""}};
        QCOMPARE(m_services.formsTo("user", "update").value(0), expected);
        QTRY_COMPARE(this->tip(), TestServices::kAnswered);
    }

    // The service gets the digest; the saved login password is the plain text of the click,
    // kept in the secret store and never in userConfig.ini.
    void successSavesTheSentPassword()
    {
        QSignalSpy updated(m_page.get(), &MyProfile::signal_updateUserInfo);
        // A success reply carrying a new token.
        m_services.reply("user", "update", R"({"respCode":"200","token":"tk-2","user":{}})");
        field("lineEdit")->setText(QStringLiteral("NewPass9"));
        modify()->click();
        // Typed after the click: the saved password must be the text at click time, "NewPass9",
        // not what the field holds when the answer arrives.
        field("lineEdit")->setText(QStringLiteral("Typed8later"));

        QTRY_COMPARE(tip(), QStringLiteral("user information modify success"));
        QCOMPARE(userConfig()->password(), QStringLiteral("NewPass9"));
        QVERIFY(m_services.window(4)->isVisible());
        QCOMPARE(updated.count(), 1);
        const InMemorySecretStore& secrets = m_services.secrets();
        // Waited for, since the store may be written after the tip changes; the plain password
        // sits in the store, while the ini file holds neither it nor its digest.
        QTRY_VERIFY(secrets.secrets().values().contains(QStringLiteral("NewPass9")));
        QFile ini(userConfig()->fullFileName());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray stored = ini.readAll();
        QVERIFY(!stored.contains("NewPass9"));
        QVERIFY(!stored.contains(StringToMD5(QStringLiteral("NewPass9")).toLatin1()));
        // Also checks that group and others cannot read the ini file.
        QCOMPARE(ini.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    // The page hears its update through the update's own outcome alone: the controller's
    // signals of any update, and the outcome of an update the page did not send, are not
    // the page's.
    void answersNotOfItsUpdateLeaveThePage_data() { ForeignAnswers::addRows(); }

    void answersNotOfItsUpdateLeaveThePage()
    {
        QFETCH(QString, heard);
        m_page->showTip(QStringLiteral("before"));
        // The two lambdas emit the controller's update-wide failure and success signals; with
        // either, the page must keep its tip, the saved password and the hidden window.
        ForeignAnswers::emitAnswer(
            heard, control(), RestfulConfig::eFunc_Dov_UpdateUser,
            [this] {
                emit control()->signal_updateUserInformationFailed(QStringLiteral("10008"),
                                                                   QStringLiteral("昵称不合法"));
            },
            [this] {
                emit control()->signal_updateUserInformationSuccess(QStringLiteral("tk-2"));
            });
        QCOMPARE(tip(), QStringLiteral("before"));
        QCOMPARE(userConfig()->password(), kSavedPassword);
        QVERIFY(!m_services.window(4)->isVisible());
    }

    // A change that does not go through says why: the service's words, a bad answer, the
    // network, no answer in time; the saved password stays.
    void failuresOfTheRequestSayWhy_data()
    {
        // Failure rows from ServiceAnswers; the service's own message for the refusal row is the
        // one given here.
        ServiceAnswers::addFailureRows(QStringLiteral("昵称不合法"));
    }

    void failuresOfTheRequestSayWhy()
    {
        QFETCH(ServiceAnswer, answer);
        QFETCH(QString, message);
        QVERIFY(m_services.script("user", "update", answer));
        field("lineEdit_nickname")->setText(QStringLiteral("李四"));
        modify()->click();
        // The 8000 ms timeout leaves room for the row in which no answer comes in time.
        QTRY_COMPARE_WITH_TIMEOUT(tip(), message, 8000);
        QCOMPARE(userConfig()->password(), kSavedPassword);
        QVERIFY(!m_services.window(4)->isVisible());
        // Puts the route back to answering at once, checked so that a failure to restore it shows
        // in this slot.
        QVERIFY(m_services.answerAtOnce("user", "update"));
    }

    void roadThroughTheService_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("homeShown");
        // A "200" respCode means taken: the success tip and the home window with the new nickname;
        // any other code shows its codeDesc as the tip and leaves home hidden.
        QTest::newRow("taken") << QByteArray(
            R"({"respCode":"200","token":"tk-3","user":{"nickName":"李四","email":""}})")
                               << "user information modify success" << true;
        QTest::newRow("refused") << QByteArray(R"({"respCode":"10008","codeDesc":"昵称不合法"})")
                                 << "昵称不合法" << false;
    }

    // Once the service took the change, the personal home page comes up with the new
    // nickname.
    void roadThroughTheService()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, tip);
        QFETCH(bool, homeShown);
        m_services.reply("user", "update", reply);
        field("lineEdit_nickname")->setText(QStringLiteral("李四"));
        modify()->click();
        QTRY_COMPARE(this->tip(), tip);
        QWidget* home = m_services.window(4);
        QCOMPARE(home->isVisible(), homeShown);
        if (homeShown)
            QCOMPARE(home->findChild<QLabel*>(QStringLiteral("label_nickName"))->toolTip(),
                     QStringLiteral("李四"));
    }

    void userInformationFillsThePage()
    {
        // Typed before the signal: the user information must fill phone, nickname, e-mail and
        // avatar while leaving the password text and its read-only state alone.
        field("lineEdit")->setText(QStringLiteral("kept12"));
        UserRegInfo info;
        info.setPhone(QStringLiteral("13900000009"));
        info.setNickName(QStringLiteral("王五"));
        info.setEmail(QStringLiteral("ww@example.com"));
        info.setPic(QStringLiteral("icon_11"));
        emit control()->signal_userInfoSuccess(info);
        QCOMPARE(m_page->findChild<QLabel*>(QStringLiteral("label_phone"))->text(),
                 QStringLiteral("13900000009"));
        QCOMPARE(field("lineEdit_nickname")->text(), QStringLiteral("王五"));
        QCOMPARE(field("lineEdit_email")->text(), QStringLiteral("ww@example.com"));
        QCOMPARE(field("lineEdit")->text(), QStringLiteral("kept12"));
        QVERIFY(field("lineEdit")->isReadOnly());
        QCOMPARE(avatar(), userHeadImage(QStringLiteral("icon_11"), 0).toImage());
    }

    void nothingPastesIntoThePassword_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // The password field takes no paste, so it stays empty; the nickname field takes the
        // clipboard text.
        QTest::newRow("password") << "lineEdit"
                                  << "";
        QTest::newRow("nickname") << "lineEdit_nickname"
                                  << "pasted1";
    }

    void nothingPastesIntoThePassword()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted1"));
        VokLineEditIcon* edit = field(name.toLatin1().constData());
        // Unlocked first, so an empty password means paste is refused, not that the field was
        // read-only.
        emit edit->signal_dbclicked();
        edit->clear();
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->text(), text);
    }

    void modifyDisabledByAMeetingWindow()
    {
        // False enables modify and unlocks the e-mail field; true disables modify and locks all
        // three fields.
        m_page->setModifyDisabled(false);
        QVERIFY(modify()->isEnabled());
        QVERIFY(!field("lineEdit_email")->isReadOnly());
        m_page->setModifyDisabled(true);
        QVERIFY(!modify()->isEnabled());
        // The application style sheet is loaded to check the disabled button's colour, and the
        // scope guard clears it when the slot ends, even if a compare fails.
        qApp->setStyleSheet(VokReadQssFile().readAllQssFile(QStringLiteral(":/qss/lumadock/")));
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        // Samples one pixel at half the button's width, two pixels from the top.
        QCOMPARE(modify()->grab().toImage().pixelColor(modify()->width() / 2, 2).name(),
                 QStringLiteral("#b4bbc2"));
        for (const char* name : {"lineEdit", "lineEdit_nickname", "lineEdit_email"})
            QVERIFY(field(name)->isReadOnly());
    }
};

QTEST_MAIN(tst_MyProfile)
#include "tst_MyProfile.moc"
