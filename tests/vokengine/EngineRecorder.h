#pragma once

#include "VokEngine.h"

#include <QStringList>

// A callback table whose every slot records "slot:arg,arg,..." in arrival order, and a
// callback object that records its operation n as slot kObjectSlot + n the same way.
class EngineRecorder
{
public:
    static constexpr int kObjectSlot = 100;

    static _VOKENGINE_CALLBACK* table();
    static IVokengineCallback* object();
    static void reset();
    static QStringList calls();
    static int count(int slot);
    // The last call of slot ("" when none).
    static QString last(int slot);
    // Lets a slot run extra work (on the engine worker) after recording.
    static void setHook(int slot, void (*hook)());

    static void record(int slot, const QStringList& args);
};
