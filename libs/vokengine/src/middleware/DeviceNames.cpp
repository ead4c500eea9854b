/*
 * Keeps copies of name lists and single names under one mutex. Each list is keyed by its copied
 * strings, so equal lists map to one entry whose null-ended pointer array points into that key's
 * strings.
 */
#include "DeviceNames.h"

const char** DeviceNames::list(const char* const* names)
{
    if (names == nullptr)
        return nullptr;
    std::vector<std::string> key;
    for (; *names != nullptr; ++names)
        key.emplace_back(*names);
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto [entry, added] = m_lists.try_emplace(std::move(key));
    if (added) {
        // Map keys never move, so these pointers stay valid for the map's lifetime.
        for (const std::string& copy : entry->first)
            entry->second.push_back(copy.c_str());
        entry->second.push_back(nullptr);
    }
    return entry->second.data();
}

const char* DeviceNames::name(const char* name)
{
    if (name == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_names.emplace(name).first->c_str();
}
