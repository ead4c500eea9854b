#include "X11ScreenDamage.h"

std::unique_ptr<X11ScreenDamage> X11ScreenDamage::create(Display* display, Window root,
                                                         Picture screen)
{
    int damageEvents = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XDamageQueryExtension(display, &damageEvents, &errorBase)
        || !XDamageQueryVersion(display, &major, &minor) || major < 1)
        return nullptr;
    int fixesEvents = 0;
    major = 2;
    minor = 0;
    if (!XFixesQueryExtension(display, &fixesEvents, &errorBase)
        || !XFixesQueryVersion(display, &major, &minor) || major < 2)
        return nullptr;
    std::unique_ptr<X11ScreenDamage> damage(new X11ScreenDamage);
    damage->m_display = display;
    damage->m_eventBase = damageEvents;
    damage->m_screen = screen;
    damage->m_probePixmap = XCreatePixmap(display, root, 1, 1, 32);
    damage->m_probe = XRenderCreatePicture(display, damage->m_probePixmap,
                                           XRenderFindStandardFormat(display, PictStandardARGB32),
                                           0, nullptr);
    damage->m_root = XDamageCreate(display, root, XDamageReportNonEmpty);
    damage->m_drawn = XFixesCreateRegion(display, nullptr, 0);
    return damage;
}

X11ScreenDamage::~X11ScreenDamage()
{
    XFixesDestroyRegion(m_display, m_drawn);
    XDamageDestroy(m_display, m_root);
    XRenderFreePicture(m_display, m_probe);
    XFreePixmap(m_display, m_probePixmap);
}

void X11ScreenDamage::restart()
{
    // Redirected windows reach the screen when the server is idle or when the screen is
    // read: reading a pixel puts everything drawn so far on it, and so into the damage.
    XRenderComposite(m_display, PictOpSrc, m_screen, 0, m_probe, 0, 0, 0, 0, 0, 0, 1, 1);
    m_startedAt = NextRequest(m_display);
    XDamageSubtract(m_display, m_root, None, m_drawn);
}

QRegion X11ScreenDamage::take()
{
    int count = 0;
    XRectangle* rectangles = XFixesFetchRegion(m_display, m_drawn, &count);
    m_rects.clear();
    for (int i = 0; i < count; ++i)
        m_rects.emplace_back(rectangles[i].x, rectangles[i].y, rectangles[i].width,
                             rectangles[i].height);
    if (rectangles)
        XFree(rectangles);
    // The server keeps a region banded and its rectangles apart, as a QRegion is made of.
    QRegion drawn;
    drawn.setRects(m_rects.data(), int(m_rects.size()));
    return drawn;
}
