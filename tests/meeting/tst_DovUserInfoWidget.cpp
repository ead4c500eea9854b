// The participant card in a meeting on the stand-ins: what it shows of a participant, the
// mute button that only a host gets, and the requests its clicks send.
#include "TestMeeting.h"
#include "TestServices.h"
#include "TestWindows.h"

#include "projecting/DovUserInfoWidget.h"

#include "app/DovSingletonManage.h"
#include "common/ParticipantsWidget.h"
#include "controller/DovControl.h"

#include "CallServerHarness.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

using Op = CallServerHarness::Op;
using Layer = ParticipantsWidget::FeatureLayer;

// The card is never shown, so the tests use isHidden, which reflects only an explicit hide, and
// not isVisible.
QPushButton* muteButton(const DovUserInfoWidget& card)
{
    return card.findChild<QPushButton*>(QStringLiteral("mute"));
}

QLabel* label(const DovUserInfoWidget& card, const char* name)
{
    return card.findChild<QLabel*>(QLatin1String(name));
}

// Finds the label under the card's userImage widget whose object name is the layer's enum key,
// e.g. MicStateLayer looks for a label named "MicStateLayer". The key text comes from QMetaEnum,
// so Layer must be a registered enum.
QLabel* layer(const DovUserInfoWidget& card, Layer layer)
{
    return card.findChild<ParticipantsWidget*>(QStringLiteral("userImage"))
        ->findChild<QLabel*>(QLatin1String(QMetaEnum::fromType<Layer>().valueToKey(layer)));
}

// True only when the label is not hidden and its pixmap equals the resource picture pixel for
// pixel. Both sides are converted to QImage, which has an equality operator that QPixmap lacks.
bool shows(QLabel* label, const QString& picture)
{
    return !label->isHidden()
           && label->pixmap(Qt::ReturnByValue).toImage() == QPixmap(picture).toImage();
}

// The terminal the last request of that kind was about.
int lastTarget(CallServerHarness::Op op)
{
    // Overwritten on each match, so the result is the last matching request's target, or 0 when
    // none matched.
    long long target = 0;
    for (const CallServerHarness::Request& request : CallServerHarness::journal()) {
        if (request.op == op)
            target = request.ints.at(1); // own id, target id, value
    }
    return int(target);
}

VokPaas::TerminalInfo participant(int id)
{
    // Reads the current meeting info each time, so the copy reflects what the server last
    // reported.
    return TestMeeting::control()->meetingInfo().terminalInfo(id);
}

} // namespace

class tst_DovUserInfoWidget : public QObject
{
    Q_OBJECT

private:
    TestServices m_services{TestServices::Program, 5000};

