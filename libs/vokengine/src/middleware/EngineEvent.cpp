/*
 * Stamps each new event with the current tinySAK second and its id.
 */
#include "EngineEvent.h"

#include "tsk_time.h"

EngineEvent::EngineEvent(int32_t eventId)
    : time(static_cast<int32_t>(tsk_time_now_s()))
    , id(eventId)
{
}
