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
//   journal=1
//   orders=1
// With journal=1 every request this terminal makes is appended to simpeer-calls.log in
// the ini's folder, one line each: the operation's name, the conference id and the
// integer arguments (texts stay out: they may hold a password). With orders=1 the peer
// follows the lines that are appended to simpeer-orders.txt there (see PeerOrders).
struct SimulatedPeer
{
    bool enabled = false;
    int id = 0;
    std::string name;
    bool project = false;
    int delayMs = 500;
    std::string journalPath; // empty: no journal
    std::string ordersPath;  // empty: no orders

    // Reads baseDir/vokengine.ini; a missing file or section gives a disabled peer, as
    // does an id below 1.
    static SimulatedPeer fromIni(const std::string& baseDir);
};

#endif
