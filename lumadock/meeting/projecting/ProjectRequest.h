#pragma once

#include "app/DovServices.h"

#include <QObject>

class DovInfoPopupWidget;
class ParticipantsListWidget;
class ProjectingNotices;
class QTimer;
class QWidget;

// This terminal asks to project: the prompt that confirms it, the request to the meeting,
// the wait for the projector's consent and the notices of the outcome, centred on the
// window. The grid's project picture stays disabled while a request is under way. The
// window hands over to the share overlay once granted.
class ProjectRequest : public QObject
{
    Q_OBJECT

public:
    // The notices tell the outcome; they must outlive the request.
    ProjectRequest(DovInfoPopupWidget* prompt, ParticipantsListWidget* grid, QWidget* window,
                   const ProjectingNotices* notices, const DovServices& services);

    // Disables the project picture and asks, centred on the window, whether to start
    // projecting, or to apply for it while another terminal projects.
    void confirm();
    // The user confirmed: the request goes out. Granted at once when nobody projects;
    // otherwise the user waits for the projector's consent, a notice saying so.
    void send();
    // The user changed their mind.
    void cancel();
    // The meeting answered; true when it granted the request and the window is shown.
    bool answered(bool agreed);
    // The request is over, whatever its outcome: the wait ends and the picture comes back.
    void end();

private:
    void unanswered();

    DovInfoPopupWidget* m_prompt;
    ParticipantsListWidget* m_grid;
    QWidget* m_window;
    const ProjectingNotices* m_notices;
    DovServices m_services;
    QTimer* m_wait;
};
