#pragma once

#include "vokcapture_export.h"

#include <QRect>
#include <QRegion>
#include <QSize>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xrender.h>

#include <vector>

// The root window's children in stacking order, bottom first, and the root's size, kept
// current from the events of the root, its substructure and each child's shape, so that
// a capture needs no query of the window tree. Each child can carry the pixmap the server keeps its
// redirected contents in, border included, with a picture to composite from; a watched
// child drawn into is reported.
// Under a compositing manager the pictures keep their alpha, and the places that traced
// windows left are kept until taken, since the manager shows them there until it repaints.
// Only the capture backend uses it; its display connection must not be shared.
class VOKCAPTURE_AUTOTEST_EXPORT X11TopLevelStack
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
        // Its visual has an alpha channel.
        bool translucent = false;
        // Places this window leaves are kept.
        bool traced = false;
        // Bounding shape relative to the inside corner; empty when the window is not
        // shaped (its border box is its shape).
        std::vector<XRectangle> shape;
        bool shapeKnown = false;
        Pixmap pixmap = 0;
        Picture picture = 0;
        // The opacity the window asks a compositing manager for, read when it changed,
        // and a mask of it when below full.
        unsigned long opacity = 0xffffffff;
        bool opacityKnown = false;
        Pixmap opacityPixmap = 0;
        Picture opacityMask = 0;
        // Set while the window is watched: the first drawing into it after each start anew
        // is reported.
        Damage damage = 0;
    };

    // What handling events changed.
    struct Changes
    {
        bool membership = false; // a window came, went or was reparented
        bool layout = false;     // anything that moves pixels: also mapping, stacking, shape
        bool background = false; // the root's background property changed
        // The border boxes, before and after, of the windows whose layout changed.
        QRegion places;
        // The border boxes of the watched windows drawn into: where within is not told.
        QRegion drawn;

        Changes& operator+=(const Changes& other);
    };

    // composited: a compositing manager puts the windows on the screen, not the server.
    X11TopLevelStack(Display* display, Window root, int shapeEventBase, bool composited);
    ~X11TopLevelStack();
    X11TopLevelStack(const X11TopLevelStack&) = delete;
    X11TopLevelStack& operator=(const X11TopLevelStack&) = delete;

    // The one 32-bit value of the window's property of that type; false when the window
    // has no such property.
    static bool readWordProperty(Display* display, Window window, Atom property, Atom type,
                                 unsigned long* value);
    // Frees a picture and the pixmap beneath it, either of them 0 when there is none, and
    // sets both to 0.
    static void release(Display* display, Picture& picture, Pixmap& pixmap);

    // Selects the events and reads the tree once. A change of one of backgroundProperties
    // on the root is reported.
    void load(const std::vector<Atom>& backgroundProperties);
    // Handles the events the connection has read, in order, up to the first one the
    // server sent after it had processed request number before (all by default).
    Changes applyQueuedEvents(unsigned long before = ~0ul);

    std::vector<TopLevel>& windows() { return m_windows; }
    TopLevel* find(Window window);
    QSize rootSize() const { return m_rootSize; }

    bool composited() const { return m_composited; }

    // The picture of a mapped window's contents with its border, 0 when unavailable. Read
    // as opaque on a bare server; with its alpha under a compositing manager.
    Picture pictureOf(TopLevel& topLevel);
    // Under a compositing manager, the mask a window below full opacity is blended with,
    // made as such managers make it; 0 otherwise.
    Picture opacityMaskOf(TopLevel& topLevel);
    // Blended over what lies beneath rather than replacing it.
    bool blendsOver(TopLevel& topLevel);
    // Border boxes that traced windows showed in before they moved, were unmapped or were
    // destroyed (under a compositing manager only), since the last clear.
    const std::vector<QRect>& formerPlaces() const { return m_formerPlaces; }
    void clearFormerPlaces() { m_formerPlaces.clear(); }
    // Bounding shape of the window (empty: its border box), read when it changed.
    const std::vector<XRectangle>& shapeOf(TopLevel& topLevel);
    // Events of the DAMAGE extension, which begin at eventBase, report that watched windows
    // were drawn into, and of screenDamage, the root's, that the screen was drawn on;
    // without it no window is watched.
    void setDamageEvents(int eventBase, Damage screenDamage);
    // Whether the root's damage told, in what the connection has read, that the screen was
    // drawn on since it was started anew at request since.
    bool screenDrawn() const { return m_screenDrawn; }
    // Starts the watched windows' damage anew, just after the root's was at request since:
    // the next drawing into each is reported again, and the screen's after since.
    void restartDrawn(unsigned long since);
    // From now on drawing into the window is reported, or no longer.
    void watch(TopLevel& topLevel, bool watched);

private:
    void add(Window window);
    // destroyed: the server has freed the window's resources with it.
    void remove(Window window, bool destroyed);
    void restack(Window window, Window above);
    void releaseContents(TopLevel& topLevel);
    void releaseOpacityMask(TopLevel& topLevel);
    void leave(const TopLevel& topLevel);
    // format itself when it has no alpha, else the format of the same colours without it.
    XRenderPictFormat* opaqueFormat(XRenderPictFormat* format) const;
    int indexOf(Window window) const;
    void handle(const XEvent& event, Changes* changes);
    // Adds the window's border box to the places changed, when it is in the stack.
    void changed(Window window, Changes* changes);

    Display* m_display;
    Window m_root;
    int m_shapeEventBase;
    int m_damageEventBase = -1;
    Damage m_screenDamage = 0;
    unsigned long m_screenDrawnSince = 0;
    bool m_screenDrawn = false;
    std::vector<Atom> m_backgroundProperties;
    Atom m_opacityProperty = None;
    bool m_composited;
    std::vector<TopLevel> m_windows;
    std::vector<QRect> m_formerPlaces;
    QSize m_rootSize;
};
