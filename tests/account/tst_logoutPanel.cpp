#include "TestServices.h"
#include "TestWindows.h"

#include "prompt/DovInfoPanel.h"
#include "prompt/DovInfoPopupWidget.h"

#include "home/DovPersonHome.h"
#include "home/logoutPanel.h"
#include "profile/DovHelp.h"
#include "update/DovAutoUpdate.h"

#include "app/DovWindowsManage.h"

#include <QApplication>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

DovControl* control()
{
    return TestServices::program().control();
}

DovPersonHome* home()
{
    return qobject_cast<DovPersonHome*>(TestServices::program().windows()->window(4));
}

QPushButton* button(QWidget* panel, const char* name)
{
    return panel->findChild<QPushButton*>(QLatin1String(name));
}

} // namespace

// The account panel of the personal home page: its entries, its hiding and the roads out
// of the program.
class tst_logoutPanel : public QObject
{
    Q_OBJECT

private:
    TestServices m_fixture;
    logoutPanel* m_panel = nullptr;
    // What the updater was started with, and whether its start succeeds.
    QStringList m_started;
    bool m_updaterStarts = true;

    void openPanel()
    {
        home()->setGeometry(300, 200, 340, 600);
        home()->show();
        m_panel->show();
    }

    // Runs the application's event loop until the program is told to exit (its code) or
    // ms have passed (-1); the action runs inside the loop. Only the application's own loop
    // forgets an exit once it has returned, so it is the one used here.
    int exitCodeOf(const std::function<void()>& action, int ms)
    {
        QTimer::singleShot(0, this, action);
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
        guard.start(ms);
        return QCoreApplication::exec();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_fixture.start(std::make_unique<TestWindows>(m_fixture, QList<int>{4})));
        m_fixture.serveMeetings();
        control()->setCloseGuardInterval(300);
        m_panel = home()->findChild<logoutPanel*>();
        DovAutoUpdate::setStarter([this](const QString& program, const QStringList& arguments) {
            m_started << program << arguments;
            return m_updaterStarts;
        });
        QVERIFY(m_panel);
    }

    void init()
    {
        m_fixture.reset();
        m_panel->hide();
        m_panel->logoutPopup()->hide();
    }

    void entriesInTheirOrder()
    {
        QStringList names;
        QStringList texts;
        for (QPushButton* entry : m_panel->findChildren<QPushButton*>()) {
            names << entry->objectName();
            texts << entry->text();
            QCOMPARE(entry->size(), QSize(114, 34));
        }
        QCOMPARE(names, (QStringList{"pushButton_help", "pushButton_checkupdate",
                                     "pushButton_logout", "pushButton_exitapp"}));
        QCOMPARE(texts, (QStringList{"help", "check update", "logout", "exit"}));
        QCOMPARE(m_panel->centerFrame()->size(), QSize(114, 136));
        QCOMPARE(m_panel->parentWidget(), home());
        QVERIFY(!m_panel->isWindow());
    }

    // Once the mouse has left, the panel hides after a second, even when it came back.
    void hidesOneSecondAfterTheMouseLeft()
    {
        openPanel();
        auto* timer = m_panel->findChild<QTimer*>(QStringLiteral("hideTimer"));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(m_panel, &leave);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(m_panel, &enter);
        QVERIFY(m_panel->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(m_panel->isHidden(), 3000);
        QVERIFY(!timer->isActive());
    }

    void logoutAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("loggedOut");
        QTest::newRow("accept") << "accept" << true;
        QTest::newRow("reject") << "reject" << false;
    }

    void logoutAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(bool, loggedOut);
        control()->setLoginState(DovControl::eLogin_Logined);
        QSignalSpy logout(control(), &DovControl::signal_logoutSuccessed);
        openPanel();
        button(m_panel, "pushButton_logout")->click();
        DovInfoPopupWidget* popup = m_panel->logoutPopup();
        QVERIFY(m_panel->isHidden());
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->infoPanel()->findChild<QLabel*>(QStringLiteral("info"))->text(),
                 QStringLiteral("确定注销当前账号?"));
        const QPoint offset = popup->geometry().center() - home()->geometry().center();
        QVERIFY(offset.manhattanLength() <= 2);

        button(popup, answer.toLatin1().constData())->click();

        QVERIFY(!popup->isVisible());
        QCOMPARE(logout.count(), loggedOut ? 1 : 0);
        if (loggedOut) {
            // Home gives way to the login window; a temporary user signs in again.
            QVERIFY(!home()->isVisible());
            QVERIFY(m_fixture.window(0)->isVisible());
            QVERIFY(m_fixture.server.waitForRequest(TestServices::path("user", "tmpuser")));
        } else {
            QCOMPARE(control()->loginState(), DovControl::eLogin_Logined);
        }
    }

    // The updater starts with "-manual" whatever version is known; a start that fails is
    // shown.
    void checkUpdateStartsTheUpdater_data()
    {
        QTest::addColumn<bool>("starts");
        QTest::newRow("started") << true;
        QTest::newRow("cannot start") << false;
    }

    void checkUpdateStartsTheUpdater()
    {
        QFETCH(bool, starts);
        m_updaterStarts = starts;
        m_started.clear();
        openPanel();
        button(m_panel, "pushButton_checkupdate")->click();
        QVERIFY(m_panel->isHidden());
        QCOMPARE(m_started, (QStringList{DovAutoUpdate::updaterPath(), "-manual"}));
        QWidget* failed = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("updaterStartFailed") && widget->isVisible())
                failed = widget;
        }
        QCOMPARE(failed != nullptr, !starts);
        if (failed)
            failed->close();
    }

    // The help window is a window of its own, not the home page's child.
    void helpOpensTheHelpWindow()
    {
        DovHelp* help = m_panel->helpWindow();
        QVERIFY(help->isWindow());
        QVERIFY(!help->isVisible());
        openPanel();
        button(m_panel, "pushButton_help")->click();
        QVERIFY(m_panel->isHidden());
        QVERIFY(help->isVisible());
        help->hide();
    }

    // Exit ends the program; a meeting it is in is left first, and the program ends when
    // the meeting is closed.
    void exitLeavesTheMeetingFirst_data()
    {
        QTest::addColumn<int>("conferenceState");
        QTest::addColumn<int>("leftBeforeExit"); // exit signals seen when the loop ends
        QTest::newRow("idle: at once") << 0 << 0;
        QTest::newRow("in a meeting: leave, then exit") << 7 << 1;
        QTest::newRow("leaving: exit when closed") << 3 << 1;
    }

    void exitLeavesTheMeetingFirst()
    {
        QFETCH(int, conferenceState);
        QFETCH(int, leftBeforeExit);
        control()->updateConferenceState(DovControl::eConferenceState(conferenceState));
        QSignalSpy exited(control(), &DovControl::signal_exitConferenceSuccessed);
        QSignalSpy states(control(), &DovControl::ConferenceStateChanged);
        openPanel();
        const int code = exitCodeOf(
            [this, conferenceState] {
                button(m_panel, "pushButton_exitapp")->click();
                if (conferenceState == DovControl::eConference_Leaving) {
                    // The leave under way completes.
                    QTimer::singleShot(100, [] {
                        control()->updateConferenceState(DovControl::eConference_Idle);
                        emit control()->signal_exitConferenceSuccessed();
                    });
                }
            },
            10000);
        QCOMPARE(code, 0);
        QVERIFY(m_panel->isHidden());
        QCOMPARE(exited.count(), leftBeforeExit);
        if (conferenceState == DovControl::eConference_In) {
            QCOMPARE(states.first().first().value<DovControl::eConferenceState>(),
                     DovControl::eConference_Leaving);
        }
        QCOMPARE(control()->conferenceState(), DovControl::eConference_Idle);
    }
};

QTEST_MAIN(tst_logoutPanel)
#include "tst_logoutPanel.moc"
