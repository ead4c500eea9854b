#pragma once

#include "app/DovServices.h"

#include <QCoreApplication>
#include <QPointer>

class QMovie;
class QWidget;

// Leaving the meeting, the same from the in-meeting window and the share overlay: the
// controller's leave or end, a warning when the controller refuses it, and, from then
// until the meeting is over for this terminal, a sign that it is being left (the end
// report may wait for the account service for a while). GUI thread.
class MeetingLeave
{
    Q_DECLARE_TR_FUNCTIONS(MeetingLeave)

public:
    // window: the sign shows centred on it; it owns the warning while it is shown.
    MeetingLeave(QWidget* window, const DovServices& services);

    // The host steps away: this terminal leaves, the meeting goes on.
    void stepAway();
    // Only the host ends the meeting for everybody; anybody else leaves it.
    void endOrLeave();
    // The meeting is over for this terminal: the sign goes, unless another notice has
    // taken its place.
    void over();

private:
    void begun(bool accepted, const QString& sign);

    QWidget* m_window;
    DovServices m_services;
    // The sign's animation, which the tip bubble deletes when another notice replaces it.
    QPointer<QMovie> m_sign;
};
