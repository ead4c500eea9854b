/*
 * Wraps one lp_config store read from the engine's ini file and maps its keys into EngineOptions.
 * open() replaces any earlier store and returns -1 when the file cannot be opened for reading.
 * Every getter and setter works only while a store is open; without one, setters do nothing and
 * getters return null or -1. load() opens <baseFolder>/vokengine.ini and fills the options;
 * without the file it returns default-constructed options.
 */
#include "EngineConfig.h"

#include "lpconfig.h"

#include <fstream>

EngineConfig::~EngineConfig()
{
    destroy();
}

int EngineConfig::open(const std::filesystem::path& file)
{
    destroy();
    // A missing or unreadable file gives -1 before lp_config_new is called.
    if (!std::ifstream(file).is_open())
        return -1;
    m_store = lp_config_new(file.c_str());
    return m_store != nullptr ? 0 : -1;
}

void EngineConfig::destroy()
{
    lp_config_destroy(m_store);
    m_store = nullptr;
}

void EngineConfig::setString(const char* section, const char* key, const char* value)
{
    if (m_store != nullptr)
        lp_config_set_string(m_store, section, key, value);
}

void EngineConfig::setInt(const char* section, const char* key, int value)
{
    if (m_store != nullptr)
        lp_config_set_int(m_store, section, key, value);
}

const char* EngineConfig::getString(const char* section, const char* key, const char* def) const
{
    if (m_store == nullptr)
        return nullptr;
    return lp_config_get_string(m_store, section, key, def);
}

int EngineConfig::getInt(const char* section, const char* key, int def) const
{
    // Without a store the result is -1, not def.
    if (m_store == nullptr)
        return -1;
    return lp_config_get_int(m_store, section, key, def);
}

std::string EngineConfig::getAddress(const char* section, const char* key) const
{
    // A key the file does not give yields kDefaultAddress.
    const char* text = getString(section, key, kDefaultAddress);
    std::string address = text != nullptr ? text : "";
    const auto cr = address.find('\r');
    if (cr != std::string::npos)
        address.erase(cr);
    return address;
}

EngineOptions EngineConfig::load(const std::filesystem::path& baseFolder)
{
    EngineOptions options;
    if (open(baseFolder / kFileName) != 0)
        return options;
    auto flag = [this](const char* section, const char* key) {
        // Only the lowest bit counts: 2 reads as false and 3 as true.
        return (getInt(section, key, 0) & 1) != 0;
    };
    options.enLog = flag("debug", "en_log");
    // Keeps the two low bits: 6 gives 2.
    options.logType = getInt("debug", "log_type", 0) & 3;
    options.logServerIp = getAddress("debug", "log_server_ip");
    options.logServerPort = getInt("debug", "log_server_port", 0);
    options.fakeEngine = flag("media", "fake_engine");
    options.netmpDebug = flag("netmp", "debug");
    // Channel addresses are read only with the netmp debug flag; otherwise they stay empty with
    // ports 0.
    if (options.netmpDebug) {
        const std::string rtpIp = getAddress("netmp", "rtp_ip");
        const std::string rtcpIp = getAddress("netmp", "rtcp_ip");
        static const char* const kPortKeys[5][2] = {
            {"a_rtp_port", "a_rtcp_port"},
            {"v_rtp_high_port", "v_rtcp_high_port"},
            {"v_rtp_middle_port", "v_rtcp_middle_port"},
            {"v_rtp_low_port", "v_rtcp_low_port"},
            {"h239_rtp_port", "h239_rtcp_port"},
        };
        // Each channel index takes the port keys of the matching row: 0 audio, 1 to 3 video high,
        // middle and low, 4 the h239 keys.
        for (int channel = 0; channel < 5; ++channel) {
            MediaChannelAddress& address = options.channels[channel];
            address.rtpIp = rtpIp;
            address.rtcpIp = rtcpIp;
            address.rtpPort = getInt("netmp", kPortKeys[channel][0], 0);
            address.rtcpPort = getInt("netmp", kPortKeys[channel][1], 0);
        }
    }
    // The defaults 50 and 8 apply only when the file was opened but lacks the key.
    options.highVideoSendLimitKbps = getInt("bandwidth", "highvideo_send_limit_kbps", 50);
    options.uid = getInt("debug", "UID", 0);
    options.heartInterval = getInt("debug", "heart_interval", 8);
    options.forScreenProjEnable = flag("debug", "for_screen_proj_enable");
    options.forTestClient = flag("debug", "for_testclient");
    options.threeScreenChannelEnable = flag("debug", "three_screen_channel_enable");
    options.screenDevSupport = flag("debug", "screen_dev_support");
    return options;
}
