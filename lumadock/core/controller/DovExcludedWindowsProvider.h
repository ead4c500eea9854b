#pragma once

#include <QList>

// The share overlay registers itself as this provider with the controller
// (DovControl::setExcludedWindowsProvider) and removes itself in its destructor. When this
// terminal's request to project is granted, the controller asks it for the native ids of
// the overlay's own windows, collected at that moment (a widget's native window can be
// made anew when it is shown), and screen capture leaves those windows out. GUI thread.
class DovExcludedWindowsProvider
{
public:
    virtual ~DovExcludedWindowsProvider() = default;

    virtual QList<uint> excludedWindows() = 0;
};
