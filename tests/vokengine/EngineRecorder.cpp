/*
 * Records engine callbacks as text lines of the form "slot:arg,arg" in one mutex-guarded list that
 * tests read back. makeTable builds a callback table whose entry for slot n turns its arguments
 * into text and passes them to record. The object's overrides each go through forward to the
 * matching table entry, with a thread-local flag set so that record files the line under
 * kObjectSlot + n. Tests read the list through calls, count and last, and can attach a hook that
 * runs after a table slot records; reset clears the lines and the hooks.
 */
#include "EngineRecorder.h"

#include <QMap>

#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex g_mutex;                     // std::mutex: visible to the thread sanitizer
thread_local bool t_fromObject = false; // the object forwards to the table's recorders
std::vector<std::string> g_calls;       // plain C++ storage, fully visible to the thread sanitizer
// Hooks keyed by plain table slot number, guarded by g_mutex together with g_calls.
QMap<int, void (*)()> g_hooks;

// A bool argument widens to long long here, so ok and mute flags record as "1" or "0".
QString n(long long value)
{
    return QString::number(value);
}
// A null text records as the word "null", which keeps it apart from an empty string, which records
// as nothing between the commas.
QString s(const char* text)
{
    return text != nullptr ? QString::fromUtf8(text) : QStringLiteral("null");
}

// Packs one terminal into a single argument as termId|name|isMuted|isCameraOn|isHandUp, so a term
// list stays one comma-separated line. info is dereferenced directly.
QString term(const _VokTermInfo* info)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(info->termId)
        .arg(QString::fromUtf8(info->name))
        .arg(info->isMuted)
        .arg(info->isCameraOn)
        .arg(info->isHandUp);
}

_VOKENGINE_CALLBACK makeTable()
{
    // Value-initialised, so any slot this function does not assign stays empty.
    _VOKENGINE_CALLBACK t{};
    t.onInitMC = [](bool ok) { EngineRecorder::record(0, {n(ok)}); };
    t.onUnInitMC = [](bool ok) { EngineRecorder::record(1, {n(ok)}); };
    t.onRspJoinConf = [](bool ok, const char* r, int id) {
        EngineRecorder::record(2, {n(ok), s(r), n(id)});
    };
    t.onExitConf = [](const char* r) { EngineRecorder::record(3, {s(r)}); };
    t.onRspConfTermList = [](bool ok, uint64_t c, int own, int chair, int dual, int extra,
                             _VokTermInfo** list, int count, const char* text) {
        QStringList args{
            n(ok),  n(static_cast<long long>(c)), n(own), n(chair), n(dual), n(extra), n(count),
            s(text)};
        // Each of the count terminals becomes one more argument after the eight fixed ones, so a
        // list of two gives ten arguments in all.
        for (int i = 0; i < count; ++i)
            args << term(list[i]);
        EngineRecorder::record(4, args);
    };
    t.onRspSendDualVideo = [](bool ok, uint64_t c, int id, const char* r) {
        EngineRecorder::record(5, {n(ok), n(static_cast<long long>(c)), n(id), s(r)});
    };
    t.onRecvDualVideoOpen = [](uint64_t, int a, int b) { EngineRecorder::record(6, {n(a), n(b)}); };
    t.onRecvDualVideoClose = [](uint64_t, int a) { EngineRecorder::record(7, {n(a)}); };
    t.onStartSendVideoNotify = [](uint64_t, int a, int b) {
        EngineRecorder::record(8, {n(a), n(b)});
    };
    t.onStopSendVideoNotify = [](uint64_t, int a) { EngineRecorder::record(9, {n(a)}); };
    t.onNewTermJoin = [](uint64_t, int a, const _VokTermInfo* i) {
        EngineRecorder::record(10, {n(a), term(i)});
    };
    t.onTermLeave = [](uint64_t, int a, const char* r, int id) {
        EngineRecorder::record(11, {n(a), s(r), n(id)});
    };
    t.onTermHandUp = [](uint64_t, int a, int id, bool up) {
        EngineRecorder::record(12, {n(a), n(id), n(up)});
    };
    t.onMasterTransfer = [](uint64_t, int a, int id) { EngineRecorder::record(13, {n(a), n(id)}); };
    t.onTermAudioRecMute = [](uint64_t, int a, int b, int id) {
        EngineRecorder::record(14, {n(a), n(b), n(id)});
    };
    t.onTermAudioRecUnMute = [](uint64_t, int a, int b, int id) {
        EngineRecorder::record(15, {n(a), n(b), n(id)});
    };
    t.onTermChangeName = [](uint64_t, int a, int id, const char* name) {
        EngineRecorder::record(16, {n(a), n(id), s(name)});
    };
    t.onDualVideoOn = [](uint64_t, int a, int b) { EngineRecorder::record(17, {n(a), n(b)}); };
    t.onLockVideo = [](uint64_t, int a, int b) { EngineRecorder::record(18, {n(a), n(b)}); };
    t.onUnLockVideo = [](uint64_t, int a, int b) { EngineRecorder::record(19, {n(a), n(b)}); };
    t.onOpenCamera = [](uint64_t, int a, int b) { EngineRecorder::record(20, {n(a), n(b)}); };
    t.onCloseCamera = [](uint64_t, int a, int b) { EngineRecorder::record(21, {n(a), n(b)}); };
    t.onOtherTerChangeHighVideoSts = [](uint64_t, int a, int b, bool on) {
        EngineRecorder::record(22, {n(a), n(b), n(on)});
    };
    t.onRenderCallBack = [](int id, int flag, unsigned char* y, unsigned char*, unsigned char*,
                            int w, int h) {
        // Only the first luma byte is kept as a sample of the frame, or -1 when no Y plane is
        // passed. The U and V planes are ignored.
        EngineRecorder::record(23, {n(id), n(flag), n(w), n(h), n(y != nullptr ? y[0] : -1)});
    };
    t.onChairEndConf = [](uint64_t, int a, int b, const char* r) {
        EngineRecorder::record(24, {n(a), n(b), s(r)});
    };
    t.OnStackConnError = [](_StackConnErrType type) { EngineRecorder::record(25, {n(type)}); };
    t.OnRelayServerCrash = [](int code) { EngineRecorder::record(26, {n(code)}); };
    t.onScreenDrawLabel = [](uint64_t, int a, ScreenLableAttr* l) {
        EngineRecorder::record(27, {n(a), n(l->labelterId), n(l->operateType), n(l->lableColor),
                                    n(l->leftupPoints_x), n(l->resolution_y)});
    };
    t.onScreenLabelClear = [](uint64_t, int a, int b) { EngineRecorder::record(28, {n(a), n(b)}); };
    t.onTextMessage = [](uint64_t, int a, const char* text, int length) {
        // Converts exactly length bytes, so the message text needs no terminating zero.
        EngineRecorder::record(29, {n(a), QString::fromUtf8(text, length), n(length)});
    };
    t.onReqDualVideoProxy = [](uint64_t, int a, int id) {
        EngineRecorder::record(30, {n(a), n(id)});
    };
    t.onMuteAudioAllTermNotify = [](uint64_t, int a, bool mute) {
        EngineRecorder::record(31, {n(a), n(mute)});
    };
    t.onOtherTermRunningStatus = [](uint64_t, int a, int id, int type, int value,
                                    const char* text) {
        EngineRecorder::record(32, {n(a), n(id), n(type), n(value), s(text)});
    };
    return t;
}

