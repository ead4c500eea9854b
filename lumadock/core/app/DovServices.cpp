/*
 * Holds pointers to the services handed to windows without owning any; copies share the same
 * objects, and the services not given at construction stay null until set.
 */
#include "app/DovServices.h"

DovServices::DovServices(DovControl* control, DovWindowsManage* windows, ConfigManage* config)
    : m_control(control)
    , m_windows(windows)
    , m_config(config)
{
}

DovControl* DovServices::control() const
{
    return m_control;
}

DovWindowsManage* DovServices::windows() const
{
    return m_windows;
}

ConfigManage* DovServices::config() const
{
    return m_config;
}

DovNetTest* DovServices::netTest() const
{
    return m_netTest;
}

DovSqlite* DovServices::screenHistory() const
{
    return m_screenHistory;
}

DovCmdManager* DovServices::commands() const
{
    return m_commands;
}

VokOptions* DovServices::options() const
{
    return m_options;
}

// Each setter returns the object itself, so calls chain, as in setNetTest(a).setScreenHistory(b).
DovServices& DovServices::setNetTest(DovNetTest* netTest)
{
    m_netTest = netTest;
    return *this;
}

DovServices& DovServices::setScreenHistory(DovSqlite* history)
{
    m_screenHistory = history;
    return *this;
}

DovServices& DovServices::setCommands(DovCmdManager* commands)
{
    m_commands = commands;
    return *this;
}

DovServices& DovServices::setOptions(VokOptions* options)
{
    m_options = options;
    return *this;
}
