/*
 * Tests for the two password-reset pages, each run against the fixture's test HTTP server. The
 * first page takes a phone number, asks the service for a code and checks the typed code. The
 * second sends a new password with the phone number and code it was given. Each test builds its
 * own page on the fixture's services, drives it with QTest keys and clicks, then checks three
 * things: the form items the server received, the message on the page and the page's result
 * signals. The fixture is started once; init runs again before every test function and every data
 * row.
 */
#include "login/ForgetS1.h"
#include "login/ForgetS2.h"
#include "login/RegisterWidget.h"
#include "login/VerifyCodeCountdown.h"

#include "TestServices.h"
#include "LoginPagesProbe.h"

#include "VokLineEditIcon.h"

#include "VokReadQssFile.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QtTest>

using namespace ServiceAnswers;
using namespace LoginPagesProbe;

namespace {

// Finds the code-request button by object name. Its enabled state and text show whether the resend
// countdown is running.
QPushButton* codeButton(const ForgetS1& page)
{
    return child<QPushButton>(page, "btnGetverifyNumber");
}

// The next button only becomes enabled after a valid phone number or a received code, so its state
// is read as the page's progress.
QPushButton* nextButton(const ForgetS1& page)
{
    return child<QPushButton>(page, "btnGotoNext");
}

} // namespace

// The two password-reset steps on the controller, with the account service on a test
// server.
class tst_ForgetPages : public QObject
{
    Q_OBJECT

private:
    // Every page is built on these services, so its requests reach m_server and the requests and
    // answers can be checked there.
    TestServices m_services{TestServices::Program, 5000};
    // Bound when the object is constructed, so it must stay declared after m_services.
    TestHttpServer& m_server = m_services.server;

    // Types the phone number and asks for a code.
    static void askForCode(ForgetS1& page, const QString& phone)
    {
        // keyClicks types one character at a time, so the field's textChanged fires for each
        // character. A mouse click on a disabled button does nothing, unlike a direct slot call.
        QTest::keyClicks(child<VokLineEditIcon>(page, "phoneNumber"), phone);
        QTest::mouseClick(codeButton(page), Qt::LeftButton);
    }

    // The same, until the controller has the service's code.
    static bool askForCodeAndWait(ForgetS1& page, const QString& phone)
    {
        // Returns only once the controller holds the service's code. Use it where an answer still
        // in flight must not outlive the page.
        return LoginPagesProbe::askForCode(control(), child<VokLineEditIcon>(page, "phoneNumber"),
                                           codeButton(page), phone);
    }

private slots:
    void initTestCase() { QVERIFY(m_services.start()); }

    // Runs before each test function and each data row, so a row starts from the fixture's plain
    // answers for the reset path.
    void init() { QVERIFY(m_services.answerAllAtOnce("resetpwd")); }

