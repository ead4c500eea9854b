#include "TestMeeting.h"
#include "TestServices.h"
#include "TestWindows.h"

#include "common/ParticipantsLineWidget.h"
#include "common/ParticipantsWidget.h"
#include "share/MeetingShareAttendeeWdg.h"
#include "share/MeetingShareWlg.h"

#include "controller/DovControl.h"

#include "CallServerHarness.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

namespace {

using Op = CallServerHarness::Op;

using TestMeeting::control;

// Takes the first participant strip found under the page; the helpers below assume the page has
// one.
ParticipantsLineWidget* strip(const QWidget& page)
{
    return page.findChild<ParticipantsLineWidget*>();
}

// The terminal ids of the filled rows, in their order.
QList<int> rows(const QWidget& page)
{
    // Walks rows until rowTile returns none, keeping only rows whose TerminalIdKey is valid. So
    // with tiles for own, 3, 7, 9 plus one unfilled tile, the result is {own, 3, 7, 9}.
    QList<int> ids;
    for (int row = 0; strip(page)->rowTile(row); ++row) {
        const QVariant id = strip(page)->rowData(row, ParticipantsWidget::TerminalIdKey);
        if (id.isValid())
            ids << id.toInt();
    }
    return ids;
}

// The mutes of a terminal the call server has received.
int mutesOf(int terminal)
{
    // Takes a copy of the journal, then counts ReqTerMute requests whose second int is the
    // terminal. Requests with fewer than two ints are never counted.
    const std::vector<CallServerHarness::Request> journal = CallServerHarness::journal();
    return int(std::count_if(journal.cbegin(), journal.cend(),
                             [terminal](const CallServerHarness::Request& request) {
                                 return request.op == Op::ReqTerMute && request.ints.size() > 1
                                        && request.ints.at(1) == terminal;
                             }));
}

QString count(const QWidget& page)
{
    return page.findChild<QLabel*>(QStringLiteral("attendeeCountLabel"))->text();
}

// Finds the label whose object name is the enum key's text, so NickNameLayer finds the child named
// "NickNameLayer". stateChanges passes these same names as plain strings.
QLabel* layer(ParticipantsWidget* tile, ParticipantsWidget::FeatureLayer layer)
{
    return tile->findChild<QLabel*>(
        QLatin1String(QMetaEnum::fromType<ParticipantsWidget::FeatureLayer>().valueToKey(layer)));
}

} // namespace

