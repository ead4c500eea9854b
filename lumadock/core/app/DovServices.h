#pragma once

class ConfigManage;
class DovCmdManager;
class DovControl;
class DovNetTest;
class DovSqlite;
class DovWindowsManage;
class VokOptions;

// The program's services a window works with: the controller (the windows' one face of
// the meeting SDK), the window manager, the configuration, the network test, the screen
// history, the command handler and the option table. The program's start-up makes one set
// and hands it to every window; a test hands a window services of its own. A service not
// given is null: a window then does without it (no network test, no history, no commands).
// A value object, copied freely; the services outlive the windows given them.
class DovServices
{
public:
    DovServices() = default;
    DovServices(DovControl* control, DovWindowsManage* windows, ConfigManage* config);

    DovControl* control() const;
    DovWindowsManage* windows() const;
    ConfigManage* config() const;
    DovNetTest* netTest() const;
    DovSqlite* screenHistory() const;
    DovCmdManager* commands() const;
    VokOptions* options() const;

    DovServices& setNetTest(DovNetTest* netTest);
    DovServices& setScreenHistory(DovSqlite* history);
    DovServices& setCommands(DovCmdManager* commands);
    DovServices& setOptions(VokOptions* options);

private:
    DovControl* m_control = nullptr;
    DovWindowsManage* m_windows = nullptr;
    ConfigManage* m_config = nullptr;
    DovNetTest* m_netTest = nullptr;
    DovSqlite* m_screenHistory = nullptr;
    DovCmdManager* m_commands = nullptr;
    VokOptions* m_options = nullptr;
};
