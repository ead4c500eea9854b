#pragma once

#include "config/RestfulConfig.h"
#include "controller/DovReply.h"

#include <QString>

// The class whose flow sent a request of the account service: the reply router hands it
// the outcome of each request of its types.
class DovReplyHandler
{
public:
    virtual ~DovReplyHandler() = default;

    // An answer with the success code. False when it lacks what the flow needs: it then
    // counts as an answer that is not valid, and fails.
    virtual bool takeReply(RestfulConfig::eFuncType type, const DovReply& reply) = 0;
    // The request failed, its answer was not valid, or it got none: the state of the flow
    // that sent it goes back. Comes first for every failure.
    virtual void takeBack(RestfulConfig::eFuncType type) = 0;
    // An answer with a code other than success, after takeBack: the request's own failure
    // signal, for the types that have one.
    virtual void reportRefusal(RestfulConfig::eFuncType type, const QString& code,
                               const QString& desc) = 0;
};
