#pragma once

#include "VokEngine.h"

#include <atomic>
#include <cstdint>

// An IPv4 address (host order) and a port, as the P2P exchange carries them.
struct EngineNetAddr
{
    int32_t ip = 0;
    uint16_t port = 0;

    bool operator==(const EngineNetAddr& other) const
    {
        return ip == other.ip && port == other.port;
    }
};

// This terminal's P2P addresses as the media core reports them.
struct P2PAddressBlock
{
    static constexpr int kMaxLocals = 8;

    int natType = 0;
    EngineNetAddr mapped;
    int count = 0;
    EngineNetAddr locals[kMaxLocals];

    bool operator==(const P2PAddressBlock& other) const;
    bool operator!=(const P2PAddressBlock& other) const { return !(*this == other); }
};

// What the engine keeps for the media side. Fields read by direct API calls from any
// thread are atomic; the rest belong to the engine worker.
struct MediaRecord
{
    void reset();

    bool initialised = false;
    std::atomic<int> termId{0};
    int userId = 0;
    bool muted = false;
    bool cameraOn = false;
    VokWindowHandle shareWindow = 0;
    std::atomic<int> sendLevel{0};
    bool cameraOff = false;
    P2PAddressBlock p2p;
    bool p2pPending = false;
};
