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
    // The left button pressed at one point, the pointer moved to the other in steps and the
    // button released there, as a hand draws a stroke.
    static bool drag(const QPoint& from, const QPoint& to);
    // A key by its X name, pressed and released ("Escape", "a").
    static bool key(const QString& name);
    // Text typed key by key, to whatever window has the keyboard.
    static bool type(const QString& text);
};
