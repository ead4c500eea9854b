#pragma once

#include <QString>

class QPoint;

// Input as a user gives it, through the X server (xdotool, which sends it with the XTest
// extension): the server hands it to whatever window it gives it to, as it would a real
// pointer's or keyboard's, so focus, stacking and input shapes decide where it lands. Points
// are in the desktop's coordinates; each call returns once the server has the input, and
// says whether it could be sent.
class ServerInput
{
public:
    static bool move(const QPoint& point);
    static bool click(const QPoint& point);
    // A key by its X name, pressed and released ("Escape", "a").
    static bool key(const QString& name);
};
