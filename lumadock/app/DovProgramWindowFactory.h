#pragma once

#include "app/DovServices.h"
#include "app/DovWindowFactory.h"

// The program's windows by type (DovWindowsManage::eWindow_*), for the window manager: the
// login window, the screen-watching window, the in-meeting window, the share overlay, the
// personal home and the settings dialog. A type whose window is not part of the program
// gives null. Every window is given the services the factory was made with. GUI thread.
class DovProgramWindowFactory : public DovWindowFactory
{
public:
    explicit DovProgramWindowFactory(const DovServices& services);

    QWidget* createWindow(int type, QWidget* parent) override;
    void gotoHome(QWidget* loginWindow) override;

    static bool canCreate(int type);

private:
    DovServices m_services;
};
