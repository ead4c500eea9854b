#include "CaptureBackendX11.h"

#include <QSet>
#include <QSize>
#include <QVarLengthArray>
#include <QtGlobal>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xrender.h>

namespace {

// Counts the X errors raised on one connection while it lives, instead of letting
// Xlib's default handler end the process (a window may vanish between two requests).
// Errors of other connections go on to the handler that was installed before.
class ErrorTrap
{
public:
    explicit ErrorTrap(Display* display)
        : m_display(display)
    {
        XSync(m_display, False);
        m_outer = s_current;
        s_current = this;
        m_previous = XSetErrorHandler(&ErrorTrap::handle);
    }

    ~ErrorTrap()
    {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
        s_current = m_outer;
    }

    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits for every request sent so far; true when one of them failed.
    bool failed()
    {
        XSync(m_display, False);
        return m_errors > 0;
    }

    int lastErrorCode() const { return m_lastErrorCode; }

private:
    static int handle(Display* display, XErrorEvent* event)
    {
        for (ErrorTrap* trap = s_current; trap; trap = trap->m_outer) {
            if (trap->m_display == display) {
                ++trap->m_errors;
                trap->m_lastErrorCode = event->error_code;
                return 0;
            }
        }
        return s_current && s_current->m_previous ? s_current->m_previous(display, event) : 0;
    }

    static ErrorTrap* s_current;

    Display* m_display;
    ErrorTrap* m_outer = nullptr;
    XErrorHandler m_previous = nullptr;
    int m_errors = 0;
    int m_lastErrorCode = 0;
};

ErrorTrap* ErrorTrap::s_current = nullptr;

// An Xlib region freed with its owner.
class ScopedRegion
{
public:
    ScopedRegion()
        : m_region(XCreateRegion())
    {
    }
    ~ScopedRegion() { XDestroyRegion(m_region); }
    ScopedRegion(const ScopedRegion&) = delete;
    ScopedRegion& operator=(const ScopedRegion&) = delete;

    Region get() const { return m_region; }

    void add(const QRect& rect)
    {
        XRectangle r;
        r.x = short(rect.x());
        r.y = short(rect.y());
        r.width = static_cast<unsigned short>(rect.width());
        r.height = static_cast<unsigned short>(rect.height());
        XUnionRectWithRegion(&r, m_region, m_region);
    }

private:
    Region m_region;
};

bool byteOrderIsNative(Display* display)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    return ImageByteOrder(display) == LSBFirst;
#else
    return ImageByteOrder(display) == MSBFirst;
#endif
}

// Largest rectangle Xlib regions take (their coordinates are 16 bits wide).
const QRect kRegionBounds(-32768, -32768, 65535, 65535);

} // namespace

// Every X resource of the backend; acquired in open() and createCanvas(), released in
// releaseCanvas() and the destructor.
struct CaptureBackendX11::Resources
{
    Display* display = nullptr;
    Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    XRenderPictFormat* format = nullptr;
    Picture rootPicture = 0;

    QSize canvasSize;
    Pixmap canvas = 0;
    Picture canvasPicture = 0;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool shmAttached = false;

    Resources() { shm.shmid = -1; }

