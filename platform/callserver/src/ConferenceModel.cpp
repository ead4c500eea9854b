#include "ConferenceModel.h"

bool ConferenceModel::inConference(std::uint64_t conf, int own) const
{
    return joined() && conf == confId && own == ownId;
}

int ConferenceModel::takeId()
{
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
