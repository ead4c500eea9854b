/*
 * Mirrors the root's children in stacking order, bottom first. load() builds the mirror once, and
 * afterwards only handle() changes it, fed by applyQueuedEvents() with already-read events up to a
 * request serial. Each event folds its effect into a Changes: flags for membership, layout and
 * background, plus the border boxes that moved or were drawn into. Per-window server resources are
 * made lazily, on request: the contents picture by pictureOf(), the opacity mask by
 * opacityMaskOf() and the damage by watch(). Events free them or clear the cached shape and
 * opacity so they are read again. Under compositing, leave() records where traced windows stood.
 */
#include "X11TopLevelStack.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/shape.h>

#include <algorithm>

X11TopLevelStack::Changes& X11TopLevelStack::Changes::operator+=(const Changes& other)
{
    // A union, so batches combine: a flag set by any batch stays set, and the regions add up.
    membership = membership || other.membership;
    layout = layout || other.layout;
    background = background || other.background;
    places += other.places;
    drawn += other.drawn;
    return *this;
}

X11TopLevelStack::X11TopLevelStack(Display* display, Window root, int shapeEventBase,
                                   bool composited)
    : m_display(display)
    , m_root(root)
    , m_shapeEventBase(shapeEventBase)
    , m_composited(composited)
{
}

X11TopLevelStack::~X11TopLevelStack()
{
    for (TopLevel& topLevel : m_windows) {
        releaseContents(topLevel);
        releaseOpacityMask(topLevel);
        if (topLevel.damage)
            XDamageDestroy(m_display, topLevel.damage);
    }
}

void X11TopLevelStack::load(const std::vector<Atom>& backgroundProperties)
{
    m_backgroundProperties = backgroundProperties;
    // Interned once; handle() compares PropertyNotify atoms against it.
    m_opacityProperty = XInternAtom(m_display, "_NET_WM_WINDOW_OPACITY", False);
    // Selecting first means no change between the query and the selection is missed;
    // events about windows the query already returned are handled as repeats.
    XSelectInput(m_display, m_root,
                 SubstructureNotifyMask | StructureNotifyMask | PropertyChangeMask);
    Window rootReturn = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    // On failure the size stays empty until a ConfigureNotify of the root sets it.
    if (XGetGeometry(m_display, m_root, &rootReturn, &x, &y, &width, &height, &border, &depth))
        m_rootSize = QSize(int(width), int(height));
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_display, m_root, &rootReturn, &parent, &children, &count))
        return;
    // Growing the vector moves every TopLevel, which invalidates pointers from find() and
    // references from windows(). The 64 spare slots put that off.
    m_windows.reserve(count + 64);
    // XQueryTree lists children bottom first, the order m_windows keeps.
    for (unsigned i = 0; i < count; ++i)
        add(children[i]);
    if (children)
        XFree(children);
}

X11TopLevelStack::Changes X11TopLevelStack::applyQueuedEvents(unsigned long before)
{
    Changes changes;
    XEvent event;
    // What the connection has read already: a round trip reads every event sent before
    // its reply, and looking costs no system call.
    while (XEventsQueued(m_display, QueuedAlready) > 0) {
        // Peeked first, so an event past the limit stays queued for the next call.
        XPeekEvent(m_display, &event);
        // An event's serial is the last request the server had processed when it sent it.
        if (event.xany.serial >= before)
            break;
        XNextEvent(m_display, &event);
        handle(event, &changes);
    }
    return changes;
}

