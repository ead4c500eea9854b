/*
 * Test double for OsVersionQuery: both queries always copy the stored version into the out
 * parameter and return their own fixed flag, so either query can fail while still handing back
 * data. windowsXp gives NT 5.1, with both queries succeeding.
 */
#pragma once

#include "OsVersionQuery.h"

// Reports a fixed version, or fails both queries.
class FixedOsVersion : public OsVersionQuery
{
public:
    FixedOsVersion(bool extendedOk, bool basicOk, OsVersion version)
        : m_extendedOk(extendedOk)
        , m_basicOk(basicOk)
        , m_version(version)
    {
    }
    bool ExtendedVersion(OsVersion& version) const override
    {
        version = m_version;
        return m_extendedOk;
    }
    bool BasicVersion(OsVersion& version) const override
    {
        version = m_version;
        return m_basicOk;
    }

    static FixedOsVersion windowsXp()
    {
        return FixedOsVersion(true, true, {OsVersion::kPlatformNt, 5, 1});
    }

private:
    bool m_extendedOk;
    bool m_basicOk;
    OsVersion m_version;
};
