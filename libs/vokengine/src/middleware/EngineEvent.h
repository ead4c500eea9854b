#pragma once

#include "vokengine_export.h"

#include <cstdint>

// The head of every queued record, user event or call-signalling event alike: the
// second it was made (engine clock) and its event id. A record owns its strings and
// arrays, so deleting it frees everything it carries.
struct VOKENGINE_AUTOTEST_EXPORT EngineEvent
{
    EngineEvent(int32_t eventId);
    virtual ~EngineEvent() = default;

    int32_t time;
    int32_t id;
};