void X11TopLevelStack::handle(const XEvent& event, Changes* changes)
{
    switch (event.type) {
    case CreateNotify:
        // Only the root's children are kept. Since events were selected before the query, the
        // index check skips windows that load() already added.
        if (event.xcreatewindow.parent == m_root && indexOf(event.xcreatewindow.window) < 0) {
            add(event.xcreatewindow.window);
            changed(event.xcreatewindow.window, changes);
            changes->membership = changes->layout = true;
        }
        return;
    case DestroyNotify:
        // The box is recorded and the former place is kept before removal, while find() still sees
        // the window.
        changed(event.xdestroywindow.window, changes);
        if (const TopLevel* topLevel = find(event.xdestroywindow.window))
            leave(*topLevel);
        // true: the server freed the damage with the window, so none is destroyed here.
        remove(event.xdestroywindow.window, true);
        changes->membership = changes->layout = true;
        return;
    case ReparentNotify:
        // Records the old box while the window is still in the stack. The second changed() records
        // the box of a window that newly became a child of the root.
        changed(event.xreparent.window, changes);
        if (event.xreparent.parent == m_root) {
            if (indexOf(event.xreparent.window) < 0)
                add(event.xreparent.window);
            changed(event.xreparent.window, changes);
        } else {
            if (const TopLevel* topLevel = find(event.xreparent.window))
                leave(*topLevel);
            // The window lives on elsewhere, so remove() destroys its damage itself.
            remove(event.xreparent.window, false);
        }
        changes->membership = changes->layout = true;
        return;
    case MapNotify:
    case UnmapNotify: {
        const Window window = event.type == MapNotify ? event.xmap.window : event.xunmap.window;
        if (TopLevel* topLevel = find(window)) {
            // Only unmapping leaves a place; mapping only reveals the window.
            if (event.type == UnmapNotify)
                leave(*topLevel);
            topLevel->mapped = event.type == MapNotify;
            // A window gets a new pixmap each time it is mapped.
            releaseContents(*topLevel);
            // The box counts both ways: mapping covers it, unmapping uncovers what lies beneath.
            changes->places += topLevel->outer;
            changes->layout = true;
        }
        return;
    }
    case ConfigureNotify: {
        const XConfigureEvent& configure = event.xconfigure;
        if (configure.window == m_root) {
            m_rootSize = QSize(configure.width, configure.height);
            changes->places += QRect(QPoint(0, 0), m_rootSize);
            changes->layout = true;
        } else if (TopLevel* topLevel = find(configure.window)) {
            // The event gives the inside size; the border is added on each side, so width 100 with
            // border 2 gives 104.
            const QRect outer(configure.x, configure.y,
                              configure.width + 2 * configure.border_width,
                              configure.height + 2 * configure.border_width);
            // A place is left only when the box moved or changed size.
            if (outer != topLevel->outer)
                leave(*topLevel);
            changes->places += topLevel->outer;
            changes->places += outer;
            // The named pixmap has the old size, and the shape is relative to the inside corner,
            // so either change makes both stale.
            if (outer.size() != topLevel->outer.size()
                || configure.border_width != topLevel->border) {
                releaseContents(*topLevel);
                topLevel->shapeKnown = false;
            }
            topLevel->outer = outer;
            topLevel->border = configure.border_width;
            // above is the sibling the window now lies just over, or None for the bottom.
            restack(configure.window, configure.above);
            changes->layout = true;
        }
        return;
    }
    case CirculateNotify: {
        const int from = indexOf(event.xcirculate.window);
        if (from < 0)
            return;
        changes->places += m_windows[size_t(from)].outer;
        auto at = m_windows.begin() + from;
        // With [A,B,C], B placed on top gives [A,C,B]; placed on the bottom it gives [B,A,C].
        if (event.xcirculate.place == PlaceOnTop)
            std::rotate(at, at + 1, m_windows.end());
        else
            std::rotate(m_windows.begin(), at, at + 1);
        changes->layout = true;
        return;
    }
    case PropertyNotify:
        if (event.xproperty.atom == m_opacityProperty) {
            if (TopLevel* topLevel = find(event.xproperty.window)) {
                // The mask is dropped; opacityMaskOf() reads the property again on its next call.
                topLevel->opacityKnown = false;
                releaseOpacityMask(*topLevel);
                changes->places += topLevel->outer;
                changes->layout = true;
            }
        } else if (event.xproperty.window == m_root
                   && std::find(m_backgroundProperties.begin(), m_backgroundProperties.end(),
                                event.xproperty.atom)
                          != m_backgroundProperties.end())
            changes->background = true;
        return;
    default:
        // The base is -1 until setDamageEvents(), so no event matches before then.
        if (m_damageEventBase >= 0 && event.type == m_damageEventBase + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            // m_screenDrawn stays set until restartDrawn() clears it.
            if (damage.damage == m_screenDamage) {
                // A notice sent before the damage started anew tells of what was taken then.
                if (event.xany.serial >= m_screenDrawnSince)
                    m_screenDrawn = true;
                return;
            }
            const TopLevel* topLevel = find(damage.drawable);
            // The damage must match too, so a notice from a damage that watch() has since replaced
            // is ignored.
            if (topLevel && topLevel->damage == damage.damage)
                changes->drawn += topLevel->outer;
            return;
        }
        if (event.type == m_shapeEventBase + ShapeNotify) {
            const auto& shape = reinterpret_cast<const XShapeEvent&>(event);
            // Only the bounding shape changes what the window shows; clip shape changes are
            // ignored.
            if (shape.kind == ShapeBounding) {
                if (TopLevel* topLevel = find(shape.window)) {
                    topLevel->shapeKnown = false;
                    changes->places += topLevel->outer;
                    changes->layout = true;
                }
            }
        }
        return;
    }
}

