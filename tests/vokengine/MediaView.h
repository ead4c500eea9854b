#pragma once

#include "MedaloHarness.h"

#include <QString>

// One part of the media stand-in's record as short text, so tables can state what the
// engine asked of the media core.
class MediaView
{
public:
    // Parts: "talk" (init values and running), "channels" (the five remote address
    // pairs), "sendAudio", "sendVideo" (low,middle,high), "p2p", "shareSend"
    // (term,window,channels,flag), "shareRecv", "recv" (term/type in adding order).
    static QString describe(const MedaloHarness::State& state, const QString& part);
    static QString describe(const QString& part) { return describe(MedaloHarness::state(), part); }
};