    // A code for the phone number, checked on the page, then the new password stored; no
    // log line holds the code or the password.
    void resetFromCodeToNewPassword()
    {
        // Created before the pages so it catches everything they log; it is checked at the end of
        // the test.
        LogCapture log;
        ForgetS1 first(nullptr, m_services.services());
        QVERIFY(showActive(first));
        QSignalSpy checked(&first, &ForgetS1::signal_VerifyCodeResult);
        askForCode(first, kPhone);
        // The button goes disabled at the click, before any answer. codeRequestFailures shows
        // which failures enable it again.
        QVERIFY(!codeButton(first)->isEnabled());
        QVERIFY(m_server.waitForRequest(userPath("sendcode")));
        const TestHttpServer::Request request = m_server.requestsTo(userPath("sendcode")).first();
        QCOMPARE(formItem(request, QStringLiteral("phone")), kPhone);
        // reqType 0 marks the reset request; the registration page sends 1, as
        // codeAnswersGoToThePageThatAsked checks.
        QCOMPARE(formItem(request, QStringLiteral("reqType")), QStringLiteral("0"));

        auto* code = child<VokLineEditIcon>(first, "verifyNumber");
        // Waited for because the answer arrives asynchronously. A received code enables next and
        // moves the focus to the code field.
        QTRY_VERIFY(nextButton(first)->isEnabled());
        QTRY_VERIFY(code->hasFocus());
        QTest::keyClicks(code, QStringLiteral("4321"));
        // Return in the code field acts as the next button.
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(checked.count(), 1);
        // The signal carries the success flag, the phone number and the code. 4321 is the code the
        // fixture's answer delivers.
        QCOMPARE(checked.first(), (QList<QVariant>{true, kPhone, QStringLiteral("4321")}));
        // A passed check clears both fields and ends the countdown: the button is enabled again
        // with its idle label.
        QVERIFY(child<VokLineEditIcon>(first, "phoneNumber")->text().isEmpty());
        QVERIFY(code->text().isEmpty());
        QVERIFY(codeButton(first)->isEnabled());
        QCOMPARE(codeButton(first)->text(), QStringLiteral("获取验证码"));
        // The code passed once; typed again without a new one, it is wrong.
        QTest::keyClicks(child<VokLineEditIcon>(first, "phoneNumber"), kPhone);
        QTest::keyClicks(code, QStringLiteral("4321"));
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(checked.count(), 2);
        // The same phone number and code now fail, because the page no longer holds a received
        // code.
        QCOMPARE(checked.last().first().toBool(), false);
        QCOMPARE(message(first), QStringLiteral("verifyCode is wrong!"));

        // The second page does not read the first: its phone number and code come only through
        // setPhoneAndCode.
        ForgetS2 second(nullptr, m_services.services());
        QVERIFY(showActive(second));
        QSignalSpy result(&second, &ForgetS2::signal_ResetPasswordResult);
        second.setPhoneAndCode(kPhone, QStringLiteral("4321"));
        auto* password = child<VokLineEditIcon>(second, "newPassword");
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QTest::keyClicks(password, QStringLiteral("newPass77"));
        // Key_Enter, the keypad key, submits just as Return does in the other tests.
        QTest::keyClick(password, Qt::Key_Enter);
        QVERIFY(m_server.waitForRequest(userPath("resetpwd")));
        const TestHttpServer::Request reset = m_server.requestsTo(userPath("resetpwd")).first();
        QCOMPARE(formItem(reset, QStringLiteral("phone")), kPhone);
        QCOMPARE(formItem(reset, QStringLiteral("verifyCode")), QStringLiteral("4321"));
        // The password goes out as passwordDigest of the typed text, never as it was typed.
        QCOMPARE(formItem(reset, QStringLiteral("pwd")),
                 passwordDigest(QStringLiteral("newPass77")));
        QTRY_COMPARE(result.count(), 1);
        QCOMPARE(result.first(), (QList<QVariant>{true, QStringLiteral("success")}));
        // The field is cleared, but the page still returns the phone number and the clear password
        // through its getters.
        QVERIFY(password->text().isEmpty());
        QCOMPARE(second.phone(), kPhone);
        QCOMPARE(second.password(), QStringLiteral("newPass77"));
        // The stored password used the code up: another try on the page carries none.
        QTest::keyClicks(password, QStringLiteral("newPass78"));
        QTest::keyClick(password, Qt::Key_Enter);
        QTRY_COMPARE(result.count(), 2);
        // The second request is still sent, with an empty verifyCode item.
        QCOMPARE(formItem(m_server.requestsTo(userPath("resetpwd")).last(),
                          QStringLiteral("verifyCode")),
                 QString());
        // An empty list means none of the three strings turned up in the captured log or in what
        // the server holds.
        QCOMPARE(secretsLogged(log, m_server,
                               {QStringLiteral("4321"), QStringLiteral("newPass77"),
                                passwordDigest(QStringLiteral("newPass77"))}),
                 QStringList());
    }

