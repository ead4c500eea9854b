#pragma once

#include "vokrender_export.h"

// The operating-system version the renderer choice reads. This system has no Windows
// version to report, so both queries of the default fail; tests put in their own.
struct OsVersion
{
    static constexpr int kPlatformNt = 2;
    int platformId = 0;
    int major = 0;
    int minor = 0;
};

class VOKRENDER_AUTOTEST_EXPORT OsVersionQuery
{
public:
    virtual ~OsVersionQuery() = default;
    virtual bool ExtendedVersion(OsVersion& version) const;
    virtual bool BasicVersion(OsVersion& version) const;

    // The query renderers use; null restores the default.
    static const OsVersionQuery& current();
    static void setCurrent(const OsVersionQuery* query);
};
