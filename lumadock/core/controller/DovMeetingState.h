#pragma once

#include "controller/DovControlTypes.h"

#include "TerminalInfo.h"
#include "VokPaasEnums.h"

#include <QMap>
#include <QObject>

#include <atomic>

class DovControl;

namespace VokPaas {
class MeetingInfo;
class VokPaasSDK;
} // namespace VokPaas

// Who this terminal is in the meeting, who hosts it, who projects and who speaks, how the
// projection stands and the terminals' records: all that the meeting windows read of the
// meeting, and the role changes they follow. The roles and records are those of the record
// of the meeting kept by the meeting SDK it is given, read at the moment they are asked for;
// the projector's id is the one of the last projector change, published for the media
// thread too, so that a window's decisions and the frames it shows agree on who projects.
// It takes the controller's events before any window hears of them (follow() connects
// first) and passes the role changes on. Outside a meeting every id is 0.
//
// GUI thread, except projectorId(), which is safe to read on any thread.
class DovMeetingState : public QObject
{
    Q_OBJECT

public:
    // sdk: the meeting SDK whose record of the meeting it reads; it outlives this state.
    explicit DovMeetingState(const VokPaas::VokPaasSDK* sdk, QObject* parent = nullptr);

    // Follows the controller's meeting events from now on: call it before anything else
    // connects to them.
    void follow(const DovControl* control);

    int ownId() const;
    int hostId() const;
    int projectorId() const;
    int speakerId() const;
    VokPaas::eProjectingState projectingState() const;
    // This terminal hosts the meeting.
    bool ownHosts() const;
    // This terminal is in the meeting and projects.
    bool ownProjects() const;
    // A terminal's record; a default one (terminal id 0) for a terminal not in the meeting.
    VokPaas::TerminalInfo terminal(int terminalId) const;
    // Every terminal of the meeting by its id; empty outside a meeting.
    QMap<int, VokPaas::TerminalInfo> terminals() const;

signals:
    void hostChanged(int currentId, int previousId);
    void projectorChanged(int currentId, int previousId);
    void speakerChanged(int currentId, int previousId);
    void projectingStateChanged(VokPaas::eProjectingState currentState,
                                VokPaas::eProjectingState previousState);

private:
    void setProjector(int currentId, int previousId);
    // Outside a meeting nobody projects.
    void conferenceStateChanged(DovControlTypes::eConferenceState state);

    const VokPaas::MeetingInfo& meeting() const;

    const VokPaas::VokPaasSDK* m_sdk;
    std::atomic<int> m_projectorId{0};
};
