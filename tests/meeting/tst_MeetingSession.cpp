// The meeting session both meeting windows share: one a controller, the controller's
// meeting events passed on, each once, as the windows act on them, and each failure told
// by what it means for the windows.
#include "TestServices.h"

#include "common/MeetingSession.h"

#include "controller/DovControl.h"
#include "controller/DovMeetingState.h"

#include <QPointer>
#include <QtTest>

namespace {

// Builds a TerminalInfo with only its id set; the recorders read nothing but termId, so the rest
// can stay default.
VokPaas::TerminalInfo terminal(int id)
{
    VokPaas::TerminalInfo info;
    info.setTermId(id);
    return info;
}

} // namespace

class tst_MeetingSession : public QObject
{
    Q_OBJECT

private:
    // The first test replaces this object's controller through makeController, so later tests must
    // ask it for the controller again rather than keep an old pointer.
    TestServices m_services{TestServices::Own};

    // Everything the session passes on, as lines in the order it came.
    static void record(MeetingSession* session, QObject* context, QStringList* heard)
    {
        using S = MeetingSession;
        // Every connection is bound to context, a QObject on the calling test's stack. When that
        // test returns, context is destroyed and the connections go with it, so no lambda writes
        // into the stack list heard after the list is gone.
        connect(session, &S::terminalListChanged, context,
                [heard](const QMap<int, VokPaas::TerminalInfo>& terminals) {
                    *heard << QStringLiteral("terminalListChanged %1").arg(terminals.size());
                });
        connect(session, &S::terminalJoined, context, [heard](const VokPaas::TerminalInfo& t) {
            *heard << QStringLiteral("terminalJoined %1").arg(t.termId());
        });
        connect(session, &S::terminalLeft, context, [heard](const VokPaas::TerminalInfo& t) {
            *heard << QStringLiteral("terminalLeft %1").arg(t.termId());
        });
        connect(session, &S::terminalStateChanged, context,
                [heard](int id, VokPaas::eTerminalState state, const QVariant& value) {
                    *heard << QStringLiteral("terminalStateChanged %1 %2 %3")
                                  .arg(id)
                                  .arg(int(state))
                                  .arg(value.toInt());
                });
        connect(session, &S::projectRequested, context, [heard](const VokPaas::TerminalInfo& t) {
            *heard << QStringLiteral("projectRequested %1").arg(t.termId());
        });
        // The line carries the meeting tip, then the overlay tip, each in brackets, and adds "
        // corner" only when overlayInCorner is set. An empty tip shows as "[]", so a notice with
        // only an overlay tip shown in the corner reads "failureTold [] [text] corner".
        connect(session, &S::failureTold, context, [heard](const MeetingSession::Notice& notice) {
            *heard << QStringLiteral("failureTold [%1] [%2]%3")
                          .arg(notice.meetingTip, notice.overlayTip,
                               notice.overlayInCorner ? QStringLiteral(" corner") : QString());
        });
        connect(session, &S::meetingError, context, [heard](VokPaas::eMeetingError error) {
            *heard << QStringLiteral("meetingError %1").arg(int(error));
        });
        connect(session, &S::requestFailed, context, [heard](DovControlTypes::eDovError error) {
            *heard << QStringLiteral("requestFailed %1").arg(int(error));
        });
        connect(session, &S::conferenceLost, context,
                [heard] { *heard << QStringLiteral("conferenceLost"); });
        connect(session, &S::meetingOver, context,
                [heard] { *heard << QStringLiteral("meetingOver"); });
    }

private slots:
    // Starts the services once for all tests; every test reads the controller from them afresh.
    void initTestCase() { QVERIFY(m_services.start()); }

    // Each window that asks gets the controller's one session, which goes with it.
    void oneSessionAController()
    {
        DovControl* control = m_services.control();
        QPointer<MeetingSession> session = MeetingSession::of(control);
        QCOMPARE(MeetingSession::of(control), session.data());
        QCOMPARE(session->parent(), control);
        QCOMPARE(session->state(), control->meetingState());
        // The QPointer turns null only when the session object is deleted, so this checks that the
        // session dies with the controller it was parented to, and that the new controller gets
        // its own session bound to its own meeting state.
        m_services.makeController();
        QVERIFY(!session);
        QCOMPARE(MeetingSession::of(m_services.control())->state(),
                 m_services.control()->meetingState());
    }

