#include "HomeFixture.h"

#include "ControlFixture.h"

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
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The program's login window, personal home page and in-meeting window.
class MeetingWindows : public HomeWindows
{
public:
    MeetingWindows()
        : HomeWindows({0, 4})
    {
    }
    QWidget* createWindow(int type, QWidget* parent) override
    {
        if (type == DovWindowsManage::eWindow_Projecting)
            return new ProjectingWidget(parent);
        return HomeWindows::createWindow(type, parent);
    }
};

const QString kLinkedConf = QStringLiteral("80000002");

DovControl* control()
{
    return HomeFixture::control();
}

QWidget* window(int type)
{
    return HomeFixture::window(type);
}

QByteArray opened(const QString& confId)
{
    const QJsonObject conference{{"confId", confId},
                                 {"mcAddr", "42949673035060"},
                                 {"relaymcAddr", QJsonArray{"10.0.0.1:5000"}},
                                 {"relayServer", QJsonArray{"relay-a"}}};
    return QJsonDocument(QJsonObject{{"code", "200"},
                                     {"paasToken", "pt-77a1c3"},
                                     {"paasUid", "42"},
                                     {"conference", conference}})
        .toJson(QJsonDocument::Compact);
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
    HomeFixture m_fixture;

private slots:
    void initTestCase()
    {
        QVERIFY(m_fixture.start(5000, std::make_unique<MeetingWindows>()));
        m_fixture.server.setReply(ControlFixture::joinPath, 200, opened(kLinkedConf));
        const QJsonObject screen{{"screenName", QStringLiteral("投影幕20002")},
                                 {"confId", kLinkedConf},
                                 {"screenPwd", "Sp-2"},
                                 {"ownerNickname", QStringLiteral("李四")}};
        m_fixture.server.setReply(
            ControlFixture::path("screen", "screeninfo"), 200,
            QJsonDocument(QJsonObject{{"respCode", "200"}, {"token", "tk-l"}, {"screen", screen}})
                .toJson(QJsonDocument::Compact));
        CallServerHarness::reset();
        m_fixture.reset();
    }

    void cleanupTestCase()
    {
        QVERIFY(HomeFixture::endMeeting());
        QVERIFY(CallServerHarness::waitIdle());
    }

    // Project from the home page: the own meeting opens and the in-meeting window takes
    // over; a meeting link then leads, after the question, out of it, through the login
    // window (the user signed in as a temporary user) and into the linked meeting, where
    // the in-meeting window takes over again.
    void projectThenFollowALink()
    {
        DovPersonHome* home = HomeFixture::home();
        home->show();
        home->findChild<QPushButton*>(QStringLiteral("btn_iTake"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(window(2)->isVisible(), 20000);
        QVERIFY(!home->isVisible());
        QCOMPARE(control()->conferenceState(), DovControl::eConference_In);
        const DovAccountInfo* account = control()->accountInfo();
        QCOMPARE(account->meetingConfId(), account->confId());
        // This terminal's own id comes with the terminal list that follows the opening.
        QTRY_VERIFY_WITH_TIMEOUT(control()->currentTerminalInfo().termId() > 0, 10000);

        // Another terminal projects: the share overlay with full screen on, else the
        // in-meeting window.
        CallServerHarness::addTerminal({7, "u7:Peer:icon_02", false, false, false, false});
        CallServerHarness::remoteShareStart(7);
        QTRY_COMPARE_WITH_TIMEOUT(control()->projectorTerminalInfo().termId(), 7, 10000);
        SettingConfig* settings = DovSingletonManage::instance()->configManage()->settingConfig();
        QVERIFY(settings->setFullScreenOnMeeting(true));
        QCOMPARE(HomeFixture::windowsShownAfterOpening(4), QList<int>{3});
        QVERIFY(settings->setFullScreenOnMeeting(false));
        QCOMPARE(HomeFixture::windowsShownAfterOpening(4), QList<int>{2});
        CallServerHarness::remoteShareStop(7);
        QTRY_COMPARE_WITH_TIMEOUT(control()->projectorTerminalInfo().termId(), 0, 10000);

        // A link to another screen.
        VokOption link;
        link.setShortName(QStringLiteral("jm"));
        link.setValue(QJsonObject{{QStringLiteral("id"), QStringLiteral("20002")}});
        emit VokOptions::instance()->signal_optionRecieved(link);
        QTRY_VERIFY_WITH_TIMEOUT(question()->isVisible(), 10000);
        auto* meetingWindow = qobject_cast<ProjectingWidget*>(window(2));
        QVERIFY(meetingWindow->isVisible());
        question()->findChild<QPushButton*>(QStringLiteral("accept"))->click();
        QVERIFY(meetingWindow->leavingForLink());
        QCOMPARE(HomeFixture::leaveWindow(3)->told, QList<bool>{true});
        QVERIFY(CallServerHarness::waitForRequest(CallServerHarness::Op::ReqExitConf));

        QTRY_COMPARE_WITH_TIMEOUT(account->meetingConfId(), kLinkedConf, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(control()->conferenceState(), DovControl::eConference_In, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(meetingWindow->isVisible(), 10000);
        QVERIFY(!window(0)->isVisible());
        QVERIFY(!home->isVisible());
        QCOMPARE(account->joinScreenName(), QStringLiteral("投影幕20002"));
        QCOMPARE(HomeFixture::formValue(
                     m_fixture.server.requestsTo(ControlFixture::joinPath).last().body, "confId"),
                 kLinkedConf);
    }
};

QTEST_MAIN(tst_DovPersonHomeMeeting)
#include "tst_DovPersonHomeMeeting.moc"
