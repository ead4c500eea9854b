/*
 * Small rules over the plain conference data; callers hold the state lock.
 */
#include "ConferenceModel.h"

bool ConferenceModel::inConference(std::uint64_t conf, int own) const
{
    return joined() && conf == confId && own == ownId;
}

int ConferenceModel::takeId()
{
    // E.g. nextId 0 with ids 1 and 2 in use returns 3 and leaves nextId at 4.
    while (has(nextId) || nextId < 1)
        ++nextId;
    return nextId++;
}

void ConferenceModel::removeTerminal(int id)
{
    terminals.erase(id);
    if (chairId == id)
        chairId = 0;
    if (sharerId == id)
        sharerId = 0;
}

void ConferenceModel::enter(std::uint64_t conf)
{
    if (confId != 0 && confId != conf) {
        terminals.clear();
        chairId = 0;
        sharerId = 0;
        locked = false;
        ownShareHeld = false;
    }
    confId = conf;
}
