#include "TestMeeting.h"
#include "TestServices.h"
#include "TestWindows.h"

#include "home/DovLinkMeeting.h"
#include "home/DovPersonHome.h"
#include "projecting/ProjectingWidget.h"

#include "prompt/DovInfoPopupWidget.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "config/ConfigManage.h"
#include "config/SettingConfig.h"

#include "CallServerHarness.h"
#include "VokOptions.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString kLinkedConf = QStringLiteral("80000002");

DovControl* control()
{
    return TestServices::program().control();
}

QWidget* window(int type)
{
    return TestServices::program().windows()->window(type);
}

DovInfoPopupWidget* question()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* popup = qobject_cast<DovInfoPopupWidget*>(widget);
        if (popup && popup->windowModality() == Qt::ApplicationModal)
            return popup;
    }
    return nullptr;
}

} // namespace

// The personal home page and a meeting link on a real meeting road through the controller,
// the meeting SDK and the stand-ins.
class tst_DovPersonHomeMeeting : public QObject
{
    Q_OBJECT

private:
    TestServices m_fixture{TestServices::Program, 5000};
    // The link handler, on the fixture's services as the program's start-up makes it.
    std::unique_ptr<DovLinkMeeting> m_link;

private slots:
    void initTestCase()
    {
        // The program's login window, personal home page and in-meeting window.
        QVERIFY(m_fixture.start(std::make_unique<TestWindows>(m_fixture, QList<int>{0, 2, 4})));
        m_fixture.serveMeetings();
        m_link = std::make_unique<DovLinkMeeting>(m_fixture.services());
        m_fixture.server.setReply(TestServices::joinPath, 200, TestServices::opened(kLinkedConf));
        const QJsonObject screen{{"screenName", QStringLiteral("投影幕20002")},
                                 {"confId", kLinkedConf},
                                 {"screenPwd", "Sp-2"},
                                 {"ownerNickname", QStringLiteral("李四")}};
        m_fixture.server.setReply(
            TestServices::path("screen", "screeninfo"), 200,
            QJsonDocument(QJsonObject{{"respCode", "200"}, {"token", "tk-l"}, {"screen", screen}})
                .toJson(QJsonDocument::Compact));
        CallServerHarness::reset();
        m_fixture.reset();
    }

    void cleanupTestCase()
    {
        QVERIFY(TestMeeting::close());
        QVERIFY(CallServerHarness::waitIdle());
    }

    // Project from the home page: the own meeting opens and the in-meeting window takes
    // over; a meeting link then leads, after the question, out of it, through the login
    // window (the user signed in as a temporary user) and into the linked meeting, where
    // the in-meeting window takes over again.
    void projectThenFollowALink()
    {
        auto* home = qobject_cast<DovPersonHome*>(window(4));
        home->show();
        home->findChild<QPushButton*>(QStringLiteral("btn_iTake"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(window(2)->isVisible(), 20000);
        QVERIFY(!home->isVisible());
        QCOMPARE(control()->conferenceState(), DovControl::eConference_In);
        const DovAccountInfo* account = control()->accountInfo();
        QCOMPARE(account->meetingConfId(), account->confId());
        // This terminal's own id comes with the terminal list that follows the opening.
        QTRY_VERIFY_WITH_TIMEOUT(TestMeeting::ownId() > 0, 10000);

        // Another terminal projects: the share overlay with full screen on, else the
        // in-meeting window.
        QVERIFY(TestMeeting::addPeer(7, QStringLiteral("Peer")));
        QVERIFY(TestMeeting::peerProjects(7));
        SettingConfig* settings = TestServices::program().config()->settingConfig();
        QVERIFY(settings->setFullScreenOnMeeting(true));
        QCOMPARE(m_fixture.windowsShownAfterOpening(4), QList<int>{3});
        QVERIFY(settings->setFullScreenOnMeeting(false));
        QCOMPARE(m_fixture.windowsShownAfterOpening(4), QList<int>{2});
        QVERIFY(TestMeeting::nobodyProjects());

        // A link to another screen.
        VokOption link;
        link.setShortName(QStringLiteral("jm"));
        link.setValue(QJsonObject{{QStringLiteral("id"), QStringLiteral("20002")}});
        emit VokOptions::instance()->signal_optionRecieved(link);
        QTRY_VERIFY_WITH_TIMEOUT(question()->isVisible(), 10000);
        auto* meetingWindow = qobject_cast<ProjectingWidget*>(window(2));
        QVERIFY(meetingWindow->isVisible());
        question()->findChild<QPushButton*>(QStringLiteral("accept"))->click();
        QVERIFY(CallServerHarness::waitForRequest(CallServerHarness::Op::ReqExitConf));

        QTRY_COMPARE_WITH_TIMEOUT(account->meetingConfId(), kLinkedConf, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(control()->conferenceState(), DovControl::eConference_In, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(meetingWindow->isVisible(), 10000);
        QVERIFY(!window(0)->isVisible());
        QVERIFY(!home->isVisible());
        QCOMPARE(account->joinScreenName(), QStringLiteral("投影幕20002"));
        QCOMPARE(TestServices::formValue(
                     m_fixture.server.requestsTo(TestServices::joinPath).last().body, "confId"),
                 kLinkedConf);
    }
};

QTEST_MAIN(tst_DovPersonHomeMeeting)
#include "tst_DovPersonHomeMeeting.moc"
