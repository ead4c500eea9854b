/*
 * Keeps terminal ids in a fixed vector of places found by linear search: add writes into the first
 * place holding 0 and remove writes 0 back, so ids must be positive and a freed place is reused.
 */
#include "TerminalCache.h"

#include "EngineLog.h"

#include <algorithm>

int TerminalCache::init(int capacity)
{
    if (capacity <= 0) {
        VOK_INFO("%s:%d maxTermNbr <=0", __func__, __LINE__);
        return -1;
    }
    if (capacity > kMaxCapacity) {
        VOK_INFO("maxTermNbr is too max limit.");
        return -1;
    }
    // Calling init again drops every id kept.
    m_places.assign(static_cast<size_t>(capacity), 0);
    return 0;
}

int TerminalCache::add(int termId)
{
    if (termId <= 0) {
        VOK_INFO("termid<=0.");
        return -1;
    }
    if (exists(termId) == 1) {
        VOK_INFO("term exsit.");
        return -1;
    }
    // e.g. places {7, 0, 9}: add(4) gives {7, 4, 9}. Before init the vector is empty, so every add
    // reports a full cache.
    const auto place = std::find(m_places.begin(), m_places.end(), 0);
    if (place == m_places.end()) {
        VOK_INFO("term list is full.");
        return -1;
    }
    *place = termId;
    return 0;
}

int TerminalCache::remove(int termId)
{
    const auto place = termId > 0 ? std::find(m_places.begin(), m_places.end(), termId)
                                  : m_places.end();
    if (place == m_places.end()) {
        VOK_INFO("delete termid err.");
        return -1;
    }
    *place = 0;
    return 0;
}

void TerminalCache::clear()
{
    std::fill(m_places.begin(), m_places.end(), 0);
}

int TerminalCache::exists(int termId) const
{
    if (termId < 1)
        return -1;
    return std::find(m_places.begin(), m_places.end(), termId) != m_places.end() ? 1 : 0;
}
