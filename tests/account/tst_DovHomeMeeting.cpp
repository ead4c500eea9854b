#include "TestMeeting.h"
#include "TestServices.h"
#include "TestWindows.h"

#include "home/DovHome.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "controller/DovControl.h"

#include "CallServerHarness.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

DovControl* control()
{
    return TestServices::program().control();
}

QWidget* window(int type)
{
    return TestServices::program().windows()->window(type);
}

} // namespace

// The page on a real meeting road through the controller, the meeting SDK and the
// stand-ins: which window takes over depends on who projects.
class tst_DovHomeMeeting : public QObject
{
    Q_OBJECT

private:
    TestServices m_fixture{TestServices::Program, 5000};

private slots:
    void initTestCase()
    {
        QVERIFY(m_fixture.start(std::make_unique<TestWindows>(m_fixture, QList<int>{4})));
        m_fixture.serveMeetings();
        CallServerHarness::reset();
    }

    void cleanupTestCase()
    {
        QVERIFY(TestMeeting::close());
        QVERIFY(CallServerHarness::waitIdle());
    }

    void windowFollowsWhoProjects()
    {
        DovHome page(nullptr, m_fixture.services());
        QSignalSpy entering(&page, &DovHome::signal_gotoEnterMeetingWlg);
        window(0)->show();

        // Nobody projects in the new meeting: the in-meeting window.
        page.findChild<QPushButton*>(QStringLiteral("btn_iTake"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(window(2)->isVisible(), 20000);
        QVERIFY(!window(0)->isVisible());
        QVERIFY(!window(3)->isVisible());
        QCOMPARE(entering.count(), 2);
        QCOMPARE(entering.at(1).first().toBool(), false);
        // The meeting opens on the join answer; this terminal's own id comes with the
        // terminal list that follows it.
        QTRY_VERIFY_WITH_TIMEOUT(TestMeeting::ownId() > 0, 10000);

        // Another terminal projects: the share overlay.
        QVERIFY(TestMeeting::addPeer(7, QStringLiteral("Peer")));
        QVERIFY(TestMeeting::peerProjects(7));
        QCOMPARE(m_fixture.windowsShownAfterOpening(0), QList<int>{3});

        // This terminal projects: nothing here, the projecting windows take over.
        QVERIFY(TestMeeting::nobodyProjects());
        QVERIFY(TestMeeting::ownProjects());
        QCOMPARE(m_fixture.windowsShownAfterOpening(0), QList<int>{});
        QVERIFY(control()->stopSharing());
    }
};

QTEST_MAIN(tst_DovHomeMeeting)
#include "tst_DovHomeMeeting.moc"
