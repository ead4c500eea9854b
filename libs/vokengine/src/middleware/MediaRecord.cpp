/*
 * Compares P2P address blocks by NAT type, mapped address, count and only the first count locals
 * (capped at eight), and puts every media record field back to its default.
 */
#include "MediaRecord.h"

bool P2PAddressBlock::operator==(const P2PAddressBlock& other) const
{
    if (natType != other.natType || !(mapped == other.mapped) || count != other.count)
        return false;
    for (int i = 0; i < count && i < kMaxLocals; ++i) {
        if (!(locals[i] == other.locals[i]))
            return false;
    }
    return true;
}

void MediaRecord::reset()
{
    initialised = false;
    termId = 0;
    userId = 0;
    muted = false;
    cameraOn = false;
    shareWindow = 0;
    sendLevel = 0;
    cameraOff = false;
    p2p = P2PAddressBlock();
    p2pPending = false;
}
