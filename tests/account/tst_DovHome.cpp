#include "TestServices.h"
#include "TestWindows.h"

#include "home/DovHome.h"

#include "app/DovServices.h"
#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "controller/DovControl.h"

#include "VokShowTipWidget.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

namespace {

// The program-wide controller, which a page built on m_fixture's services is expected to drive.
DovControl* control()
{
    return TestServices::program().control();
}

// A window of the program's window manager, looked up by its type number; these tests use types 0
// to 5.
QWidget* window(int type)
{
    return TestServices::program().windows()->window(type);
}

// Finds the tip bubble among the top-level widgets by its object name. Returns null when no tip
// widget exists yet.
QWidget* tipBubble()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("ShowTipWidget"))
            return widget;
    }
    return nullptr;
}

// Reduces each recorded emission of signal_gotoEnterMeetingWlg to its first argument, in order.
// For example, entering and then being sent back gives {true, false}.
QList<bool> entering(const QSignalSpy& spy)
{
    QList<bool> values;
    for (const QList<QVariant>& call : spy)
        values << call.first().toBool();
    return values;
}

} // namespace

class tst_DovHome : public QObject
{
    Q_OBJECT

private:
    TestServices m_fixture;

private slots:
    // The account service and the meeting service answer no request: every request the
    // page sets off fails at once and the controller returns to idle.
    void initTestCase()
    {
        // The services are started once for the whole class; every page below is built on them
        // unless a test makes its own.
        QVERIFY(m_fixture.start(std::make_unique<TestWindows>(m_fixture, QList<int>{4})));
    }

    void init()
    {
        // Re-enabling undoes meetingOpened, which disables window 0, and hiding all six lets each
        // test see only the windows it caused to show.
        for (int type = 0; type <= 5; ++type) {
            window(type)->hide();
            window(type)->setEnabled(true);
        }
        VokShowTipWidget::hideTip();
    }

    // Whatever a test set off has failed and the controller is idle again.
    void cleanup()
    {
        // Polls, because the failed requests return the controller to idle only through the event
        // loop.
        QTRY_COMPARE(control()->conferenceState(), DovControl::eConference_Idle);
        control()->setLoginState(DovControl::eLogin_None);
        control()->setAccountInfo(DovAccountInfo());
    }