    // How the page ends a code request that brought no code.
    void codeRequestFailures_data()
    {
        QTest::addColumn<ServiceAnswer>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("countdownRuns");
        QTest::addColumn<bool>("nextActive"); // as leaving the good phone number made it

        // A refusal enables the code button again and leaves next disabled. A reply that is not an
        // object shows the same message but keeps the countdown running and enables next.
        QTest::newRow("refused") << refused("10010", "busy") << "can not get verify code" << false
                                 << false;
        QTest::newRow("not an object")
            << notAnObject() << "can not get verify code" << true << true;
        // Network errors and time-outs end the countdown but, unlike a refusal, leave next
        // enabled.
        QTest::newRow("network error") << httpError() << "Network error" << false << true;
        QTest::newRow("time-out") << tooLate() << "server time out" << false << true;
    }

    void codeRequestFailures()
    {
        QFETCH(ServiceAnswer, answer);
        QFETCH(QString, message);
        QFETCH(bool, countdownRuns);
        QFETCH(bool, nextActive);

        // Scripted before the page exists, so the first code request gets this answer.
        QVERIFY(m_services.script("user", "sendcode", answer));
        ForgetS1 page(nullptr, m_services.services());
        QVERIFY(showActive(page));
        askForCode(page, kPhone);
        // Qualified with :: because the fetched local named message hides the probe's message
        // function.
        QTRY_COMPARE(::message(page), message);
        // A running countdown is what keeps the code button disabled.
        QCOMPARE(codeButton(page)->isEnabled(), !countdownRuns);
        QCOMPARE(nextButton(page)->isEnabled(), nextActive);
    }

    // The code button stays disabled for 61 ticks; clicks meanwhile send nothing.
    void resendCountdown()
    {
        ForgetS1 page(nullptr, m_services.services());
        QVERIFY(showActive(page));
        auto* countdown = page.findChild<VerifyCodeCountdown*>();
        // A one-hour interval keeps the real timer from firing, so only the hand-driven slot_tick
        // calls move the countdown.
        countdown->setTickInterval(3600 * 1000);
        // Answered before the page goes: a late answer would reach the next test's page.
        QVERIFY(askForCodeAndWait(page, kPhone));
        QStringList texts;
        // After tick k the label shows 61 - k. Tick 1 shows 60, tick 60 shows 1, and tick 61
        // (below) ends the countdown.
        for (int tick = 1; tick <= 60; ++tick) {
            countdown->slot_tick();
            texts << codeButton(page)->text();
        }
        QCOMPARE(texts.first(), QStringLiteral("重新获取(60)"));
        QCOMPARE(texts.last(), QStringLiteral("重新获取(1)"));
        QVERIFY(!codeButton(page)->isEnabled());
        // A direct slot call gets past the disabled button; the page itself must still send
        // nothing, as the request count of 1 shows.
        page.on_btnGetverifyNumber_clicked();
        countdown->slot_tick();
        QVERIFY(codeButton(page)->isEnabled());
        QCOMPARE(codeButton(page)->text(), QStringLiteral("获取验证码"));
        QCOMPARE(m_server.requestsTo(userPath("sendcode")).size(), 1);
    }

    // What the next button (or Enter) says about the typed code; the service is not asked.
    void checkOfTheTypedCode_data()
    {
        QTest::addColumn<bool>("askFirst");
        QTest::addColumn<QString>("phone"); // as typed after the request
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("result"); // -1 no signal, 0 false, 1 true

        // A passed check shows no message.
        QTest::newRow("the received code") << true << kPhone << "4321"
                                           << "" << 1;
        QTest::newRow("another code") << true << kPhone << "4322"
                                      << "verifyCode is wrong!" << 0;
        // The code counts only with the phone number it was sent to.
        QTest::newRow("another phone number") << true << "13800000002"
                                              << "4321"
                                              << "verifyCode is wrong!" << 0;
        QTest::newRow("no code asked for") << false << kPhone << "4321"
                                           << "verifyCode is wrong!" << 0;
        // The empty-field rows show a message and emit no signal.
        QTest::newRow("code empty") << true << kPhone << ""
                                    << "input verify code" << -1;
        QTest::newRow("phone empty") << true << ""
                                     << "4321"
                                     << "input phone number" << -1;
        QTest::newRow("both empty") << true << ""
                                    << ""
                                    << "phonenumber and verify code is empty" << -1;
    }

