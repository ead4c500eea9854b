/*
 * Stores the renderer's id, which ChangeUniqueId updates under the lock subclasses share, and
 * supplies defaults that subclasses can override.
 */
#include "PlatformVideoRenderer.h"

#include <mutex>

PlatformVideoRenderer::PlatformVideoRenderer(int32_t id)
    : m_id(id)
{
}

int32_t PlatformVideoRenderer::ChangeUniqueId(int32_t id)
{
    std::lock_guard<CriticalSectionLock> guard(m_lock);
    m_id = id;
    return 0;
}

int PlatformVideoRenderer::PreferredVideoType() const
{
    return 0;
}

uint32_t PlatformVideoRenderer::RenderFrameRate(uint32_t)
{
    return 0;
}

int32_t PlatformVideoRenderer::SetDisplayZoom(int, int, int, int)
{
    return 0;
}