void X11TopLevelStack::changed(Window window, Changes* changes)
{
    if (const TopLevel* topLevel = find(window))
        changes->places += topLevel->outer;
}

X11TopLevelStack::TopLevel* X11TopLevelStack::find(Window window)
{
    const int index = indexOf(window);
    return index < 0 ? nullptr : &m_windows[size_t(index)];
}

int X11TopLevelStack::indexOf(Window window) const
{
    // A linear scan, so each event costs time in proportion to the number of windows.
    for (size_t i = 0; i < m_windows.size(); ++i) {
        if (m_windows[i].window == window)
            return int(i);
    }
    return -1;
}

void X11TopLevelStack::add(Window window)
{
    XWindowAttributes attributes;
    // A window that is gone already raises an error the caller's trap counts.
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return;
    XShapeSelectInput(m_display, window, ShapeNotifyMask);
    // Child property events serve only opacity, which only a compositing manager acts on.
    if (m_composited)
        XSelectInput(m_display, window, PropertyChangeMask);
    TopLevel topLevel;
    topLevel.window = window;
    topLevel.border = attributes.border_width;
    topLevel.outer = QRect(attributes.x, attributes.y,
                           attributes.width + 2 * attributes.border_width,
                           attributes.height + 2 * attributes.border_width);
    // IsUnviewable counts as mapped too.
    topLevel.mapped = attributes.map_state != IsUnmapped;
    topLevel.inputOutput = attributes.c_class == InputOutput;
    topLevel.visual = attributes.visual;
    const XRenderPictFormat* format = XRenderFindVisualFormat(m_display, attributes.visual);
    // True only for direct formats with an alpha mask: a 32-bit ARGB visual yes, a 24-bit one no.
    topLevel.translucent = format && format->type == PictTypeDirect && format->direct.alphaMask;
    // New and reparented windows start on top of their siblings.
    m_windows.push_back(std::move(topLevel));
}

void X11TopLevelStack::remove(Window window, bool destroyed)
{
    const int index = indexOf(window);
    if (index < 0)
        return;
    TopLevel& topLevel = m_windows[size_t(index)];
    releaseContents(topLevel);
    releaseOpacityMask(topLevel);
    // For a destroyed window the server has freed the damage already, so destroying it again would
    // fail.
    if (topLevel.damage && !destroyed)
        XDamageDestroy(m_display, topLevel.damage);
    m_windows.erase(m_windows.begin() + index);
}

void X11TopLevelStack::restack(Window window, Window above)
{
    const int from = indexOf(window);
    if (from < 0)
        return;
    // Where the window belongs: just above its sibling, or at the bottom without one.
    int to = 0;
    if (above != None) {
        const int sibling = indexOf(above);
        if (sibling < 0)
            return;
        // Taking the window out at from shifts higher entries down by one. With [a,W,b,S,c], from
        // 1 and sibling 3 give to 3 and [a,b,S,W,c]. With [a,S,b,c,W], from 4 and sibling 1 give
        // to 2 and [a,S,W,b,c].
        to = sibling < from ? sibling + 1 : sibling;
    }
    auto first = m_windows.begin();
    if (to < from)
        std::rotate(first + to, first + from, first + from + 1);
    else if (to > from)
        std::rotate(first + from, first + from + 1, first + to + 1);
}

