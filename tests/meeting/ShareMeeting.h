#pragma once

#include "TestHttpServer.h"

#include <QString>
#include <QTemporaryDir>

class DovControl;
class MeetingShareWindow;
class QWidget;

// A meeting of the program's own controller (the singleton's) on the stand-ins, whose
// account and meeting services are a test server. The window manager makes plain
// windows, and the real share overlay for type 3 when asked. One per test program.
class ShareMeeting
{
public:
    // Who projects: the remote terminal kPeer, or this terminal.
    enum Mode { Watching = 0, Projecting = 1 };
    static constexpr int kPeer = 7;

    ShareMeeting() = default;
    ~ShareMeeting();

    // Before anything else reaches the singleton.
    bool setUp(bool realOverlay);
    // A new meeting on this terminal's screen, this terminal its chair; true once in it.
    bool open();
    // Ends the meeting and waits until the controller is idle.
    bool close();

    static DovControl* control();
    static QWidget* window(int type);
    // The registered overlay; null when the windows are plain.
    static MeetingShareWindow* overlay();
    static int ownId();

    // A remote terminal "u<id>:<nickName>:icon_02" joins.
    static bool addPeer(int id, const QString& nickName);
    static bool setMaster(int id);
    static bool peerProjects(int id);
    static bool ownProjects();
    static bool nobodyProjects();
    // Every window hidden.
    static void hideWindows();
    // In the meeting (opened again when it was left), kPeer in it, this terminal master or
    // not, in the mode, every window hidden but the share overlay, which the window
    // manager shows.
    bool enter(Mode mode, bool master);

    TestHttpServer server;
    QTemporaryDir folder;
};