    void checkOfTheTypedCode()
    {
        QFETCH(bool, askFirst);
        QFETCH(QString, phone);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(int, result);

        ForgetS1 page(nullptr, m_services.services());
        QVERIFY(showActive(page));
        QSignalSpy checked(&page, &ForgetS1::signal_VerifyCodeResult);
        auto* phoneField = child<VokLineEditIcon>(page, "phoneNumber");
        auto* codeField = child<VokLineEditIcon>(page, "verifyNumber");
        if (askFirst)
            QVERIFY(askForCodeAndWait(page, kPhone));
        // Cleared first, so the row's phone number replaces the one used for the request.
        phoneField->clear();
        QTest::keyClicks(phoneField, phone);
        QTest::keyClicks(codeField, code);
        // Enter works whether or not the next button is enabled.
        QTest::keyClick(codeField, Qt::Key_Return);
        QCOMPARE(::message(page), message);
        QCOMPARE(checked.count(), result < 0 ? 0 : 1);
        if (result >= 0)
            QCOMPARE(checked.first().first().toBool(), result == 1);
        if (result == 0) {
            // A failed check emits empty phone and code, not the typed ones, and marks the code
            // field.
            QCOMPARE(checked.first(), (QList<QVariant>{false, QString(), QString()}));
            QVERIFY(marked(codeField));
        }
    }

    // The next and code buttons are active after leaving a valid number only.
    void phoneField_data()
    {
        // The helper adds the typed/message/valid rows shared by the login pages. These two
        // strings are this page's messages for an empty and a malformed number, spelt as the page
        // shows them.
        addPhoneFieldRows(QStringLiteral("input phone nubmer"),
                          QStringLiteral("phone number formate is wrong"));
    }