// Runs one of the table's recorders on behalf of the object.
template <typename Slot, typename... Args> void forward(Slot slot, Args... args)
{
    // The flag is thread-local. Only a record call made on this thread while the flag is set gets
    // the object offset, so a table call arriving on another engine thread at the same time still
    // records under its plain slot.
    t_fromObject = true;
    (EngineRecorder::table()->*slot)(args...);
    t_fromObject = false;
}

using CB = _VOKENGINE_CALLBACK;

// Implements the callback interface by forwarding each operation to the same-named table entry, so
// both styles of callback produce identical argument text and differ only in slot number.
class RecordingObject : public IVokengineCallback
{
public:
    void onInitMC(bool a) override { forward(&CB::onInitMC, a); }
    void onUnInitMC(bool a) override { forward(&CB::onUnInitMC, a); }
    void onRspJoinConf(bool a, const char* b, int c) override
    {
        forward(&CB::onRspJoinConf, a, b, c);
    }
    void onExitConf(const char* a) override { forward(&CB::onExitConf, a); }
    void onRspConfTermList(bool a, uint64_t b, int c, int d, int e, int f, _VokTermInfo** g, int h,
                           const char* i) override
    {
        forward(&CB::onRspConfTermList, a, b, c, d, e, f, g, h, i);
    }
    void onRspSendDualVideo(bool a, uint64_t b, int c, const char* d) override
    {
        forward(&CB::onRspSendDualVideo, a, b, c, d);
    }
    void onRecvDualVideoOpen(uint64_t a, int b, int c) override
    {
        forward(&CB::onRecvDualVideoOpen, a, b, c);
    }
    void onRecvDualVideoClose(uint64_t a, int b) override
    {
        forward(&CB::onRecvDualVideoClose, a, b);
    }
    void onStartSendVideoNotify(uint64_t a, int b, int c) override
    {
        forward(&CB::onStartSendVideoNotify, a, b, c);
    }
    void onStopSendVideoNotify(uint64_t a, int b) override
    {
        forward(&CB::onStopSendVideoNotify, a, b);
    }
    void onNewTermJoin(uint64_t a, int b, const _VokTermInfo* c) override
    {
        forward(&CB::onNewTermJoin, a, b, c);
    }
    void onTermLeave(uint64_t a, int b, const char* c, int d) override
    {
        forward(&CB::onTermLeave, a, b, c, d);
    }
    void onTermHandUp(uint64_t a, int b, int c, bool d) override
    {
        forward(&CB::onTermHandUp, a, b, c, d);
    }
    void onMasterTransfer(uint64_t a, int b, int c) override
    {
        forward(&CB::onMasterTransfer, a, b, c);
    }
    void onTermAudioRecMute(uint64_t a, int b, int c, int d) override
    {
        forward(&CB::onTermAudioRecMute, a, b, c, d);
    }
    void onTermAudioRecUnMute(uint64_t a, int b, int c, int d) override
    {
        forward(&CB::onTermAudioRecUnMute, a, b, c, d);
    }
    void onTermChangeName(uint64_t a, int b, int c, const char* d) override
    {
        forward(&CB::onTermChangeName, a, b, c, d);
    }
    void onDualVideoOn(uint64_t a, int b, int c) override { forward(&CB::onDualVideoOn, a, b, c); }
    void onLockVideo(uint64_t a, int b, int c) override { forward(&CB::onLockVideo, a, b, c); }
    void onUnLockVideo(uint64_t a, int b, int c) override { forward(&CB::onUnLockVideo, a, b, c); }
    void onOpenCamera(uint64_t a, int b, int c) override { forward(&CB::onOpenCamera, a, b, c); }
    void onCloseCamera(uint64_t a, int b, int c) override { forward(&CB::onCloseCamera, a, b, c); }
    void onOtherTerChangeHighVideoSts(uint64_t a, int b, int c, bool d) override
    {
        forward(&CB::onOtherTerChangeHighVideoSts, a, b, c, d);
    }
    void onRenderCallBack(int a, int b, unsigned char* c, unsigned char* d, unsigned char* e, int f,
                          int g) override
    {
        forward(&CB::onRenderCallBack, a, b, c, d, e, f, g);
    }
    void onChairEndConf(uint64_t a, int b, int c, const char* d) override
    {
        forward(&CB::onChairEndConf, a, b, c, d);
    }
    void OnStackConnError(_StackConnErrType a) override { forward(&CB::OnStackConnError, a); }
};

} // namespace

