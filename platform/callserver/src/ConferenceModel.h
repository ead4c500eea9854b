#ifndef CALLSERVER_CONFERENCEMODEL_H
#define CALLSERVER_CONFERENCEMODEL_H

#include "CallServerHarness.h"

#include <cstdint>
#include <map>

// The conference as the stand-in server sees it: who is in it, who is chair, who sends
// the share stream, and whether it is locked. Plain data; the caller locks.
struct ConferenceModel
{
    using Terminal = CallServerHarness::Terminal;

    std::map<int, Terminal> terminals; // by id
    std::uint64_t confId = 0;
    int ownId = 0; // this terminal, 0 when not in the conference
    int chairId = 0;
    int sharerId = 0;
    bool locked = false;
    int nextId = 1;
    bool stackUp = false;
    bool ownShareHeld = false; // this terminal's share request waits for the chair

    bool joined() const { return ownId != 0; }
    bool isChair() const { return joined() && chairId == ownId; }
    bool has(int id) const { return terminals.count(id) != 0; }
    // True when this terminal is in conference confId as ownId.
    bool inConference(std::uint64_t conf, int own) const;
    // The next id not in use, advancing nextId past it.
    int takeId();
    // Removes a terminal; clears chair and sharer when it held them.
    void removeTerminal(int id);
    // This terminal is about to join conf. The terminals of another conference held before
    // are not in it: the model starts that conference empty, unlocked, without chair or
    // sharer. A model that holds no conference yet keeps what was set up in it.
    void enter(std::uint64_t conf);
};

#endif
