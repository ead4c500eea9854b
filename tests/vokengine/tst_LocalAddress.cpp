/*
 * Tests LocalAddress, which chooses the machine's local address from three functions the test
 * replaces: an interface lister, a route finder asked with kProbeAddress, and a gateway finder
 * taking an interface name. find returns the chosen address, fillAdapterInfo fills a
 * _VokE_NetAdaptInfo record from the chosen interface and its gateway, and address returns the
 * last address found. The rows show a VPN-like interface with an address winning over the routed
 * one, missing results being retried, the two searches running on two threads at once, and a
 * gateway read from a route table text.
 */
#include "LocalAddress.h"
#include "VokEngine.h"

#include <QtTest>

#include <cstring>
#include <thread>

using Interfaces = std::vector<NetInterface>;
// Registers the interface list so it can be a QTest data column.
Q_DECLARE_METATYPE(Interfaces)

class tst_LocalAddress : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void missingResultsAreRetriedThreeTimes();
    void adapterInfoOfTheChosenInterface();
    void searchesFromTwoThreads();
    void gatewayFromRouteTable();
};

void tst_LocalAddress::choice_data()
{
    QTest::addColumn<Interfaces>("interfaces");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("expected");
    // The fields are the name, the address, the mask, the hardware address and a flag that the
    // point-to-point row sets.
    const NetInterface lan{"eth0", "192.168.1.20", "255.255.255.0", "0A1B2C3D4E5F", false};
    QTest::newRow("no VPN: the routed address") << Interfaces{lan} << "192.168.1.20"
                                                << "192.168.1.20";
    QTest::newRow("point-to-point adapter wins")
        << Interfaces{lan, {"ppp0", "10.8.0.6", "255.255.255.255", "", true}} << "192.168.1.20"
        << "10.8.0.6";
    QTest::newRow("adapter named vpn wins")
        << Interfaces{lan, {"myvpn", "172.16.0.9", "255.255.0.0", "", false}} << "192.168.1.20"
        << "172.16.0.9";
    QTest::newRow("VPN without an address is skipped")
        << Interfaces{{"ppp0", "0.0.0.0", "", "", true}, lan} << "192.168.1.20"
        << "192.168.1.20";
    // With an empty route and no VPN-like interface, find returns an empty string.
    QTest::newRow("empty route ends with no address") << Interfaces{lan} << ""
                                                      << "";
}

void tst_LocalAddress::choice()
{
    QFETCH(Interfaces, interfaces);
    QFETCH(QString, route);
    QFETCH(QString, expected);
    LocalAddress address;
    address.setInterfaceLister([interfaces] { return std::optional<Interfaces>(interfaces); });
    // Only a probe of kProbeAddress gets an answer, so a search asking with any other address
    // would find nothing.
    address.setRouteFinder([route](const std::string& probe) {
        return probe == LocalAddress::kProbeAddress
                   ? std::optional<std::string>(route.toStdString())
                   : std::optional<std::string>();
    });
    QCOMPARE(QString::fromStdString(address.find()), expected);
}

void tst_LocalAddress::missingResultsAreRetriedThreeTimes()
{
    LocalAddress address;
    int calls = 0;
    // The lister always fails, so the result rests on the route finder alone.
    address.setInterfaceLister([] { return std::optional<Interfaces>(); });
    address.setRouteFinder([&calls](const std::string&) {
        ++calls;
        // The finder fails on calls 1 and 2 and answers on call 3, so a search that tries three
        // times finds 10.1.1.1.
        return calls < 3 ? std::optional<std::string>() : std::optional<std::string>("10.1.1.1");
    });
    QCOMPARE(QString::fromStdString(address.find()), QStringLiteral("10.1.1.1"));
    // Starting from -10, the next three calls make it -9, -8 and -7, all below 3 and so all
    // failing; find gives up with an empty string, and a count of -7 shows it stopped after three
    // tries.
    calls = -10;
    QCOMPARE(QString::fromStdString(address.find()), QString());
    QCOMPARE(calls, -7);
}

void tst_LocalAddress::adapterInfoOfTheChosenInterface()
{
    LocalAddress address;
    const Interfaces list{{"lo", "127.0.0.1", "255.0.0.0", "", false},
                          {"eth0", "192.168.1.20", "255.255.255.0", "0A1B2C3D4E5F", false}};
    address.setInterfaceLister([list] { return std::optional<Interfaces>(list); });
    address.setRouteFinder(
        [](const std::string&) { return std::optional<std::string>("192.168.1.20"); });
    // Only eth0 has a gateway, so a gateway in the record shows the gateway was asked for the
    // chosen interface, not for lo.
    address.setGatewayFinder([](const std::string& name) {
        return name == "eth0" ? std::string("192.168.1.1") : std::string();
    });
    _VokE_NetAdaptInfo info;
    // Filling the record with 'x' first shows any field fillAdapterInfo leaves unwritten; reserved
    // must come back as an empty string.
    std::memset(&info, 'x', sizeof info);
    address.fillAdapterInfo(&info);
    QCOMPARE(QString(info.reserved), QString());
    QCOMPARE(QString(info.mac), QStringLiteral("0A1B2C3D4E5F"));
    QCOMPARE(QString(info.ip), QStringLiteral("192.168.1.20"));
    QCOMPARE(QString(info.mask), QStringLiteral("255.255.255.0"));
    QCOMPARE(QString(info.gateway), QStringLiteral("192.168.1.1"));
}

// The engine's start searches while a caller asks for the adapter record.
void tst_LocalAddress::searchesFromTwoThreads()
{
    LocalAddress address;
    const Interfaces list{{"eth0", "192.168.1.20", "255.255.255.0", "0A1B2C3D4E5F", false}};
    address.setInterfaceLister([list] { return std::optional<Interfaces>(list); });
    address.setRouteFinder(
        [](const std::string&) { return std::optional<std::string>("192.168.1.20"); });
    address.setGatewayFinder([](const std::string&) { return std::string("192.168.1.1"); });
    constexpr int kRounds = 300;
    int found = 0;
    // find runs 300 times on this thread while the main thread calls fillAdapterInfo 300 times;
    // every call on either side must see the same address.
    std::thread starter([&] {
        for (int i = 0; i < kRounds; ++i)
            found += address.find() == "192.168.1.20" ? 1 : 0;
    });
    int filled = 0;
    for (int i = 0; i < kRounds; ++i) {
        _VokE_NetAdaptInfo info;
        address.fillAdapterInfo(&info);
        filled += QByteArray(info.ip) == "192.168.1.20" ? 1 : 0;
    }
    starter.join();
    QCOMPARE(found, kRounds);
    QCOMPARE(filled, kRounds);
    // address keeps the address of the last search.
    QCOMPARE(QString::fromStdString(address.address()), QStringLiteral("192.168.1.20"));
}

void tst_LocalAddress::gatewayFromRouteTable()
{
    // Lines in the layout of the Linux route table file, with the gateway in hexadecimal; the last
    // line has too few columns.
    const std::string table =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "wlan0\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
        "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
        "garbage line\n";
    // eth0's row has a nonzero gateway, returned as the dotted address; wlan0's gateway column is
    // all zeros, which gives an empty string.
    QCOMPARE(LocalAddress::gatewayFromRouteTable(table, "eth0"), std::string("192.168.1.1"));
    QCOMPARE(LocalAddress::gatewayFromRouteTable(table, "wlan0"), std::string());
}

QTEST_GUILESS_MAIN(tst_LocalAddress)
#include "tst_LocalAddress.moc"