    void pageShowsItsDesignedForm_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QStringList>("texts"); // see others, I want, login, register, version
        // The empty catalogue in this row means no translator is installed, so the page shows its
        // source texts.
        QTest::newRow("source texts")
            << "" << QStringList{"see others", "I want", "login", "register", "Version:1.0.0"};
        QTest::newRow("Chinese catalogue")
            << ":/translations/lumadock_zh.qm"
            << QStringList{"看别人的投影幕", "我要投影", "登录", "注册", "版本：1.0.0"};
    }

    void pageShowsItsDesignedForm()
    {
        QFETCH(QString, catalogue);
        QFETCH(QStringList, texts);
        // The translator must be installed before the page is built because the texts are read at
        // construction. It is removed straight afterwards, before the stack object dies, so no
        // later test sees translated texts.
        QTranslator translator;
        if (!catalogue.isEmpty()) {
            QVERIFY(translator.load(catalogue));
            QCoreApplication::installTranslator(&translator);
        }
        DovHome page(nullptr, m_fixture.services());
        // In the source-text row nothing was installed, so this removal finds nothing and its
        // false result is ignored.
        QCoreApplication::removeTranslator(&translator);

        // The five names mix labels and push buttons. A label is tried first and a button is the
        // fallback.
        auto text = [&page](const char* name) {
            if (auto* label = page.findChild<QLabel*>(QLatin1String(name)))
                return label->text();
            return page.findChild<QPushButton*>(QLatin1String(name))->text();
        };
        QCOMPARE((QStringList{text("label_txt_seeOthers"), text("label_textIwant"),
                              text("btn_login"), text("btn_register"), text("label_version")}),
                 texts);
        QCOMPARE(page.size(), QSize(580, 280));
        QCOMPARE(page.findChild<QWidget*>(QStringLiteral("btn_seeOther"))->geometry(),
                 QRect(138, 70, 106, 100));
        QCOMPARE(page.findChild<QWidget*>(QStringLiteral("btn_iTake"))->geometry(),
                 QRect(348, 70, 106, 100));
        // The sign-up link keeps its place; the source texts, longer than the design's
        // words, make it wider.
        const QRect signUp = page.findChild<QWidget*>(QStringLiteral("btn_register"))->geometry();
        QCOMPARE(signUp.topLeft(), QPoint(520, 245));
        QCOMPARE(signUp.height(), 25);
        // With the Chinese catalogue the link is exactly 40 wide; with the source texts its width
        // must differ from 40.
        QCOMPARE(signUp.width() == 40, !catalogue.isEmpty());
    }

    void linksReportThemselves()
    {
        DovHome page(nullptr, m_fixture.services());
        QSignalSpy login(&page, &DovHome::signal_gotoLogin);
        QSignalSpy registering(&page, &DovHome::signal_gotoRegister);
        page.findChild<QPushButton*>(QStringLiteral("btn_login"))->click();
        QCOMPARE(login.count(), 1);
        QCOMPARE(registering.count(), 0);
        page.findChild<QPushButton*>(QStringLiteral("btn_register"))->click();
        QCOMPARE(registering.count(), 1);
    }

    void startingAMeeting_data()
    {
        QTest::addColumn<int>("loginState");
        QTest::addColumn<int>("conferenceState");
        QTest::addColumn<bool>("copyStored");
        QTest::addColumn<QList<bool>>("enteringPage");
        QTest::addColumn<bool>("tip");

        // A single true means the page asked to enter the meeting. True then false means it
        // entered and was then sent back because the controller was busy.
        const QList<bool> enter{true};
        const QList<bool> enterAndBack{true, false};
        // Login states 2 and 4 both count as logged in, and 0 does not. Conference state 0 is
        // idle, and the rows with 1 to 4 are the busy states that must end in the tip.
        QTest::newRow("logged in") << 2 << 0 << true << enter << false;
        QTest::newRow("counted as logged in") << 4 << 0 << true << enter << false;
        QTest::newRow("not logged in: temporary user, copy dropped")
            << 0 << 0 << false << enter << false;
        QTest::newRow("already starting") << 2 << 1 << true << enterAndBack << true;
        QTest::newRow("joining") << 0 << 2 << false << enterAndBack << true;
        QTest::newRow("leaving") << 2 << 3 << true << enterAndBack << true;
        QTest::newRow("ending") << 2 << 4 << true << enterAndBack << true;
    }

    void startingAMeeting()
    {
        QFETCH(int, loginState);
        QFETCH(int, conferenceState);
        QFETCH(bool, copyStored);
        QFETCH(QList<bool>, enteringPage);
        QFETCH(bool, tip);

        // Sets the controller's login and conference state and returns the account whose screen
        // name, nickname and share URL the page should copy into the join fields.
        const DovAccountInfo account = m_fixture.ownScreenAccount(loginState, conferenceState);

        QWidget host;
        // The page sits inside a shown host at a known place, so the tip's position can be
        // compared with the page's global centre.
        host.setGeometry(200, 150, 580, 280);
        auto* page = new DovHome(&host, m_fixture.services());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QSignalSpy enteringSpy(page, &DovHome::signal_gotoEnterMeetingWlg);
        page->findChild<QPushButton*>(QStringLiteral("btn_iTake"))->click();

        QCOMPARE(entering(enteringSpy), enteringPage);
        const DovAccountInfo* stored = control()->accountInfo();
        QCOMPARE(stored->joinScreenName(), copyStored ? account.screenName() : QString());
        QCOMPARE(stored->joinOwnerNickName(), copyStored ? account.meetingNickName() : QString());
        QCOMPARE(stored->joinShareUrl(), copyStored ? account.shareUrl() : QString());
        if (tip) {
            // The state is read before it is forced back to idle. The comparison then proves the
            // page left the busy state as it was, and resetting it spares cleanup a wait for a
            // state nothing else would change.
            const DovControl::eConferenceState state = control()->conferenceState();
            control()->updateConferenceState(DovControl::eConference_Idle);
            QCOMPARE(state, DovControl::eConferenceState(conferenceState));
            QWidget* bubble = tipBubble();
            QVERIFY(bubble && bubble->isVisible());
            QCOMPARE(bubble->findChild<QLabel*>(QStringLiteral("label"))->text(),
                     QStringLiteral("Conference Current state is not idle"));
            // Centred over the page, give or take the rounding of an odd size.
            const QPoint offset = bubble->geometry().center()
                                  - page->mapToGlobal(page->rect().center());
            // A Manhattan length of 2 allows one pixel of rounding on each axis, for example an
            // offset of (1, 1).
            QVERIFY(offset.manhattanLength() <= 2);
        } else {
            // In the accepted rows the page moves the controller to starting. The refused start
            // request later returns it to idle, and cleanup waits for that.
            QCOMPARE(control()->conferenceState(), DovControl::eConference_Starting);
            QVERIFY(!tipBubble() || !tipBubble()->isVisible());
        }
    }

    void seeingOthersOpensTheWatchWindowOverTheLoginWindow()
    {
        DovHome page(nullptr, m_fixture.services());
        window(0)->setGeometry(400, 300, 580, 330);
        window(0)->show();
        page.findChild<QPushButton*>(QStringLiteral("btn_seeOther"))->click();
        QVERIFY(!window(0)->isVisible());
        QVERIFY(window(1)->isVisible());
        // QRect's centre uses right = left + width - 1, so 400,300 with size 580 by 330 gives
        // (689, 464). Window 1 must then sit at that point minus half its own size.
        const QPoint centre = window(0)->geometry().center();
        QCOMPARE(window(1)->pos(),
                 QPoint(centre.x() - window(1)->width() / 2, centre.y() - window(1)->height() / 2));
    }

    // A page handed services of its own hears its own controller and shows and hides the
    // windows of its own window manager; the program's are left as they are.
    void pageWorksWithTheServicesItIsGiven()
    {
        // A second, independent set of services with its own controller and window manager. The
        // program's windows 0 to 2 must not change.
        TestServices own(TestServices::Own);
        QVERIFY(own.start(std::make_unique<TestWindows>(own)));
        DovWindowsManage& windows = *own.windows();
        DovHome page(nullptr, own.services());
        window(0)->show();
        windows.window(0)->show();

        page.findChild<QPushButton*>(QStringLiteral("btn_seeOther"))->click();
        QVERIFY(!windows.window(0)->isVisible());
        QVERIFY(windows.window(1)->isVisible());
        QVERIFY(window(0)->isVisible());
        QVERIFY(!window(1)->isVisible());

        windows.window(1)->hide();
        windows.window(0)->show();
        // Only the own controller emits here, so only the own manager's windows may react.
        emit own.control()->signal_openConferenceSuccessed();
        QVERIFY(!windows.window(0)->isVisible());
        QVERIFY(windows.window(2)->isVisible());
        QVERIFY(window(0)->isVisible());
        QVERIFY(!window(2)->isVisible());

        // The own manager's six windows are deleted here, before `own` leaves scope.
        for (int type = 0; type <= 5; ++type)
            delete windows.window(type);
    }

    // With no meeting state nobody projects: the in-meeting window takes over.
    void meetingOpened_data()
    {
        QTest::addColumn<bool>("loginShown");
        QTest::newRow("login window shown") << true;
        QTest::newRow("login window hidden") << false;
    }

    void meetingOpened()
    {
        QFETCH(bool, loginShown);
        DovHome page(nullptr, m_fixture.services());
        QSignalSpy enteringSpy(&page, &DovHome::signal_gotoEnterMeetingWlg);
        // Window 0 is disabled and a 30-second tip is shown, so the test can see the page
        // re-enable the login window and, when that window was hidden, leave the tip standing.
        window(0)->setEnabled(false);
        window(0)->setVisible(loginShown);
        VokShowTipWidget::showTip(QStringLiteral("waiting"), QPoint(300, 300), 30000, QString(),
                                  QPixmap());

        emit control()->signal_openConferenceSuccessed();

        QVERIFY(window(0)->isEnabled());
        QVERIFY(!window(0)->isVisible());
        // Only with the login window shown does the page emit a go-back (false) and show the
        // in-meeting window 2 in place of the tip. From a hidden login window it does neither, and
        // the tip stays up.
        QCOMPARE(entering(enteringSpy), loginShown ? QList<bool>{false} : QList<bool>{});
        QCOMPARE(tipBubble()->isVisible(), !loginShown);
        QCOMPARE(window(2)->isVisible(), loginShown);
        // Window 3 is the share overlay, which must stay hidden since nobody projects.
        QVERIFY(!window(3)->isVisible());
    }
};

QTEST_MAIN(tst_DovHome)
#include "tst_DovHome.moc"
