/*
 * Finds the local IPv4 address to announce, and the adapter details that go with it, on Linux. The
 * anonymous-namespace functions are the default system queries: getifaddrs for interfaces, a
 * connected UDP socket for the route, /proc/net/route for the gateway. The constructor installs
 * them and the setters swap them under the mutex. find and fillAdapterInfo both hold the mutex
 * while findLocked retries findOnce.
 */
#include "LocalAddress.h"

#include "EngineLog.h"
#include "VokEngine.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

// A private address nobody answers on; only used to ask the routing table.
const char* const LocalAddress::kProbeAddress = "10.255.255.1";

namespace {

std::string ipv4Text(const sockaddr* addr)
{
    // Empty for null, a non-IPv4 family or a failed conversion, so callers can store the result as
    // it comes.
    if (addr == nullptr || addr->sa_family != AF_INET)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(addr);
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) == nullptr)
        return {};
    return text;
}

std::optional<std::vector<NetInterface>> systemInterfaces()
{
    ifaddrs* list = nullptr;
    // A failed listing gives nullopt; findOnce then asks the route, and fillAdapterInfo stops
    // after the IP.
    if (getifaddrs(&list) != 0) {
        VOK_ERROR("Error allocating memory needed to call GetAdaptersinfo");
        return std::nullopt;
    }
    // Keep the system's order; the hardware address comes on its own entry.
    std::vector<NetInterface> result;
    // MACs by interface name, joined to the IPv4 entries only after the whole list is read, since
    // an AF_PACKET entry may come before or after its interface's addresses.
    std::map<std::string, std::string> macs;
    for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        if (it->ifa_addr == nullptr || it->ifa_name == nullptr)
            continue;
        if (it->ifa_addr->sa_family == AF_PACKET) {
            const auto* ll = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
            if (ll->sll_halen == 6) {
                // Only 6-byte link addresses are kept; their 12 digits and the terminator fill mac
                // exactly.
                char mac[13] = {};
                std::snprintf(mac, sizeof mac, "%02X%02X%02X%02X%02X%02X", ll->sll_addr[0],
                              ll->sll_addr[1], ll->sll_addr[2], ll->sll_addr[3], ll->sll_addr[4],
                              ll->sll_addr[5]);
                macs[it->ifa_name] = mac;
            }
            continue;
        }
        if (it->ifa_addr->sa_family != AF_INET)
            continue;
        // Each IPv4 address makes its own entry, so an interface with several addresses appears
        // several times under one name.
        NetInterface itf;
        itf.name = it->ifa_name;
        itf.ip = ipv4Text(it->ifa_addr);
        itf.mask = ipv4Text(it->ifa_netmask);
        itf.pointToPoint = (it->ifa_flags & IFF_POINTOPOINT) != 0;
        result.push_back(itf);
    }
    freeifaddrs(list);
    for (NetInterface& itf : result)
        itf.mac = macs[itf.name];
    return result;
}

// The source address the system would use toward probe: a UDP connect sends nothing.
std::optional<std::string> systemRoute(const std::string& probe)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return std::nullopt;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(9);
    std::optional<std::string> result;
    // A probe that is not dotted IPv4, or a connect with no route, leaves result as nullopt.
    // getsockname reads the source address the kernel bound on connect.
    if (inet_pton(AF_INET, probe.c_str(), &target.sin_addr) == 1
        && ::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0) {
        sockaddr_in local{};
        socklen_t length = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0)
            result = ipv4Text(reinterpret_cast<sockaddr*>(&local));
    }
    ::close(fd);
    return result;
}

std::string systemGateway(const std::string& interfaceName)
{
    // A file that cannot be opened yields empty text, and so an empty gateway.
    std::ifstream file("/proc/net/route");
    std::stringstream text;
    text << file.rdbuf();
    return LocalAddress::gatewayFromRouteTable(text.str(), interfaceName);
}

