/*
 * Drives the ICallServer client against CallServerHarness (H), which plays the conference side.
 * Each test resets the harness and creates a client bound to a RecordingSink. It then checks three
 * things: the callbacks the sink records, the requests the harness journals, and the harness's
 * view of chair, sharer and terminals. Callbacks arrive on a harness thread, so tests wait with
 * QTRY_COMPARE, qWaitFor or H::waitIdle before reading the sink. A simulated peer 90 is set up by
 * writing a vokengine.ini into the base directory that InitStack receives.
 */
#include "CallServerHarness.h"
#include "ICallServer.h"
#include "RecordingSink.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

using H = CallServerHarness;

namespace {
// Conference id for every join; tests that need a second conference use kConf + 1.
constexpr std::uint64_t kConf = 880011;
// The one relay address, passed with a count of 1 to InitStack by join and by the scripted tests.
const char* const kRelays[] = {"10.0.0.9:5060"};

// Adds a terminal of the conference other than this one.
void addTerminal(int id, const char* text)
{
    H::Terminal terminal;
    terminal.id = id;
    terminal.text = text;
    H::addTerminal(terminal);
}
} // namespace

class tst_ICallServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scriptedConference();
    void callbacksComeFromTheStandInThread();
    void stateNoticesOnlyOnChange();
    void chairOnlyRequestsRefusedForOthers();
    void scriptedReplies_data();
    void scriptedReplies();
    void delayedAnswerComesAfterLaterNotice();
    void requestsOutsideTheConferenceAreRefused();
    void deleteWaitsForRunningCallbackAndDropsPending();
    void simulatedPeerJoinsAndProjects_data();
    void simulatedPeerJoinsAndProjects();
    void terminalListIsTheConferenceWhenTheAnswerLeaves();
    void grantedShareStopsTheOtherSharerFirst();
    void anotherConferenceStartsWithoutTheLastOnesTerminals();
    void simulatedPeerFollowsOrdersAndRequestsAreWrittenDown();
    void initStackKeepsCopiesOfTheRelayAddresses();
    void observerSeesRequestsInOrderUntilReset();

private:
    // Brings the stack up and joins kConf; returns this terminal's id.
    int join(const char* baseDir = "");
    // Writes the ini of a simulated peer 90 into dir.
    static bool writePeerIni(const QTemporaryDir& dir, const QByteArray& extraKeys);

    // Owns the sink the client calls into; cleanup deletes the client before resetting this, so no
    // callback can reach a freed sink.
    std::unique_ptr<RecordingSink> m_sink;
    // Handle from CreateICallServer; deleteWaitsForRunningCallbackAndDropsPending deletes it
    // itself and leaves it null.
    ICALLSERVER::ICallServer* m_client = nullptr;
};

void tst_ICallServer::init()
{
    // Reset first so terminals, scripts or observers left by a failed earlier test do not leak
    // into this one.
    H::reset();
    m_sink = std::make_unique<RecordingSink>();
    m_client = CreateICallServer(m_sink.get());
    QVERIFY(m_client);
}

void tst_ICallServer::cleanup()
{
    DeleteICallServer(m_client);
    m_client = nullptr;
    m_sink.reset();
    H::reset();
}

int tst_ICallServer::join(const char* baseDir)
{
    // Each call returns 1 when accepted, and its answer arrives later on the callback thread, so
    // each step waits for its callback before the next request.
    if (m_client->InitStack(77, kRelays, 1, 0x0A000009000013C4ULL, baseDir) != 1)
        return -1;
    if (!QTest::qWaitFor([&] { return m_sink->count("OnInitStack") == 1; }))
        return -1;
    if (m_client->ReqJoinConf(kConf, "pw", "77:Alice:pic1", "77", false, true) != 1)
        return -1;
    if (!QTest::qWaitFor([&] { return m_sink->count("OnRspJoinConf") == 1; }))
        return -1;
    const auto answer = m_sink->last("OnRspJoinConf");
    // OnRspJoinConf puts the result in ints[0] and the terminal id in ints[2]; any failure returns
    // -1 so callers' own > 0 checks fail.
    return answer.ints[0] == 1 ? static_cast<int>(answer.ints[2]) : -1;
}

