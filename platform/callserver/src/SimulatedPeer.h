#ifndef CALLSERVER_SIMULATEDPEER_H
#define CALLSERVER_SIMULATEDPEER_H

#include <string>

// A remote terminal described in the [simpeer] section of vokengine.ini, which joins
// (and, with project=1, starts sharing) shortly after this terminal joins (delay in
// milliseconds, 500 when not given), so a meeting can be tried on one machine:
//   [simpeer]
//   enabled=1
//   id=90
//   name=90:Test peer:
//   project=1
//   delay=500
struct SimulatedPeer
{
    bool enabled = false;
    int id = 0;
    std::string name;
    bool project = false;
    int delayMs = 500;

    // Reads baseDir/vokengine.ini; a missing file or section gives a disabled peer, as
    // does an id below 1.
    static SimulatedPeer fromIni(const std::string& baseDir);
};

#endif
