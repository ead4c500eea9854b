#pragma once

#include "config/RestfulConfig.h"
#include "controller/DovControl.h"

#include <QObject>
#include <QString>

// One account-service request of a page. The page starts it when it sends and finishes it
// on the controller's answers to that kind of request, so that it acts only on the answers
// to its own requests. A started request that ends in a bad answer, a network error or a
// time-out ends with signal_failed and the text the user is shown. Errors of requests of
// other types are not its own.
class AccountRequest : public QObject
{
    Q_OBJECT

public:
    // A refusal is followed by the controller's error for the same answer, which then finds
    // the request finished. A page that shows its own time-out message takes time-outs
    // itself (reportTimeouts false) and finishes the request then.
    // control: the controller the page works with.
    AccountRequest(RestfulConfig::eFuncType type, DovControl* control, QObject* parent,
                   bool reportTimeouts = true);

    void start();
    // Ends the request; false when none was under way.
    bool finish();

    static QString networkErrorText();
    static QString timeoutText();

signals:
    void signal_failed(const QString& message);

private:
    void slot_dovError(DovControl::eDovError error);
    void slot_timeout(RestfulConfig::eFuncType type);

    RestfulConfig::eFuncType m_type;
    DovControl* m_control;
    bool m_pending = false;
};
