/*
 * Drives CMainWindow against a TestServices server that serves meetings and one window slot (5).
 * It checks each named button's label, visibility and by-name slot, the identity the window gives
 * the meeting SDK singleton, the warnings shown outside a meeting, and a start, project, mark,
 * stop and leave run. initTestCase runs first: it starts the services, serves meetings, resets the
 * meeting helpers and writes the SDK's path table before any window is built. m_log lives as long
 * as the test object, so secretNotLogged, the last slot, sees every line the earlier slots logged.
 */
#include "CMainWindow.h"
#include "TestMeeting.h"
#include "TestServices.h"
#include "TestWindows.h"
#include "ShareParts.h"

#include "share/MeetingShareBallWidget.h"
#include "share/MeetingShareWindow.h"

#include "LogCapture.h"

#include "controller/DovControl.h"

#include "CallServerHarness.h"
#include "VokGraphicsMark.h"
#include "VokIniConfig.h"
#include "VokPaasSDK.h"

#include <QDir>
#include <QDesktopWidget>
#include <QGraphicsPolygonItem>
#include <QGraphicsScene>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

namespace {

using Op = CallServerHarness::Op;

using TestMeeting::control;

// Finds the button by object name among all the window's descendants and returns null if it is
// absent, so callers that click at once rely on the name existing.
QPushButton* button(const CMainWindow& window, const char* name)
{
    return window.findChild<QPushButton*>(QLatin1String(name));
}

// Returns the text of the first visible message box, or an empty string when none is visible, so a
// comparison against a warning fails instead of crashing when nothing popped up.
QString shownWarning()
{
    for (QMessageBox* box : shareWindows<QMessageBox>()) {
        if (box->isVisible())
            return box->text();
    }
    return QString();
}

// Closes every message box, visible or not, so after the next click the only visible box is the
// one that click raised.
void closeWarnings()
{
    for (QMessageBox* box : shareWindows<QMessageBox>())
        box->close();
}

// identity() writes this value into the window's settings file, and secretNotLogged searches every
// captured log line for it.
const char* const kSecret = "s3cret-key-of-the-test";

} // namespace

// The developer meeting window: its buttons, its identity, and one meeting road through
// the controller, the meeting SDK and the stand-ins, whose services are a test server.
class tst_CMainWindow : public QObject
{
    Q_OBJECT

private:
    // Shared by all slots and started once in initTestCase.
    TestServices m_services{TestServices::Program, 5000};
    // Built with the test object, so it collects log output from every slot for secretNotLogged.
    LogCapture m_log;

private slots:
    void initTestCase()
    {
        // If initTestCase fails, Qt Test skips all other slots, so a server that cannot start
        // stops the run here.
        QVERIFY(m_services.start(std::make_unique<TestWindows>(m_services, QList<int>{5})));
        m_services.serveMeetings();
        TestMeeting::resetStandIns();
        // The window reads the meeting SDK's path table from its usual place.
        const QString config = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                               + "/config";
        // Every slot builds a CMainWindow, so the path table has to exist before the first one.
        // mkpath also succeeds when the folders already exist.
        QVERIFY(QDir().mkpath(config));
        QVERIFY(m_services.writeMeetingTable(config + QStringLiteral("/PaasRestfulConfig.json")));
    }

    void cleanupTestCase() { QVERIFY(TestMeeting::close()); }

