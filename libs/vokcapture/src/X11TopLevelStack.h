#pragma once

#include <QRect>
#include <QSize>

#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>

#include <vector>

// The root window's children in stacking order, bottom first, and the root's size, kept
// current from the events of the root, its substructure and each child's shape, so that
// a capture needs no query of the window tree. Each child can carry the pixmap the server keeps its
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

    // What handling events changed.
    struct Changes
    {
        bool membership = false; // a window came, went or was reparented
        bool layout = false;     // anything that moves pixels: also mapping, stacking, shape
    };

    X11TopLevelStack(Display* display, Window root, int shapeEventBase);
    ~X11TopLevelStack();
    X11TopLevelStack(const X11TopLevelStack&) = delete;
    X11TopLevelStack& operator=(const X11TopLevelStack&) = delete;

    // Selects the events and reads the tree once.
    void load();
    // Handles the events queued on the connection, in order, up to the first one the
    // server sent after it had processed request number before (all by default).
    Changes applyQueuedEvents(unsigned long before = ~0ul);

    std::vector<TopLevel>& windows() { return m_windows; }
    TopLevel* find(Window window);
    QSize rootSize() const { return m_rootSize; }

    // The picture of a mapped window's contents with its border, read as opaque; 0 when
    // unavailable.
    Picture pictureOf(TopLevel& topLevel);
    // Bounding shape of the window (empty: its border box), read when it changed.
    const std::vector<XRectangle>& shapeOf(TopLevel& topLevel);

private:
    void add(Window window);
    void remove(Window window);
    void restack(Window window, Window above);
    void releaseContents(TopLevel& topLevel);
    // format itself when it has no alpha, else the format of the same colours without it.
    XRenderPictFormat* opaqueFormat(XRenderPictFormat* format) const;
    int indexOf(Window window) const;
    void handle(const XEvent& event, Changes* changes);

    Display* m_display;
    Window m_root;
    int m_shapeEventBase;
    std::vector<TopLevel> m_windows;
    QSize m_rootSize;
};
