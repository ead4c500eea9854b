#pragma once

class ConfigManage;
class DovControl;
class DovWindowsManage;

// The program's services a window works with: the controller, the window manager and the
// configuration. A service not given is the program's own (DovSingletonManage), looked up
// at each use, so a window made before the program's core still finds it. A test hands a
// window services of its own.
class DovServices
{
public:
    DovServices() = default;
    DovServices(DovControl* control, DovWindowsManage* windows, ConfigManage* config = nullptr);

    DovControl* control() const;
    DovWindowsManage* windows() const;
    ConfigManage* config() const;

private:
    DovControl* m_control = nullptr;
    DovWindowsManage* m_windows = nullptr;
    ConfigManage* m_config = nullptr;
};
