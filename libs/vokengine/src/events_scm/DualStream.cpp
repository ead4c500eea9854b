/*
 * Moves this terminal's share stream between idle, sending and receiving, keeping the call server
 * and the media core in step. Each transition first tears down the current direction through
 * toIdle, so one share direction runs at a time. toSending announces the own share, then starts
 * the media-core sender; toReceiving starts a receiver for the core's dualTermId. Client and media
 * pointers are read fresh on each call, and a step whose pointer is null is skipped.
 */
#include "DualStream.h"

#include "ICallServer.h"
#include "middleware/EngineLog.h"
#include "middleware/VokEngineCore.h"

DualStream::DualStream(VokEngineCore& core)
    : m_core(core)
{
}

void DualStream::reset()
{
    m_state = kDualStatusIdle;
    shareRequestMark = false;
}

void DualStream::toIdle()
{
    ICALLSERVER::ICallServer* client = m_core.client.load();
    MediaOperations* media = m_core.media();
    const uint64_t confId = m_core.confId.load();
    const int own = m_core.ownTermId.load();
    if (m_state == kDualStatusSendingStream) {
        if (client != nullptr)
            client->IndSendAssistVideoOff(confId, own);
        if (media != nullptr)
            media->shareSendStop(own);
        // While shareRequestMark is set, the release indication is withheld, so the own share is
        // only turned off.
        if (!shareRequestMark) {
            VOK_INFO("%s:%d IndSendAssistVideoRelease..", __func__, __LINE__);
            if (client != nullptr)
                client->IndSendAssistVideoRelease(confId, own);
        }
    } else if (m_state == kDualStatusRecvingStream) {
        const int sharer = m_core.dualTermId.load();
        if (sharer > 0 && media != nullptr)
            media->shareRecvStop(sharer);
    }
    m_state = kDualStatusIdle;
}

void DualStream::toSending()
{
    toIdle();
    ICALLSERVER::ICallServer* client = m_core.client.load();
    MediaOperations* media = m_core.media();
    const int own = m_core.ownTermId.load();
    if (client != nullptr)
        client->IndSendAssistVideoOn(m_core.confId.load(), own);
    if (media != nullptr) {
        const EngineOptions& options = m_core.options();
        media->shareSendStart(
            own, ShareSendOptions{options.threeScreenChannelEnable, options.screenDevSupport});
    }
    m_state = kDualStatusSendingStream;
    VOK_INFO("kDualStatusSendingStream.");
}

void DualStream::toReceiving()
{
    const int sharer = m_core.dualTermId.load();
    // A sharer id below 1, for example 0, means there is no sharer; the state is left as it was,
    // even while sending.
    if (sharer < 1)
        return;
    toIdle();
    if (MediaOperations* media = m_core.media())
        media->shareRecvStart(sharer);
    m_state = kDualStatusRecvingStream;
    VOK_INFO("kDualStatusRecvingStream.");
}
