#include "ProgramUnderTest.h"
#include "ScreenClaims.h"
#include "StandInServices.h"

#include <QtTest>

// The login window's pages as a user reaches them, in one running program: the entering
// page while the guest's meeting opens, registration with the code the services send,
// the waiting page while a login gets no answer, and the password reset with a code.
// Each page is checked by its texts and by what the screen shows of it, and pictured for
// the gallery.
class tst_EndToEndPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void enteringPageWhileTheMeetingOpens();
    void registersWithTheCodeSent();
    void waitingPageUntilTheLoginTimesOut();
    void resetsThePasswordWithTheCodeSent();

private:
    DriverClient& driver() { return m_program.driver(); }
    // Waits for the login window to show the page under the title and compares the texts
    // of the page's widgets; what differs, empty when nothing does.
    QString pageDifference(const QString& page, const QString& title,
                           const QList<QPair<QString, QString>>& texts);
    // Asks for a code on the page with the button and types it into the field; false
    // when no code comes or an input fails.
    bool typeCodeSent(const QString& page, const QString& button, const QString& field);
    // Whether the screen shows the login window as it paints itself (its animations aside),
    // and a picture of every shown window for the gallery; the reason it failed, or empty.
    QString snap(const QString& step);

    QTemporaryDir m_dir;
    std::unique_ptr<StandInServices> m_services;
    ProgramUnderTest m_program;
    ScreenClaims m_screen{m_program.driver()};
};

// Long enough for a step of the program under the sanitizers on a busy machine.
static const int kStepMs = 60000;
static const QString kPhone = "13900000007";
static const QString kWindow = "LoginMainWindow/";

void tst_EndToEndPages::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_services = std::make_unique<StandInServices>(m_dir.path());
    QString error;
    QVERIFY2(m_services->start(&error), qPrintable(error));
    QVERIFY2(m_program.prepare(m_services->port(), &error), qPrintable(error));
    // The services are held still from the start: the guest's sign-in waits for them, and
    // a meeting asked for meanwhile waits on the entering page for as long.
    m_services->pause();
    QVERIFY2(m_program.start(&error), qPrintable(error));
}

// Services a failed step left held still answer again for the next one; the last lines of
// the program's log tell where the step left the program.
void tst_EndToEndPages::cleanup()
{
    m_services->resume();
    if (QTest::currentTestFailed())
        qInfo().noquote() << "program log:" << m_program.logTail(50);
}

QString tst_EndToEndPages::pageDifference(const QString& page, const QString& title,
                                          const QList<QPair<QString, QString>>& texts)
{
    if (!QTest::qWaitFor([&] { return driver().isShown(kWindow + page); }, kStepMs))
        return page + " is not shown";
    const QString shownTitle = driver().state("LoginMainWindow").value("title").toString();
    if (shownTitle != title)
        return "the window's title is " + shownTitle;
    for (const auto& text : texts) {
        const QString shown = driver().text(kWindow + page + "/" + text.first);
        if (shown != text.second)
            return text.first + " shows " + shown;
    }
    return QString();
}

bool tst_EndToEndPages::typeCodeSent(const QString& page, const QString& button,
                                     const QString& field)
{
    if (!driver().click(kWindow + page + "/" + button))
        return false;
    const QString code = m_services->nextVerificationCode(kPhone);
    return !code.isEmpty() && driver().fill(kWindow + page + "/" + field, code);
}

QString tst_EndToEndPages::snap(const QString& step)
{
    if (!m_screen.showsAsPainted("LoginMainWindow", QMargins(), 0.9, kStepMs))
        return step + ": the screen does not show the login window as it paints itself: "
               + m_screen.failure();
    QString error;
    return m_program.snap(step, &error) ? QString() : error;
}

void tst_EndToEndPages::enteringPageWhileTheMeetingOpens()
{
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown(kWindow + "DovHome"), kStepMs);
    QVERIFY2(driver().click(kWindow + "DovHome/btn_iTake"), qPrintable(driver().lastError()));
    QCOMPARE(pageDifference("enterMeeting", "首页-未登录", {{"entering_label", "正在进入..."}}),
             QString());
    QCOMPARE(snap("login-entering"), QString());
    m_services->resume();
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("ProjectingWidget"), kStepMs);
    QCOMPARE(m_services->lastCode("/dov/v1/user/tmpuser"), QString("200"));

    // The host ends the meeting and is back on the start page.
    QString error;
    QVERIFY2(m_program.endMeetingAsHost(kStepMs, &error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown(kWindow + "DovHome"), kStepMs);
}

