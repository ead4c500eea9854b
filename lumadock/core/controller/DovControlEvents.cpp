// The meeting SDK's events that the controller only passes on as its signals, and the
// frames it hands to the windows' frame sinks.

#include "controller/DovControl.h"
#include "controller/DovFrameSink.h"

#include "VokLogManage.h"

#include <algorithm>

// Every SDK callback in this file is re-emitted unchanged as the controller's own signal, with the
// same arguments in the same order.
void DovControl::onTerminalListChanged(const QMap<int, VokPaas::TerminalInfo>& terminals)
{
    emit signal_terminalListChanged(terminals);
}

void DovControl::onTerminalJoined(const VokPaas::TerminalInfo& terminal)
{
    emit signal_terminalJoined(terminal);
}

void DovControl::onTerminallLeft(const VokPaas::TerminalInfo& terminal)
{
    emit signal_terminalLeft(terminal);
}

void DovControl::onTerminalChanged(int termId, VokPaas::eTerminalState state, const QVariant& value)
{
    emit signal_terminalStateChanged(termId, state, value);
}

void DovControl::onJoinOnOtherTerminal()
{
    emit signal_joinOnOtherTerminal();
}

void DovControl::onCurrentTerminalChanged(int newId, int oldId)
{
    emit signal_currentTerminalChanged(newId, oldId);
}

void DovControl::onCurrentMasterChanged(int newId, int oldId)
{
    emit signal_masterChanged(newId, oldId);
}

void DovControl::onCurrentSpeakerChanged(int newId, int oldId)
{
    emit signal_speakerChanged(newId, oldId);
}

void DovControl::onProjectingStateChanged(VokPaas::eProjectingState now,
                                          VokPaas::eProjectingState before)
{
    // Emits first and logs afterwards, so the log line follows every directly connected slot; both
    // states are logged as their integer values.
    emit signal_projectingStateChanged(now, before);
    Vok::VokLogManage::instance()->info(QStringLiteral("DovControl::onProjectingStateChanged %1 %2")
                                            .arg(int(now))
                                            .arg(int(before)));
}

void DovControl::onShareApplyRecieved(const VokPaas::TerminalInfo& applicant)
{
    emit signal_applyShareRecieved(applicant);
}

void DovControl::onSharingFinished()
{
    emit signal_shareFinished();
}

void DovControl::onCaptrueSuccessed(const QImage& image)
{
    emit signal_onCaptrueSuccessed(image);
}

void DovControl::onAllTerminalMute(bool mute)
{
    emit signal_allTerminalMuted(mute);
}

void DovControl::onScreenDrawLabel(const VokPaas::VokPaasMarkInfo& mark)
{
    emit signal_screenDrawLabel(mark);
}

void DovControl::onShareStyleChanged(bool paused)
{
    emit signal_shareStyleChanged(paused);
}

void DovControl::onAudioCaptureDevicesChanged(QStringList devices)
{
    emit signal_audioCaptureDevicesChanged(devices);
}

void DovControl::onCurrentAudioCaptureDeviceChanged(QString device)
{
    emit signal_currentAudioCaptureDeviceChanged(device);
}

void DovControl::onAudioOutputDevicesChanged(QStringList devices)
{
    emit signal_audioOutputDevicesChanged(devices);
}

void DovControl::onCurrentAudioOutputDeviceChanged(QString device)
{
    emit signal_currentAudioOutputDeviceChanged(device);
}

// ---------------------------------------------------------------- the projector and frames

void DovControl::onCurrentProjectorChanged(int newId, int oldId)
{
    // DovMeetingState::follow connects to this signal before any window does, so its stored
    // projector id is already updated when the windows' slots run.
    emit signal_projectorChanged(newId, oldId);
}

int DovControl::currentProjectorId() const
{
    // Reads the meeting state's atomic copy of the id, which is why frame sinks on the media
    // thread may call this.
    return m_meetingState.projectorId();
}

void DovControl::onShareDataRecieved(int flag, unsigned char* y, unsigned char* u, unsigned char* v,
                                     int width, int height)
{
    // The raw plane pointers are announced first; the sinks then receive the same pointers, which
    // stay valid only during this call.
    emit signal_shareDataRecieved(flag, y, u, v, width, height);
    // The lock keeps addFrameSink and removeFrameSink from changing the list mid-loop. It also
    // means a sink that adds or removes sinks inside showShareData would lock this non-recursive
    // mutex a second time.
    std::lock_guard<std::mutex> lock(m_sinkMutex);
    // Sinks are called in list order, so a sink added with eFrameSink_First sees each frame before
    // the earlier sinks do.
    for (DovFrameSink* sink : m_sinks)
        sink->showShareData(flag, y, u, v, width, height);
}

// The meeting SDK delivers frames as planes only; a frame object is only announced.
void DovControl::onShareFrameRecieved(int flag, webrtc::I420VideoFrame* frame)
{
    // The frame object is only signalled; no sink receives it.
    emit signal_shareFrameRecieved(flag, frame);
}

void DovControl::addFrameSink(DovFrameSink* sink, eFrameSinkOrder order)
{
    std::lock_guard<std::mutex> lock(m_sinkMutex);
    // Null and already-registered sinks are ignored, so adding a sink again keeps its first
    // position. For example, with [A, B], adding C with eFrameSink_First gives [C, A, B], while
    // any other order gives [A, B, C].
    if (sink && std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end())
        m_sinks.insert(order == eFrameSink_First ? m_sinks.begin() : m_sinks.end(), sink);
}

void DovControl::removeFrameSink(DovFrameSink* sink)
{
    std::lock_guard<std::mutex> lock(m_sinkMutex);
    // Removing a sink that was never added changes nothing. Because the call waits for the lock, a
    // frame being delivered finishes first, and the sink is not called again after this returns.
    m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), sink), m_sinks.end());
}