void tst_ICallServer::scriptedConference()
{
    // Terminal 7 is present and chair, and Hold makes the simulated chair sit on share requests
    // until chairAnswersShare decides them.
    addTerminal(7, "u7:Bob:p7");
    H::setChair(7);
    H::setChairDecision(H::ChairDecision::Hold);

    const int own = join();
    QCOMPARE(own, 1);
    QCOMPARE(m_sink->last("OnInitStack").ints, (std::vector<long long>{1}));
    QCOMPARE(H::chairId(), 7);

    // The terminal list holds both terminals, this one included under the name it joined
    // with, and names the chair.
    QCOMPARE(m_client->ReqConfTermList(kConf, own), 1);
    QTRY_COMPARE(m_sink->count("OnRspConfTermList"), 1);
    const auto list = m_sink->last("OnRspConfTermList");
    // Fields: result 1, conference, own id, chair 7, two zero fields, terminal count 2, then ids 1
    // and 7; the texts line up with the ids after an empty first entry.
    QCOMPARE(list.ints, (std::vector<long long>{1, kConf, own, 7, 0, 0, 2, 1, 7}));
    QCOMPARE(list.texts, (std::vector<std::string>{"", "77:Alice:pic1", "u7:Bob:p7"}));

    // Not the chair: the request waits for the simulated chair, who then agrees.
    QCOMPARE(m_client->ReqSendAssistVideo(kConf, own), 1);
    // waitIdle drains the harness, so a zero count proves the answer is held back, not merely
    // late.
    QVERIFY(H::waitIdle());
    QCOMPARE(m_sink->count("OnRspSendAssistantVideo"), 0);
    QVERIFY(H::chairAnswersShare(true));
    QTRY_COMPARE(m_sink->count("OnRspSendAssistantVideo"), 1);
    QCOMPARE(m_sink->last("OnRspSendAssistantVideo").ints, (std::vector<long long>{1, kConf, own}));
    QCOMPARE(m_client->IndSendAssistVideoOn(kConf, own), 1);
    QTRY_COMPARE(m_sink->count("OnIndAssistVideoOn"), 1);
    QCOMPARE(H::sharerId(), own);
    QCOMPARE(m_client->IndSendAssistVideoOff(kConf, own), 1);
    // Both Off and Release are sent, but only one OnIndAssistVideoOff is expected, and the sharer
    // drops to 0.
    QCOMPARE(m_client->IndSendAssistVideoRelease(kConf, own), 1);
    QTRY_COMPARE(m_sink->count("OnIndAssistVideoOff"), 1);
    QCOMPARE(H::sharerId(), 0);

    // The chair passes to this terminal; now a remote share request comes here.
    H::setChair(own);
    QTRY_COMPARE(m_sink->count("OnIndChairTransfer"), 1);
    QCOMPARE(m_sink->last("OnIndChairTransfer").ints, (std::vector<long long>{kConf, own, own}));
    // As chair, this terminal now gets terminal 7's request as OnReqAssistVideoProxy; granting it
    // yields a second On notice naming 7.
    H::remoteShareRequest(7);
    QTRY_COMPARE(m_sink->count("OnReqAssistVideoProxy"), 1);
    QCOMPARE(m_client->RspAssistVideoProxy(kConf, own, 7, true, ""), 1);
    QTRY_COMPARE(m_sink->count("OnIndAssistVideoOn"), 2);
    QCOMPARE(m_sink->last("OnIndAssistVideoOn").ints, (std::vector<long long>{kConf, own, 7}));

    // Own marks go to the others only; a remote mark arrives through the sink.
    QCOMPARE(m_client->IndSendAssistVideoLabel(kConf, own, 1, 2, 3, 0xff0000, 1, 10, 20, 30, 40,
                                               1920, 1080),
             1);
    H::Request mark;
    // Own marks are not echoed to the sink; the journaled request starts with own id, followed by
    // the call's remaining arguments in order.
    QVERIFY(H::waitForRequest(H::Op::IndSendAssistVideoLabel, 1, 1000, &mark));
    QCOMPARE(mark.ints,
             (std::vector<long long>{own, 1, 2, 3, 0xff0000, 1, 10, 20, 30, 40, 1920, 1080}));
    // inject runs the lambda on the callback thread against the client's sink, as a remote mark
    // would.
    QVERIFY(H::inject([own](ICALLSERVER::ICallServerInfoSink& s) {
        s.OnIndSendAssistVideolabel(kConf, own, 7, 1, 2, 5, 255, 0, 1, 2, 3, 4, 1280, 720);
    }));
    QVERIFY(H::waitIdle());
    QCOMPARE(m_sink->count("OnIndSendAssistVideolabel"), 1);

    // Bob leaves, then this terminal.
    H::removeTerminal(7, "bye");
    QTRY_COMPARE(m_sink->count("OnIndTerLeaveConf"), 1);
    QCOMPARE(m_sink->last("OnIndTerLeaveConf").texts, (std::vector<std::string>{"bye"}));
    QCOMPARE(m_client->ReqExitConf(kConf, own, "done"), 1);
    // Exit takes effect in the harness without waiting: own id is already 0 when the call returns.
    QCOMPARE(H::ownId(), 0);
    QCOMPARE(H::requestCount(H::Op::ReqExitConf), 1);
}

