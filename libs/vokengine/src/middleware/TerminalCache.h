#pragma once

#include "vokengine_export.h"

#include <cstdint>
#include <vector>

// The terminals known to be in the conference: a fixed number of places, 0 marks a
// free place. Used on the engine worker only.
class VOKENGINE_AUTOTEST_EXPORT TerminalCache
{
public:
    static constexpr int kMaxCapacity = 256;

    int init(int capacity); // 0, or -1 when capacity is outside 1..256
    int add(int termId);    // 0, or -1 for an id below 1, a duplicate or a full cache
    int remove(int termId); // 0, or -1 when the id is not present
    void clear();
    int exists(int termId) const; // 1 present, 0 absent, -1 for an id below 1

private:
    std::vector<int32_t> m_places;
};
