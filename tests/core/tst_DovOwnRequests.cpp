#include "TestServices.h"

#include "controller/DovControl.h"
#include "controller/DovOwnRequests.h"

#include <QtTest>

namespace {

using Outcome = DovRequestOutcome;
using Type = RestfulConfig::eFuncType;

const Type kUpdate = RestfulConfig::eFunc_Dov_UpdateUser;
const Type kFeedback = RestfulConfig::eFunc_Dov_Feedback;

} // namespace

// A window's table of its own requests: each ending of the request it sent last of a type
// reaches that type's reaction for it, once; nothing else does.
class tst_DovOwnRequests : public QObject
{
    Q_OBJECT

private:
    TestServices m_services{TestServices::Own};
    QStringList m_heard;

    DovControl* control() const { return m_services.control(); }

    // A table whose reactions name themselves and the request they heard.
    std::unique_ptr<DovOwnRequests> makeTable()
    {
        auto table = std::make_unique<DovOwnRequests>(control());
        for (const Type type : {kUpdate, kFeedback}) {
            const auto named = [this](const char* name) {
                return [this, name](const Outcome& outcome) {
                    m_heard << QStringLiteral("%1 %2")
                                   .arg(QLatin1String(name))
                                   .arg(outcome.request().id());
                };
            };
            table->on(type,
                      {named("succeeded"), named("refused"), named("timedOut"), named("failed")});
        }
        return table;
    }

    void emitOutcome(const DovRequest& request, Outcome::eResult result)
    {
        emit control()->signal_requestEnded(Outcome(request, result));
    }

private slots:
    void initTestCase() { QVERIFY(m_services.start()); }

    void init() { m_heard.clear(); }

    void eachEndingReachesItsReaction_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("heard");
        QTest::newRow("succeeded") << int(Outcome::eResult_Succeeded) << "succeeded 7";
        QTest::newRow("refused") << int(Outcome::eResult_Refused) << "refused 7";
        QTest::newRow("not valid") << int(Outcome::eResult_Invalid) << "failed 7";
        QTest::newRow("network error") << int(Outcome::eResult_NetworkError) << "failed 7";
        QTest::newRow("timed out") << int(Outcome::eResult_TimedOut) << "timedOut 7";
    }

    void eachEndingReachesItsReaction()
    {
        QFETCH(int, result);
        QFETCH(QString, heard);
        const auto table = makeTable();
        const DovRequest sent(kUpdate, 7);
        table->sent(sent);
        emitOutcome(sent, Outcome::eResult(result));
        // A request ends once: a second outcome of it is not heard.
        emitOutcome(sent, Outcome::eResult(result));
        QCOMPARE(m_heard, QStringList{heard});
    }

    // Outcomes that are not of the window's last request of their type.
    void othersOutcomesAreNotHeard_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("id");
        QTest::newRow("another request of the type") << int(kUpdate) << 8;
        QTest::newRow("the same number, another type") << int(kFeedback) << 7;
        QTest::newRow("an earlier request of the type") << int(kUpdate) << 6;
        QTest::newRow("a type without reactions") << int(RestfulConfig::eFunc_Dov_ResetPwd) << 9;
    }

    void othersOutcomesAreNotHeard()
    {
        QFETCH(int, type);
        QFETCH(int, id);
        const auto table = makeTable();
        table->sent(DovRequest(kUpdate, 6));
        table->sent(DovRequest(kUpdate, 7));
        table->sent(DovRequest(RestfulConfig::eFunc_Dov_ResetPwd, 9));
        emitOutcome(DovRequest(Type(type), id), Outcome::eResult_Succeeded);
        QCOMPARE(m_heard, QStringList());
    }

    // The table hears the controller's report of a request it really sent.
    void sentRequestIsHeardFromTheService()
    {
        m_services.reply("user", "feedback", R"({"respCode":"10003","codeDesc":"bad token"})");
        const auto table = makeTable();
        QString refusal;
        table->on(kFeedback, {{}, [&](const Outcome& outcome) { refusal = outcome.codeDesc(); }});
        table->sent(control()->userFeedback(QStringLiteral("text")));
        QTRY_COMPARE(refusal, QStringLiteral("bad token"));
    }
};

QTEST_MAIN(tst_DovOwnRequests)
#include "tst_DovOwnRequests.moc"