void tst_ICallServer::callbacksComeFromTheStandInThread()
{
    const int own = join();
    QVERIFY(own > 0);
    m_client->IndHandUp(kConf, own, true);
    QTRY_COMPARE(m_sink->count("OnIndNotifyTerHandUp"), 1);
    // A default id would mean no callback thread ever ran, so both checks are needed.
    const std::thread::id standIn = H::callbackThread();
    QVERIFY(standIn != std::thread::id());
    QVERIFY(standIn != std::this_thread::get_id());
    for (const auto& call : m_sink->calls())
        QVERIFY2(call.thread == standIn, call.name.c_str());
    // Requests, unlike callbacks, are journaled on the thread that called the client.
    for (const auto& request : H::journal())
        QVERIFY(request.callerThread == std::this_thread::get_id());
}

void tst_ICallServer::stateNoticesOnlyOnChange()
{
    const int own = join();
    QVERIFY(own > 0);
    QCOMPARE(H::chairId(), own); // the first joiner is chair
    addTerminal(12, "Carol");
    QTRY_COMPARE(m_sink->count("OnIndNewTerJoinConf"), 1);

    // Trace: hand up true, true, false gives two notices (first raise and lower), yet all three
    // requests are journaled.
    m_client->IndHandUp(kConf, own, true);
    m_client->IndHandUp(kConf, own, true);
    // The camera was on from join's last argument, so this gives no camera notice.
    m_client->IndOpenCamera(kConf, own); // joined with the camera on already
    // The second mute of 12 is a repeat and gives no second notice; the name below equals the
    // joined name, so it gives none either.
    m_client->ReqTerMute(kConf, own, 12);
    m_client->ReqTerMute(kConf, own, 12);
    m_client->ReqLockVideo(kConf, own, 12);
    m_client->ReqChangeName(kConf, own, "77:Alice:pic1");
    m_client->IndHandUp(kConf, own, false);
    QVERIFY(H::waitIdle());
    QCOMPARE(m_sink->count("OnIndNotifyTerHandUp"), 2);
    QCOMPARE(m_sink->count("OnIndTersOpenCamera"), 0);
    QCOMPARE(m_sink->count("OnIndTerMute"), 1);
    QCOMPARE(m_sink->last("OnIndTerMute").ints, (std::vector<long long>{kConf, own, own, 12}));
    QCOMPARE(m_sink->count("OnIndChairLock"), 1);
    QCOMPARE(m_sink->count("OnIndChangeName"), 0);
    QCOMPARE(H::requestCount(H::Op::IndHandUp), 3);
}

