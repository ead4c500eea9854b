#include "HomeFixture.h"

#include "home/DovHome.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "config/ConfigManage.h"
#include "config/PrivacyConfig.h"
#include "config/RestfulConfig.h"
#include "controller/DovControl.h"
#include "system/InMemorySecretStore.h"

#include "CallServerHarness.h"
#include "TestHttpServer.h"
#include "VokPaasSDK.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

DovControl* control()
{
    return DovSingletonManage::instance()->control();
}

QWidget* window(int type)
{
    return DovSingletonManage::instance()->windowsManage()->window(type);
}

} // namespace

// The page on a real meeting road through the controller, the meeting SDK and the
// stand-ins: which window takes over depends on who projects.
class tst_DovHomeMeeting : public QObject
{
    Q_OBJECT

private:
    TestHttpServer m_server;
    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        static InMemorySecretStore secrets;
        DovSingletonManage::setSecretStore(&secrets);
        QVERIFY(m_server.start());
        ConfigManage* config = DovSingletonManage::instance()->configManage();
        QVERIFY(config->restfulConfig()->setValue(
            QStringLiteral("dov/domain_ip"), QStringLiteral("127.0.0.1:%1").arg(m_server.port())));
        QVERIFY(config->privacyConfig()->setValue(PrivacyConfig::eKey_RestfulTimeout, 5000));
        const QJsonObject paths{
            {"Domain", QJsonObject{{"Velnor", m_server.url(QStringLiteral("/api")).toString()}}},
            {"Version", QJsonObject{{"Version1", "v1"}}},
            {"Module", QJsonObject{{"Conference", "conference"}}},
            {"Function",
             QJsonObject{{"StartMeeting", "startmeeting"}, {"JoinMeeting", "joinmeeting"}}}};
        QFile table(m_folder.filePath(QStringLiteral("PaasRestfulConfig.json")));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write(QJsonDocument(paths).toJson());
        table.close();
        VokPaas::VokPaasSDK::instance()->setRestfulConfig(table.fileName());

        m_server.setReply(
            QStringLiteral("/dov/v1/user/tmpuser"), 200,
            R"({"respCode":"200","token":"tk-1","user":{"uid":"10001","phone":"13800000001",)"
            R"("serviceId":"svc-10001","email":"","nickName":"guest","pic":"icon_01"},)"
            R"("screen":{"shareUrl":"http://s/joinmeeting?id=20001","confId":"80000001",)"
            R"("screenName":"screen20001","screenPwd":"p"}})");
        m_server.setReply(
            QStringLiteral("/api/v1/conference/startmeeting"), 200,
            R"({"code":"200","paasToken":"pt-1","paasUid":"42","conference":{"confId":"80000001",)"
            R"("mcAddr":"42949673035060","relaymcAddr":["10.0.0.1:5000"],)"
            R"("relayServer":["relay-a"]}})");
        m_server.setReply(QStringLiteral("/dov/v1/screen/reportmeeting"), 200,
                          R"({"respCode":"200","token":"tk-2","screenReportId":"R1"})");
        m_server.setReply(QStringLiteral("/dov/v1/screen/end"), 200,
                          R"({"respCode":"200","token":"tk-3"})");

        DovWindowsManage* windows = DovSingletonManage::instance()->windowsManage();
        windows->setWindowFactory(std::make_unique<HomeWindows>());
        windows->init();
        CallServerHarness::reset();
    }

    void cleanupTestCase()
    {
        QVERIFY(HomeFixture::endMeeting());
        QVERIFY(CallServerHarness::waitIdle());
    }

    void windowFollowsWhoProjects()
    {
        DovHome page;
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
        QTRY_VERIFY_WITH_TIMEOUT(control()->currentTerminalInfo().termId() > 0, 10000);
        const int own = control()->currentTerminalInfo().termId();

        // Another terminal projects: the share overlay.
        CallServerHarness::addTerminal({7, "u7:Peer:icon_02", false, false, false, false});
        CallServerHarness::remoteShareStart(7);
        QTRY_COMPARE_WITH_TIMEOUT(control()->projectorTerminalInfo().termId(), 7, 10000);
        QCOMPARE(HomeFixture::windowsShownAfterOpening(0), QList<int>{3});

        // This terminal projects: nothing here, the projecting windows take over.
        CallServerHarness::remoteShareStop(7);
        QTRY_COMPARE_WITH_TIMEOUT(control()->projectorTerminalInfo().termId(), 0, 10000);
        QVERIFY(control()->applyShare(0));
        QTRY_COMPARE_WITH_TIMEOUT(control()->projectorTerminalInfo().termId(), own, 10000);
        QCOMPARE(HomeFixture::windowsShownAfterOpening(0), QList<int>{});
        QVERIFY(control()->stopSharing());
    }
};

QTEST_MAIN(tst_DovHomeMeeting)
#include "tst_DovHomeMeeting.moc"