    ~Resources()
    {
        if (!display)
            return;
        releaseCanvas();
        if (rootPicture)
            XRenderFreePicture(display, rootPicture);
        XCloseDisplay(display);
    }

    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    bool createCanvas(const QSize& size, QString* error)
    {
        releaseCanvas();
        ErrorTrap trap(display);
        image = XShmCreateImage(display, visual, unsigned(depth), ZPixmap, nullptr, &shm,
                                unsigned(size.width()), unsigned(size.height()));
        if (!image) {
            *error = QStringLiteral("Failed to create the shared capture image");
            return false;
        }
        if (image->bits_per_pixel != 32) {
            *error = QStringLiteral("The screen's pixels are %1 bits wide, only 32 are captured")
                         .arg(image->bits_per_pixel);
            releaseCanvas();
            return false;
        }
        shm.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(image->height),
                           IPC_CREAT | 0600);
        if (shm.shmid < 0) {
            *error = QStringLiteral("Failed to create the shared memory segment");
            releaseCanvas();
            return false;
        }
        void* address = shmat(shm.shmid, nullptr, 0);
        if (address == reinterpret_cast<void*>(-1)) {
            *error = QStringLiteral("Failed to attach the shared memory segment");
            releaseCanvas();
            return false;
        }
        shm.shmaddr = image->data = static_cast<char*>(address);
        shm.readOnly = False;
        XShmAttach(display, &shm);
        shmAttached = true;
        canvas = XCreatePixmap(display, root, unsigned(size.width()), unsigned(size.height()),
                               unsigned(depth));
        canvasPicture = XRenderCreatePicture(display, canvas, format, 0, nullptr);
        if (trap.failed()) {
            *error = QStringLiteral("Failed to set up the capture canvas (X error %1)")
                         .arg(trap.lastErrorCode());
            releaseCanvas();
            return false;
        }
        // The server holds its own attachment now; the segment goes when both detach.
        shmctl(shm.shmid, IPC_RMID, nullptr);
        shm.shmid = -1;
        canvasSize = size;
        return true;
    }

    void releaseCanvas()
    {
        {
            ErrorTrap trap(display);
            if (canvasPicture)
                XRenderFreePicture(display, canvasPicture);
            if (canvas)
                XFreePixmap(display, canvas);
            if (shmAttached)
                XShmDetach(display, &shm);
        }
        canvasPicture = 0;
        canvas = 0;
        shmAttached = false;
        if (shm.shmaddr) {
            shmdt(shm.shmaddr);
            shm.shmaddr = nullptr;
        }
        if (shm.shmid >= 0) {
            shmctl(shm.shmid, IPC_RMID, nullptr);
            shm.shmid = -1;
        }
        if (image) {
            // The pixels were the segment and obdata points at shm: neither is Xlib's.
            image->data = nullptr;
            image->obdata = nullptr;
            XDestroyImage(image);
            image = nullptr;
        }
        canvasSize = QSize();
    }

    // The root's child that holds window, or 0 when window is gone or is the root.
    Window topLevelOf(Window window) const
    {
        for (int depthLeft = 64; window && depthLeft > 0; --depthLeft) {
            Window rootReturn = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count))
                return 0;
            if (children)
                XFree(children);
            if (parent == root)
                return window;
            window = parent;
        }
        return 0;
    }
};

CaptureBackendX11::CaptureBackendX11(std::unique_ptr<Resources> resources)
    : m_x(std::move(resources))
{
}

CaptureBackendX11::~CaptureBackendX11() = default;

CaptureBackend::Opened CaptureBackendX11::open(const QByteArray& displayName)
{
    auto failure = [](OpenError error, const QString& message) {
        Opened result;
        result.error = error;
        result.message = message;
        return result;
    };
    auto unavailable = [&failure](const QString& message) {
        return failure(OpenError::Unavailable, message);
    };

    auto x = std::make_unique<Resources>();
    x->display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!x->display) {
        const char* name = XDisplayName(displayName.isEmpty() ? nullptr : displayName.constData());
        return unavailable(QStringLiteral("Failed to open X display \"%1\"")
                               .arg(QString::fromLocal8Bit(name ? name : "")));
    }
    Display* display = x->display;

    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 2;
    if (!XCompositeQueryExtension(display, &eventBase, &errorBase)
        || !XCompositeQueryVersion(display, &major, &minor) || (major == 0 && minor < 2))
        return unavailable(QStringLiteral("X extension Composite 0.2 is missing"));
    if (!XRenderQueryExtension(display, &eventBase, &errorBase))
        return unavailable(QStringLiteral("X extension RENDER is missing"));
    if (!XShmQueryExtension(display))
        return unavailable(QStringLiteral("X extension MIT-SHM is missing"));

    const int screen = DefaultScreen(display);
    x->root = RootWindow(display, screen);
    x->visual = DefaultVisual(display, screen);
    x->depth = DefaultDepth(display, screen);
    x->format = XRenderFindVisualFormat(display, x->visual);
    if (!x->format || x->visual->c_class != TrueColor || x->visual->red_mask != 0xff0000
        || x->visual->green_mask != 0xff00 || x->visual->blue_mask != 0xff
        || !byteOrderIsNative(display))
        return unavailable(QStringLiteral("The X screen is not 24-bit BGR true colour"));

    {
        ErrorTrap trap(display);
        // Off-screen storage for every top-level window, so that what an excluded
        // window hides can still be read.
        XCompositeRedirectSubwindows(display, x->root, CompositeRedirectAutomatic);
        XRenderPictureAttributes attributes{};
        attributes.subwindow_mode = IncludeInferiors;
        x->rootPicture = XRenderCreatePicture(display, x->root, x->format, CPSubwindowMode,
                                              &attributes);
        if (trap.failed())
            return failure(OpenError::Failed,
                           QStringLiteral("Failed to redirect the screen's windows (X error %1)")
                               .arg(trap.lastErrorCode()));
    }

    QString error;
    if (!x->createCanvas(QSize(DisplayWidth(display, screen), DisplayHeight(display, screen)),
                         &error))
        return failure(OpenError::Failed, error);

    Opened result;
    result.backend.reset(new CaptureBackendX11(std::move(x)));
    return result;
}