void tst_ICallServer::chairOnlyRequestsRefusedForOthers()
{
    addTerminal(3, "Chair");
    H::setChair(3);
    const int own = join();
    QVERIFY(own > 0);
    // With 3 as chair, each chair-only call returns 0 at once and nothing reaches the conference.
    QCOMPARE(m_client->ReqDropTerm(kConf, own, 3), 0);
    QCOMPARE(m_client->ReqChairTransfer(kConf, own, own), 0);
    QCOMPARE(m_client->ReqTerMute(kConf, own, 3), 0);
    QCOMPARE(m_client->ReqMuteAll(kConf, own, true), 0);
    QCOMPARE(m_client->ReqLockConf(kConf, own, true), 0);
    QCOMPARE(m_client->ReqChairEndConf(kConf, own), 0);
    QCOMPARE(m_client->ReqTerMute(kConf, own, own), 1); // oneself is allowed
    QVERIFY(H::waitIdle());
    QCOMPARE(m_sink->count("OnIndTerLeaveConf"), 0);
    QCOMPARE(m_sink->count("OnIndChairTransfer"), 0);
    QCOMPARE(m_sink->count("OnIndTerMute"), 1);
    QVERIFY(!H::conferenceLocked());
}

// Columns: scripted reply, expected return of ReqJoinConf, expected number of OnRspJoinConf, and
// whether the harness ends with an own id.
void tst_ICallServer::scriptedReplies_data()
{
    QTest::addColumn<int>("reply");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("answers");
    QTest::addColumn<bool>("ok");

    QTest::newRow("default joins") << int(H::Reply::Default) << 1 << 1 << true;
    QTest::newRow("fail answers not ok") << int(H::Reply::Fail) << 1 << 1 << false;
    QTest::newRow("refuse returns 0") << int(H::Reply::Refuse) << 0 << 0 << false;
    QTest::newRow("drop never answers") << int(H::Reply::Drop) << 1 << 0 << false;
}

void tst_ICallServer::scriptedReplies()
{
    QFETCH(int, reply);
    QFETCH(int, result);
    QFETCH(int, answers);
    QFETCH(bool, ok);
    // Scripts the next ReqJoinConf with no delay; "no room" is the text a Fail answer carries in
    // texts[1].
    H::script(H::Op::ReqJoinConf, static_cast<H::Reply>(reply), 0, "no room");
    QCOMPARE(m_client->InitStack(77, kRelays, 1, 0, ""), 1);
    QTRY_COMPARE(m_sink->count("OnInitStack"), 1);
    QCOMPARE(m_client->ReqJoinConf(kConf, "", "Alice", "77", false, false), result);
    QVERIFY(H::waitIdle());
    QCOMPARE(m_sink->count("OnRspJoinConf"), answers);
    QCOMPARE(H::ownId() != 0, ok);
    // Only the Fail row answers without joining; that answer carries id -1 and the scripted text.
    if (answers == 1 && !ok) {
        const auto answer = m_sink->last("OnRspJoinConf");
        QCOMPARE(answer.ints[2], -1LL);
        QCOMPARE(answer.texts[1], std::string("no room"));
    }
}

void tst_ICallServer::delayedAnswerComesAfterLaterNotice()
{
    // Delays the InitStack answer by 300 ms, so the notice injected after it must be delivered
    // first.
    H::script(H::Op::InitStack, H::Reply::Default, 300);
    QCOMPARE(m_client->InitStack(77, kRelays, 1, 0, ""), 1);
    QVERIFY(H::inject([](ICALLSERVER::ICallServerInfoSink& s) { s.OnNetStatus(1); }));
    QTRY_COMPARE(m_sink->count("OnInitStack"), 1);
    const auto calls = m_sink->calls();
    // Exactly these two callbacks, with the delayed answer last: delivery follows scheduled time,
    // not request order.
    QCOMPARE(calls.size(), size_t(2));
    QCOMPARE(calls[0].name, std::string("OnNetStatus"));
    QCOMPARE(calls[1].name, std::string("OnInitStack"));
}

