/*
 * Tests the registration page against the test HTTP server that TestServices starts: each case
 * builds a fresh RegisterWidget on the services, drives its fields and buttons with QTest key and
 * mouse events, and checks the forms the server received, the signals of the page and the
 * controller, and the page's message line. Before each case init calls answerAllAtOnce for
 * "register", and single cases then script, delay or replace an answer of the "user" service.
 * askForCode and fill give the order a registration needs: phone number and code request first,
 * then code, nickname, password and e-mail. The helpers field and button find parts by the object
 * names the page's form gives them.
 */
#include "login/RegisterWidget.h"
#include "login/VerifyCodeCountdown.h"

#include "TestServices.h"
#include "LoginPagesProbe.h"
#include "TypeText.h"

#include "avatar/UserHeadImage.h"

#include "VokLineEditIcon.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTime>
#include <QtTest>

using namespace ServiceAnswers;
using namespace LoginPagesProbe;

namespace {

// Both helpers only narrow LoginPagesProbe's child to the page's two widget types, so a case names
// a field or button by its object name alone.
VokLineEditIcon* field(const RegisterWidget& page, const char* name)
{
    return child<VokLineEditIcon>(page, name);
}

QPushButton* button(const RegisterWidget& page, const char* name)
{
    return child<QPushButton>(page, name);
}

// Records the addresses handed to the desktop for opening.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Kept in arrival order; termsOpenThePrivacyPage compares the whole list, so a link opened
    // twice would show as two entries.
    QList<QUrl> urls;

public slots:
    // A slot because QDesktopServices::setUrlHandler calls the handler by method name, and it is
    // registered under "open".
    void open(const QUrl& url) { urls << url; }
};

} // namespace

// The registration page on the controller, with the account service on a test server.
class tst_RegisterWidget : public QObject
{
    Q_OBJECT

private:
    TestServices m_services{TestServices::Program, 5000};
    // A reference into m_services, so it must be declared after m_services: members are
    // initialised in declaration order.
    TestHttpServer& m_server = m_services.server;

    // Phone number and the code "4321" received for it.
    static bool askForCode(RegisterWidget& page)
    {
        // The static member hides the namespace function of the same name, hence the qualified
        // call; the page's phone field and code button are handed over with kPhone.
        return LoginPagesProbe::askForCode(control(), field(page, "phoneNumber"),
                                           button(page, "btnGetVerifyCode"), kPhone);
    }

    // Types the four fields in this order; an empty string types nothing, so passing QString() for
    // the e-mail leaves it empty.
    static void fill(RegisterWidget& page, const QString& code, const QString& nick,
                     const QString& password, const QString& email)
    {
        QTest::keyClicks(field(page, "verifyCode"), code);
        // The nickname may hold ideographs, as in 小明_7, so it goes through typeText, as
        // fieldsRefuseOtherInput does for every field.
        typeText(field(page, "nickName"), nick);
        QTest::keyClicks(field(page, "password"), password);
        QTest::keyClicks(field(page, "email"), email);
    }

private slots:
    void initTestCase() { QVERIFY(m_services.start()); }

    // Runs before each case, so each case starts from answerAllAtOnce("register") whatever an
    // earlier case scripted or delayed.
    void init() { QVERIFY(m_services.answerAllAtOnce("register")); }

