#pragma once

#include "vokengine_export.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct _VokE_NetAdaptInfo;

// One IPv4 network interface as the system lists it.
struct NetInterface
{
    std::string name;
    std::string ip; // dotted IPv4, empty when the interface has none
    std::string mask;
    std::string mac; // 12 upper-case hexadecimal digits, empty when unknown
    bool pointToPoint = false;
};

// Finds the local address the engine announces: a VPN or point-to-point adapter first,
// else the address of the interface that routes toward the probe address. The system
// queries are replaceable so tests can give their own interface lists. Every operation
// may be called from any thread.
class VOKENGINE_AUTOTEST_EXPORT LocalAddress
{
public:
    using InterfaceLister = std::function<std::optional<std::vector<NetInterface>>()>;
    using RouteFinder = std::function<std::optional<std::string>(const std::string& probe)>;
    using GatewayFinder = std::function<std::string(const std::string& interfaceName)>;

    static const char* const kProbeAddress;

    LocalAddress();

    void setInterfaceLister(InterfaceLister lister);
    void setRouteFinder(RouteFinder finder);
    void setGatewayFinder(GatewayFinder finder);

    // Up to three attempts; an attempt without a result tries again, an empty address
    // ends the search. Keeps and returns the address found (empty on failure).
    std::string find();
    std::string address() const;

    // Clears info, finds the address and fills the MAC, mask and gateway of the
    // interface that holds it.
    void fillAdapterInfo(_VokE_NetAdaptInfo* info);

    // The default gateway of one interface from the text of /proc/net/route.
    static std::string gatewayFromRouteTable(const std::string& table,
                                             const std::string& interfaceName);

private:
    std::string findLocked();
    std::optional<std::string> findOnce();
    static bool isVpn(const NetInterface& itf);

    mutable std::mutex m_mutex;
    InterfaceLister m_lister;
    RouteFinder m_route;
    GatewayFinder m_gateway;
    std::string m_address;
};
