/*
 * Creates a single DovUpdateSingleton on first use, which owns the DovAutoUpdate built from the
 * shared services; the pointer is kept in a function-local static for the rest of the process.
 */
#include "update/DovUpdateSingleton.h"

#include "app/DovSingletonManage.h"
#include "update/DovAutoUpdate.h"

DovUpdateSingleton* DovUpdateSingleton::instance()
{
    static DovUpdateSingleton* const singleton = new DovUpdateSingleton;
    return singleton;
}

DovUpdateSingleton::DovUpdateSingleton()
    : m_autoUpdate(new DovAutoUpdate(this, DovSingletonManage::instance()->services()))
{
}

DovAutoUpdate* DovUpdateSingleton::autoUpdate() const
{
    return m_autoUpdate;
}
