/*
 * Keeps two fixed lists, audio and video, of the terminals whose receive streams are open, and
 * opens or closes the matching media-core stream as entries change. A terminal takes the first
 * free place (-1) and appears at most once per list.
 */
#include "ReceiveChannels.h"

#include "middleware/VokEngineCore.h"

#include <algorithm>

ReceiveChannels::ReceiveChannels(VokEngineCore& core)
    : m_core(core)
{
    clear();
}

void ReceiveChannels::clear()
{
    m_audio.fill(-1);
    m_video.fill(-1);
}

bool ReceiveChannels::contains(int termId, int mediaType) const
{
    const Places& list = places(mediaType);
    return std::find(list.begin(), list.end(), termId) != list.end();
}

int ReceiveChannels::add(int termId, int mediaType)
{
    Places& list = places(mediaType);
    if (contains(termId, mediaType))
        return -1;
    const auto place = std::find(list.begin(), list.end(), -1);
    if (place == list.end())
        return -1;
    *place = termId;
    if (MediaOperations* media = m_core.media())
        media->addRecvStream(termId, mediaType);
    return 0;
}

void ReceiveChannels::remove(int termId, int mediaType)
{
    const int own = m_core.ownTermId.load();
    for (int& place : places(mediaType)) {
        // This terminal's own id is skipped, so it stays even when named exactly.
        if (place == -1 || place == own || (termId != kAll && place != termId))
            continue;
        if (MediaOperations* media = m_core.media())
            media->removeRecvStream(place, mediaType);
        place = -1;
    }
}
