#pragma once

#include <array>

class VokEngineCore;

// The terminals this terminal receives audio and video from, each with its media-core
// receive stream. -1 marks a free place. Used on the engine worker.
class ReceiveChannels
{
public:
    static constexpr int kPlaces = 256;
    static constexpr int kAll = -1;

    explicit ReceiveChannels(VokEngineCore& core);

    // Refused (-1) when the terminal is already there or no place is free.
    int add(int termId, int mediaType);
    // Removes termId (every terminal but this one for kAll) with its receive stream.
    void remove(int termId, int mediaType);
    // Empties both lists without touching the media core.
    void clear();
    bool contains(int termId, int mediaType) const;

private:
    using Places = std::array<int, kPlaces>;
    Places& places(int mediaType) { return mediaType == 0 ? m_audio : m_video; }
    const Places& places(int mediaType) const { return mediaType == 0 ? m_audio : m_video; }

    VokEngineCore& m_core;
    Places m_audio;
    Places m_video;
};
