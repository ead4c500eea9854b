#pragma once

// Marker class of the older annotation library; it has no behaviour of its own.
class VokMark
{
public:
    VokMark();
};
