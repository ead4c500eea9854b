#pragma once

class QWidget;

// Builds the program's top-level windows for the window manager, by window type:
// 0 login window, 1 screen-watching window, 2 in-meeting window, 3 share overlay,
// 4 personal home, 5 settings dialog. A type whose window this program does not have
// gives null.
class DovWindowFactory
{
public:
    static QWidget* create(int type, QWidget* parent);
    static bool canCreate(int type);
};
