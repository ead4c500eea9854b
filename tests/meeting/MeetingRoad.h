#pragma once

#include "ControlFixture.h"
#include "ControlRecorder.h"

#include "TerminalInfo.h"

#include <QString>
#include <QWidget>

#include <memory>

class DovControl;

// The program's singletons on a test server that answers every request of a meeting's
// road, over the conference and media stand-ins. The window manager makes the real
// screen-watching window (type 1), in-meeting window (type 2) and settings dialog (type 5);
// every other type is a plain widget named "window<type>". Make one before the first
// DovSingletonManage::instance() of the process and keep it for the whole run.
class MeetingRoad
{
public:
    // Call once, from initTestCase.
    bool start();
    // Opens the user's own screen's meeting unless one is open; this terminal is its host.
    bool open();
    // Leaves the meeting when one is open and waits until the conference is idle.
    bool close();
    // A peer that joins the open meeting; false when it never shows up.
    bool addPeer(int terminalId, const QString& nickName);

    static DovControl* control();
    static QWidget* window(int type);
    // The types 0 to 5 whose windows are shown.
    static QList<int> shownWindows();
    // The shared tip bubble's text while it is shown, else empty.
    static QString shownTip();
    // How often the login window was switched to its guest start page.
    static int guestHomes();

    ControlFixture fixture;
    std::unique_ptr<ControlRecorder> recorder;
};
