#pragma once

// Opens a conference on the stand-ins straight through the conference SDK, for runs that
// do not need the meeting service.
class LocalConference
{
public:
    static bool open(unsigned long long confId = 8800123);
};