void tst_ICallServer::requestsOutsideTheConferenceAreRefused()
{
    // Refused because InitStack has not run yet.
    QCOMPARE(m_client->ReqJoinConf(kConf, "", "A", "1", false, false), 0); // stack not up
    const int own = join();
    QVERIFY(own > 0);
    // A wrong conference, a foreign terminal id, a second join, reserved operations, a null
    // message and InitStack without relays each return 0.
    QCOMPARE(m_client->ReqConfTermList(kConf + 1, own), 0);
    QCOMPARE(m_client->IndHandUp(kConf, own + 5, true), 0);
    QCOMPARE(m_client->ReqJoinConf(kConf, "", "A", "1", false, false), 0); // already in
    QCOMPARE(m_client->ReservedOperation21(), 0);
    QCOMPARE(m_client->ReservedOperation26(), 0);
    const int targets[] = {4};
    QCOMPARE(m_client->ReqSendTextMsg(kConf, own, targets, 1, nullptr), 0);
    QCOMPARE(m_client->InitStack(1, nullptr, 0, 0, ""), 0);
}

void tst_ICallServer::deleteWaitsForRunningCallbackAndDropsPending()
{
    std::promise<void> started;
    std::atomic<bool> finished{false};
    std::atomic<bool> lateRan{false};
    QVERIFY(H::inject([&](ICALLSERVER::ICallServerInfoSink&) {
        started.set_value();
        QTest::qSleep(50);
        finished = true;
    }));
    QVERIFY(H::inject([&](ICALLSERVER::ICallServerInfoSink&) { lateRan = true; }, 60000));
    // Delete only after the first callback is running, so the delete overlaps it.
    started.get_future().wait();
    DeleteICallServer(m_client);
    m_client = nullptr;
    // The 50 ms sleep finished before delete returned, so delete waited; the 60 s callback never
    // ran, so it was dropped.
    QVERIFY(finished);
    QVERIFY(!lateRan);
    QVERIFY(!H::hasClient());
    // With the client gone, inject has nothing to deliver to and reports failure.
    QVERIFY(!H::inject([](ICALLSERVER::ICallServerInfoSink&) {}));
}

bool tst_ICallServer::writePeerIni(const QTemporaryDir& dir, const QByteArray& extraKeys)
{
    // Section and keys the simulated peer reads: id 90 and name "90:Test peer:", with CRLF endings
    // and extra keys appended.
    QFile ini(dir.filePath("vokengine.ini"));
    return ini.open(QIODevice::WriteOnly)
           && ini.write("[simpeer]\r\nenabled=1\r\nid=90\r\nname=90:Test peer:\r\n" + extraKeys)
                  > 0;
}

void tst_ICallServer::simulatedPeerJoinsAndProjects_data()
{
    QTest::addColumn<QByteArray>("delayLine");
    QTest::addColumn<int>("delayMs");
    // Without a delay key the peer acts after 500 ms; the second row sets 1200 ms.
    QTest::newRow("after the usual delay") << QByteArray() << 500;
    QTest::newRow("after the delay given") << QByteArray("delay=1200\r\n") << 1200;
}

void tst_ICallServer::simulatedPeerJoinsAndProjects()
{
    QFETCH(QByteArray, delayLine);
    QFETCH(int, delayMs);
    QTemporaryDir dir;
    QVERIFY(writePeerIni(dir, "project=1\r\n" + delayLine));
    QElapsedTimer clock;
    clock.start();
    const int own = join(QFile::encodeName(dir.path()).constData());
    QVERIFY(own > 0);
    QTRY_COMPARE(m_sink->count("OnIndAssistVideoOn"), 1);
    // The clock started before join, so the projection notice must not come before the configured
    // delay.
    QVERIFY2(clock.elapsed() >= delayMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_sink->last("OnIndNewTerJoinConf").ints,
             (std::vector<long long>{kConf, own, 90, 0, 0}));
    QCOMPARE(m_sink->last("OnIndNewTerJoinConf").texts,
             (std::vector<std::string>{"90:Test peer:"}));
    QCOMPARE(m_sink->last("OnIndAssistVideoOn").ints, (std::vector<long long>{kConf, own, 90}));
    QCOMPARE(H::sharerId(), 90);
    // This terminal joined first, so it stays chair although the peer shares.
    QCOMPARE(H::chairId(), own);
}

