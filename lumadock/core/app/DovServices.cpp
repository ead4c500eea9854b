#include "app/DovServices.h"

#include "app/DovSingletonManage.h"

DovServices::DovServices(DovControl* control, DovWindowsManage* windows, ConfigManage* config)
    : m_control(control)
    , m_windows(windows)
    , m_config(config)
{
}

DovControl* DovServices::control() const
{
    return m_control ? m_control : DovSingletonManage::instance()->control();
}

DovWindowsManage* DovServices::windows() const
{
    return m_windows ? m_windows : DovSingletonManage::instance()->windowsManage();
}

ConfigManage* DovServices::config() const
{
    return m_config ? m_config : DovSingletonManage::instance()->configManage();
}
