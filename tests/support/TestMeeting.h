#pragma once

#include <QList>
#include <QString>

class DovControl;
class QWidget;

// A meeting of the program's own controller on the conference and media stand-ins, whose
// services are a TestServices of the program's kind that serves meetings. Each step waits
// until the controller and the stand-in have taken it; false when they did not in time.
namespace TestMeeting {

// Who projects: the remote terminal kPeer, or this terminal.
enum Mode { Watching = 0, Projecting = 1 };
constexpr int kPeer = 7;

// The program's controller and windows, the types 0 to 5 whose windows are shown, and the
// text of the shared tip bubble while it is shown.
DovControl* control();
QWidget* window(int type);
QList<int> shownWindows();
QString shownTip();
// The conference and media stand-ins as a process starts them.
void resetStandIns();

// Unless a meeting is open: the meeting of the user's own screen, started; true once this
// terminal is in it (its chair, unless the conference stand-in still holds the meeting with
// another chair).
bool open();
// Ends the meeting (leaves it, when this terminal is not its chair) and waits until the
// controller and the stand-in are idle.
bool close();
int ownId();

// A remote terminal "u<id>:<nickName>:icon_02" joins.
bool addPeer(int id, const QString& nickName);
bool setMaster(int id);
bool peerProjects(int id);
bool ownProjects();
bool nobodyProjects();
// Every window of the window manager hidden.
void hideWindows();
// In the meeting (opened again when it was left), kPeer in it, this terminal master or not,
// in the mode, every window hidden but the share overlay, which the window manager shows.
bool enter(Mode mode, bool master);

} // namespace TestMeeting
