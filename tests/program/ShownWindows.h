#pragma once

#include <QStringList>
#include <QtGlobal>

// Asks the X server in DISPLAY whether a process shows a window: a top-level client window
// (in a window manager's frame or not) that is viewable and names the process in
// _NET_WM_PID.
class ShownWindows
{
public:
    ShownWindows();
    ~ShownWindows();
    ShownWindows(const ShownWindows&) = delete;
    ShownWindows& operator=(const ShownWindows&) = delete;

    bool isConnected() const;
    int count(qint64 pid) const;
    // The titles (_NET_WM_NAME) of the windows the process shows.
    QStringList titles(qint64 pid) const;

private:
    struct _XDisplay* m_display = nullptr;
    unsigned long m_pidAtom = 0;
    unsigned long m_nameAtom = 0;
    unsigned long m_utf8Atom = 0;
};