    // Eleven digits enable the code button at once; leaving the field judges the number.
    void phoneField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, valid);

        ForgetS1 page(nullptr, m_services.services());
        QVERIFY(showActive(page));
        auto* phone = child<VokLineEditIcon>(page, "phoneNumber");
        // Empties the field, so the code button starts disabled.
        page.setPhoneNumber(QString());
        QVERIFY(!codeButton(page)->isEnabled());
        bool enabledWhileTyping = false;
        // Records the button state after each character; the value left is the one after the last
        // character.
        connect(phone, &QLineEdit::textChanged, this, [&page, &enabledWhileTyping] {
            enabledWhileTyping = codeButton(page)->isEnabled();
        });
        // Moving the focus to the code field is what makes the page judge the number.
        QVERIFY(typeAndLeave(phone, typed, child<VokLineEditIcon>(page, "verifyNumber")));
        // Eleven characters enable the code button while still typing, before the field is left.
        QCOMPARE(enabledWhileTyping, typed.size() == 11);
        QCOMPARE(::message(page), message);
        QCOMPARE(nextButton(page)->isEnabled(), valid);
        QCOMPARE(codeButton(page)->isEnabled(), valid);
        QCOMPARE(marked(phone), !valid);
        phone->setFocus();
        // The mark goes away once the field has the focus again; polled in case that happens
        // through later events.
        QTRY_VERIFY(!marked(phone));
    }

    // The next button is grey while it cannot be used and orange once it can.
    void nextButtonLooks()
    {
        // The stylesheet is application-wide. The scope guard resets it on every exit, so later
        // tests do not see it.
        qApp->setStyleSheet(VokReadQssFile().readAllQssFile(QStringLiteral(":/qss/lumadock/")));
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        ForgetS1 page(nullptr, m_services.services());
        // A fixed size keeps the button's layout, and the sampled pixel, the same on each run.
        page.resize(580, 341);
        QVERIFY(showActive(page));
        // Sampled at the horizontal middle, 3 pixels below the top edge.
        const QPoint middle(nextButton(page)->width() / 2, 3);
        QCOMPARE(nextButton(page)->grab().toImage().pixelColor(middle), QColor("#b4bbc2"));
        QVERIFY(askForCodeAndWait(page, kPhone));
        QVERIFY(nextButton(page)->isEnabled());
        QCOMPARE(nextButton(page)->grab().toImage().pixelColor(middle), QColor("#ef812e"));
    }

    // Another request's network error while the code request waits is not the code
    // request's: the code, when it comes, is taken.
    void networkErrorOfAnotherRequestLeavesTheCodeRequest()
    {
        ForgetS1 page(nullptr, m_services.services());
        QVERIFY(showActive(page));
        // The one-second delay keeps the code request pending while the other request fails.
        m_server.setDelay(userPath("sendcode"), 1000);
        QSignalSpy codes(control(), &DovControl::signal_getVerifyCodesuccess);
        askForCode(page, kPhone);
        QVERIFY(m_services.anotherRequestFails());
        // The other request's failure puts no message on this page.
        QCOMPARE(::message(page), QString());
        QVERIFY(codes.wait(5000));
        QSignalSpy checked(&page, &ForgetS1::signal_VerifyCodeResult);
        QTest::keyClicks(child<VokLineEditIcon>(page, "verifyNumber"), QStringLiteral("4321"));
        // Called directly, so the check runs whatever the button state.
        page.on_btnGotoNext_clicked();
        QCOMPARE(checked.first(), (QList<QVariant>{true, kPhone, QStringLiteral("4321")}));
    }

    // Another request's network error while the reset waits is not the reset's: the
    // password is reset, as the service answers.
    void networkErrorOfAnotherRequestLeavesTheReset()
    {
        ForgetS2 page(nullptr, m_services.services());
        QVERIFY(showActive(page));
        QSignalSpy result(&page, &ForgetS2::signal_ResetPasswordResult);
        m_server.setDelay(userPath("resetpwd"), 1000);
        page.setPhoneAndCode(kPhone, QStringLiteral("4321"));
        QTest::keyClicks(child<VokLineEditIcon>(page, "newPassword"), QStringLiteral("abc123"));
        QTest::keyClick(child<VokLineEditIcon>(page, "newPassword"), Qt::Key_Return);
        QVERIFY(m_services.anotherRequestFails());
        QTRY_COMPARE(result.count(), 1);
        QCOMPARE(result.first().first().toBool(), true);
        QCOMPARE(::message(page), QString());
    }

    // Answers to requests the page did not send change nothing on it.
    void answersOfOtherRequestsAreNotTaken()
    {
        ForgetS1 page(nullptr, m_services.services());
        QVERIFY(showActive(page));
        QTest::keyClicks(child<VokLineEditIcon>(page, "phoneNumber"), kPhone);
        page.clearMessage();
        DovControl* control = LoginPagesProbe::control();
        // Every signal below comes without a request from this page. It includes outcomes of a
        // send-code request the page never made and of a default-constructed request.
        emit control->signal_getVerifyCodesuccess(QStringLiteral("7777"));
        emit control->signal_getVerifyCodeFailed(QStringLiteral("10010"), QStringLiteral("busy"));
        emit control->signal_DovError(DovControl::eDovError_VerifyCode);
        emit control->signal_DovError(DovControl::eDovError_Network);
        emit control->signal_DovTimeout(RestfulConfig::eFunc_Dov_SendCode);
        const DovRequest another(RestfulConfig::eFunc_Dov_SendCode, 100000);
        DovRequestOutcome code(another, DovRequestOutcome::eResult_Succeeded);
        code.setValue(QStringLiteral("7777"));
        emit control->signal_requestEnded(code);
        emit control->signal_requestEnded(
            DovRequestOutcome(another, DovRequestOutcome::eResult_NetworkError));
        emit control->signal_requestEnded(
            DovRequestOutcome(DovRequest(), DovRequestOutcome::eResult_TimedOut));
        QCOMPARE(::message(page), QString());
        // None of them enabled next or showed a message.
        QVERIFY(!nextButton(page)->isEnabled());
        QSignalSpy checked(&page, &ForgetS1::signal_VerifyCodeResult);
        QTest::keyClicks(child<VokLineEditIcon>(page, "verifyNumber"), QStringLiteral("7777"));
        page.on_btnGotoNext_clicked();
        // The emitted code 7777 was never taken, so typing it fails.
        QCOMPARE(checked.first().first().toBool(), false);
    }

    // The reset page and the registration page ask at once, and each takes the code that
    // answers its own request, whichever answer comes first.
    void codeAnswersGoToThePageThatAsked()
    {
        ForgetS1 reset(nullptr, m_services.services());
        RegisterWidget registration(nullptr, m_services.services());
        QVERIFY(showActive(reset));
        // The reset's answer comes late and the registration's at once.
        m_server.setDelay(userPath("sendcode"), 800);
        // Queued answers go out in request order, so the reset's request gets 1111.
        m_services.answerCode(QStringLiteral("1111"));
        QSignalSpy codes(control(), &DovControl::signal_getVerifyCodesuccess);
        askForCode(reset, kPhone);
        QVERIFY(m_server.waitForRequest(userPath("sendcode")));
        // The delay is cleared only after the first request has arrived, so only the
        // registration's answer is immediate.
        m_server.setDelay(userPath("sendcode"), 0);
        m_services.answerCode(QStringLiteral("2222"));
        QTest::keyClicks(child<VokLineEditIcon>(registration, "phoneNumber"),
                         QStringLiteral("13900000009"));
        registration.on_btnGetVerifyCode_clicked();
        QTRY_COMPARE(codes.count(), 2);
        // The first answer to arrive is the registration's 2222, the reverse of request order.
        QCOMPARE(codes.at(0).first().toString(), QStringLiteral("2222"));
        const QList<TestHttpServer::Request> requests = m_server.requestsTo(userPath("sendcode"));
        QCOMPARE(requests.size(), 2);
        QCOMPARE(formItem(requests.at(0), QStringLiteral("reqType")), QStringLiteral("0"));
        QCOMPARE(formItem(requests.at(1), QStringLiteral("reqType")), QStringLiteral("1"));
        QCOMPARE(formItem(requests.at(1), QStringLiteral("phone")), QStringLiteral("13900000009"));

        // The registration sends the code it took.
        m_server.setReply(userPath("register"), 200, R"({"respCode":"200"})");
        QTest::keyClicks(child<VokLineEditIcon>(registration, "verifyCode"),
                         QStringLiteral("2222"));
        QTest::keyClicks(child<VokLineEditIcon>(registration, "nickName"), QStringLiteral("nick"));
        QTest::keyClicks(child<VokLineEditIcon>(registration, "password"),
                         QStringLiteral("abc123"));
        registration.on_btnRegFinished_clicked();
        QVERIFY(m_server.waitForRequest(userPath("register")));
        QCOMPARE(formItem(m_server.requestsTo(userPath("register")).first(),
                          QStringLiteral("verifyCode")),
                 QStringLiteral("2222"));

        // Even though its answer came last, the reset page took 1111 and not the registration's
        // 2222.
        QSignalSpy checked(&reset, &ForgetS1::signal_VerifyCodeResult);
        QTest::keyClicks(child<VokLineEditIcon>(reset, "verifyNumber"), QStringLiteral("1111"));
        reset.on_btnGotoNext_clicked();
        QCOMPARE(checked.first(), (QList<QVariant>{true, kPhone, QStringLiteral("1111")}));
    }

    void newPasswordChecks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("sent");

        QTest::newRow("empty") << ""
                               << "password is empty" << false;
        // The expected message keeps its trailing space, as the page shows it.
        QTest::newRow("five characters") << "abc12"
                                         << "password format wrong " << false;
        QTest::newRow("six characters") << "abc123"
                                        << "" << true;
        // Eighteen characters are typed and the field keeps sixteen, so the digest below is of
        // typed.left(16).
        QTest::newRow("typing stops at sixteen") << "abcdefgh1234567890"
                                                 << "" << true;
    }

    void newPasswordChecks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, sent);

        ForgetS2 page(nullptr, m_services.services());
        QVERIFY(showActive(page));
        page.setPhoneAndCode(kPhone, QStringLiteral("4321"));
        auto* password = child<VokLineEditIcon>(page, "newPassword");
        QTest::keyClicks(password, typed);
        QTest::mouseClick(child<QPushButton>(page, "btnFinished"), Qt::LeftButton);
        QCOMPARE(::message(page), message);
        // A password that is not sent marks the field; one that is sent leaves it unmarked.
        QCOMPARE(marked(password), !sent);
        if (sent) {
            QVERIFY(m_server.waitForRequest(userPath("resetpwd")));
            QCOMPARE(
                formItem(m_server.requestsTo(userPath("resetpwd")).first(), QStringLiteral("pwd")),
                passwordDigest(typed.left(16)));
            // Polled because the field is cleared when the answer comes, not when the request is
            // sent.
            QTRY_VERIFY(password->text().isEmpty());
        } else {
            QVERIFY(m_server.requestsTo(userPath("resetpwd")).isEmpty());
        }
    }

    // A reset that did not go through says why on the page.
    void resetFailures_data() { addFailureRows(QStringLiteral("验证码已过期")); }

    void resetFailures()
    {
        QFETCH(ServiceAnswer, answer);
        QFETCH(QString, message);

        QVERIFY(m_services.script("user", "resetpwd", answer));
        ForgetS2 page(nullptr, m_services.services());
        QVERIFY(showActive(page));
        QSignalSpy result(&page, &ForgetS2::signal_ResetPasswordResult);
        page.setPhoneAndCode(kPhone, QStringLiteral("4321"));
        QTest::keyClicks(child<VokLineEditIcon>(page, "newPassword"), QStringLiteral("abc123"));
        QTest::keyClick(child<VokLineEditIcon>(page, "newPassword"), Qt::Key_Return);
        QTRY_COMPARE(::message(page), message);
        QCOMPARE(result.count(), 1);
        // The result signal carries false and the same message the page shows.
        QCOMPARE(result.first(), (QList<QVariant>{false, message}));
        // A failure leads to exactly one request, with no retry.
        QCOMPARE(m_server.requestsTo(userPath("resetpwd")).size(), 1);
    }

    void newPasswordCannotBePasted()
    {
        ForgetS2 page(nullptr, m_services.services());
        QVERIFY(showActive(page));
        QApplication::clipboard()->setText(QStringLiteral("pasted123"));
        auto* password = child<VokLineEditIcon>(page, "newPassword");
        // Ctrl+V leaves the field empty, while typing still works.
        QTest::keyClick(password, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(password->text().isEmpty());
        QTest::keyClicks(password, QStringLiteral("typed1"));
        QCOMPARE(password->text(), QStringLiteral("typed1"));
    }

    void backButtons()
    {
        // Not shown: the back buttons are clicked on hidden pages.
        ForgetS1 first(nullptr, m_services.services());
        QSignalSpy toLogin(&first, &ForgetS1::signal_GotoLogin);
        QTest::keyClicks(child<VokLineEditIcon>(first, "phoneNumber"), kPhone);
        QTest::mouseClick(child<QPushButton>(first, "btnGotoLogin"), Qt::LeftButton);
        QCOMPARE(toLogin.count(), 1);
        // Going back to login clears the phone field.
        QVERIFY(child<VokLineEditIcon>(first, "phoneNumber")->text().isEmpty());

        ForgetS2 second(nullptr, m_services.services());
        QSignalSpy toStepOne(&second, &ForgetS2::signal_GotoForgetStepOne);
        QTest::mouseClick(child<QPushButton>(second, "btnGotoLogin"), Qt::LeftButton);
        QCOMPARE(toStepOne.count(), 1);
    }
};

QTEST_MAIN(tst_ForgetPages)
#include "tst_ForgetPages.moc"