    // A code for the phone number, then the account sent with it; no log line holds the
    // code or the password.
    void registrationFromCodeToFinish()
    {
        // Captures the log for the whole case; the last check searches it for the code, the
        // password and its digest.
        LogCapture log;
        RegisterWidget page(nullptr, m_services.services());
        QVERIFY(showActive(page));
        // updateUI picks the avatar whose name is later sent as "pic" (see
        // avatarFollowsTheSecond).
        page.updateUI();
        QSignalSpy done(&page, &RegisterWidget::signal_UserRegSuccess);
        // The code's arrival is signalled by the controller, not the page, so the spy is on
        // DovControl.
        QSignalSpy codes(control(), &DovControl::signal_getVerifyCodesuccess);
        QTest::keyClicks(field(page, "phoneNumber"), kPhone);
        QTest::mouseClick(button(page, "btnGetVerifyCode"), Qt::LeftButton);
        QVERIFY(m_server.waitForRequest(userPath("sendcode")));
        const TestHttpServer::Request request = m_server.requestsTo(userPath("sendcode")).first();
        QCOMPARE(formItem(request, QStringLiteral("phone")), kPhone);
        QCOMPARE(formItem(request, QStringLiteral("reqType")), QStringLiteral("1"));
        // The code button is disabled as soon as the request is out, before any answer.
        QVERIFY(!button(page, "btnGetVerifyCode")->isEnabled());

        // The code is typed only after the controller has reported it.
        QTRY_COMPARE(codes.count(), 1);
        fill(page, QStringLiteral("4321"), QStringLiteral("小明_7"), QStringLiteral("abc123"),
             QStringLiteral("ming@example.com"));
        QVERIFY(button(page, "btnRegFinished")->isEnabled());
        QTest::mouseClick(button(page, "btnRegFinished"), Qt::LeftButton);
        QVERIFY(m_server.waitForRequest(userPath("register")));
        const TestHttpServer::Request sent = m_server.requestsTo(userPath("register")).first();
        QCOMPARE(formItem(sent, QStringLiteral("account")), kPhone);
        QCOMPARE(formItem(sent, QStringLiteral("nickName")), QStringLiteral("小明_7"));
        QCOMPARE(formItem(sent, QStringLiteral("verifyCode")), QStringLiteral("4321"));
        QCOMPARE(formItem(sent, QStringLiteral("email")), QStringLiteral("ming@example.com"));
        // The password travels as passwordDigest of the typed text, never as typed.
        QCOMPARE(formItem(sent, QStringLiteral("pwd")), passwordDigest(QStringLiteral("abc123")));
        QCOMPARE(formItem(sent, QStringLiteral("pic")), page.avatarName());

        QTRY_COMPARE(done.count(), 1);
        // The success signal carries the phone number as the account.
        QCOMPARE(done.first().first().toString(), kPhone);
        // After success every field is cleared, the code button is enabled again and the message
        // line is empty.
        for (const char* name : {"phoneNumber", "verifyCode", "nickName", "password", "email"})
            QVERIFY2(field(page, name)->text().isEmpty(), name);
        QVERIFY(button(page, "btnGetVerifyCode")->isEnabled());
        QCOMPARE(message(page), QString());

        // The code went with the account: typed again without a new one, it is refused.
        QTest::keyClicks(field(page, "phoneNumber"), kPhone);
        // Two clicks at x 4, on the box's indicator side, uncheck and check the agreement again;
        // agreementIsNeeded shows that checking it enables the finish button.
        auto* agree = page.findChild<QCheckBox*>(QStringLiteral("checkBox"));
        for (int click = 0; click < 2; ++click)
            QTest::mouseClick(agree, Qt::LeftButton, Qt::NoModifier,
                              QPoint(4, agree->height() / 2));
        // The same code 4321 without asking again: the refusal below comes from the page, as the
        // server still has one register request.
        fill(page, QStringLiteral("4321"), QStringLiteral("小明_7"), QStringLiteral("abc123"),
             QString());
        QVERIFY(button(page, "btnRegFinished")->isEnabled());
        QTest::mouseClick(button(page, "btnRegFinished"), Qt::LeftButton);
        // The same words checksBeforeSending expects for a wrong or empty code.
        QCOMPARE(message(page), QStringLiteral("手机号或验证码错误"));
        QCOMPARE(m_server.requestsTo(userPath("register")).size(), 1);
        // An empty list means none of the three secrets was found by secretsLogged in the captured
        // log or on the server.
        QCOMPARE(secretsLogged(log, m_server,
                               {QStringLiteral("4321"), QStringLiteral("abc123"),
                                passwordDigest(QStringLiteral("abc123"))}),
                 QStringList());
    }

