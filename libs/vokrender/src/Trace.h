#pragma once

// Trace levels (bit values) and the modules that trace.
enum TraceLevel {
    kTraceNone = 0x0000,
    kTraceStateInfo = 0x0001,
    kTraceWarning = 0x0002,
    kTraceError = 0x0004,
    kTraceCritical = 0x0008,
    kTraceApiCall = 0x0010,
    kTraceModuleCall = 0x0020,
    kTraceMemory = 0x0100,
    kTraceTimer = 0x0200,
    kTraceStream = 0x0400,
    kTraceDebug = 0x0800,
    kTraceInfo = 0x1000,
    kTraceTerseInfo = 0x2000,
    kTraceAll = 0xFFFF,
};

enum TraceModule {
    kTraceUtility = 1,
    kTraceVideoRenderer = 2,
    kTraceVideoRenderModule = 20,
};

// Passes a line to the process-wide TraceLog when one exists and its level filter holds
// the level; without a log the call costs one atomic read.
void Trace(int level, int module, int id, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