void copyField(char (&field)[64], const std::string& text)
{
    // Writes at most 63 characters and always terminates, so a longer value is cut short.
    std::snprintf(field, sizeof field, "%s", text.c_str());
}

} // namespace

LocalAddress::LocalAddress()
    : m_lister(systemInterfaces)
    , m_route(systemRoute)
    , m_gateway(systemGateway)
{
}

void LocalAddress::setInterfaceLister(InterfaceLister lister)
{
    // Held so a swap never overlaps a find or fillAdapterInfo calling the old function.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lister = std::move(lister);
}
void LocalAddress::setRouteFinder(RouteFinder finder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_route = std::move(finder);
}
void LocalAddress::setGatewayFinder(GatewayFinder finder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_gateway = std::move(finder);
}

std::string LocalAddress::address() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_address;
}

bool LocalAddress::isVpn(const NetInterface& itf)
{
    if (itf.ip.empty() || itf.ip == "0.0.0.0")
        return false;
    // Case-sensitive: "MyVpn" matches neither "VPN" nor "vpn".
    return itf.pointToPoint || itf.name.find("VPN") != std::string::npos
           || itf.name.find("vpn") != std::string::npos;
}

std::optional<std::string> LocalAddress::findOnce()
{
    // The first VPN in the system's order wins. With no listing or no VPN, the route answers; its
    // nullopt makes findLocked try again.
    const auto interfaces = m_lister();
    if (interfaces) {
        for (const NetInterface& itf : *interfaces) {
            if (isVpn(itf))
                return itf.ip;
        }
    }
    return m_route(kProbeAddress);
}

std::string LocalAddress::find()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return findLocked();
}

std::string LocalAddress::findLocked()
{
    // Cleared first so that three failed attempts leave address() empty, not the previous result.
    m_address.clear();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto found = findOnce();
        if (!found)
            continue;
        // Any found value, even an empty string, ends the search; only nullopt tries again.
        m_address = *found;
        break;
    }
    return m_address;
}

void LocalAddress::fillAdapterInfo(_VokE_NetAdaptInfo* info)
{
    // Zeroed before the lock, so an empty address leaves info all zero.
    std::memset(info, 0, sizeof *info);
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string ip = findLocked();
    if (ip.empty())
        return;
    copyField(info->ip, ip);
    // Listed again; if no listed interface holds the address, only ip is filled.
    const auto interfaces = m_lister();
    if (!interfaces)
        return;
    for (const NetInterface& itf : *interfaces) {
        if (itf.ip != ip)
            continue;
        copyField(info->mask, itf.mask);
        copyField(info->gateway, m_gateway(itf.name));
        copyField(info->mac, itf.mac);
        VOK_INFO("MAC: %s", info->mac);
        return;
    }
}

std::string LocalAddress::gatewayFromRouteTable(const std::string& table,
                                                const std::string& interfaceName)
{
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line); // header
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway;
        unsigned flags = 0;
        // Columns are name, destination, gateway, flags, with flags read in hexadecimal; a line
        // with fewer fields is skipped.
        if (!(fields >> name >> destination >> gateway >> std::hex >> flags))
            continue;
        const unsigned kRouteUp = 0x1, kRouteGateway = 0x2;
        // Only this interface's default route that is both up and through a gateway counts; the
        // first such line wins.
        if (name != interfaceName || destination != "00000000"
            || (flags & (kRouteUp | kRouteGateway)) != (kRouteUp | kRouteGateway))
            continue;
        // The kernel prints the address as a host-order hexadecimal word.
        in_addr addr{};
        // For example "0101A8C0" parses to 0x0101A8C0, whose bytes on a little-endian host read
        // 192.168.1.1.
        addr.s_addr = static_cast<in_addr_t>(std::strtoul(gateway.c_str(), nullptr, 16));
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &addr, text, sizeof text) != nullptr)
            return text;
    }
    return {};
}
