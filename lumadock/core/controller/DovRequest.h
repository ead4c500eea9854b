#pragma once

#include "config/RestfulConfig.h"

#include <QMetaType>

// One request sent to the account-and-screen service: its type and the number its client
// gave it when it was sent. The client hands it to the sender and reports the request's
// outcome with it, so that a sender knows the answer to its own request among others of
// the same type. A default-made one names no request.
class DovRequest
{
public:
    DovRequest() = default;
    DovRequest(RestfulConfig::eFuncType type, int id)
        : m_type(type)
        , m_id(id)
    {
    }

    RestfulConfig::eFuncType type() const { return m_type; }
    int id() const { return m_id; }
    bool isNull() const { return m_id <= 0; }

    bool operator==(const DovRequest& other) const
    {
        return m_id == other.m_id && m_type == other.m_type;
    }
    bool operator!=(const DovRequest& other) const { return !(*this == other); }

private:
    RestfulConfig::eFuncType m_type = RestfulConfig::eFunc_Dov_TmpUser;
    int m_id = 0;
};

Q_DECLARE_METATYPE(DovRequest)