void tst_ICallServer::terminalListIsTheConferenceWhenTheAnswerLeaves()
{
    // The peer joins and projects 500 ms after the join; the list asked for at once is
    // answered after it: it holds the peer and names it the sharer, as the notices said.
    QTemporaryDir dir;
    QVERIFY(writePeerIni(dir, "project=1\r\n"));
    const int own = join(QFile::encodeName(dir.path()).constData());
    QVERIFY(own > 0);
    // The list answer is held 1500 ms so it leaves after the peer's 500 ms join and projection;
    // the fifth value, 0 in scriptedConference, now reads 90.
    H::script(H::Op::ReqConfTermList, H::Reply::Default, 1500);
    QCOMPARE(m_client->ReqConfTermList(kConf, own), 1);
    QTRY_COMPARE(m_sink->count("OnRspConfTermList"), 1);
    QCOMPARE(m_sink->count("OnIndAssistVideoOn"), 1);
    QCOMPARE(m_sink->last("OnRspConfTermList").ints,
             (std::vector<long long>{1, kConf, own, own, 90, 0, 2, own, 90}));
}

void tst_ICallServer::grantedShareStopsTheOtherSharerFirst()
{
    const int own = join();
    QVERIFY(own > 0);
    addTerminal(7, "Sharer");
    // This terminal is chair as first joiner, so its own share request is granted at once while 7
    // is sharing.
    H::remoteShareStart(7);
    QVERIFY(H::waitIdle());
    QCOMPARE(m_client->ReqSendAssistVideo(kConf, own), 1);
    QCOMPARE(m_client->IndSendAssistVideoOn(kConf, own), 1);
    QVERIFY(H::waitIdle());
    std::vector<std::string> shareCalls;
    for (const RecordingSink::Call& call : m_sink->calls()) {
        if (call.name.find("Assist") != std::string::npos)
            shareCalls.push_back(call.name + " " + std::to_string(call.ints.back()));
    }
    QCOMPARE(shareCalls, (std::vector<std::string>{"OnIndAssistVideoOn 7", "OnIndAssistVideoOff 7",
                                                   "OnRspSendAssistantVideo " + std::to_string(own),
                                                   "OnIndAssistVideoOn " + std::to_string(own)}));
    QCOMPARE(H::sharerId(), own);
}

void tst_ICallServer::anotherConferenceStartsWithoutTheLastOnesTerminals()
{
    addTerminal(7, "Chair");
    H::setChair(7);
    const int own = join();
    QVERIFY(own > 0);
    QCOMPARE(H::chairId(), 7);
    // ReqExitConf and ReqJoinConf take effect before returning, so chairId and ownId are checked
    // directly; InitStack is not repeated.
    QCOMPARE(m_client->ReqExitConf(kConf, own, ""), 1);
    // The same conference again: the chair is still there.
    QCOMPARE(m_client->ReqJoinConf(kConf, "", "Alice", "77", false, false), 1);
    QCOMPARE(H::chairId(), 7);
    const int again = H::ownId();
    QCOMPARE(m_client->ReqExitConf(kConf, again, ""), 1);
    // Another one: this terminal is alone in it, and its chair.
    QCOMPARE(m_client->ReqJoinConf(kConf + 1, "", "Alice", "77", false, false), 1);
    // In kConf + 1 only this terminal remains, so it becomes chair.
    QCOMPARE(H::chairId(), H::ownId());
    QCOMPARE(H::terminals().size(), size_t(1));
}

