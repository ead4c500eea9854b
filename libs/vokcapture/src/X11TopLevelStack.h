#pragma once

#include <QRect>

#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>

#include <vector>

// The root window's children in stacking order, bottom first, kept current from the
// events of the root's substructure and of each child's shape, so that a capture needs
// no query of the window tree. Each child can carry the pixmap the server keeps its
// redirected contents in, border included, with a picture to composite from.
// Only the capture backend uses it; its display connection must not be shared.
class X11TopLevelStack
{
public:
    struct TopLevel
    {
        Window window = 0;
        QRect outer; // border box, root coordinates
        int border = 0;
        bool mapped = false;
        bool inputOutput = true;
        Visual* visual = nullptr;
        // Bounding shape relative to the inside corner; empty when the window is not
        // shaped (its border box is its shape).
        std::vector<XRectangle> shape;
        bool shapeKnown = false;
        Pixmap pixmap = 0;
        Picture picture = 0;
    };

    X11TopLevelStack(Display* display, Window root, int shapeEventBase);
    ~X11TopLevelStack();
    X11TopLevelStack(const X11TopLevelStack&) = delete;
    X11TopLevelStack& operator=(const X11TopLevelStack&) = delete;

    // Selects the events and reads the tree once.
    void load();
    // Handles every event queued on the connection; true when the tree's membership
    // changed (a window came, went or was reparented).
    bool processEvents();

    std::vector<TopLevel>& windows() { return m_windows; }
    TopLevel* find(Window window);

    // The picture of a mapped window's contents with its border; 0 when unavailable.
    Picture pictureOf(TopLevel& topLevel);
    // Bounding shape of the window (empty: its border box), read when it changed.
    const std::vector<XRectangle>& shapeOf(TopLevel& topLevel);

private:
    void add(Window window);
    void remove(Window window);
    void restack(Window window, Window above);
    void releaseContents(TopLevel& topLevel);
    int indexOf(Window window) const;
    void handle(const XEvent& event, bool* membershipChanged);

    Display* m_display;
    Window m_root;
    int m_shapeEventBase;
    std::vector<TopLevel> m_windows;
};
