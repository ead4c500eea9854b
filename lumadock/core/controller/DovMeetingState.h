#pragma once

#include "controller/DovControlTypes.h"

#include "VokPaasEnums.h"

#include <QObject>

#include <atomic>

class DovControl;

// Who this terminal is in the meeting, who hosts it, who projects and who speaks, and how
// the projection stands: what the in-meeting window and the share overlay read of the
// meeting's roles, and the role changes they follow. The roles are those of the meeting
// SDK's record of the meeting, read at the moment they are asked for; the projector's id
// is the one of the last projector change, published for the media thread too, so that a
// window's decisions and the frames it shows agree on who projects. It takes the
// controller's events before any window hears of them (follow() connects first) and passes
// the role changes on. Outside a meeting every id is 0.
//
// GUI thread, except projectorId(), which is safe to read on any thread.
class DovMeetingState : public QObject
{
    Q_OBJECT

public:
    explicit DovMeetingState(QObject* parent = nullptr);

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

    std::atomic<int> m_projectorId{0};
};
