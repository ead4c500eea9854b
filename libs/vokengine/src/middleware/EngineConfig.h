#pragma once

#include "vokengine_export.h"

#include <filesystem>
#include <string>

struct _LpConfig;

// One address and its two ports for one media channel (0 audio, 1 to 3 video high,
// middle and low, 4 the share stream).
struct MediaChannelAddress
{
    std::string rtpIp;
    std::string rtcpIp;
    int rtpPort = 0;
    int rtcpPort = 0;
};

// The values read from vokengine.ini when the engine starts.
struct EngineOptions
{
    bool enLog = false;
    int logType = 0;
    std::string logServerIp;
    int logServerPort = 0;
    bool fakeEngine = false;
    bool netmpDebug = false;
    MediaChannelAddress channels[5];
    int highVideoSendLimitKbps = 0;
    int uid = 0;
    int heartInterval = 0;
    bool forScreenProjEnable = false;
    bool forTestClient = false;
    bool threeScreenChannelEnable = false;
    bool screenDevSupport = false;
};

// The engine's ini store (over the lp_config functions) and the reading of its keys.
class VOKENGINE_AUTOTEST_EXPORT EngineConfig
{
public:
    static constexpr const char* kFileName = "vokengine.ini";
    // Stands in for every address key that the file does not give.
    static constexpr const char* kDefaultAddress = "192.168.100.100";

    EngineConfig() = default;
    ~EngineConfig();
    EngineConfig(const EngineConfig&) = delete;
    EngineConfig& operator=(const EngineConfig&) = delete;

    int open(const std::filesystem::path& file); // -1 unless the file can be read
    void destroy();
    void setString(const char* section, const char* key, const char* value);
    void setInt(const char* section, const char* key, int value);
    const char* getString(const char* section, const char* key, const char* def) const;
    int getInt(const char* section, const char* key, int def) const;

    // Opens <baseFolder>/vokengine.ini and reads every key. Without the file every value
    // is 0 (or empty). The send limit and heartbeat defaults are applied by the engine.
    EngineOptions load(const std::filesystem::path& baseFolder);

private:
    std::string getAddress(const char* section, const char* key) const;

    _LpConfig* m_store = nullptr;
};
