#pragma once

#include "app/DovServices.h"

#include "VokPaasEnums.h"

#include <QCoreApplication>
#include <QVariant>

class ProjectingStatusBar;

// Keeps the in-meeting window's status bar in step with the meeting (the participant
// count, this terminal's microphone, host mode and the leave button's text, by the
// controller's meeting state) and turns its own microphone buttons into the controller's calls. A
// microphone button pressed stays disabled until the meeting answers, with this
// terminal's next microphone state or a refusal.
class ProjectingStatusPresenter
{
    Q_DECLARE_TR_FUNCTIONS(ProjectingStatusPresenter)

public:
    ProjectingStatusPresenter(ProjectingStatusBar* bar, const DovServices& services);

    void muteSelf(bool mute);
    // The meeting answered, with this terminal's next microphone state or a refusal: both
    // own microphone buttons come back.
    void releaseMicrophoneButtons();
    void showParticipantCount(int count);
    // The host is this terminal or another: host mode, and "end" or "leave" on the button.
    void showHost(int hostId);
    // A state of this terminal changed: its microphone, or whether it hosts.
    void showOwnState(VokPaas::eTerminalState state, const QVariant& value);

private:
    ProjectingStatusBar* m_bar;
    DovServices m_services;
};