IVokengineCallback* EngineRecorder::object()
{
    // A function-local static, built once on first use, thread-safely by the language rules; every
    // caller gets the same object.
    static RecordingObject object;
    return &object;
}

_VOKENGINE_CALLBACK* EngineRecorder::table()
{
    // Built once from makeTable and shared. Callers that copy it, such as a benchmark adding its
    // own counters, start from the recording entries.
    static _VOKENGINE_CALLBACK t = makeTable();
    return &t;
}

void EngineRecorder::reset()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Hooks are cleared too, so one test's hook cannot fire during the next.
    g_calls.clear();
    g_hooks.clear();
}

QStringList EngineRecorder::calls()
{
    std::vector<std::string> copy;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Copies under the lock and converts to QString afterwards, so engine threads that are
        // recording wait only for the vector copy.
        copy = g_calls;
    }
    QStringList result;
    for (const std::string& call : copy)
        result << QString::fromStdString(call);
    return result;
}

int EngineRecorder::count(int slot)
{
    // The colon keeps slots apart. For slot 5 the prefix "5:" does not match "15:..." or
    // "105:...", because those lines start with "1".
    const QString prefix = QString::number(slot) + QLatin1Char(':');
    int result = 0;
    for (const QString& call : calls())
        result += call.startsWith(prefix) ? 1 : 0;
    return result;
}

QString EngineRecorder::last(int slot)
{
    const QString prefix = QString::number(slot) + QLatin1Char(':');
    const QStringList all = calls();
    // Walks backwards so the first match is the most recent call. An empty QString means the slot
    // never fired.
    for (int i = all.size() - 1; i >= 0; --i) {
        if (all[i].startsWith(prefix))
            return all[i];
    }
    return {};
}

void EngineRecorder::setHook(int slot, void (*hook)())
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Replaces any earlier hook for the slot. Storing nullptr leaves the slot without a hook,
    // because record skips null.
    g_hooks[slot] = hook;
}

void EngineRecorder::record(int slot, const QStringList& args)
{
    void (*hook)() = nullptr;
    // For example, the object's onExitConf reaches table slot 3 with the flag set, so the line is
    // stored as "103:reason".
    const int recorded = t_fromObject ? kObjectSlot + slot : slot;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_calls.push_back(
            (QString::number(recorded) + QLatin1Char(':') + args.join(QLatin1Char(',')))
                .toStdString());
        // Hooks fire only for direct table calls; a line recorded through the object never runs
        // the hook of its base slot.
        if (!t_fromObject)
            hook = g_hooks.value(slot, nullptr);
    }
    // Runs after the lock is released. A hook that calls calls(), count() or record() would
    // otherwise try to lock the non-recursive g_mutex a second time on the same thread.
    if (hook != nullptr)
        hook();
}
