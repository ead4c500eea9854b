#pragma once

#include "config/RestfulConfig.h"
#include "controller/DovControl.h"

#include <QObject>

class QWidget;

// Follows the controller while a window shows its entering page. A start or join whose
// conference has gone back to idle, and stays there once the controller's signals of that
// moment have been handled, will not open: signal_meetingNotOpened then asks the window to
// take the user back to where the start or join came from. A window that did so on the
// error that took the conference back no longer shows the page and hears nothing.
class EnteringPageWatch : public QObject
{
    Q_OBJECT

public:
    // control: the controller the window works with.
    EnteringPageWatch(QWidget* page, QObject* parent, DovControl* control);

    // Whether a start or join may wait for an answer to a request of this type: signing
    // in and the meeting's report.
    static bool isEnteringRequest(RestfulConfig::eFuncType type);
    // Whether a start, join or meeting end waits for requests of this type: signing in, the
    // screen lookup, the meeting's report and its end report. The failures of the other
    // requests (the settings pages' changes, the reads after a login, a token refresh, the
    // pages of the login window) are told by whoever sent them, or not at all; a home
    // window leaves them alone.
    static bool isMeetingRequest(RestfulConfig::eFuncType type);
    // The controller error of an outcome that is the failure of such a request; 0 for any
    // other outcome.
    static DovControl::eDovError meetingFailure(const DovRequestOutcome& outcome);

signals:
    void signal_meetingNotOpened();

private:
    void slot_conferenceStateChanged(DovControl::eConferenceState state);

    QWidget* m_page;
    DovControl* m_control;
};
