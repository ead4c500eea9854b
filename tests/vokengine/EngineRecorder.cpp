#include "EngineRecorder.h"

#include <QMap>

#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex g_mutex; // std::mutex: visible to the thread sanitizer
std::vector<std::string> g_calls; // plain C++ storage, fully visible to the thread sanitizer
QMap<int, void (*)()> g_hooks;

QString n(long long value) { return QString::number(value); }
QString s(const char* text) { return text != nullptr ? QString::fromUtf8(text) : QStringLiteral("null"); }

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
    _VOKENGINE_CALLBACK t{};
    t.onInitMC = [](bool ok) { EngineRecorder::record(0, {n(ok)}); };
    t.onUnInitMC = [](bool ok) { EngineRecorder::record(1, {n(ok)}); };
    t.onRspJoinConf = [](bool ok, const char* r, int id) { EngineRecorder::record(2, {n(ok), s(r), n(id)}); };
    t.onExitConf = [](const char* r) { EngineRecorder::record(3, {s(r)}); };
    t.onRspConfTermList = [](bool ok, uint64_t c, int own, int chair, int dual, int extra,
                             _VokTermInfo** list, int count, const char* text) {
        QStringList args{n(ok), n(static_cast<long long>(c)), n(own), n(chair), n(dual), n(extra), n(count), s(text)};
        for (int i = 0; i < count; ++i)
            args << term(list[i]);
        EngineRecorder::record(4, args);
    };
    t.onRspSendDualVideo = [](bool ok, uint64_t c, int id, const char* r) {
        EngineRecorder::record(5, {n(ok), n(static_cast<long long>(c)), n(id), s(r)});
    };
    t.onRecvDualVideoOpen = [](uint64_t, int a, int b) { EngineRecorder::record(6, {n(a), n(b)}); };
    t.onRecvDualVideoClose = [](uint64_t, int a) { EngineRecorder::record(7, {n(a)}); };
    t.onStartSendVideoNotify = [](uint64_t, int a, int b) { EngineRecorder::record(8, {n(a), n(b)}); };
    t.onStopSendVideoNotify = [](uint64_t, int a) { EngineRecorder::record(9, {n(a)}); };
    t.onNewTermJoin = [](uint64_t, int a, const _VokTermInfo* i) { EngineRecorder::record(10, {n(a), term(i)}); };
    t.onTermLeave = [](uint64_t, int a, const char* r, int id) { EngineRecorder::record(11, {n(a), s(r), n(id)}); };
    t.onTermHandUp = [](uint64_t, int a, int id, bool up) { EngineRecorder::record(12, {n(a), n(id), n(up)}); };
    t.onMasterTransfer = [](uint64_t, int a, int id) { EngineRecorder::record(13, {n(a), n(id)}); };
    t.onTermAudioRecMute = [](uint64_t, int a, int b, int id) { EngineRecorder::record(14, {n(a), n(b), n(id)}); };
    t.onTermAudioRecUnMute = [](uint64_t, int a, int b, int id) { EngineRecorder::record(15, {n(a), n(b), n(id)}); };
    t.onTermChangeName = [](uint64_t, int a, int id, const char* name) { EngineRecorder::record(16, {n(a), n(id), s(name)}); };
    t.onDualVideoOn = [](uint64_t, int a, int b) { EngineRecorder::record(17, {n(a), n(b)}); };
    t.onLockVideo = [](uint64_t, int a, int b) { EngineRecorder::record(18, {n(a), n(b)}); };
    t.onUnLockVideo = [](uint64_t, int a, int b) { EngineRecorder::record(19, {n(a), n(b)}); };
    t.onOpenCamera = [](uint64_t, int a, int b) { EngineRecorder::record(20, {n(a), n(b)}); };
    t.onCloseCamera = [](uint64_t, int a, int b) { EngineRecorder::record(21, {n(a), n(b)}); };
    t.onOtherTerChangeHighVideoSts = [](uint64_t, int a, int b, bool on) { EngineRecorder::record(22, {n(a), n(b), n(on)}); };
    t.onRenderCallBack = [](int id, int flag, unsigned char* y, unsigned char*, unsigned char*, int w, int h) {
        EngineRecorder::record(23, {n(id), n(flag), n(w), n(h), n(y != nullptr ? y[0] : -1)});
    };
    t.onChairEndConf = [](uint64_t, int a, int b, const char* r) { EngineRecorder::record(24, {n(a), n(b), s(r)}); };
    t.OnStackConnError = [](_StackConnErrType type) { EngineRecorder::record(25, {n(type)}); };
    t.OnRelayServerCrash = [](int code) { EngineRecorder::record(26, {n(code)}); };
    t.onScreenDrawLabel = [](uint64_t, int a, ScreenLableAttr* l) {
        EngineRecorder::record(27, {n(a), n(l->labelterId), n(l->operateType), n(l->lableColor),
                                    n(l->leftupPoints_x), n(l->resolution_y)});
    };
    t.onScreenLabelClear = [](uint64_t, int a, int b) { EngineRecorder::record(28, {n(a), n(b)}); };
    t.onTextMessage = [](uint64_t, int a, const char* text, int length) {
        EngineRecorder::record(29, {n(a), QString::fromUtf8(text, length), n(length)});
    };
    t.onReqDualVideoProxy = [](uint64_t, int a, int id) { EngineRecorder::record(30, {n(a), n(id)}); };
    t.onMuteAudioAllTermNotify = [](uint64_t, int a, bool mute) { EngineRecorder::record(31, {n(a), n(mute)}); };
    t.onOtherTermRunningStatus = [](uint64_t, int a, int id, int type, int value, const char* text) {
        EngineRecorder::record(32, {n(a), n(id), n(type), n(value), s(text)});
    };
    return t;
}

} // namespace

_VOKENGINE_CALLBACK* EngineRecorder::table()
{
    static _VOKENGINE_CALLBACK t = makeTable();
    return &t;
}

void EngineRecorder::reset()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.clear();
    g_hooks.clear();
}

QStringList EngineRecorder::calls()
{
    std::vector<std::string> copy;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        copy = g_calls;
    }
    QStringList result;
    for (const std::string& call : copy)
        result << QString::fromStdString(call);
    return result;
}

int EngineRecorder::count(int slot)
{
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
    for (int i = all.size() - 1; i >= 0; --i) {
        if (all[i].startsWith(prefix))
            return all[i];
    }
    return {};
}

void EngineRecorder::setHook(int slot, void (*hook)())
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_hooks[slot] = hook;
}

void EngineRecorder::record(int slot, const QStringList& args)
{
    void (*hook)() = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_calls.push_back(
            (QString::number(slot) + QLatin1Char(':') + args.join(QLatin1Char(','))).toStdString());
        hook = g_hooks.value(slot, nullptr);
    }
    if (hook != nullptr)
        hook();
}
