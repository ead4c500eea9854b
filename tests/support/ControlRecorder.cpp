/*
 * Turns each signal of a DovControl into one text line appended to a mutex-guarded list, so tests
 * can assert on the order and payloads of what the controller emitted. The constructor wires every
 * signal to a lambda that formats its arguments and calls add(). The readers copy the list under
 * the same lock, and waitFor() polls that copy while the event loop runs. Every connection uses
 * the recorder as its context, so it ends when the recorder is destroyed. Except for the two
 * direct ones, the lambdas run on the recorder's thread.
 */
#include "ControlRecorder.h"

#include "I420VideoFrame.h"

#include <QTest>

namespace {

// Joins the fields with '|', so {"401", "bad password"} becomes "401|bad password"; empty fields
// keep their slot, so two empty strings give "|".
QString joined(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(QLatin1Char('|'));
}

} // namespace

// Enum and int arguments appear as numbers, because unscoped enums promote to int in QString::arg,
// and bools appear as 1 or 0; a DovError of value 4 is recorded as "DovError 4".
ControlRecorder::ControlRecorder(DovControl* control)
{
    using C = DovControl;
    auto* c = control;
    // The two frame signals below use this direct connection: their lambdas run on the emitting
    // thread inside the emit, which is why add() takes a mutex, and their pointer arguments never
    // pass through a queue.
    const auto direct = Qt::DirectConnection;
    connect(c, &C::ConferenceStateChanged, this, [this](C::eConferenceState s) {
        add(QStringLiteral("ConferenceStateChanged %1").arg(s));
    });
    connect(c, &C::LoginStateChanged, this,
            [this](C::eLoginState s) { add(QStringLiteral("LoginStateChanged %1").arg(s)); });
    connect(c, &C::signal_DovError, this,
            [this](C::eDovError e) { add(QStringLiteral("DovError %1").arg(e)); });
    connect(c, &C::signal_DovTimeout, this,
            [this](RestfulConfig::eFuncType t) { add(QStringLiteral("DovTimeout %1").arg(t)); });
    connect(c, &C::signal_screenConfIdSuccessed, this, [this] { add("screenConfIdSuccessed"); });
    connect(c, &C::signal_tempUserSuccessed, this, [this] { add("tempUserSuccessed"); });
    connect(c, &C::signal_loginSuccessed, this, [this] { add("loginSuccessed"); });
    connect(c, &C::signal_loginFailed, this, [this](const QString& code, const QString& desc) {
        add("loginFailed " + joined({code, desc}));
    });
    connect(c, &C::signal_logoutSuccessed, this, [this] { add("logoutSuccessed"); });
    connect(c, &C::signal_endConferenceSuccesed, this, [this] { add("endConferenceSuccesed"); });
    connect(c, &C::signal_joinOnOtherTerminal, this, [this] { add("joinOnOtherTerminal"); });
    connect(c, &C::signal_openConferenceSuccessed, this,
            [this] { add("openConferenceSuccessed"); });
    connect(c, &C::signal_allTerminalMuted, this,
            [this](bool mute) { add(QStringLiteral("allTerminalMuted %1").arg(mute)); });
    connect(c, &C::signal_meetingError, this,
            [this](VokPaas::eMeetingError e) { add(QStringLiteral("meetingError %1").arg(e)); });
    connect(c, &C::signal_terminalListChanged, this,
            [this](const QMap<int, VokPaas::TerminalInfo>& map) {
                QStringList ids;
                // QMap::keys() comes back in ascending order, so keys 9, 2 and 5 give
                // "terminalListChanged 2,5,9"; an empty map leaves a trailing space after the
                // name.
                for (int id : map.keys())
                    ids << QString::number(id);
                add("terminalListChanged " + ids.join(','));
            });
    connect(c, &C::signal_terminalJoined, this, [this](const VokPaas::TerminalInfo& t) {
        add(QStringLiteral("terminalJoined %1 %2").arg(t.termId()).arg(t.nickName()));
    });
    connect(c, &C::signal_terminalLeft, this, [this](const VokPaas::TerminalInfo& t) {
        add(QStringLiteral("terminalLeft %1").arg(t.termId()));
    });
    connect(
        c, &C::signal_terminalStateChanged, this,
        [this](int id, VokPaas::eTerminalState s, const QVariant& v) {
            // The QVariant is written with toString(), which gives an empty string for types it
            // cannot convert, leaving the line ending in a space.
            add(QStringLiteral("terminalStateChanged %1 %2 %3").arg(id).arg(s).arg(v.toString()));
        });
    connect(c, &C::signal_exitConferenceSuccessed, this,
            [this] { add("exitConferenceSuccessed"); });
    connect(c, &C::signal_currentTerminalChanged, this, [this](int n, int o) {
        add(QStringLiteral("currentTerminalChanged %1 %2").arg(n).arg(o));
    });
    connect(c, &C::signal_masterChanged, this,
            [this](int n, int o) { add(QStringLiteral("masterChanged %1 %2").arg(n).arg(o)); });
    connect(c, &C::signal_projectorChanged, this,
            [this](int n, int o) { add(QStringLiteral("projectorChanged %1 %2").arg(n).arg(o)); });
    connect(c, &C::signal_projectingStateChanged, this,
            [this](VokPaas::eProjectingState n, VokPaas::eProjectingState o) {
                add(QStringLiteral("projectingStateChanged %1 %2").arg(n).arg(o));
            });
    connect(c, &C::signal_speakerChanged, this,
            [this](int n, int o) { add(QStringLiteral("speakerChanged %1 %2").arg(n).arg(o)); });
    connect(c, &C::signal_applyShareRecieved, this, [this](const VokPaas::TerminalInfo& t) {
        add(QStringLiteral("applyShareRecieved %1").arg(t.termId()));
    });
    connect(c, &C::signal_applyShareReply, this, [this](bool ok, const QString& reason) {
        add(QStringLiteral("applyShareReply %1 %2").arg(ok).arg(reason));
    });
    connect(c, &C::signal_shareFinished, this, [this] { add("shareFinished"); });
    connect(c, &C::signal_onCaptrueSuccessed, this,
            [this](const QImage&) { add("onCaptrueSuccessed"); });
    // Only the id and size are recorded; the plane pointers are ignored, so nothing is read from
    // the frame's memory.
    connect(
        c, &C::signal_shareDataRecieved, this,
        [this](int id, unsigned char*, unsigned char*, unsigned char*, int w, int h) {
            add(QStringLiteral("shareDataRecieved %1 %2x%3").arg(id).arg(w).arg(h));
        },
        direct);
    connect(
        c, &C::signal_shareFrameRecieved, this,
        [this](int id, webrtc::I420VideoFrame*) {
            add(QStringLiteral("shareFrameRecieved %1").arg(id));
        },
        direct);
    connect(c, &C::signal_screenDrawLabel, this, [this](const VokPaas::VokPaasMarkInfo& m) {
        add(QStringLiteral("screenDrawLabel %1 %2 %3")
                .arg(m.labelterId())
                .arg(m.operateType())
                .arg(m.lableType()));
    });
    connect(c, &C::signal_getVerifyCodesuccess, this,
            [this](const QString& code) { add("getVerifyCodesuccess " + code); });
    connect(c, &C::signal_getVerifyCodeFailed, this,
            [this](const QString& code, const QString& desc) {
                add("getVerifyCodeFailed " + joined({code, desc}));
            });
    connect(c, &C::signal_ResetPasswordSuccess, this, [this] { add("ResetPasswordSuccess"); });
    connect(c, &C::signal_ResetPasswordFailed, this,
            [this](const QString& desc) { add("ResetPasswordFailed " + desc); });
    connect(c, &C::signal_userInfoFailed, this, [this](const QString& code, const QString& desc) {
        add("userInfoFailed " + joined({code, desc}));
    });
    connect(c, &C::signal_userInfoSuccess, this, [this](const UserRegInfo& info) {
        // Four user fields in a fixed order, phone|nickName|email|pic; an empty field still holds
        // its slot, so assertions can match by position.
        add("userInfoSuccess " + joined({info.phone(), info.nickName(), info.email(), info.pic()}));
    });
    connect(c, &C::signal_updateUserInformationFailed, this,
            [this](const QString& code, const QString& desc) {
                add("updateUserInformationFailed " + joined({code, desc}));
            });
    connect(c, &C::signal_updateUserInformationSuccess, this,
            [this](const QString& token) { add("updateUserInformationSuccess " + token); });
    connect(c, &C::signal_updateScreenInformationFailed, this,
            [this](const QString& code, const QString& desc) {
                add("updateScreenInformationFailed " + joined({code, desc}));
            });
    connect(c, &C::signal_updateScreenInformationSuccess, this,
            [this](const QString& token) { add("updateScreenInformationSuccess " + token); });
    connect(c, &C::signal_userFeedbackFailed, this,
            [this](const QString& code, const QString& desc) {
                add("userFeedbackFailed " + joined({code, desc}));
            });
    connect(c, &C::signal_userFeedbackSuccess, this, [this] { add("userFeedbackSuccess"); });
    connect(c, &C::signal_updateTokenFailed, this,
            [this](const QString& code, const QString& desc) {
                add("updateTokenFailed " + joined({code, desc}));
            });
    connect(c, &C::signal_updateTokenSuccess, this, [this] { add("updateTokenSuccess"); });
    connect(c, &C::signal_screenInfoFailed, this, [this](const QString& code, const QString& desc) {
        add("screenInfoFailed " + joined({code, desc}));
    });
    connect(c, &C::signal_screenInfoSuccess, this,
            [this](const QString& name, const QString& pwd, const QString& confId) {
                add("screenInfoSuccess " + joined({name, pwd, confId}));
            });
    connect(c, &C::signal_screenlinkInfoSuccess, this,
            [this](const QString& name, const QString& pwd, const QString& confId) {
                add("screenlinkInfoSuccess " + joined({name, pwd, confId}));
            });
    connect(c, &C::signal_RegistUserSuccess, this, [this] { add("RegistUserSuccess"); });
    connect(c, &C::signal_RegistUserFailed, this, [this](const QString& code, const QString& desc) {
        add("RegistUserFailed " + joined({code, desc}));
    });
    connect(c, &C::signal_CheckVersionSuccess, this, [this](const VersionInfo& v) {
        add("CheckVersionSuccess "
            + joined(
                {v.versionNum(), v.downloadUrl(), v.updateLog(), v.releaseDate(), v.isForce()}));
    });
    connect(c, &C::signal_CheckVersionFailed, this,
            [this](const QString& code, const QString& desc) {
                add("CheckVersionFailed " + joined({code, desc}));
            });
    connect(c, &C::signal_shareStyleChanged, this,
            [this](bool paused) { add(QStringLiteral("shareStyleChanged %1").arg(paused)); });
    // Device names are comma-joined in the order given; an empty list leaves only the name and a
    // trailing space.
    connect(c, &C::signal_audioCaptureDevicesChanged, this, [this](const QStringList& list) {
        add("audioCaptureDevicesChanged " + list.join(','));
    });
    connect(c, &C::signal_currentAudioCaptureDeviceChanged, this,
            [this](const QString& device) { add("currentAudioCaptureDeviceChanged " + device); });
    connect(c, &C::signal_audioOutputDevicesChanged, this, [this](const QStringList& list) {
        add("audioOutputDevicesChanged " + list.join(','));
    });
    connect(c, &C::signal_currentAudioOutputDeviceChanged, this,
            [this](const QString& device) { add("currentAudioOutputDeviceChanged " + device); });
}

