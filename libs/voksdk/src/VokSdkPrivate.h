#pragma once

#include "VokSdk.h"
#include "VokSdkInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace Vok {

class VokSdkOrderExecBranch;

using ReadLock = std::shared_lock<std::shared_mutex>;
using WriteLock = std::unique_lock<std::shared_mutex>;

// The facade's meeting state and the steps the engine binding takes on it. Every read
// and write takes the read-write lock; signals are emitted by the facade after the lock
// is released, on the thread that made the change.
class VokSdkPrivate
{
public:
    explicit VokSdkPrivate(VokSdk* sdk);
    ~VokSdkPrivate();
    VokSdkPrivate(const VokSdkPrivate&) = delete;
    VokSdkPrivate& operator=(const VokSdkPrivate&) = delete;

    QList<VokSdkTerminalInfo> terminalList() const;
    QString currentNickName() const;
    int currentPaasUid() const;
    // Stores a terminal list's ids and projecting state and emits the list and the
    // changed ids.
    void applyTerminalList(int ownId, int chairId, int projectorId);
    // Removes a terminal; false when it was not in the map.
    bool removeTerminal(int id, VokSdkTerminalInfo* removed);
    // Empties the meeting state after leaving and reports the projecting state as 0.
    void resetMeeting();
    // Moves the projecting state from one value to another and reports it; false when
    // the state was not from.
    bool changeProjectingState(VokSdk::eProjectingState from, VokSdk::eProjectingState to);
    void setApplyShareId(int id);
    int applyShareId() const;
    // Stores a device list; false when it equals the stored one.
    bool storeAudioCaptureDevices(const QStringList& devices);
    bool storeAudioOutputDevices(const QStringList& devices);
    // Tells the terminal that lost a role (master or projector) and the one that took it.
    void emitRoleFlags(int id, int oldId, VokSdk::eTerminalState state);

    mutable std::shared_mutex rwLock;
    VokSdkInfo info;
    std::vector<std::unique_ptr<VokSdkOrderExecBranch>> branches;
    QString outputDevice; // the output device last set through the facade

private:
    VokSdk* m_sdk;
};

} // namespace Vok