    // The code request's answers other than a code.
    void codeRequestFailures_data()
    {
        QTest::addColumn<ServiceAnswer>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("countdownRuns");

        // Code 10007 shows the page's own words, not the service's "exists", while 10010 shows the
        // service's description as it came.
        QTest::newRow("already registered")
            << refused("10007", "exists") << "phone already registed" << false;
        QTest::newRow("refused") << refused("10010", "请稍后再试") << "请稍后再试" << false;
        // An answer that is not a JSON object is taken like a sent code: no message, the countdown
        // runs, the code button stays disabled and the finish button is enabled.
        QTest::newRow("not an object") << notAnObject() << "" << true;
        QTest::newRow("network error") << httpError() << "Network error" << false;
        QTest::newRow("time-out") << tooLate() << "server time out" << false;
    }

    void codeRequestFailures()
    {
        QFETCH(ServiceAnswer, answer);
        QFETCH(QString, message);
        QFETCH(bool, countdownRuns);

        QVERIFY(m_services.script("user", "sendcode", answer));
        RegisterWidget page(nullptr, m_services.services());
        QVERIFY(showActive(page));
        QSignalSpy errors(control(), &DovControl::signal_DovError);
        QSignalSpy timeouts(control(), &DovControl::signal_DovTimeout);
        QSignalSpy codes(control(), &DovControl::signal_getVerifyCodeFailed);
        QTest::keyClicks(field(page, "phoneNumber"), kPhone);
        QTest::mouseClick(button(page, "btnGetVerifyCode"), Qt::LeftButton);
        // Rows end in different controller signals (error, time-out or code failure), so the wait
        // takes whichever comes first.
        QTRY_VERIFY(errors.count() + timeouts.count() + codes.count() > 0);
        // The fetched QString named message hides the probe's function, hence ::message.
        QCOMPARE(::message(page), message);
        // The two buttons are always opposite here: a running countdown keeps the code button off
        // and the finish button on.
        QCOMPARE(button(page, "btnGetVerifyCode")->isEnabled(), !countdownRuns);
        QCOMPARE(button(page, "btnRegFinished")->isEnabled(), countdownRuns);
    }

    // A countdown that ends without a code says so.
    void countdownEndsWithoutCode()
    {
        // "[1]" is JSON but not an object, the same case as the "not an object" row above.
        m_server.setReply(userPath("sendcode"), 200, "[1]");
        RegisterWidget page(nullptr, m_services.services());
        QVERIFY(showActive(page));
        auto* countdown = page.findChild<VerifyCodeCountdown*>();
        // An hour between ticks keeps the timer from firing by itself; the case calls slot_tick by
        // hand so the count is exact.
        countdown->setTickInterval(3600 * 1000);
        QSignalSpy errors(control(), &DovControl::signal_DovError);
        QTest::keyClicks(field(page, "phoneNumber"), kPhone);
        QTest::mouseClick(button(page, "btnGetVerifyCode"), Qt::LeftButton);
        QTRY_COMPARE(errors.count(), 1);
        countdown->slot_tick();
        // The first tick shows 60, so the countdown starts from sixty.
        QCOMPARE(button(page, "btnGetVerifyCode")->text(), QStringLiteral("重新获取(60)"));
        // Ticks 2 to 61 are sixty more, taking the count from 60 to its end; only then is the
        // button enabled again and the failure named.
        for (int tick = 2; tick <= 61; ++tick)
            countdown->slot_tick();
        QVERIFY(button(page, "btnGetVerifyCode")->isEnabled());
        QCOMPARE(message(page), QStringLiteral("验证码发送失败!"));
    }

    // The finish button checks the form in this order and sends nothing on a failure.
    void checksBeforeSending_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("markedField");

