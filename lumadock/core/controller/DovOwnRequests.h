#pragma once

#include "controller/DovRequest.h"
#include "controller/DovRequestOutcome.h"

#include <QHash>
#include <QObject>

#include <functional>

class DovControl;

// The requests a window sent to the account-and-screen service and what it does with the
// outcome of each: the window's table of its own requests, one row a request type. Of each
// type only the request sent last is heard, once; the outcome of an earlier one, and of
// every request the window did not send, is dropped. GUI thread.
class DovOwnRequests : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(const DovRequestOutcome&)>;

    // How a request can end, each with what the window does then; an empty one does
    // nothing.
    struct Reactions
    {
        Handler succeeded;
        Handler refused; // an answer with another code than success
        Handler timedOut;
        Handler failed; // an answer that is not valid, or a network error
    };

    // control must outlive the table.
    explicit DovOwnRequests(DovControl* control, QObject* parent = nullptr);

    void on(RestfulConfig::eFuncType type, const Reactions& reactions);
    // The window has just sent request: its outcome goes to its type's reactions, and an
    // earlier request of that type is no longer heard.
    void sent(const DovRequest& request);

private:
    void take(const DovRequestOutcome& outcome);

    QHash<int, Reactions> m_reactions;
    QHash<int, DovRequest> m_sent;
};
