/*
 * Exercises LoginWidget only from outside: each slot builds its own form, finds its parts by type
 * or object name, and checks the layout, the icon, which signal each button emits, what the login
 * signal carries, and the message line. Slots that click or type first show the form and wait
 * until it is exposed, so simulated input reaches a visible window.
 */
#include "login/ForgetAndregWidget.h"
#include "login/IconWidget.h"
#include "login/LoginInputWidget.h"
#include "login/LoginWidget.h"

#include "VokLineEditIcon.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The older login form, built and used through its interface.
class tst_LoginWidget : public QObject
{
    Q_OBJECT

private slots:
    void partsSitWhereDesigned()
    {
        LoginWidget form;
        // Fixed rectangles and positions: moving any part in the form's layout means updating
        // these values.
        QCOMPARE(form.findChild<IconWidget*>()->geometry(), QRect(54, 127, 110, 110));
        QCOMPARE(form.findChild<LoginInputWidget*>()->geometry(), QRect(280, 10, 240, 240));
        QCOMPARE(form.findChild<ForgetAndregWidget*>()->pos(), QPoint(425, 316));
        QCOMPARE(form.findChild<QPushButton*>(QStringLiteral("btnGoHome"))->geometry(),
                 QRect(10, 316, 18, 18));
        // The pixmap is taken by value from the label inside the icon widget; both sides are
        // turned into QImage so the comparison is of pixel content.
        const QPixmap icon = form.findChild<IconWidget*>()->findChild<QLabel*>()->pixmap(
            Qt::ReturnByValue);
        QCOMPARE(icon.toImage(), QPixmap(QStringLiteral(":/image/image/icon.png")).toImage());
    }

    // Each link reports itself through the form's own signal.
    void actionsReachTheFormsSignals_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("which"); // 0 forget, 1 register, 2 home
        QTest::newRow("forget") << "BtnForget" << 0;
        QTest::newRow("register") << "BtnReg" << 1;
        QTest::newRow("home") << "btnGoHome" << 2;
    }

    void actionsReachTheFormsSignals()
    {
        QFETCH(QString, button);
        QFETCH(int, which);
        LoginWidget form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // All three spies are attached before the click, so a stray emission of another signal
        // also shows up in the counts.
        QSignalSpy forget(&form, &LoginWidget::signal_btnForget);
        QSignalSpy reg(&form, &LoginWidget::signal_btnReg);
        QSignalSpy home(&form, &LoginWidget::signal_btnGohome);
        QTest::mouseClick(form.findChild<QPushButton*>(button), Qt::LeftButton);
        // The booleans become 0 or 1, so for the "register" row the expected list is {0, 1, 0}:
        // the clicked button fires its own signal once and the other two not at all.
        QCOMPARE((QList<int>{forget.count(), reg.count(), home.count()}),
                 (QList<int>{which == 0, which == 1, which == 2}));
    }

    // The texts go out as typed: this form checks nothing.
    void loginCarriesTheTextsUnchecked()
    {
        LoginWidget form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QSignalSpy login(&form, &LoginWidget::signal_btnLogin);
        auto* phone = form.findChild<VokLineEditIcon*>(QStringLiteral("phoneEdit"));
        auto* password = form.findChild<VokLineEditIcon*>(QStringLiteral("passwordEdit"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        // Spaces on both sides are typed on purpose; the signal must carry " 12 " unchanged,
        // proving the form neither trims nor validates.
        QTest::keyClicks(phone, QStringLiteral(" 12 "));
        QTest::keyClicks(password, QStringLiteral("x"));
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("btnLogin")), Qt::LeftButton);
        QCOMPARE(login.count(), 1);
        QCOMPARE(login.first(), (QList<QVariant>{QStringLiteral(" 12 "), QStringLiteral("x")}));
    }

    void messageLine()
    {
        LoginWidget form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* line = form.findChild<QLabel*>(QStringLiteral("loginMsg"));
        // The message label starts hidden even after show; showLoginMsg sets the text and shows
        // it, and hideLoginMsg hides it again.
        QVERIFY(!line->isVisible());
        form.showLoginMsg(QStringLiteral("用户名或者密码错误"));
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QStringLiteral("用户名或者密码错误"));
        form.hideLoginMsg();
        QVERIFY(!line->isVisible());
    }
};

QTEST_MAIN(tst_LoginWidget)
#include "tst_LoginWidget.moc"