void X11TopLevelStack::leave(const TopLevel& topLevel)
{
    // Only a place the manager showed the window in is kept; the list grows until
    // clearFormerPlaces().
    if (m_composited && topLevel.traced && topLevel.mapped && !topLevel.outer.isEmpty())
        m_formerPlaces.push_back(topLevel.outer);
}

void X11TopLevelStack::release(Display* display, Picture& picture, Pixmap& pixmap)
{
    if (picture)
        XRenderFreePicture(display, picture);
    if (pixmap)
        XFreePixmap(display, pixmap);
    picture = 0;
    pixmap = 0;
}

void X11TopLevelStack::releaseContents(TopLevel& topLevel)
{
    release(m_display, topLevel.picture, topLevel.pixmap);
}

void X11TopLevelStack::releaseOpacityMask(TopLevel& topLevel)
{
    release(m_display, topLevel.opacityMask, topLevel.opacityPixmap);
}

bool X11TopLevelStack::readWordProperty(Display* display, Window window, Atom property, Atom type,
                                        unsigned long* value)
{
    Atom actualType = None;
    int bits = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    // One item is asked for. Xlib hands format-32 data to the client as longs, so it is read as
    // unsigned long.
    const bool read = XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType,
                                         &bits, &count, &left, &data)
                          == Success
                      && actualType == type && bits == 32 && count == 1;
    if (read)
        *value = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return read;
}

Picture X11TopLevelStack::opacityMaskOf(TopLevel& topLevel)
{
    if (!m_composited)
        return 0;
    if (!topLevel.opacityKnown) {
        topLevel.opacityKnown = true;
        unsigned long opacity = 0;
        // Only the low 32 bits carry the value where long is wider. A missing property means full
        // opacity.
        topLevel.opacity = readWordProperty(m_display, topLevel.window, m_opacityProperty,
                                            XA_CARDINAL, &opacity)
                               ? opacity & 0xffffffff
                               : 0xffffffff;
    }
    // Full opacity needs no mask and returns 0; an existing mask is reused.
    if (topLevel.opacity == 0xffffffff || topLevel.opacityMask)
        return topLevel.opacityMask;
    // One alpha value, repeated: the fraction of full opacity in 16 bits, as the manager
    // computes it, which the server keeps in 8.
    topLevel.opacityPixmap = XCreatePixmap(m_display, m_root, 1, 1, 8);
    XRenderPictureAttributes repeat{};
    repeat.repeat = True;
    topLevel.opacityMask = XRenderCreatePicture(
        m_display, topLevel.opacityPixmap, XRenderFindStandardFormat(m_display, PictStandardA8),
        CPRepeat, &repeat);
    XRenderColor alpha{};
    // Opacity 0x7fffffff gives about 0.5 of 0xffff, that is 0x7fff.
    alpha.alpha = static_cast<unsigned short>(double(topLevel.opacity) / 0xffffffff * 0xffff);
    XRenderFillRectangle(m_display, PictOpSrc, topLevel.opacityMask, &alpha, 0, 0, 1, 1);
    return topLevel.opacityMask;
}

bool X11TopLevelStack::blendsOver(TopLevel& topLevel)
{
    // Translucent windows skip the property read. Otherwise the first call may read the property
    // and make the mask.
    return m_composited && (topLevel.translucent || opacityMaskOf(topLevel));
}

Picture X11TopLevelStack::pictureOf(TopLevel& topLevel)
{
    // Returns the cached picture, or 0 for unmapped or InputOnly windows, which have no contents
    // to name.
    if (topLevel.picture || !topLevel.mapped || !topLevel.inputOutput)
        return topLevel.picture;
    XRenderPictFormat* format = XRenderFindVisualFormat(m_display, topLevel.visual);
    // On a bare server, alpha is dropped so the window reads as the server shows it.
    if (!m_composited)
        format = opaqueFormat(format);
    if (!format)
        return 0;
    // The named pixmap keeps the contents it was named with, so unmapping and resizing release it
    // and the next call names the current one.
    topLevel.pixmap = XCompositeNameWindowPixmap(m_display, topLevel.window);
    topLevel.picture = XRenderCreatePicture(m_display, topLevel.pixmap, format, 0, nullptr);
    return topLevel.picture;
}

