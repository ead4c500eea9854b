/*
 * Turns the controller's meeting state into calls on the projection view: the joined screen name,
 * the state line built from the projector's nick name, and whether the picture and its full-screen
 * button show. It keeps no state of its own; each call reads the meeting state afresh.
 */
#include "ProjectScreenPresenter.h"

#include "common/ProjectScreenWidget.h"

#include "controller/DovControl.h"

#include "VokGLVideoRender.h"

ProjectScreenPresenter::ProjectScreenPresenter(ProjectScreenWidget* view,
                                               const DovServices& services)
    : m_view(view)
    , m_services(services)
{
}

void ProjectScreenPresenter::showScreenName()
{
    m_view->setScreenName(m_services.control()->accountInfo()->joinScreenName());
}

void ProjectScreenPresenter::showProjectingState(int state)
{
    const DovMeetingState* meeting = m_services.control()->meetingState();
    // The nick name is looked up for the current projectorId whatever the state, though only
    // Paused and Projecting use it.
    const QString nickName = meeting->terminal(meeting->projectorId()).nickName();
    switch (state) {
    case VokPaas::eProjectingState_Paused:
        // Paused holds the render and highlights the line; Projecting and None let it run, None
        // with an empty line; other states change nothing.
        m_view->render()->stop(true);
        m_view->setUserName(tr("%1 is pause sharing").arg(nickName), true);
        break;
    case VokPaas::eProjectingState_Projecting:
        m_view->render()->stop(false);
        m_view->setUserName(tr("%1 is sharing").arg(nickName), false);
        break;
    case VokPaas::eProjectingState_None:
        m_view->render()->stop(false);
        m_view->setUserName(QString(), false);
        break;
    default:
        break;
    }
}

bool ProjectScreenPresenter::showProjector(int projectorId, bool picture)
{
    if (projectorId <= 0) {
        m_view->showPicture(false);
        m_view->setFullScreenButtonVisible(false);
        return false;
    }
    // While this terminal projects, the view is left as it is.
    if (projectorId == m_services.control()->meetingState()->ownId())
        return false;
    m_view->setFullScreenButtonVisible(true);
    // With picture false the picture keeps its current visibility.
    if (picture)
        m_view->showPicture(true);
    return true;
}