// The attendee list in a meeting on the stand-ins: its order, its rows, its mute requests.
class tst_MeetingShareAttendeeWdg : public QObject
{
    Q_OBJECT

private:
    TestServices m_services{TestServices::Program, 5000};

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start(std::make_unique<TestWindows>(m_services, QList<int>{5})));
        // The meeting opened here stays open through every test until cleanupTestCase closes it,
        // so state changed in one test carries into the next.
        m_services.serveMeetings();
        TestMeeting::resetStandIns();
        QVERIFY(TestMeeting::open());
    }

    void cleanupTestCase() { QVERIFY(TestMeeting::close()); }

    // First alone, then three others join; the host comes second, the rest by id.
    void order()
    {
        MeetingShareAttendeeWdg page(nullptr, m_services.services());
        const int own = TestMeeting::ownId();
        // Before any peer joins, only this terminal is listed and the count shows 1.
        page.onTerminalListChanged();
        QCOMPARE(rows(page), QList<int>{own});
        QCOMPARE(count(page), QStringLiteral("(1)"));

        QVERIFY(TestMeeting::addPeer(9, QStringLiteral("Nine")));
        QVERIFY(TestMeeting::addPeer(3, QStringLiteral("Three")));
        QVERIFY(TestMeeting::addPeer(7, QStringLiteral("Seven")));
        // This terminal is first and is the host, so the peers follow by id: joined as 9, 3, 7,
        // they are listed as 3, 7, 9.
        page.onTerminalJoinedOrLeft();
        QCOMPARE(rows(page), (QList<int>{own, 3, 7, 9}));
        QCOMPARE(count(page), QStringLiteral("(4)"));
        // A nickname is kept in two places, the name label's tooltip and the row's NickNameKey
        // data; both must agree.
        QCOMPARE(layer(strip(page)->rowTile(2), ParticipantsWidget::NickNameLayer)->toolTip(),
                 QStringLiteral("Seven"));
        QCOMPARE(strip(page)->rowData(2, ParticipantsWidget::NickNameKey).toString(),
                 QStringLiteral("Seven"));
        QVERIFY(!layer(strip(page)->rowTile(0), ParticipantsWidget::HostTagLayer)->isHidden());

        QVERIFY(TestMeeting::setMaster(7));
        page.onTerminalListChanged();
        // With 7 as host, 7 moves up to second place and the others keep id order: {own, 7, 3, 9}.
        // The host tag moves with it, from row 0 to row 1.
        QCOMPARE(rows(page), (QList<int>{own, 7, 3, 9}));
        QVERIFY(layer(strip(page)->rowTile(0), ParticipantsWidget::HostTagLayer)->isHidden());
        QVERIFY(!layer(strip(page)->rowTile(1), ParticipantsWidget::HostTagLayer)->isHidden());

        // While no host is known, only this terminal is listed, whatever the count says.
        QVERIFY(TestMeeting::setMaster(0));
        page.onTerminalListChanged();
        QCOMPARE(rows(page), QList<int>{own});
        QCOMPARE(count(page), QStringLiteral("(4)"));
        // Makes this terminal the host again, as later tests expect.
        QVERIFY(TestMeeting::setMaster(own));
    }

    void stateChanges_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("layer");
        QTest::addColumn<bool>("shown");

        QTest::newRow("projector") << int(VokPaas::eTerminalState_Projector) << QVariant(true)
                                   << "ProjectorTagLayer" << true;
        QTest::newRow("master") << int(VokPaas::eTerminalState_Master) << QVariant(true)
                                << "HostTagLayer" << true;
        // Hand-up is checked against the projector tag, which must stay hidden; this shows that
        // the state changes no tag.
        QTest::newRow("hand up changes nothing") << int(VokPaas::eTerminalState_HandUp)
                                                 << QVariant(true) << "ProjectorTagLayer" << false;
    }

    void stateChanges()
    {
        QFETCH(int, state);
        QFETCH(QVariant, value);
        QFETCH(QString, layer);
        QFETCH(bool, shown);

        MeetingShareAttendeeWdg page(nullptr, m_services.services());
        page.onTerminalJoinedOrLeft();
        const int row = rows(page).indexOf(9);
        // Row 0 is always this terminal, and indexOf gives -1 when 9 has no row, so this also
        // fails if peer 9 were gone.
        QVERIFY(row > 0);
        ParticipantsWidget* tile = strip(page)->rowTile(row);
        QLabel* label = tile->findChild<QLabel*>(layer);
        // The tag must start hidden, or the checks below would pass whatever the handler did.
        QVERIFY(label->isHidden());
        // A terminal without a row changes nothing.
        page.onTerminalStateChanged(42, VokPaas::eTerminalState(state), value);
        QVERIFY(label->isHidden());
        page.onTerminalStateChanged(9, VokPaas::eTerminalState(state), value);
        QCOMPARE(!label->isHidden(), shown);
    }

    void renamedAndMuted()
    {
        MeetingShareAttendeeWdg page(nullptr, m_services.services());
        page.onTerminalJoinedOrLeft();
        const int row = rows(page).indexOf(3);
        ParticipantsWidget* tile = strip(page)->rowTile(row);
        // A nickname state carries the new name as a string; only the name label's tooltip is
        // checked here.
        page.onTerminalStateChanged(3, VokPaas::eTerminalState_NickName, QStringLiteral("Drei"));
        QCOMPARE(layer(tile, ParticipantsWidget::NickNameLayer)->toolTip(), QStringLiteral("Drei"));

        // The microphone's look follows the meeting's record of the terminal. The record
        // changes as the request is made, before the call server has it: the request is
        // waited for, so that it reaches no later test.
        const int mutes = CallServerHarness::requestCount(Op::ReqTerMute);
        QVERIFY(control()->setTerminalMute(3, true));
        QVERIFY(CallServerHarness::waitForRequest(Op::ReqTerMute, mutes + 1));
        QTRY_COMPARE(control()->meetingInfo().terminalInfo(3).muteState(),
                     VokPaas::eMicState_Muted);
        // With the meeting's record showing terminal 3 muted, the mic-state layer shows and the
        // voice-level layer hides. The unmute below reverses both.
        page.onTerminalStateChanged(3, VokPaas::eTerminalState_Mic, 1);
        QVERIFY(!layer(tile, ParticipantsWidget::MicStateLayer)->isHidden());
        QVERIFY(layer(tile, ParticipantsWidget::VoiceLevelLayer)->isHidden());
        // The count is taken before the request, so the wait below looks for this request and not
        // an earlier one.
        const int unmutes = CallServerHarness::requestCount(Op::ReqCancelTerMute);
        QVERIFY(control()->setTerminalMute(3, false));
        QVERIFY(CallServerHarness::waitForRequest(Op::ReqCancelTerMute, unmutes + 1));
        QTRY_COMPARE(control()->meetingInfo().terminalInfo(3).muteState(),
                     VokPaas::eMicState_UnMuted);
        page.onTerminalStateChanged(3, VokPaas::eTerminalState_Mic, 2);
        QVERIFY(layer(tile, ParticipantsWidget::MicStateLayer)->isHidden());
        QVERIFY(!layer(tile, ParticipantsWidget::VoiceLevelLayer)->isHidden());
    }

    void muteRequests_data()
    {
        QTest::addColumn<int>("layer");
        // The expected signal_setTerminalMute arguments; an empty list means no signal at all.
        QTest::addColumn<QList<QVariant>>("request");
        QTest::newRow("live microphone mutes")
            << int(ParticipantsWidget::VoiceLevelLayer) << QList<QVariant>{7, true};
        QTest::newRow("muted microphone unmutes")
            << int(ParticipantsWidget::MicStateLayer) << QList<QVariant>{7, false};
        QTest::newRow("the picture asks nothing")
            << int(ParticipantsWidget::UserImageLayer) << QList<QVariant>{};
    }

    void muteRequests()
    {
        QFETCH(int, layer);
        QFETCH(QList<QVariant>, request);
        MeetingShareAttendeeWdg page(nullptr, m_services.services());
        page.onTerminalJoinedOrLeft();
        QSignalSpy asked(&page, &MeetingShareAttendeeWdg::signal_setTerminalMute);
        // The click is emitted straight from terminal 7's tile, with no mouse event, naming the
        // layer that was hit.
        emit strip(page)
            ->rowTile(rows(page).indexOf(7))
            ->signal_clicked(ParticipantsWidget::FeatureLayer(layer));
        // At most one request per click: none for the picture, exactly one with terminal and mute
        // flag otherwise.
        QCOMPARE(asked.count(), request.isEmpty() ? 0 : 1);
        if (!request.isEmpty())
            QCOMPARE(asked.first(), request);
    }

    // Mute all asks for the opposite of what the meeting last reported.
    void muteAll()
    {
        MeetingShareAttendeeWdg page(nullptr, m_services.services());
        QPushButton* button = page.findChild<QPushButton*>(QStringLiteral("muteAllPBtn"));
        QSignalSpy asked(&page, &MeetingShareAttendeeWdg::signal_muteAllTerminal);
        // No all-muted report has come yet, so both clicks ask to mute; clicking alone does not
        // flip the request.
        button->click();
        button->click();
        QCOMPARE(asked.count(), 2);
        QCOMPARE(asked.at(0).first().toBool(), true);
        QCOMPARE(asked.at(1).first().toBool(), true);
        // Only the meeting's report flips the button's text and the next request; the third click
        // then asks to unmute.
        emit control()->signal_allTerminalMuted(true);
        QCOMPARE(button->text(), QStringLiteral("解除全部静音"));
        button->click();
        QCOMPARE(asked.at(2).first().toBool(), false);
        emit control()->signal_allTerminalMuted(false);
        QCOMPARE(button->text(), QStringLiteral("全部静音"));
    }

    // Only the master's list mutes another terminal; the bar sends it to the meeting.
    void onlyTheMasterMutesOthers()
    {
        // The bar owns the attendee page and is what passes the page's mute requests to the
        // meeting, so the page is taken from it rather than built alone.
        MeetingShareWlg bar(nullptr, m_services.services());
        auto* page = bar.findChild<MeetingShareAttendeeWdg*>();
        page->onTerminalJoinedOrLeft();
        const int own = TestMeeting::ownId();
        const int before = mutesOf(9);
        const int ownBefore = mutesOf(own);
        QVERIFY(TestMeeting::setMaster(7));
        emit page->signal_setTerminalMute(9, true);
        // Waits until the harness has nothing pending, so the unchanged count means no request was
        // sent, not that it is still on its way.
        QVERIFY(CallServerHarness::waitIdle());
        QCOMPARE(mutesOf(9), before);

        QVERIFY(TestMeeting::setMaster(own));
        emit page->signal_setTerminalMute(9, true);
        // The request reaches the call server asynchronously, so the count is polled until it
        // rises by one.
        QTRY_COMPARE(mutesOf(9), before + 1);
        // Muting itself through the list changes its own toolbar button.
        emit page->signal_setTerminalMute(own, true);
        // The own mute shows at once on the bar's buttons: mute hides and unmute shows, before the
        // call server answers.
        QVERIFY(bar.findChild<QPushButton*>(QStringLiteral("mutePBtn"))->isHidden());
        QVERIFY(!bar.findChild<QPushButton*>(QStringLiteral("muteRmovePBtn"))->isHidden());
        // The call server has the requests in the order they were made: once the last is
        // there, a mute asked while another terminal was master would be there too. (The
        // call server's notice of its own mute has this terminal ask once more.)
        QTRY_VERIFY(mutesOf(own) > ownBefore);
        QCOMPARE(mutesOf(9), before + 1);
    }
};

QTEST_MAIN(tst_MeetingShareAttendeeWdg)
#include "tst_MeetingShareAttendeeWdg.moc"