XRenderPictFormat* X11TopLevelStack::opaqueFormat(XRenderPictFormat* format) const
{
    if (!format || format->type != PictTypeDirect || format->direct.alphaMask == 0)
        return format;
    // The same pixels without alpha: a bare server shows a translucent window's stored
    // colour channels as they are, and whatever it is drawn onto stays opaque.
    XRenderPictFormat wanted = *format;
    wanted.direct.alpha = 0;
    wanted.direct.alphaMask = 0;
    // AlphaMask is in the mask with value 0, so only formats without alpha match; the alpha offset
    // is left out of the comparison.
    const unsigned long mask = PictFormatType | PictFormatDepth | PictFormatRed | PictFormatRedMask
                               | PictFormatGreen | PictFormatGreenMask | PictFormatBlue
                               | PictFormatBlueMask | PictFormatAlphaMask;
    XRenderPictFormat* opaque = XRenderFindFormat(m_display, mask, &wanted, 0);
    // Falls back to the format with alpha when the server has no such format.
    return opaque ? opaque : format;
}

const std::vector<XRectangle>& X11TopLevelStack::shapeOf(TopLevel& topLevel)
{
    // Cached until a ShapeNotify or a change of size or border clears shapeKnown.
    if (topLevel.shapeKnown)
        return topLevel.shape;
    topLevel.shapeKnown = true;
    topLevel.shape.clear();
    Bool boundingShaped = False;
    Bool clipShaped = False;
    int x = 0, y = 0, clipX = 0, clipY = 0;
    unsigned width = 0, height = 0, clipWidth = 0, clipHeight = 0;
    // A failed query or an unshaped window leaves the vector empty, meaning the border box.
    if (!XShapeQueryExtents(m_display, topLevel.window, &boundingShaped, &x, &y, &width, &height,
                            &clipShaped, &clipX, &clipY, &clipWidth, &clipHeight)
        || !boundingShaped)
        return topLevel.shape;
    int count = 0;
    int ordering = 0;
    XRectangle* rectangles = XShapeGetRectangles(m_display, topLevel.window, ShapeBounding, &count,
                                                 &ordering);
    if (rectangles) {
        topLevel.shape.assign(rectangles, rectangles + count);
        XFree(rectangles);
    }
    // A shaped window whose shape is empty shows nothing: one empty rectangle says so.
    if (topLevel.shape.empty())
        topLevel.shape.push_back(XRectangle{0, 0, 0, 0});
    return topLevel.shape;
}

void X11TopLevelStack::setDamageEvents(int eventBase, Damage screenDamage)
{
    // Until this call watch() creates no damage and damage events are ignored.
    m_damageEventBase = eventBase;
    m_screenDamage = screenDamage;
}

void X11TopLevelStack::restartDrawn(unsigned long since)
{
    // Screen notices whose serial is below since belong to the span before and leave m_screenDrawn
    // false.
    m_screenDrawnSince = since;
    m_screenDrawn = false;
    for (const TopLevel& topLevel : m_windows) {
        if (topLevel.damage)
            XDamageSubtract(m_display, topLevel.damage, None, None);
    }
}

void X11TopLevelStack::watch(TopLevel& topLevel, bool watched)
{
    // Without the extension nothing is watched; watching twice keeps the one damage.
    if (watched && !topLevel.damage && m_damageEventBase >= 0) {
        // One notice until the damage is started anew, however much is drawn; a new damage
        // holds the whole window, so its notice comes at once.
        topLevel.damage = XDamageCreate(m_display, topLevel.window, XDamageReportNonEmpty);
    } else if (!watched && topLevel.damage) {
        XDamageDestroy(m_display, topLevel.damage);
        topLevel.damage = 0;
    }
}
