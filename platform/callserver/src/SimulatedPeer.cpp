/*
 * Builds the simulated peer's settings from the [simpeer] section of the ini in baseDir.
 */
#include "SimulatedPeer.h"

#include "lpconfig.h"

#include <algorithm>

SimulatedPeer SimulatedPeer::fromIni(const std::string& baseDir)
{
    SimulatedPeer peer;
    if (baseDir.empty())
        return peer;
    LpConfig* config = lp_config_new((baseDir + "/vokengine.ini").c_str());
    if (!config)
        return peer;
    peer.id = lp_config_get_int(config, "simpeer", "id", 0);
    // Enabled needs enabled=1 exactly and a positive id.
    peer.enabled = lp_config_get_int(config, "simpeer", "enabled", 0) == 1 && peer.id > 0;
    peer.name = lp_config_get_string(config, "simpeer", "name", "Simulated peer");
    peer.project = lp_config_get_int(config, "simpeer", "project", 0) == 1;
    // A negative delay becomes 0; a missing one keeps 500.
    peer.delayMs = std::max(0, lp_config_get_int(config, "simpeer", "delay", peer.delayMs));
    // The journal and orders files are named only for an enabled peer.
    if (peer.enabled && lp_config_get_int(config, "simpeer", "journal", 0) == 1)
        peer.journalPath = baseDir + "/simpeer-calls.log";
    if (peer.enabled && lp_config_get_int(config, "simpeer", "orders", 0) == 1)
        peer.ordersPath = baseDir + "/simpeer-orders.txt";
    lp_config_destroy(config);
    return peer;
}