void tst_ICallServer::simulatedPeerFollowsOrdersAndRequestsAreWrittenDown()
{
    QTemporaryDir dir;
    QVERIFY(writePeerIni(dir, "journal=1\r\norders=1\r\n"));
    QFile orders(dir.filePath("simpeer-orders.txt"));
    // Unbuffered so each write lands in the file at once and the test controls where a partial
    // line ends.
    QVERIFY(orders.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // Orders written before the peer's terminal started are not for it.
    QVERIFY(orders.write("chair\n") > 0);
    const int own = join(QFile::encodeName(dir.path()).constData());
    QVERIFY(own > 0);
    QTRY_COMPARE(m_sink->count("OnIndNewTerJoinConf"), 1);

    // Bad lines are skipped; a line counts once it is whole.
    QVERIFY(orders.write("fly\nshare 3\nmark 1 2\nshare\nmark 1 1 4 255 1 10 20") > 0);
    QTRY_COMPARE(m_sink->count("OnIndAssistVideoOn"), 1);
    QCOMPARE(m_sink->last("OnIndAssistVideoOn").ints, (std::vector<long long>{kConf, own, 90}));
    // Completes the pending mark with CRLF, then transfers the chair to the peer and stops its
    // share.
    QVERIFY(orders.write(" 30 40 1920 1080\r\nchair\nunshare\n") > 0);
    QTRY_COMPARE(m_sink->count("OnIndAssistVideoOff"), 1);
    QCOMPARE(m_sink->count("OnIndChairTransfer"), 1);
    QCOMPARE(m_sink->last("OnIndChairTransfer").ints, (std::vector<long long>{kConf, own, 90}));
    QCOMPARE(H::chairId(), 90);
    QCOMPARE(m_sink->count("OnIndSendAssistVideolabel"), 1);
    // The mark notice carries conference, own id and 90, then the ten numbers of the order line.
    QCOMPARE(m_sink->last("OnIndSendAssistVideolabel").ints,
             (std::vector<long long>{kConf, own, 90, 1, 1, 4, 255, 1, 10, 20, 30, 40, 1920, 1080}));
    QCOMPARE(H::sharerId(), 0);

    QCOMPARE(m_client->IndHandUp(kConf, own, true), 1);
    QFile journal(dir.filePath("simpeer-calls.log"));
    QVERIFY(journal.open(QIODevice::ReadOnly));
    // The password "pw" and the names of the join stay out.
    QCOMPARE(journal.readAll(), QByteArray("ReqJoinConf 880011 0 1\nIndHandUp 880011 1 1 1\n"));
}

void tst_ICallServer::initStackKeepsCopiesOfTheRelayAddresses()
{
    char first[] = "10.1.1.1:5060";
    char second[] = "10.1.1.2:7000";
    const char* relays[] = {first, second};
    QCOMPARE(m_client->InitStack(5, relays, 2, 0x0A000009000013C4ULL, "/opt/base"), 1);
    // sizeof - 1 keeps the terminators, so both buffers stay valid strings after being
    // overwritten.
    std::memset(first, 'x', sizeof first - 1);
    std::memset(second, 'x', sizeof second - 1);
    H::Request init;
    QVERIFY(H::waitForRequest(H::Op::InitStack, 1, 1000, &init));
    // The 64-bit value is journaled unchanged, after terminal id 5 and relay count 2.
    QCOMPARE(init.ints, (std::vector<long long>{5, 2, 0x0A000009000013C4LL}));
    QCOMPARE(init.texts, (std::vector<std::string>{"10.1.1.1:5060", "10.1.1.2:7000", "/opt/base"}));
}

void tst_ICallServer::observerSeesRequestsInOrderUntilReset()
{
    std::mutex mutex;
    std::vector<std::string> seen;
    H::observeRequests([&](const H::Request& request) {
        std::lock_guard<std::mutex> lock(mutex);
        // Marks any request observed off the calling thread with " elsewhere", so a clean list
        // also proves the thread.
        const bool callerThread = request.callerThread == std::this_thread::get_id();
        seen.push_back(std::string(H::opName(request.op)) + (callerThread ? "" : " elsewhere"));
    });
    const int own = join();
    QVERIFY(own > 0);
    QCOMPARE(m_client->IndHandUp(kConf, own, true), 1);
    // reset drops the observer and restarts the journal: NetworkChanged is counted once but never
    // seen.
    H::reset();
    QCOMPARE(m_client->NetworkChanged(), 1);
    QCOMPARE(H::requestCount(H::Op::NetworkChanged), 1);
    // The observer may still run concurrently, so seen is read under the same mutex.
    std::lock_guard<std::mutex> lock(mutex);
    QCOMPARE(seen, (std::vector<std::string>{"InitStack", "ReqJoinConf", "IndHandUp"}));
}

QTEST_GUILESS_MAIN(tst_ICallServer)
#include "tst_ICallServer.moc"
