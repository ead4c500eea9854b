// The meeting session both meeting windows share: one a controller, and the controller's
// meeting events passed on, each once, as the windows act on them.
#include "TestServices.h"

#include "common/MeetingSession.h"

#include "controller/DovControl.h"
#include "controller/DovMeetingState.h"

#include <QPointer>
#include <QtTest>

namespace {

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
    TestServices m_services{TestServices::Own};

private slots:
    void initTestCase() { QVERIFY(m_services.start()); }

    // Each window that asks gets the controller's one session, which goes with it.
    void oneSessionAController()
    {
        DovControl* control = m_services.control();
        QPointer<MeetingSession> session = MeetingSession::of(control);
        QCOMPARE(MeetingSession::of(control), session.data());
        QCOMPARE(session->parent(), control);
        QCOMPARE(session->state(), control->meetingState());
        m_services.makeController();
        QVERIFY(!session);
        QCOMPARE(MeetingSession::of(m_services.control())->state(),
                 m_services.control()->meetingState());
    }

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
        QTest::newRow("conference lost") << "error 1" << QStringList{"meetingError 1"};
        QTest::newRow("leave failed") << "error 10" << QStringList{"meetingError 10"};
        QTest::newRow("network") << "dov 2" << QStringList{"requestFailed 2"};
        QTest::newRow("role change: the meeting state's") << "projector" << QStringList();
    }

    // However many windows ask for the session, an event of the controller reaches it once.
    void eventsPassedOnOnce()
    {
        QFETCH(QString, event);
        DovControl* control = m_services.control();
        MeetingSession* session = MeetingSession::of(control);
        MeetingSession::of(control);
        QObject context;
        QStringList heard;
        using S = MeetingSession;
        connect(session, &S::terminalListChanged, &context,
                [&heard](const QMap<int, VokPaas::TerminalInfo>& terminals) {
                    heard << QStringLiteral("terminalListChanged %1").arg(terminals.size());
                });
        connect(session, &S::terminalJoined, &context, [&heard](const VokPaas::TerminalInfo& t) {
            heard << QStringLiteral("terminalJoined %1").arg(t.termId());
        });
        connect(session, &S::terminalLeft, &context, [&heard](const VokPaas::TerminalInfo& t) {
            heard << QStringLiteral("terminalLeft %1").arg(t.termId());
        });
        connect(session, &S::terminalStateChanged, &context,
                [&heard](int id, VokPaas::eTerminalState state, const QVariant& value) {
                    heard << QStringLiteral("terminalStateChanged %1 %2 %3")
                                 .arg(id)
                                 .arg(int(state))
                                 .arg(value.toInt());
                });
        connect(session, &S::projectRequested, &context, [&heard](const VokPaas::TerminalInfo& t) {
            heard << QStringLiteral("projectRequested %1").arg(t.termId());
        });
        connect(session, &S::meetingOver, &context,
                [&heard] { heard << QStringLiteral("meetingOver"); });
        connect(session, &S::meetingError, &context, [&heard](VokPaas::eMeetingError error) {
            heard << QStringLiteral("meetingError %1").arg(int(error));
        });
        connect(session, &S::requestFailed, &context, [&heard](DovControlTypes::eDovError error) {
            heard << QStringLiteral("requestFailed %1").arg(int(error));
        });

        const QStringList words = event.split(QLatin1Char(' '));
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
        else if (words.first() == QLatin1String("error"))
            emit control->signal_meetingError(VokPaas::eMeetingError(words.last().toInt()));
        else if (words.first() == QLatin1String("dov"))
            emit control->signal_DovError(DovControl::eDovError(words.last().toInt()));
        else if (event == QLatin1String("projector"))
            emit control->signal_projectorChanged(5, 0);
        QTEST(heard, "heard");
    }
};

QTEST_MAIN(tst_MeetingSession)
#include "tst_MeetingSession.moc"