    void buttons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // Each row pairs an object name with its expected label. The name also serves as the row's
        // tag.
        const char* const table[][2] = {{"startMeeting", "我要投影"},
                                        {"wjoinMeeting", "w要入会"},
                                        {"ljoinMeeting", "l要入会"},
                                        {"projecting", "投影"},
                                        {"stopShare", "结束投影"},
                                        {"exitMeeting", "离开会议"},
                                        {"closeMeeting", "结束会议"},
                                        {"handup", "举手"},
                                        {"camera", "开关摄像头"},
                                        {"modifyTerminalName", "修改终端名称"},
                                        {"mute", "静音"},
                                        {"transferMaster", "主持人身份转移"},
                                        {"allMute", "全部静音"}};
        for (const auto& row : table)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromUtf8(row[1]);
    }

    void buttons()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        CMainWindow window;
        // show() is needed because a child of a hidden top-level window never reports isVisible.
        window.show();
        QPushButton* found = window.findChild<QPushButton*>(name);
        QVERIFY(found);
        QCOMPARE(found->text(), text);
        QVERIFY(found->isVisible());
        // Each button has its slot, connected by name.
        const QByteArray slot = "on_" + name.toLatin1() + "_clicked()";
        QVERIFY2(window.metaObject()->indexOfSlot(slot) >= 0, slot.constData());
        QCOMPARE(window.windowTitle(), QStringLiteral("CMainWindow"));
    }

    // The built-in test identity is a setting of the window, with the same default.
    void identity()
    {
        {
            // Scoped so this window is gone before the settings file is written. The checks read
            // what the window set on the SDK singleton while it was built.
            CMainWindow window;
            const VokPaas::VokPaasInfo info = VokPaas::VokPaasSDK::instance()->paasInfo();
            QCOMPARE(info.appid(), QStringLiteral("4b9d0f2e6a1c47d3b85e2f90c7a3d815"));
            QCOMPARE(info.secretKey(), QStringLiteral("846"));
            QCOMPARE(info.serverId(), QStringLiteral("fdjwDr"));
        }
        // sync() flushes both keys to disk before the second window is constructed and reads them.
        // serverId is not overridden, so it is not checked again.
        QSettings file(Vok::VokIniConfig::baseFolder() + QStringLiteral("/MeetingTestConfig.ini"),
                       QSettings::IniFormat);
        file.setValue(QStringLiteral("paas/secretKey"), QLatin1String(kSecret));
        file.setValue(QStringLiteral("paas/appId"), QStringLiteral("app-of-the-test"));
        file.sync();
        CMainWindow window;
        const VokPaas::VokPaasInfo info = VokPaas::VokPaasSDK::instance()->paasInfo();
        QCOMPARE(info.appid(), QStringLiteral("app-of-the-test"));
        QCOMPARE(info.secretKey(), QLatin1String(kSecret));
    }

    // Without a meeting the terminal buttons say so and do nothing.
    void notInAMeeting()
    {
        CMainWindow window;
        window.show();
        // The same warning is expected for each button. Closing it before the next click keeps
        // shownWarning from returning the previous box.
        for (const char* name : {"handup", "camera", "mute", "transferMaster"}) {
            button(window, name)->click();
            QCOMPARE(shownWarning(), QStringLiteral("当前未登录"));
            closeWarnings();
        }
    }

    // Start, project, stop projecting, leave: each step reaches the conference.
    void meetingRoad()
    {
        CMainWindow window;
        window.show();
        // Baseline, so the later wait looks for exactly one exit request more than the earlier
        // slots sent.
        const int exits = CallServerHarness::requestCount(Op::ReqExitConf);

        button(window, "startMeeting")->click();
        // Entering goes through the controller asynchronously, so the test waits up to 10 s for
        // the In state and then for a positive own terminal id.
        QTRY_COMPARE_WITH_TIMEOUT(control()->conferenceState(), DovControl::eConference_In, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(TestMeeting::ownId() > 0, 10000);
        const int own = TestMeeting::ownId();

        // Alone in the meeting: nobody to hand the host role to.
        button(window, "transferMaster")->click();
        QCOMPARE(shownWarning(), QStringLiteral("当前只有一个用户，不能进行转移"));
        closeWarnings();

        button(window, "projecting")->click();
        // Projecting has succeeded once the controller names this terminal as the projector. The
        // share ball window must then be visible.
        QTRY_COMPARE(control()->projectorTerminalInfo().termId(), own);
        auto* ball = shareWindow<MeetingShareBallWidget>(QStringLiteral("MeetingShareBallWidget"));
        QVERIFY(ball->isVisible());

        // Marks the window is handed go onto its overlay's canvas.
        VokPaas::VokPaasMarkInfo mark;
        // Only the right-down point (100, 80) is set on this first mark. That point later tells it
        // apart from the second mark in the scene.
        mark.setOperateType(VokPaas::VokPaasMarkInfo::eOperateType_Add);
        mark.setlabletype(VokPaas::VokPaasMarkInfo::eMarkType_Arrow);
        mark.setLablecolor(255);
        mark.setLablesize(2);
        mark.setRightdownpoint_x(100);
        mark.setRightdownpoint_y(80);
        window.onScreenDrawLabel(mark);
        QGraphicsScene* scene = shareWindow<Vok::VokGraphicsMark>()->scene();
        QCOMPARE(scene->items().size(), 1);

        // An arrow from far outside the desktop is drawn from and to the desktop's edges.
        mark.setLeftuppoints_x(-5000);
        mark.setLeftuppoints_y(-7000);
        mark.setRightdownpoint_x(900000);
        mark.setRightdownpoint_y(800000);
        window.onScreenDrawLabel(mark);
        QCOMPARE(scene->items().size(), 2);
        // The new arrow is picked out by content, as the polygon whose point 0 is not the first
        // mark's (100, 80), not by its place in the item list.
        QGraphicsPolygonItem* arrow = nullptr;
        for (QGraphicsItem* item : scene->items()) {
            auto* polygon = qgraphicsitem_cast<QGraphicsPolygonItem*>(item);
            if (polygon && polygon->polygon().value(0) != QPointF(100, 80))
                arrow = polygon;
        }
        QVERIFY(arrow);
        const QSize desktop = QApplication::desktop()->geometry().size();
        // The left-up end (-5000, -7000) is clamped to point 3 = (0, 0). The right-down end is
        // clamped to point 0 = the desktop's width and height, for example (1920, 1080).
        QCOMPARE(arrow->polygon().value(3), QPointF(0, 0));
        QCOMPARE(arrow->polygon().value(0), QPointF(desktop.width(), desktop.height()));

        button(window, "stopShare")->click();
        // Stopping the share sets the projector's terminal id back to 0.
        QTRY_COMPARE(control()->projectorTerminalInfo().termId(), 0);

        button(window, "exitMeeting")->click();
        // Waits for one ReqExitConf beyond the baseline, then up to 10 s for the state to return
        // to Idle.
        QVERIFY(CallServerHarness::waitForRequest(Op::ReqExitConf, exits + 1));
        QTRY_COMPARE_WITH_TIMEOUT(control()->conferenceState(), DovControl::eConference_Idle,
                                  10000);
        // Hides the share window so that it does not stay on screen after this slot.
        window.shareWindow()->hide();
    }

    // The identity's secret never reaches the log.
    void secretNotLogged()
    {
        // Runs last, so m_log holds every line written since construction, including while
        // identity() loaded the key from the settings file.
        for (const QString& line : m_log.lines())
            QVERIFY2(!line.contains(QLatin1String(kSecret)), qPrintable(line));
    }
};

QTEST_MAIN(tst_CMainWindow)
#include "tst_CMainWindow.moc"