void CaptureBackendX11::setExcludedWindows(const QVector<WId>& windows)
{
    m_excluded = windows;
}

bool CaptureBackendX11::grab(const QRect& area, CaptureFrame* frame)
{
    if (area.isEmpty() || !kRegionBounds.contains(area))
        return false;
    Resources& x = *m_x;
    if (x.canvasSize != area.size()) {
        QString error;
        if (!x.createCanvas(area.size(), &error))
            return false;
    }
    Display* display = x.display;
    ErrorTrap trap(display);

    QSet<Window> excluded;
    for (WId window : qAsConst(m_excluded)) {
        if (const Window top = window ? x.topLevelOf(Window(window)) : 0)
            excluded.insert(top);
    }

    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, x.root, &rootReturn, &parent, &children, &count))
        return false;

    struct Layer
    {
        Window window;
        Visual* visual;
        QRect inside;
    };
    QVarLengthArray<Layer, 64> layers;
    ScopedRegion covered;
    // Bottom to top: the order XQueryTree gives.
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes)
            || attributes.map_state != IsViewable || attributes.c_class != InputOutput)
            continue;
        const int border = attributes.border_width;
        const QRect outside = QRect(attributes.x, attributes.y, attributes.width + 2 * border,
                                    attributes.height + 2 * border)
                                  .intersected(area);
        if (outside.isEmpty())
            continue;
        covered.add(outside);
        if (!excluded.contains(children[i]))
            layers.append({children[i], attributes.visual,
                           QRect(attributes.x + border, attributes.y + border, attributes.width,
                                 attributes.height)});
    }
    if (children)
        XFree(children);

    // Black where only excluded windows were, the root's own pixels where no window is.
    XRenderColor black{0, 0, 0, 0xffff};
    XRenderFillRectangle(display, PictOpSrc, x.canvasPicture, &black, 0, 0, unsigned(area.width()),
                         unsigned(area.height()));
    ScopedRegion background;
    background.add(area);
    XSubtractRegion(background.get(), covered.get(), background.get());
    XOffsetRegion(background.get(), -area.x(), -area.y());
    XRenderSetPictureClipRegion(display, x.canvasPicture, background.get());
    XRenderComposite(display, PictOpSrc, x.rootPicture, 0, x.canvasPicture, area.x(), area.y(), 0,
                     0, 0, 0, unsigned(area.width()), unsigned(area.height()));
    XRenderPictureAttributes noClip{};
    noClip.clip_mask = 0;
    XRenderChangePicture(display, x.canvasPicture, CPClipMask, &noClip);

    for (const Layer& layer : qAsConst(layers)) {
        XRenderPictFormat* format = XRenderFindVisualFormat(display, layer.visual);
        if (!format)
            continue;
        XRenderPictureAttributes attributes{};
        attributes.subwindow_mode = IncludeInferiors;
        const Picture picture = XRenderCreatePicture(display, layer.window, format, CPSubwindowMode,
                                                     &attributes);
        XRenderComposite(display, format->direct.alphaMask ? PictOpOver : PictOpSrc, picture, 0,
                         x.canvasPicture, 0, 0, 0, 0, layer.inside.x() - area.x(),
                         layer.inside.y() - area.y(), unsigned(layer.inside.width()),
                         unsigned(layer.inside.height()));
        XRenderFreePicture(display, picture);
    }

    // Errors so far come from windows that went away meanwhile: they are simply missing.
    if (!XShmGetImage(display, x.canvas, x.image, 0, 0, AllPlanes))
        return false;
    frame->pixels = reinterpret_cast<const uint8_t*>(x.image->data);
    frame->width = x.image->width;
    frame->height = x.image->height;
    frame->bytesPerLine = x.image->bytes_per_line;
    frame->bitsPerPixel = x.image->bits_per_pixel;
    return true;
}
