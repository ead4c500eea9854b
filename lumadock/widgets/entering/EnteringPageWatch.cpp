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

bool EnteringPageWatch::isOthersFailure(const DovControl* control)
{
    for (int type = RestfulConfig::eFunc_Dov_TmpUser; type <= RestfulConfig::eFunc_Dov_ScreenConfId;
         ++type) {
        const auto request = RestfulConfig::eFuncType(type);
        if (control->isFailureOf(request))
            return !isEnteringRequest(request) && request != RestfulConfig::eFunc_Dov_ScreenConfId
                   && request != RestfulConfig::eFunc_Dov_ScreenEnd;
    }
    return false;
}

// The controller reports the failure that took the conference back right after the change:
// the window's own handling of it comes first.
void EnteringPageWatch::slot_conferenceStateChanged(DovControl::eConferenceState state)
{
    if (state != DovControl::eConference_Idle || !m_page->isVisible())
        return;
    QTimer::singleShot(0, this, [this] {
        if (m_page->isVisible() && m_control->conferenceState() == DovControl::eConference_Idle)
            emit signal_meetingNotOpened();
    });
}