    // Each row maps an event key to the exact lines expected. The list row sends two terminals, so
    // its line counts 2; the other terminal events use terminal 5. Leaving and ending both come
    // out as meetingOver.
    void eventsPassedOnOnce_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("terminal list") << "list" << QStringList{"terminalListChanged 2"};
        QTest::newRow("terminal joined") << "joined" << QStringList{"terminalJoined 5"};
        QTest::newRow("terminal left") << "left" << QStringList{"terminalLeft 5"};
        QTest::newRow("terminal state") << "state" << QStringList{"terminalStateChanged 5 0 1"};
        QTest::newRow("request to project") << "apply" << QStringList{"projectRequested 5"};
        QTest::newRow("meeting left") << "exit" << QStringList{"meetingOver"};
        QTest::newRow("meeting ended") << "end" << QStringList{"meetingOver"};
        // An empty list: a projector change yields no signal from the session, so any line
        // recorded here makes QTEST fail.
        QTest::newRow("role change: the meeting state's") << "projector" << QStringList();
    }

    // However many windows ask for the session, an event of the controller reaches it once.
    void eventsPassedOnOnce()
    {
        QFETCH(QString, event);
        DovControl* control = m_services.control();
        MeetingSession* session = MeetingSession::of(control);
        // The result is dropped on purpose. If a second request wired the controller up again,
        // every event would arrive twice in heard, and the single-line rows would fail.
        MeetingSession::of(control);
        QObject context;
        QStringList heard;
        record(session, &context, &heard);

        // Only the signal named by the row is emitted, so every other line in heard would come
        // from the session itself.
        if (event == QLatin1String("list"))
            emit control->signal_terminalListChanged({{5, terminal(5)}, {6, terminal(6)}});
        else if (event == QLatin1String("joined"))
            emit control->signal_terminalJoined(terminal(5));
        else if (event == QLatin1String("left"))
            emit control->signal_terminalLeft(terminal(5));
        else if (event == QLatin1String("state"))
            emit control->signal_terminalStateChanged(5, VokPaas::eTerminalState_Mic, 1);
        else if (event == QLatin1String("apply"))
            emit control->signal_applyShareRecieved(terminal(5));
        else if (event == QLatin1String("exit"))
            emit control->signal_exitConferenceSuccessed();
        else if (event == QLatin1String("end"))
            emit control->signal_endConferenceSuccesed();
        else if (event == QLatin1String("projector"))
            emit control->signal_projectorChanged(5, 0);
        // The whole list is compared, so both the count and the order of the recorded lines must
        // match the row.
        QTEST(heard, "heard");
    }

    // Each failure as both windows hear it: the tips first (the in-meeting window's, the
    // overlay's and where the overlay shows it), then the error for what a window does of
    // its own, last what becomes of the meeting.
    void failuresAsTheWindowsHearThem_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("heard");
        // Code 1 gives the same tip to both windows, with no corner flag.
        const QString lostTip = QStringLiteral("Paas server connect error");
        QTest::newRow("conference lost: both tell it, then go home forced out")
            << "meeting" << 1
            << QStringList{"failureTold [" + lostTip + "] [" + lostTip + "]", "meetingError 1",
                           "conferenceLost"};
        // Codes 10 and 11 differ only in where the overlay shows its tip. In both, the in-meeting
        // window's tip stays empty and the meeting ends with meetingOver, not conferenceLost.
        QTest::newRow("leave failed: the overlay tells it in the corner, the meeting is over")
            << "meeting" << 10
            << QStringList{"failureTold [] [离开会议错误] corner", "meetingError 10",
                           "meetingOver"};
        QTest::newRow("end failed: the overlay tells it at its centre, the meeting is over")
            << "meeting" << 11
            << QStringList{"failureTold [] [结束会议错误]", "meetingError 11", "meetingOver"};
        // Only these listed codes are checked for passing on a bare meetingError, with no tip and
        // no end of the meeting.
        for (int code : {4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}) {
            QTest::addRow("meeting error %d: the window's own, the meeting goes on", code)
                << "meeting" << code << QStringList{QStringLiteral("meetingError %1").arg(code)};
        }
        // A request failure never ends the meeting: even code 2, which both windows tell, is
        // followed only by requestFailed.
        QTest::newRow("network failure: both tell it, the overlay in the corner")
            << "request" << 2
            << QStringList{"failureTold [Network error] [Network error] corner", "requestFailed 2"};
        // The other listed request codes give no tip at all, just requestFailed with the same
        // number.
        for (int code : {1, 3, 4, 8, 9, 14, 16}) {
            QTest::addRow("request failure %d: the sender's, not the meeting's", code)
                << "request" << code << QStringList{QStringLiteral("requestFailed %1").arg(code)};
        }
    }

    void failuresAsTheWindowsHearThem()
    {
        QFETCH(QString, source);
        QFETCH(int, code);
        DovControl* control = m_services.control();
        QObject context;
        QStringList heard;
        record(MeetingSession::of(control), &context, &heard);
        // The row's source chooses which controller signal carries the code, so the same number
        // can be checked as a meeting error and as a request failure.
        if (source == QLatin1String("meeting"))
            emit control->signal_meetingError(VokPaas::eMeetingError(code));
        else
            emit control->signal_DovError(DovControl::eDovError(code));
        QTEST(heard, "heard");
    }
};

QTEST_MAIN(tst_MeetingSession)
#include "tst_MeetingSession.moc"
