#pragma once

// A meeting window that must know when the coming exit from the meeting is made to follow
// a meeting link, so that it does not send the user home when the meeting closes. The
// in-meeting window and the share overlay implement it; the link handler, which lives in
// a library that cannot see those windows, finds them through the window manager.
class DovLinkLeaveReceiver
{
public:
    virtual ~DovLinkLeaveReceiver() = default;

    virtual void setLeavingForLink(bool leaving) = 0;
};
