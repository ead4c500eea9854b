#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// The engine's own copies of the device names its C API hands out. The media core's
// lists end with its uninit, which another thread may run while a caller still reads a
// list it was given; these copies live as long as the process. Equal lists share one
// copy, so asking again for the same devices allocates nothing new.
class DeviceNames
{
public:
    // A copy of a null-terminated list of names, itself null-terminated; null for null.
    const char** list(const char* const* names);
    // A copy of one name; null for null.
    const char* name(const char* name);

private:
    std::mutex m_mutex;
    // Each list's pointers point into the strings of its own key.
    std::map<std::vector<std::string>, std::vector<const char*>> m_lists;
    std::set<std::string> m_names;
};
