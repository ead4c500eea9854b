#pragma once

class QWidget;

// Makes the program's top-level windows, which live in the libraries above the core. The
// program installs one in the window manager at start-up (DovWindowsManage::setWindowFactory).
class DovWindowFactory
{
public:
    virtual ~DovWindowFactory() = default;

    // The window of a type 0 to 5 (see DovWindowsManage), built with parent and not shown;
    // null when it could not be made.
    virtual QWidget* createWindow(int type, QWidget* parent) = 0;
    // Switches the login window (type 0) to its guest home page, without showing it.
    virtual void gotoHome(QWidget* loginWindow) = 0;
};
