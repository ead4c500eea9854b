#pragma once

#include "app/DovServices.h"

#include <QCoreApplication>

class ProjectScreenWidget;

// Shows the meeting's projection in the in-meeting window's view, from the controller's
// meeting state: the screen's name, the line naming who projects (highlighted, the
// picture held, while the projection is paused), and the picture with its full-screen
// button while another terminal projects.
class ProjectScreenPresenter
{
    Q_DECLARE_TR_FUNCTIONS(ProjectScreenPresenter)

public:
    ProjectScreenPresenter(ProjectScreenWidget* view, const DovServices& services);

    void showScreenName();
    void showProjectingState(int state);
    // Nobody projects: the picture and its button hide. Another terminal: the button
    // shows, and the picture when asked. This terminal: nothing changes. True when another
    // terminal projects.
    bool showProjector(int projectorId, bool picture);

private:
    ProjectScreenWidget* m_view;
    DovServices m_services;
};