QStringList ControlRecorder::events() const
{
    // Returns a copy taken under the lock, so callers can iterate it while direct-connection
    // lambdas keep appending from other threads.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

QStringList ControlRecorder::events(const QString& prefix) const
{
    QStringList matching;
    // Filtering runs on the snapshot, outside the lock; lines added meanwhile are not seen by this
    // call.
    for (const QString& line : events()) {
        if (line.startsWith(prefix))
            matching << line;
    }
    return matching;
}

int ControlRecorder::count(const QString& line) const
{
    // Counts whole-line equality, not prefixes: count("masterChanged 3") does not match
    // "masterChanged 3 1".
    return events().count(line);
}

void ControlRecorder::clear()
{
    // A line added concurrently from a frame thread lands either before the clear, and is dropped,
    // or after it.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.clear();
}

bool ControlRecorder::waitFor(const QString& line, int timeoutMs) const
{
    // qWaitFor processes events between checks, so queued signals are delivered while waiting, and
    // each check copies the list again. Because count() matches exactly, the whole line must be
    // given. The result is false if it did not appear within timeoutMs.
    return QTest::qWaitFor([&] { return count(line) > 0; }, timeoutMs);
}

void ControlRecorder::add(const QString& line)
{
    // Every signal writes here; the lock keeps appends from frame threads and the recorder's
    // thread from interleaving inside the list.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events << line;
}