    // Makes this terminal the chair, or terminal 6 when host is false. It waits until the
    // controller's own host flag matches, so a card built next sees the right role.
    void setHost(bool host)
    {
        const int own = TestMeeting::control()->currentTerminalInfo().termId();
        CallServerHarness::setChair(host ? own : 6);
        QTRY_COMPARE(TestMeeting::control()->currentTerminalInfo().bMaster(), host);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start(std::make_unique<TestWindows>(m_services, QList<int>{1, 2, 5})));
        m_services.serveMeetings();
        TestMeeting::resetStandIns();
        QVERIFY(TestMeeting::open());
        // Peers 2, 4 and 6 join. 6 is the chair whenever setHost(false) runs.
        QVERIFY(TestMeeting::addPeer(2, QStringLiteral("Ann")));
        QVERIFY(TestMeeting::addPeer(4, QStringLiteral("Dan")));
        QVERIFY(TestMeeting::addPeer(6, QStringLiteral("Chair")));
        // Terminals 3 and 5 join already muted, with nick names Muted3 and Muted5. The wait for
        // each muted state keeps the data rows that use them from racing that update.
        for (int id : {3, 5}) {
            CallServerHarness::addTerminal(
                {id, QStringLiteral("u%1:Muted%1:icon_03").arg(id).toStdString(), true, false,
                 false, false});
            QTRY_COMPARE(participant(id).muteState(), VokPaas::eMicState_Muted);
        }
    }

    void cleanupTestCase() { QVERIFY(TestMeeting::close()); }

    void muteButtonIsTheHosts_data()
    {
        QTest::addColumn<bool>("host");
        QTest::addColumn<int>("terminal");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("request");   // the operation a click sends, 0 none
        QTest::addColumn<QString>("after"); // the button's text once the change came back
        // A host sees the button on a talking (2) and a muted (3) participant, and a click sends
        // the opposite request. A guest (chair 6) sees no button on 4 or 5, and a click sends
        // nothing.
        QTest::newRow("host, microphone on")
            << true << 2 << true << "静音此人" << int(Op::ReqTerMute) << "解除静音";
        QTest::newRow("host, muted")
            << true << 3 << true << "解除静音" << int(Op::ReqCancelTerMute) << "静音此人";
        QTest::newRow("guest, microphone on") << false << 4 << false << "静音此人" << 0 << "";
        QTest::newRow("guest, muted") << false << 5 << false << "解除静音" << 0 << "";
    }

    void muteButtonIsTheHosts()
    {
        QFETCH(bool, host);
        QFETCH(int, terminal);
        QFETCH(int, request);
        QFETCH(QString, after);
        setHost(host);
        DovUserInfoWidget card(nullptr, m_services.services());
        card.setTerminalInfo(participant(terminal));
        QTEST(!muteButton(card)->isHidden(), "shown");
        QTEST(muteButton(card)->text(), "text");

        // Counted before the click, so each row checks for exactly one new request of the expected
        // kind and none of the other kind.
        const int mutes = CallServerHarness::requestCount(Op::ReqTerMute);
        const int unmutes = CallServerHarness::requestCount(Op::ReqCancelTerMute);
        // Called directly, because for guests the button is hidden.
        card.slot_onMute();
        if (request)
            QVERIFY(CallServerHarness::waitForRequest(
                Op(request), 1 + (request == int(Op::ReqTerMute) ? mutes : unmutes)));
        // waitIdle lets any late request arrive before counting, so a guest click that sent
        // something would still be caught.
        QVERIFY(CallServerHarness::waitIdle());
        QCOMPARE(CallServerHarness::requestCount(Op::ReqTerMute),
                 mutes + (request == int(Op::ReqTerMute) ? 1 : 0));
        QCOMPARE(CallServerHarness::requestCount(Op::ReqCancelTerMute),
                 unmutes + (request == int(Op::ReqCancelTerMute) ? 1 : 0));
        if (request) {
            // The card changes nothing by itself; it follows the change that comes back.
            QCOMPARE(lastTarget(Op(request)), terminal);
            QTRY_COMPARE(muteButton(card)->text(), after);
        }
        // Restores host status, which the following slots assume.
        setHost(true);
    }

    // Even for a host, and whatever else of the participant changes, until a device shows up.
    void participantWithoutMicrophoneHasNoButton()
    {
        QVERIFY(TestMeeting::control()->currentTerminalInfo().bMaster());
        VokPaas::TerminalInfo info = participant(2);
        // Only this local copy changes. The meeting info still holds terminal 2's real microphone
        // state.
        info.setMuteState(VokPaas::eMicState_NoExist);
        DovUserInfoWidget card(nullptr, m_services.services());
        card.setTerminalInfo(info);
        QVERIFY(muteButton(card)->isHidden());
        QVERIFY(shows(layer(card, ParticipantsWidget::MicStateLayer),
                      QStringLiteral(":/image/image/mike_unfind_icon.png")));
        QVERIFY(layer(card, ParticipantsWidget::VoiceLevelLayer)->isHidden());

        // Speak level and nick name changes leave the button hidden. Only a microphone state other
        // than NoExist brings it back, here unmuted with the mute label.
        emit TestMeeting::control()->signal_terminalStateChanged(
            2, VokPaas::eTerminalState_SpeakLevel, 9000);
        emit TestMeeting::control()->signal_terminalStateChanged(
            2, VokPaas::eTerminalState_NickName, QStringLiteral("Ann"));
        QVERIFY(muteButton(card)->isHidden());
        emit TestMeeting::control()->signal_terminalStateChanged(2, VokPaas::eTerminalState_Mic,
                                                                 int(VokPaas::eMicState_UnMuted));
        QVERIFY(!muteButton(card)->isHidden());
        QCOMPARE(muteButton(card)->text(), QStringLiteral("静音此人"));
    }

    void sameTerminalIsNotShownAgain()
    {
        DovUserInfoWidget card(nullptr, m_services.services());
        VokPaas::TerminalInfo info = participant(2);
        // Setting a terminal with the same id again is ignored, even when its nick name changed. A
        // different id (3) replaces the display.
        card.setTerminalInfo(info);
        QCOMPARE(label(card, "nickeName")->text(), QStringLiteral("Ann"));
        info.setNickName(QStringLiteral("Changed"));
        card.setTerminalInfo(info);
        QCOMPARE(label(card, "nickeName")->text(), QStringLiteral("Ann"));
        card.setTerminalInfo(participant(3));
        QCOMPARE(label(card, "nickeName")->text(), QStringLiteral("Muted3"));
    }

    void stateChangesOfItsTerminal()
    {
        DovUserInfoWidget card(nullptr, m_services.services());
        card.setTerminalInfo(participant(2));
        // Terminal 2 starts as no host and not projecting, so the host name label, the host ring
        // and the projecting layer are hidden.
        QVERIFY(label(card, "masterNickName")->isHidden());
        QVERIFY(layer(card, ParticipantsWidget::HostRingLayer)->isHidden());
        QVERIFY(layer(card, ParticipantsWidget::ProjectingLayer)->isHidden());

        // Each signal carries a terminal id, a field and its new value. Becoming host swaps the
        // plain name label for the host name label and shows the host ring.
        emit TestMeeting::control()->signal_terminalStateChanged(2, VokPaas::eTerminalState_Master,
                                                                 true);
        QCOMPARE(label(card, "masterNickName")->text(), QStringLiteral("Ann(主持人)"));
        QVERIFY(!label(card, "masterNickName")->isHidden());
        QVERIFY(label(card, "nickeName")->isHidden());
        QVERIFY(shows(layer(card, ParticipantsWidget::HostRingLayer),
                      QStringLiteral(":/image/image/look_host_outer.png")));

        emit TestMeeting::control()->signal_terminalStateChanged(
            2, VokPaas::eTerminalState_NickName, QStringLiteral("Anna"));
        // While host, a new nick name rewrites the host label with the new name.
        QCOMPARE(label(card, "masterNickName")->text(), QStringLiteral("Anna(主持人)"));
        emit TestMeeting::control()->signal_terminalStateChanged(
            2, VokPaas::eTerminalState_Projector, true);
        QVERIFY(shows(layer(card, ParticipantsWidget::ProjectingLayer),
                      QStringLiteral(":/image/image/projecting.png")));
        emit TestMeeting::control()->signal_terminalStateChanged(2, VokPaas::eTerminalState_Mic,
                                                                 int(VokPaas::eMicState_UnMuted));
        QCOMPARE(muteButton(card)->text(), QStringLiteral("静音此人"));
        emit TestMeeting::control()->signal_terminalStateChanged(
            2, VokPaas::eTerminalState_SpeakLevel, 9000);
        // A speak level of 9000 is expected to show the look_mike_04 picture on the voice layer.
        QVERIFY(shows(layer(card, ParticipantsWidget::VoiceLevelLayer),
                      QStringLiteral(":/image/image/look_mike_04.png")));
        emit TestMeeting::control()->signal_terminalStateChanged(2, VokPaas::eTerminalState_Mic,
                                                                 int(VokPaas::eMicState_Muted));
        QCOMPARE(muteButton(card)->text(), QStringLiteral("解除静音"));
        QVERIFY(shows(layer(card, ParticipantsWidget::MicStateLayer),
                      QStringLiteral(":/image/image/mike_close_icon.png")));

        // Another terminal's changes are not this card's.
        emit TestMeeting::control()->signal_terminalStateChanged(
            3, VokPaas::eTerminalState_NickName, QStringLiteral("Other"));
        emit TestMeeting::control()->signal_terminalStateChanged(3, VokPaas::eTerminalState_Master,
                                                                 false);
        // The changes for terminal 3 leave this card's host label on Anna.
        QCOMPARE(label(card, "masterNickName")->text(), QStringLiteral("Anna(主持人)"));
    }
};

QTEST_MAIN(tst_DovUserInfoWidget)
#include "tst_DovUserInfoWidget.moc"