void tst_EndToEndPages::registersWithTheCodeSent()
{
    QVERIFY2(driver().click(kWindow + "DovHome/btn_register"), qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown(kWindow + "RegisterWidget"), kStepMs);
    QVERIFY2(driver().fill(kWindow + "RegisterWidget/phoneNumber", kPhone),
             qPrintable(driver().lastError()));
    QVERIFY2(typeCodeSent("RegisterWidget", "btnGetVerifyCode", "verifyCode"),
             qPrintable(driver().lastError()));
    QVERIFY2(driver().fill(kWindow + "RegisterWidget/nickName", "Dora"),
             qPrintable(driver().lastError()));
    QVERIFY2(driver().fill(kWindow + "RegisterWidget/password", "dora2024"),
             qPrintable(driver().lastError()));
    QCOMPARE(pageDifference(
                 "RegisterWidget", "注册",
                 {{"btnRegFinished", "完 成"}, {"checkBox", "我已阅读并同意"}, {"label_msg", ""}}),
             QString());
    QCOMPARE(snap("login-register"), QString());
    QVERIFY2(driver().click(kWindow + "RegisterWidget/btnRegFinished"),
             qPrintable(driver().lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/user/register"), QString("200"),
                              kStepMs);
    // The login page follows with the new account's phone.
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown(kWindow + "loginPage"), kStepMs);
    QCOMPARE(driver().text(kWindow + "loginPage/lineEdit_username"), kPhone);
}

void tst_EndToEndPages::waitingPageUntilTheLoginTimesOut()
{
    QVERIFY2(driver().fill(kWindow + "loginPage/lineEdit_Password", "dora2024"),
             qPrintable(driver().lastError()));
    m_services->pause();
    QVERIFY2(driver().click(kWindow + "loginPage/btn_login_do"), qPrintable(driver().lastError()));
    QCOMPARE(pageDifference("waitLogining", "登录", {{"conneting_label", "连接中..."}}), QString());
    QCOMPARE(snap("login-waiting"), QString());
    // No answer comes: the login page says so.
    QTRY_COMPARE_WITH_TIMEOUT(driver().text(kWindow + "loginPage/label_loginmsg"),
                              QString("服务器连接失败,请稍后重试"), kStepMs);
    QVERIFY(driver().isShown(kWindow + "loginPage"));
    m_services->resume();
}

void tst_EndToEndPages::resetsThePasswordWithTheCodeSent()
{
    QVERIFY2(driver().click(kWindow + "loginPage/btn_forget_do"), qPrintable(driver().lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown(kWindow + "ForgetS1"), kStepMs);
    // The page takes over the phone of the login page.
    QCOMPARE(driver().text(kWindow + "ForgetS1/phoneNumber"), kPhone);
    QVERIFY2(typeCodeSent("ForgetS1", "btnGetverifyNumber", "verifyNumber"),
             qPrintable(driver().lastError()));
    QCOMPARE(pageDifference("ForgetS1", "忘记密码", {{"btnGotoNext", "下一步"}, {"label_msg", ""}}),
             QString());
    QCOMPARE(snap("login-forget"), QString());
    QVERIFY2(driver().click(kWindow + "ForgetS1/btnGotoNext"), qPrintable(driver().lastError()));
    QCOMPARE(pageDifference("ForgetS2", "重置密码", {{"btnFinished", "完成"}, {"label_msg", ""}}),
             QString());
    QCOMPARE(snap("login-reset"), QString());
    QVERIFY2(driver().fill(kWindow + "ForgetS2/newPassword", "dora2025"),
             qPrintable(driver().lastError()));
    QVERIFY2(driver().click(kWindow + "ForgetS2/btnFinished"), qPrintable(driver().lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/user/resetpwd"), QString("200"),
                              kStepMs);
    // The program logs in with the new password.
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown("DovPersonHome"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(driver().text("DovPersonHome/label_nickName"), QString("Dora"),
                              kStepMs);
}

QTEST_MAIN(tst_EndToEndPages)
#include "tst_EndToEndPages.moc"
