// The screen-watching window beside stand-ins of the program's other windows: it hands
// the user over to them through the window manager and touches none of their parts.
#include "TestMeeting.h"
#include "TestServices.h"
#include "TestWindows.h"

#include "common/ProjectScreenWidget.h"
#include "look/LookScreenWidget.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "config/ConfigManage.h"
#include "config/SettingConfig.h"
#include "controller/DovControl.h"

#include <QtTest>

class tst_LookScreenWidgetStandIns : public QObject
{
    Q_OBJECT

private:
    TestServices m_services{TestServices::Program, 5000};

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start(std::make_unique<TestWindows>(m_services, QList<int>{1})));
        QVERIFY(qobject_cast<LookScreenWidget*>(TestMeeting::window(1)));
    }

    // Another terminal projects when the meeting opens: the in-meeting window is shown and
    // shows the picture itself; the watching window leaves that window's view alone.
    void openedMeetingLeavesTheMeetingWindowsViewAlone()
    {
        auto* view = new ProjectScreenWidget(TestMeeting::window(2));
        view->showPicture(false);
        TestServices::program().config()->settingConfig()->setFullScreenOnMeeting(false);
        TestServices::program().windows()->showWindow(1);
        emit TestMeeting::control()->signal_projectorChanged(7, 0);

        emit TestMeeting::control()->signal_openConferenceSuccessed();
        QCOMPARE(TestMeeting::shownWindows(), QList<int>{2});
        QVERIFY(view->findChild<QWidget*>(QStringLiteral("renderWidget"))->isHidden());
        emit TestMeeting::control()->signal_projectorChanged(0, 7);
    }
};

QTEST_MAIN(tst_LookScreenWidgetStandIns)
#include "tst_LookScreenWidgetStandIns.moc"