        // A wrong and an empty code give the same message and mark no field.
        QTest::newRow("wrong code") << "1234"
                                    << "nick"
                                    << "abc123"
                                    << ""
                                    << "手机号或验证码错误"
                                    << "";
        QTest::newRow("code empty") << ""
                                    << "nick"
                                    << "abc123"
                                    << ""
                                    << "手机号或验证码错误"
                                    << "";
        // Nicknames of one and of seventeen characters are refused, though fieldsRefuseOtherInput
        // shows the field lets seventeen be typed.
        QTest::newRow("nick of one") << "4321"
                                     << "n"
                                     << "abc123"
                                     << ""
                                     << "请输入有效的昵称"
                                     << "nickName";
        QTest::newRow("nick of seventeen") << "4321"
                                           << "abcdefghij1234567"
                                           << "abc123"
                                           << ""
                                           << "请输入有效的昵称"
                                           << "nickName";
        // "a@b" is refused while an empty e-mail, as in the other rows, passes; no field is
        // marked.
        QTest::newRow("bad e-mail") << "4321"
                                    << "nick"
                                    << "abc123"
                                    << "a@b"
                                    << "please input read region"
                                    << "";
        // "abc12" has five characters and is refused; "abc123" with six passes in every other row.
        QTest::newRow("short password") << "4321"
                                        << "nick"
                                        << "abc12"
                                        << ""
                                        << "请输入有效的密码"
                                        << "password";
    }

    void checksBeforeSending()
    {
        QFETCH(QString, code);
        QFETCH(QString, nick);
        QFETCH(QString, password);
        QFETCH(QString, email);
        QFETCH(QString, message);
        QFETCH(QString, markedField);

        RegisterWidget page(nullptr, m_services.services());
        QVERIFY(showActive(page));
        QVERIFY(askForCode(page));
        fill(page, code, nick, password, email);
        QVERIFY(button(page, "btnRegFinished")->isEnabled());
        // The slot is called directly after checking the button is enabled, so the checks run
        // without a mouse click.
        page.on_btnRegFinished_clicked();
        QCOMPARE(::message(page), message);
        // Only the row's field may be marked; with "" none is.
        for (const char* name : {"phoneNumber", "verifyCode", "nickName", "password", "email"})
            QCOMPARE(marked(field(page, name)), markedField == QLatin1String(name));
        QVERIFY(m_server.requestsTo(userPath("register")).isEmpty());
    }

    // Unchecking the agreement disables the finish button, and the button does nothing.
    void agreementIsNeeded()
    {
        RegisterWidget page(nullptr, m_services.services());
        QVERIFY(showActive(page));
        QVERIFY(askForCode(page));
        fill(page, QStringLiteral("4321"), QStringLiteral("nick"), QStringLiteral("abc123"),
             QString());
        QVERIFY(button(page, "btnRegFinished")->isEnabled());
        auto* agree = page.findChild<QCheckBox*>(QStringLiteral("checkBox"));
        // Clicked at x 4, mid-height, to hit the check indicator rather than the box's text.
        QTest::mouseClick(agree, Qt::LeftButton, Qt::NoModifier, QPoint(4, agree->height() / 2));
        QVERIFY(!agree->isChecked());
        QVERIFY(!button(page, "btnRegFinished")->isEnabled());
        // Even called directly while the button is disabled, the slot sends nothing, so the slot
        // itself heeds the agreement.
        page.on_btnRegFinished_clicked();
        QVERIFY(m_server.requestsTo(userPath("register")).isEmpty());
        QTest::mouseClick(agree, Qt::LeftButton, Qt::NoModifier, QPoint(4, agree->height() / 2));
        QVERIFY(button(page, "btnRegFinished")->isEnabled());
    }

    // A registration that did not go through says why; the input stays for another try.
    void registrationFailures_data() { addFailureRows(QStringLiteral("昵称已存在")); }

    void registrationFailures()
    {
        QFETCH(ServiceAnswer, answer);
        QFETCH(QString, message);

        RegisterWidget page(nullptr, m_services.services());
        QVERIFY(showActive(page));
        QSignalSpy failed(&page, &RegisterWidget::signal_UserRegFailed);
        QVERIFY(askForCode(page));
        fill(page, QStringLiteral("4321"), QStringLiteral("nick"), QStringLiteral("abc123"),
             QString());
        QVERIFY(button(page, "btnRegFinished")->isEnabled());
        // Scripted after askForCode, so only the register request gets the failing answer.
        QVERIFY(m_services.script("user", "register", answer));
        QTest::mouseClick(button(page, "btnRegFinished"), Qt::LeftButton);
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), message);
        QCOMPARE(::message(page), message);
        QCOMPARE(field(page, "nickName")->text(), QStringLiteral("nick"));
        // The input stays, but the finish button is disabled after a failure.
        QVERIFY(!button(page, "btnRegFinished")->isEnabled());
    }

    // Another request's network error while the registration waits is not the
    // registration's: its answer, when it comes, is taken.
    void networkErrorOfAnotherRequestLeavesTheRegistration()
    {
        RegisterWidget page(nullptr, m_services.services());
        QVERIFY(showActive(page));
        QSignalSpy done(&page, &RegisterWidget::signal_UserRegSuccess);
        QSignalSpy failed(&page, &RegisterWidget::signal_UserRegFailed);
        QVERIFY(askForCode(page));
        fill(page, QStringLiteral("4321"), QStringLiteral("nick"), QStringLiteral("abc123"),
             QString());
        // The register answer is held back 1000 ms so that the other request's failure falls while
        // the registration waits.
        m_server.setDelay(userPath("register"), 1000);
        QTest::mouseClick(button(page, "btnRegFinished"), Qt::LeftButton);
        QVERIFY(m_services.anotherRequestFails());
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(message(page), QString());
    }

    // Answers to requests the page did not send change nothing on it.
    void answersOfOtherRequestsAreNotTaken()
    {
        RegisterWidget page(nullptr, m_services.services());
        QSignalSpy done(&page, &RegisterWidget::signal_UserRegSuccess);
        QSignalSpy failed(&page, &RegisterWidget::signal_UserRegFailed);
        // The page is not shown and sends nothing; every signal below, success or failure, belongs
        // to no request of its own.
        DovControl* control = LoginPagesProbe::control();
        emit control->signal_getVerifyCodesuccess(QStringLiteral("7777"));
        emit control->signal_getVerifyCodeFailed(QStringLiteral("10007"), QStringLiteral("x"));
        emit control->signal_RegistUserSuccess();
        emit control->signal_RegistUserFailed(QStringLiteral("1"), QStringLiteral("x"));
        emit control->signal_DovError(DovControl::eDovError_Register);
        emit control->signal_DovError(DovControl::eDovError_Network);
        for (const RestfulConfig::eFuncType type :
             {RestfulConfig::eFunc_Dov_SendCode, RestfulConfig::eFunc_Dov_Register}) {
            // A request object the page never created, with the two function types the page uses,
            // each ended once as succeeded and once with a network error.
            const DovRequest another(type, 100000);
            emit control->signal_requestEnded(
                DovRequestOutcome(another, DovRequestOutcome::eResult_Succeeded));
            emit control->signal_requestEnded(
                DovRequestOutcome(another, DovRequestOutcome::eResult_NetworkError));
        }
        QCOMPARE(message(page), QString());
        QCOMPARE(done.count() + failed.count(), 0);
        QVERIFY(!button(page, "btnRegFinished")->isEnabled());
    }

    // The finish button is active after leaving a valid number only.
    void phoneFieldOnLeaving_data()
    {
        // The empty and wrong messages are the page's words for this field.
        addPhoneFieldRows(QStringLiteral("phone number is empty!"),
                          QStringLiteral("phone number is wrong"));
    }

    void phoneFieldOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, valid);
        RegisterWidget page(nullptr, m_services.services());
        QVERIFY(showActive(page));
        auto* phone = field(page, "phoneNumber");
        // Typing and then moving focus to the nickname field starts the check the page makes on
        // leaving.
        QVERIFY(typeAndLeave(phone, typed, field(page, "nickName")));
        QCOMPARE(::message(page), message);
        QCOMPARE(marked(phone), !valid);
        QCOMPARE(button(page, "btnRegFinished")->isEnabled(), valid);
    }

    void fieldsRefuseOtherInput_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");

        // The letter is dropped and only the first four digits are kept.
        QTest::newRow("code digits, four at most") << "verifyCode"
                                                   << "12a345"
                                                   << "1234";
        // The dash and the space are dropped; letters, underscore and ideographs stay.
        QTest::newRow("nick name signs") << "nickName"
                                         << "a-b c_d张"
                                         << "abc_d张";
        // Eighteen typed, seventeen kept.
        QTest::newRow("nick name seventeen at most") << "nickName"
                                                     << "abcdefghij12345678"
                                                     << "abcdefghij1234567";
        // Seventeen typed, sixteen kept.
        QTest::newRow("password sixteen at most") << "password"
                                                  << "abcdefghij1234567"
                                                  << "abcdefghij123456";
    }

    void fieldsRefuseOtherInput()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        RegisterWidget page(nullptr, m_services.services());
        // Looked up with findChild because the data row gives the name as a QString.
        auto* edit = page.findChild<VokLineEditIcon*>(field);
        typeText(edit, typed);
        QCOMPARE(edit->text(), kept);
    }

    void codeCannotBePasted()
    {
        RegisterWidget page(nullptr, m_services.services());
        QVERIFY(showActive(page));
        QApplication::clipboard()->setText(QStringLiteral("4321"));
        // With 4321 on the clipboard, Ctrl+V leaves the code field empty.
        QTest::keyClick(field(page, "verifyCode"), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(field(page, "verifyCode")->text().isEmpty());
    }

    void passwordIsNotShown()
    {
        RegisterWidget page(nullptr, m_services.services());
        QCOMPARE(field(page, "password")->echoMode(), QLineEdit::Password);
    }

    // The avatar number follows the second of the clock: 0, 24 and 48 give "icon_01".
    void avatarFollowsTheSecond()
    {
        RegisterWidget page(nullptr, m_services.services());
        // The clock may pass a second during updateUI, so the seconds before and after are both
        // accepted.
        const int before = QTime::currentTime().second();
        page.updateUI();
        const int after = QTime::currentTime().second();
        auto name = [](int second) {
            // second % 24 + 1, two digits: 0, 24 and 48 give icon_01, 59 gives 59 % 24 + 1 = 12,
            // icon_12.
            return QStringLiteral("icon_%1").arg(second % 24 + 1, 2, 10, QLatin1Char('0'));
        };
        QVERIFY2(page.avatarName() == name(before) || page.avatarName() == name(after),
                 qPrintable(page.avatarName()));
        // The label shows userHeadImage of that name, drawn with 2 as its second argument.
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("label_icon"))
                     ->pixmap(Qt::ReturnByValue)
                     .toImage(),
                 userHeadImage(page.avatarName(), 2).toImage());
    }

    // Both links open the privacy page on the account service's host.
    void termsOpenThePrivacyPage_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("terms of use") << "btnAgreeMeant";
        QTest::newRow("privacy policy") << "pushButton";
    }

    void termsOpenThePrivacyPage()
    {
        QFETCH(QString, link);
        UrlRecorder recorder;
        // Routes http addresses to recorder.open instead of a browser.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
        RegisterWidget page(nullptr, m_services.services());
        QTest::mouseClick(page.findChild<QPushButton*>(link), Qt::LeftButton);
        // Unset before comparing: a failing QCOMPARE returns, and the handler would otherwise
        // still name the destroyed local recorder.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        // The link is built on the test server's address and port, so it follows the account
        // service's host.
        QCOMPARE(
            recorder.urls,
            QList<QUrl>{QUrl(
                QStringLiteral("http://127.0.0.1:%1/PrivacyPolicy.html").arg(m_server.port()))});
    }
};

QTEST_MAIN(tst_RegisterWidget)
#include "tst_RegisterWidget.moc"
