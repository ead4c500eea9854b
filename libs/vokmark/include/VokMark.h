#pragma once

#include "vokmark_export.h"

// Marker class of the older annotation library; it has no behaviour of its own.
class VOKMARK_EXPORT VokMark
{
public:
    VokMark();
};
