/*
 * Sorts account requests into those a start, join or meeting end waits on. A return to idle while
 * the entering page is visible becomes signal_meetingNotOpened, but only if it still holds after
 * that moment's signals.
 */
#include "EnteringPageWatch.h"

#include <QTimer>
#include <QWidget>

EnteringPageWatch::EnteringPageWatch(QWidget* page, QObject* parent, DovControl* control)
    : QObject(parent)
    , m_page(page)
    , m_control(control)
{
    connect(m_control, &DovControl::ConferenceStateChanged, this,
            &EnteringPageWatch::slot_conferenceStateChanged);
}

bool EnteringPageWatch::isEnteringRequest(RestfulConfig::eFuncType type)
{
    return type == RestfulConfig::eFunc_Dov_TmpUser || type == RestfulConfig::eFunc_Dov_Login
           || type == RestfulConfig::eFunc_Dov_ReportMeeting;
}

bool EnteringPageWatch::isMeetingRequest(RestfulConfig::eFuncType type)
{
    return isEnteringRequest(type) || type == RestfulConfig::eFunc_Dov_ScreenConfId
           || type == RestfulConfig::eFunc_Dov_ScreenEnd;
}

DovControl::eDovError EnteringPageWatch::meetingFailure(const DovRequestOutcome& outcome)
{
    // Any other request type maps to 0, so callers can read 0 as "not a meeting failure" whatever
    // the outcome's own error is.
    return isMeetingRequest(outcome.request().type()) ? outcome.error() : DovControl::eDovError(0);
}

// The controller reports the failure that took the conference back right after the change:
// the window's own handling of it comes first.
void EnteringPageWatch::slot_conferenceStateChanged(DovControl::eConferenceState state)
{
    if (state != DovControl::eConference_Idle || !m_page->isVisible())
        return;
    // The zero-delay timer runs after the pending signals are handled. If the window has hidden
    // the page, or the state has left idle by then, nothing is emitted.
    QTimer::singleShot(0, this, [this] {
        if (m_page->isVisible() && m_control->conferenceState() == DovControl::eConference_Idle)
            emit signal_meetingNotOpened();
    });
}
