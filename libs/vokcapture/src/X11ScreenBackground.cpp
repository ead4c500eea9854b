// Before any X11 header: its Qt headers do not build after them.
#include "X11TopLevelStack.h"

#include "X11ScreenBackground.h"

#include "X11ErrorTrap.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/shape.h>

namespace {

const char* const kProperties[] = {"_XROOTPMAP_ID", "_XSETROOT_ID"};
// What compositing managers paint where no background pixmap is named.
const XRenderColor kGrey{0x8080, 0x8080, 0x8080, 0xffff};

} // namespace

X11ScreenBackground::X11ScreenBackground(Display* display, Window root, XRenderPictFormat* format,
                                         bool composited, bool screensJoined)
    : m_display(display)
    , m_root(root)
    , m_format(format)
    , m_composited(composited)
    , m_screensJoined(screensJoined)
{
    for (const char* name : kProperties)
        m_properties.push_back(XInternAtom(display, name, False));
}

X11ScreenBackground::~X11ScreenBackground()
{
    if (m_backdropPicture)
        XRenderFreePicture(m_display, m_backdropPicture);
    releaseTile();
    if (m_backdrop)
        XDestroyWindow(m_display, m_backdrop);
}

bool X11ScreenBackground::create(const QSize& screenSize)
{
    X11ErrorTrap trap(m_display);
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = ParentRelative;
    attributes.override_redirect = True;
    m_backdrop = XCreateWindow(m_display, m_root, 0, 0, unsigned(screenSize.width()),
                               unsigned(screenSize.height()), 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWBackPixmap | CWOverrideRedirect, &attributes);
    // Redirected by hand, a window is drawn nowhere and hides nothing; with an empty
    // input shape clicks go through it to whatever lies beneath.
    XCompositeRedirectWindow(m_display, m_backdrop, CompositeRedirectManual);
    XShapeCombineRectangles(m_display, m_backdrop, ShapeInput, 0, 0, nullptr, 0, ShapeSet,
                            Unsorted);
    XMapWindow(m_display, m_backdrop);
    XLowerWindow(m_display, m_backdrop);
    m_backdropPicture = XRenderCreatePicture(m_display, m_backdrop, m_format, 0, nullptr);
    return !trap.failed();
}

void X11ScreenBackground::releaseTile()
{
    X11TopLevelStack::release(m_display, m_tile, m_fill);
}

Pixmap X11ScreenBackground::pixmap() const
{
    for (Atom property : m_properties) {
        unsigned long pixmap = 0;
        if (X11TopLevelStack::readWordProperty(m_display, m_root, property, XA_PIXMAP, &pixmap)
            && pixmap)
            return Pixmap(pixmap);
    }
    return 0;
}

void X11ScreenBackground::makeTile()
{
    releaseTile();
    m_tileChanged = false;
    m_tileNamed = false;
    XRenderPictureAttributes repeat{};
    repeat.repeat = True;
    if (const Pixmap named = pixmap()) {
        // A pixmap of another depth than the root's does not make a picture: grey then.
        X11ErrorTrap trap(m_display);
        m_tile = XRenderCreatePicture(m_display, named, m_format, CPRepeat, &repeat);
        if (!trap.failed()) {
            m_tileNamed = true;
            return;
        }
        m_tile = 0;
    }
    m_fill = XCreatePixmap(m_display, m_root, 1, 1, unsigned(m_format->depth));
    m_tile = XRenderCreatePicture(m_display, m_fill, m_format, CPRepeat, &repeat);
    XRenderFillRectangle(m_display, PictOpSrc, m_tile, &kGrey, 0, 0, 1, 1);
}

void X11ScreenBackground::draw(const QRect& box, Picture target, int left, int top)
{
    if (m_tileChanged && (m_composited || m_screensJoined))
        makeTile();
    Picture source = m_backdropPicture;
    if (m_composited || (m_screensJoined && m_tileNamed)) {
        source = m_tile;
    } else {
        // The root's background as it is now, in case it changed since the last time.
        XClearArea(m_display, m_backdrop, box.x(), box.y(), unsigned(box.width()),
                   unsigned(box.height()), False);
    }
    XRenderComposite(m_display, PictOpSrc, source, 0, target, box.x(), box.y(), 0, 0, left, top,
                     unsigned(box.width()), unsigned(box.height()));
}
