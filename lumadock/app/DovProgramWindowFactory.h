#pragma once

#include "app/DovWindowFactory.h"

// The program's windows by type, for the window manager: 0 login window, 1 screen-watching
// window, 2 in-meeting window, 3 share overlay, 4 personal home, 5 settings dialog. A type
// whose window is not part of the program gives null.
class DovProgramWindowFactory : public DovWindowFactory
{
public:
    QWidget* createWindow(int type, QWidget* parent) override;
    void gotoHome(QWidget* loginWindow) override;

    static bool canCreate(int type);
};
