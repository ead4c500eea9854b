#pragma once

#include "controller/DovControlTypes.h"

#include "VokPaasEnums.h"

#include <QCoreApplication>
#include <QString>

class DovRequestOutcome;

// The texts the windows show for failures, each written once: the controller's error codes
// (every window that tells them shows the same text), a meeting error as each kind of
// window tells it (one row a code, a column a kind of window and of notice), and a failed
// request of the account service. GUI thread (the texts are translated when asked for).
class DovErrorText
{
    Q_DECLARE_TR_FUNCTIONS(DovErrorText)

public:
    // A DovControl::eDovError code; a code without a text of its own is "Server Error".
    static QString ofDovError(int error);
    // A meeting error that ended a start or join, as the home windows tell it.
    static QString ofStartError(VokPaas::eMeetingError error);
    // A start or join that ended without a meeting, for no error of its own.
    static QString startFailed();
    // A meeting error that ended a watch, as the screen-watching window tells it.
    static QString ofWatchError(VokPaas::eMeetingError error);
    // The in-meeting window's warning for a meeting error; empty when it warns of nothing.
    static QString meetingWarning(VokPaas::eMeetingError error);
    // The in-meeting window's tip for a meeting error; empty when it shows none.
    static QString meetingTip(VokPaas::eMeetingError error);
    // The share overlay's tip for a meeting error; empty when it shows none.
    static QString overlayTip(VokPaas::eMeetingError error);
    // A failure without a text of its own.
    static QString serverError();
    // A request that got no answer in time.
    static QString timedOut();
    // A failed request: its time-out, else its controller error.
    static QString ofFailedRequest(const DovRequestOutcome& outcome);
};
