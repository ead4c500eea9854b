/*
 * Keeps the process-wide version query behind an atomic pointer, starting at a default whose
 * queries both fail; any query set must outlive its use.
 */
#include "OsVersionQuery.h"

#include <atomic>

namespace {
const OsVersionQuery g_default;
std::atomic<const OsVersionQuery*> g_current{&g_default};
}

bool OsVersionQuery::ExtendedVersion(OsVersion&) const
{
    return false;
}

bool OsVersionQuery::BasicVersion(OsVersion&) const
{
    return false;
}

const OsVersionQuery& OsVersionQuery::current()
{
    return *g_current.load();
}

void OsVersionQuery::setCurrent(const OsVersionQuery* query)
{
    g_current = query ? query : &g_default;
}
