// Call-signalling notices, delivered from the stand-in's thread as a real server's would
// arrive, to an engine in a conference. Names, texts, lists and address counts come from
// the input. What reaches the application is bounded: terminal names end inside their
// 128-byte field, a list holds no more terminals than were sent, texts keep their length,
// and the media core never gets more P2P addresses than it holds.
#include "CallServerHarness.h"
#include "EngineRecorder.h"
#include "FuzzInput.h"
#include "MedaloHarness.h"
#include "VokEngine.h"
#include "VokEngineCore.h"

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

using Sink = ICALLSERVER::ICallServerInfoSink;

namespace {

// Conference every notice names unless its kind byte has the top bit set, in which case the
// conference comes from the input and may differ from the one joined.
const uint64_t kConf = 7700042;
const int kMaxTextLength = 65535;
// Largest terminal count that any list notice in this run passed on; the callback reads it on the
// engine's thread, so it is atomic, and each run resets it to zero. Being a maximum, a short list
// is checked against the longest list sent in the same run.
std::atomic<int> g_sentListLength{0};

// Polls up to 5000 times with a 1 ms sleep between tries, so it gives up after at least about five
// seconds; returns true as soon as done() holds.
bool waitFor(const std::function<bool()>& done)
{
    for (int i = 0; i < 5000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void checkName(const char* name)
{
    // memchr over the field's full size fails a name whose 128 bytes hold no terminator at all.
    FUZZ_CHECK(std::memchr(name, 0, sizeof(_VokTermInfo::name)) != nullptr,
               "a terminal name ends inside its field");
}

_VOKENGINE_CALLBACK* checkingTable()
{
    // Built once from the recorder's table so other callbacks still record; static so the pointer
    // handed to VokEngine_Init stays valid for as long as the engine keeps it.
    static _VOKENGINE_CALLBACK table = [] {
        _VOKENGINE_CALLBACK t = *EngineRecorder::table();
        t.onRspConfTermList = [](bool, uint64_t, int, int, int, int, _VokTermInfo** list, int count,
                                 const char* text) {
            FUZZ_CHECK(count >= 0 && count <= g_sentListLength, "no more terminals than sent");
            for (int i = 0; i < count; ++i)
                checkName(list[i]->name);
            // A null text is accepted; only a present one must be bounded.
            FUZZ_CHECK(!text || std::strlen(text) <= kMaxTextLength, "a bounded text");
        };
        t.onNewTermJoin = [](uint64_t, int, const _VokTermInfo* term) { checkName(term->name); };
        t.onTermChangeName = [](uint64_t, int, int, const char* name) {
            FUZZ_CHECK(name && std::strlen(name) <= kMaxTextLength, "a bounded name");
        };
        t.onTextMessage = [](uint64_t, int, const char* text, int length) {
            // Comparing strlen with length catches a length that disagrees with where the
            // terminator sits, in either direction.
            FUZZ_CHECK(text && length >= 0 && length <= kMaxTextLength
                           && std::strlen(text) == size_t(length),
                       "a text message keeps its length");
        };
        t.onScreenDrawLabel = [](uint64_t, int, ScreenLableAttr* attr) {
            FUZZ_CHECK(attr != nullptr, "a mark record");
        };
        return t;
    }();
    return &table;
}

bool enterConference()
{
    static QTemporaryDir base;
    VokEngineCore::setBaseFolderOverride(base.path().toStdString());
    CallServerHarness::reset();
    MedaloHarness::reset();
    const char* relays[] = {"10.0.0.1:5000"};
    if (VokEngine_Init(checkingTable(), false, nullptr) != 0
        || VokEngine_InitMC(relays, 1, 42, 0) != 0
        || !waitFor([] { return VokEngineCore::instance().status == GSTATUS_IDLE; }))
        return false;
    return VokEngine_ReqJoinConf(kConf, "", "me", 42, 0, false, true) == 0
           && waitFor([] { return VokEngineCore::instance().status == GSTATUS_INCONF; });
}

// Returns once the worker has handled everything delivered so far.
bool drain()
{
    VokEngineCore& core = VokEngineCore::instance();
    if (!CallServerHarness::waitIdle()
        || !waitFor([&core] { return core.userQueue().isEmpty() && core.scmQueue().isEmpty(); }))
        return false;
    // Taking the engine lock once and dropping it means drain returns only after a worker holding
    // that lock for an item already taken off a queue has let go.
    EngineLock pass(core);
    return true;
}

using Notice = std::function<void(Sink&)>;

Notice noticeFrom(FuzzInput& input, int own)
{
    // The low four bits pick the case (15 falls to default); bit 0x80 makes the conference come
    // from the input. The notice's values are all read here on the fuzzing thread, and the
    // returned closure only replays its captured copies on the sink.
    const uint8_t kind = input.byte();
    const uint64_t conf = kind & 0x80 ? uint64_t(input.integer()) : kConf;
    const int id = input.byte() % 16;
    switch (kind % 16) {
    case 0: {
        const int count = input.byte() % 20;
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(input.text(1000));
        // A set low bit passes the whole list; otherwise a second byte gives 0 to 20, which may
        // exceed count and is cut by the min below. With count 3 and claimed 17, three entries are
        // passed and g_sentListLength becomes at least 3.
        const int claimed = input.byte() & 1 ? count : input.byte() % 21;
        g_sentListLength = std::max(g_sentListLength.load(), std::min(count, claimed));
        return [=](Sink& s) {
            // Built inside the closure so each entry's name points into the closure's own copied
            // strings, which live while the notice is delivered.
            std::vector<ICALLSERVER::TermEntry> list;
            for (int i = 0; i < count; ++i)
                list.push_back({i + 1, names[size_t(i)].c_str(), bool(i & 1), true, false});
            s.OnRspConfTermList(true, conf, own, id, 0, 0, list.data(), std::min(count, claimed),
                                "list");
        };
    }
    case 1: {
        const std::string name = input.text(1000);
        return [=](Sink& s) { s.OnIndNewTerJoinConf(conf, own, name.c_str(), id, true, false); };
    }
    case 2: {
        const std::string name = input.text(1000);
        return [=](Sink& s) { s.OnIndChangeName(conf, own, id, name.c_str()); };
    }
    case 3: {
        const std::string text = input.text(1000);
        return [=](Sink& s) { s.IndTextMsgToTers(conf, id, text.c_str()); };
    }
    case 4: {
        const std::string reason = input.text();
        return [=](Sink& s) { s.OnIndTerLeaveConf(conf, own, reason.c_str(), id); };
    }
    case 5: {
        const int nat = input.byte();
        // Ranges from -2 to 21, so negative counts are delivered too; the vector holds max(count,
        // 0) + 1 entries, so data() is never null and covers every counted address. A byte of 0
        // gives -2 and a one-entry vector.
        const int count = int(input.byte() % 24) - 2;
        return [=](Sink& s) {
            std::vector<ICALLSERVER::NetAddr> locals(size_t(std::max(count, 0)) + 1);
            for (size_t i = 0; i < locals.size(); ++i)
                locals[i] = {int32_t(0x0a000001 + i), uint16_t(4000 + i)};
            s.OnIndP2PInfoToTer(conf, own, id, nat, {0x01020304, 999}, locals.data(), count);
        };
    }
    case 6: {
        int v[8];
        for (int& value : v)
            value = input.integer();
        return [=](Sink& s) {
            // v[0] & 7 keeps the fourth argument within 0 to 7; v[0] to v[2] are reused for the
            // last three arguments.
            s.OnIndSendAssistVideolabel(conf, own, id, v[0] & 7, v[1], v[2], v[3], v[4], v[5], v[6],
                                        v[7], v[0], v[1], v[2]);
        };
    }
    case 7: {
        const std::string text = input.text();
        const int a = input.integer();
        const int b = input.integer();
        return [=](Sink& s) { s.OnIndTermStatusToTerm(conf, own, id, a, b, text.c_str()); };
    }
    case 8:
        return [=](Sink& s) { s.OnIndAssistVideoOn(conf, own, id); };
    case 9:
        return [=](Sink& s) { s.OnIndAssistVideoOff(conf, own, id); };
    case 10:
        return [=](Sink& s) { s.OnIndChairTransfer(conf, own, id); };
    case 11:
        return [=](Sink& s) { s.OnIndTerMute(conf, own, id, own); };
    case 12:
        return [=](Sink& s) { s.OnReqAssistVideoProxy(conf, own, id); };
    case 13: {
        const std::string reason = input.text();
        return [=](Sink& s) { s.OnIndChairEndConf(conf, own, id, reason.c_str()); };
    }
    case 14: {
        const std::string address = input.text();
        return [=](Sink& s) {
            s.OnCmdReOpenMediaPort(address.c_str(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        };
    }
    default:
        return [=](Sink& s) { s.OnIndSendLimits(conf, id, own); };
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VokEngineCore& core = VokEngineCore::instance();
    // A conference is joined only when the engine is not in one, so runs normally reuse it; uninit
    // first clears an engine left half-started.
    if (core.status != GSTATUS_INCONF) {
        VokEngine_Uninit();
        FUZZ_CHECK(enterConference(), "the engine joins the stand-in's conference");
    }
    EngineRecorder::reset();
    g_sentListLength = 0;
    // Read after any join, since joining sets the engine's own terminal id.
    const int own = core.ownTermId;

    FuzzInput input(data, size);
    std::vector<Notice> notices;
    // At most eight notices per run; input.atEnd() stops the loop earlier for short inputs.
    while (!input.atEnd() && notices.size() < 8)
        notices.push_back(noticeFrom(input, own));
    FUZZ_CHECK(CallServerHarness::inject([notices](Sink& sink) {
                   for (const Notice& notice : notices)
                       notice(sink);
               }),
               "the stand-in delivers");
    FUZZ_CHECK(drain(), "the engine handles every notice");
    // Checked only after drain, so every P2P notice of this run has been passed on to the media
    // core.
    const int addresses = MedaloHarness::state().peerAddress.count;
    FUZZ_CHECK(addresses >= 0 && addresses <= MEDIA_P2P_MAX_LOCALS,
               "no more P2P addresses than the media core holds");
    return 0;
}
