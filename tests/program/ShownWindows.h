#pragma once

#include <QtGlobal>

// Asks the X server in DISPLAY whether a process shows a window: a top-level window that
// is viewable and names the process in _NET_WM_PID.
class ShownWindows
{
public:
    ShownWindows();
    ~ShownWindows();
    ShownWindows(const ShownWindows&) = delete;
    ShownWindows& operator=(const ShownWindows&) = delete;

    bool isConnected() const;
    int count(qint64 pid) const;

private:
    struct _XDisplay* m_display = nullptr;
    unsigned long m_pidAtom = 0;
};
