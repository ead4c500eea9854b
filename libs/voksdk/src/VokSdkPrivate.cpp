/*
 * Each method takes the read-write lock, shared for reads and exclusive for writes. It copies out
 * what a signal needs and releases the lock before emitting on the facade, so connected slots
 * never run while the lock is held.
 */
#include "VokSdkPrivate.h"

#include "VokSdkOrderExecBranch.h"

namespace Vok {

VokSdkPrivate::VokSdkPrivate(VokSdk* sdk)
    : m_sdk(sdk)
{
    // The one default branch declines every order, so the search in modifyTerminalState ends with
    // no handler found.
    branches.push_back(std::make_unique<VokSdkOrderExecBranch>());
}

VokSdkPrivate::~VokSdkPrivate() = default;

QList<VokSdkTerminalInfo> VokSdkPrivate::terminalList() const
{
    ReadLock lock(rwLock);
    return info.terminalMap().values();
}

QString VokSdkPrivate::currentNickName() const
{
    ReadLock lock(rwLock);
    return info.currentNickName();
}

int VokSdkPrivate::currentPaasUid() const
{
    ReadLock lock(rwLock);
    return info.currentPaasUid();
}

void VokSdkPrivate::applyTerminalList(int ownId, int chairId, int projectorId)
{
    int oldOwn;
    int oldMaster;
    int oldProjector;
    QList<VokSdkTerminalInfo> terminals;
    {
        WriteLock lock(rwLock);
        // The old ids are read under the same write lock as the new ones are stored, so the
        // comparisons below are against the state just before this call. Example: old own id 0,
        // ownId 3 emits currentTerminalIdChanged(3, 0).
        oldOwn = info.currentTerminalId();
        oldMaster = info.masterId();
        oldProjector = info.projectorId();
        info.setCurrentTerminal(ownId);
        info.setMaster(chairId);
        info.setProjector(projectorId);
        // Any projector id above 0 means projecting; 0 or below means not.
        info.setProjectingState(projectorId > 0 ? VokSdk::eProjecting : VokSdk::eNoProjecting);
        terminals = info.terminalMap().values();
    }
    emit m_sdk->signal_terminalListChanged(terminals);
    if (ownId != oldOwn)
        emit m_sdk->signal_currentTerminalIdChanged(ownId, oldOwn);
    if (chairId != oldMaster)
        emit m_sdk->signal_masterIdChanged(chairId, oldMaster);
    if (projectorId != oldProjector)
        emit m_sdk->signal_projectorIdChanged(projectorId, oldProjector);
}

bool VokSdkPrivate::removeTerminal(int id, VokSdkTerminalInfo* removed)
{
    // removed must point to a valid record; it is written only when the id is found.
    WriteLock lock(rwLock);
    if (!info.terminalMap().contains(id))
        return false;
    *removed = info.terminalInfo(id);
    info.terminalExit(id);
    return true;
}

void VokSdkPrivate::resetMeeting()
{
    VokSdk::eProjectingState before;
    {
        WriteLock lock(rwLock);
        before = info.currentProjectingState();
        info.reset();
        info.setProjectingState(VokSdk::eNoProjecting);
    }
    // Emitted even when the state before was already eNoProjecting.
    emit m_sdk->signal_projectingStateChanged(VokSdk::eNoProjecting, before);
}

bool VokSdkPrivate::changeProjectingState(VokSdk::eProjectingState from,
                                          VokSdk::eProjectingState to)
{
    {
        WriteLock lock(rwLock);
        // The check and the change happen under one write lock, so two callers moving from the
        // same state cannot both succeed.
        if (info.currentProjectingState() != from)
            return false;
        info.setProjectingState(to);
    }
    emit m_sdk->signal_projectingStateChanged(to, from);
    return true;
}

void VokSdkPrivate::setApplyShareId(int id)
{
    WriteLock lock(rwLock);
    info.setApplyShareId(id);
}

int VokSdkPrivate::applyShareId() const
{
    ReadLock lock(rwLock);
    return info.applyShareId();
}

bool VokSdkPrivate::storeAudioCaptureDevices(const QStringList& devices)
{
    WriteLock lock(rwLock);
    if (info.audioCaptureDevices() == devices)
        return false;
    info.setAudioCaptureDevices(devices);
    return true;
}

bool VokSdkPrivate::storeAudioOutputDevices(const QStringList& devices)
{
    WriteLock lock(rwLock);
    if (info.audioOutputDevices() == devices)
        return false;
    info.setAudioOutputDevices(devices);
    return true;
}

void VokSdkPrivate::emitRoleFlags(int id, int oldId, VokSdk::eTerminalState state)
{
    // Ids of 0 or below stand for no terminal and are not reported. The old holder is told first,
    // so its flag goes false before the new holder's goes true.
    if (oldId > 0)
        emit m_sdk->signal_terminalStateChanged(oldId, state, false);
    if (id > 0)
        emit m_sdk->signal_terminalStateChanged(id, state, true);
}

} // namespace Vok
