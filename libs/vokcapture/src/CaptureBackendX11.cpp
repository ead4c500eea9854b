#include "CaptureBackendX11.h"

#include "X11TopLevelStack.h"

#include <QSize>
#include <QtGlobal>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xrender.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstring>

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
        syncIfPending();
        m_outer = s_current;
        s_current = this;
        m_previous = XSetErrorHandler(&ErrorTrap::handle);
    }

    ~ErrorTrap()
    {
        syncIfPending();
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
    // Errors come before the reply of a later request: once the last request sent is
    // known to be processed, every error is in and no round trip is needed.
    void syncIfPending()
    {
        if (LastKnownRequestProcessed(m_display) != NextRequest(m_display) - 1)
            XSync(m_display, False);
    }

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

// A ZPixmap image in a shared memory segment that the server writes into.
class ShmImage
{
public:
    ShmImage() { m_shm.shmid = -1; }
    ~ShmImage() { release(); }
    ShmImage(const ShmImage&) = delete;
    ShmImage& operator=(const ShmImage&) = delete;

    bool create(Display* display, Visual* visual, int depth, const QSize& size, QString* error)
    {
        release();
        m_display = display;
        ErrorTrap trap(display);
        m_image = XShmCreateImage(display, visual, unsigned(depth), ZPixmap, nullptr, &m_shm,
                                  unsigned(size.width()), unsigned(size.height()));
        if (!m_image) {
            *error = QStringLiteral("Failed to create the shared capture image");
            return false;
        }
        if (m_image->bits_per_pixel != 32 || m_image->bytes_per_line != size.width() * 4) {
            *error = QStringLiteral("The screen's pixels are %1 bits wide, only 32 are captured")
                         .arg(m_image->bits_per_pixel);
            release();
            return false;
        }
        m_shm.shmid = shmget(IPC_PRIVATE, size_t(m_image->bytes_per_line) * size_t(size.height()),
                             IPC_CREAT | 0600);
        if (m_shm.shmid < 0) {
            *error = QStringLiteral("Failed to create the shared memory segment");
            release();
            return false;
        }
        void* address = shmat(m_shm.shmid, nullptr, 0);
        if (address == reinterpret_cast<void*>(-1)) {
            *error = QStringLiteral("Failed to attach the shared memory segment");
            release();
            return false;
        }
        m_shm.shmaddr = m_image->data = static_cast<char*>(address);
        m_shm.readOnly = False;
        XShmAttach(display, &m_shm);
        m_attached = true;
        if (trap.failed()) {
            *error = QStringLiteral("Failed to share memory with the X server (X error %1)")
                         .arg(trap.lastErrorCode());
            release();
            return false;
        }
        // The server holds its own attachment now; the segment goes when both detach.
        shmctl(m_shm.shmid, IPC_RMID, nullptr);
        m_shm.shmid = -1;
        m_size = size;
        return true;
    }

    void release()
    {
        if (m_attached) {
            ErrorTrap trap(m_display);
            XShmDetach(m_display, &m_shm);
        }
        m_attached = false;
        if (m_shm.shmaddr) {
            shmdt(m_shm.shmaddr);
            m_shm.shmaddr = nullptr;
        }
        if (m_shm.shmid >= 0) {
            shmctl(m_shm.shmid, IPC_RMID, nullptr);
            m_shm.shmid = -1;
        }
        if (m_image) {
            // The pixels were the segment and obdata points at m_shm: neither is Xlib's.
            m_image->data = nullptr;
            m_image->obdata = nullptr;
            XDestroyImage(m_image);
            m_image = nullptr;
        }
        m_size = QSize();
    }

    // Reads the drawable's rectangle at (x, y) of the given size, which must fit the
    // image; rows come packed, size.width() * 4 bytes each.
    bool read(Drawable drawable, int x, int y, const QSize& size)
    {
        m_image->width = size.width();
        m_image->height = size.height();
        m_image->bytes_per_line = size.width() * 4;
        return XShmGetImage(m_display, drawable, m_image, x, y, AllPlanes);
    }

    QSize size() const { return m_size; }
    uint8_t* pixels() const { return reinterpret_cast<uint8_t*>(m_image->data); }

private:
    Display* m_display = nullptr;
    XImage* m_image = nullptr;
    XShmSegmentInfo m_shm{};
    bool m_attached = false;
    QSize m_size;
};

bool byteOrderIsNative(Display* display)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    return ImageByteOrder(display) == LSBFirst;
#else
    return ImageByteOrder(display) == MSBFirst;
#endif
}

// Largest rectangle the protocol's 16-bit coordinates take.
const QRect kProtocolBounds(-32768, -32768, 65535, 65535);

} // namespace

// Every X resource of the backend; acquired in open() and on first use in a grab,
// released in the destructor.
struct CaptureBackendX11::Resources
{
    Display* display = nullptr;
    Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    XRenderPictFormat* format = nullptr;
    std::unique_ptr<X11TopLevelStack> stack;

    // A window as large as the screen that never shows (its contents are redirected and
    // it takes no input) and whose background is the root's: where nothing lies beneath
    // an excluded window, the root's background is read from it.
    Window backdrop = 0;
    Picture backdropPicture = 0;

    // The pictures handed out, in turn, so one stays intact while the next is read.
    ShmImage screens[2];
    int current = 0;
    // Where an excluded area is put together again and read back.
    Pixmap canvas = 0;
    Picture canvasPicture = 0;
    QSize canvasSize;
    ShmImage canvasImage;

    std::vector<WId> excluded;
    // The root's children that hold the excluded windows, found again when the window
    // tree or the list changes.
    std::vector<Window> excludedTopLevels;
    bool excludedChanged = true;

    Resources() = default;

    ~Resources()
    {
        if (!display)
            return;
        {
            ErrorTrap trap(display);
            stack.reset();
            releaseCanvas();
            if (backdropPicture)
                XRenderFreePicture(display, backdropPicture);
            if (backdrop)
                XDestroyWindow(display, backdrop);
        }
        for (ShmImage& screen : screens)
            screen.release();
        canvasImage.release();
        XCloseDisplay(display);
    }

    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    bool createBackdrop(const QSize& screenSize)
    {
        ErrorTrap trap(display);
        XSetWindowAttributes attributes{};
        attributes.background_pixmap = ParentRelative;
        attributes.override_redirect = True;
        backdrop = XCreateWindow(display, root, 0, 0, unsigned(screenSize.width()),
                                 unsigned(screenSize.height()), 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWBackPixmap | CWOverrideRedirect, &attributes);
        // Redirected by hand, a window is drawn nowhere and hides nothing; with an empty
        // input shape clicks go through it to whatever lies beneath.
        XCompositeRedirectWindow(display, backdrop, CompositeRedirectManual);
        XShapeCombineRectangles(display, backdrop, ShapeInput, 0, 0, nullptr, 0, ShapeSet,
                                Unsorted);
        XMapWindow(display, backdrop);
        XLowerWindow(display, backdrop);
        backdropPicture = XRenderCreatePicture(display, backdrop, format, 0, nullptr);
        return !trap.failed();
    }

    bool ensureCanvas(const QSize& size)
    {
        if (canvasSize.width() >= size.width() && canvasSize.height() >= size.height())
            return true;
        releaseCanvas();
        QString error;
        if (!canvasImage.create(display, visual, depth, size, &error))
            return false;
        ErrorTrap trap(display);
        canvas = XCreatePixmap(display, root, unsigned(size.width()), unsigned(size.height()),
                               unsigned(depth));
        canvasPicture = XRenderCreatePicture(display, canvas, format, 0, nullptr);
        if (trap.failed()) {
            releaseCanvas();
            return false;
        }
        canvasSize = size;
        return true;
    }

    void releaseCanvas()
    {
        if (canvasPicture)
            XRenderFreePicture(display, canvasPicture);
        if (canvas)
            XFreePixmap(display, canvas);
        canvasPicture = 0;
        canvas = 0;
        canvasSize = QSize();
        canvasImage.release();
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

    void findExcludedTopLevels()
    {
        excludedTopLevels.clear();
        for (WId id : excluded) {
            const Window window = Window(id);
            const Window topLevel = stack->find(window) ? window : topLevelOf(window);
            if (topLevel && topLevel != backdrop
                && std::find(excludedTopLevels.begin(), excludedTopLevels.end(), topLevel)
                       == excludedTopLevels.end())
                excludedTopLevels.push_back(topLevel);
        }
        excludedChanged = false;
    }

    bool isExcluded(Window window) const
    {
        return std::find(excludedTopLevels.begin(), excludedTopLevels.end(), window)
               != excludedTopLevels.end();
    }

    // Puts box (root coordinates) of the screen together as it would be without the
    // excluded windows and copies it into picture, whose top-left is at origin.
    bool recomposite(const QRect& box, uint8_t* picture, const QRect& area)
    {
        if (!ensureCanvas(box.size()))
            return false;
        std::vector<X11TopLevelStack::TopLevel>& windows = stack->windows();
        auto shows = [this](const X11TopLevelStack::TopLevel& topLevel) {
            return topLevel.mapped && topLevel.inputOutput && topLevel.window != backdrop
                   && !isExcluded(topLevel.window);
        };
        // Nothing beneath the highest window that covers the whole box with its border
        // box can show: start there.
        size_t first = windows.size();
        while (first > 0) {
            X11TopLevelStack::TopLevel& topLevel = windows[first - 1];
            if (shows(topLevel) && topLevel.outer.contains(box) && stack->shapeOf(topLevel).empty())
                break;
            --first;
        }
        if (first == 0) {
            // The root's background as it is now, in case it changed since the last time.
            XClearArea(display, backdrop, box.x(), box.y(), unsigned(box.width()),
                       unsigned(box.height()), False);
            XRenderComposite(display, PictOpSrc, backdropPicture, 0, canvasPicture, box.x(),
                             box.y(), 0, 0, 0, 0, unsigned(box.width()), unsigned(box.height()));
        } else {
            --first;
        }
        // Bottom to top; each window replaces what lies beneath within its shape, as the
        // server does when it puts redirected windows on the screen.
        for (size_t i = first; i < windows.size(); ++i) {
            X11TopLevelStack::TopLevel& topLevel = windows[i];
            if (!shows(topLevel))
                continue;
            const QRect part = topLevel.outer.intersected(box);
            if (part.isEmpty())
                continue;
            const Picture source = stack->pictureOf(topLevel);
            if (!source)
                continue;
            const std::vector<XRectangle>& shape = stack->shapeOf(topLevel);
            if (!shape.empty())
                XRenderSetPictureClipRectangles(display, canvasPicture,
                                                topLevel.outer.x() + topLevel.border - box.x(),
                                                topLevel.outer.y() + topLevel.border - box.y(),
                                                shape.data(), int(shape.size()));
            XRenderComposite(display, PictOpSrc, source, 0, canvasPicture,
                             part.x() - topLevel.outer.x(), part.y() - topLevel.outer.y(), 0, 0,
                             part.x() - box.x(), part.y() - box.y(), unsigned(part.width()),
                             unsigned(part.height()));
            if (!shape.empty()) {
                XRenderPictureAttributes noClip{};
                noClip.clip_mask = None;
                XRenderChangePicture(display, canvasPicture, CPClipMask, &noClip);
            }
        }
        if (!canvasImage.read(canvas, 0, 0, box.size()))
            return false;
        const size_t rowBytes = size_t(box.width()) * 4;
        const size_t stride = size_t(area.width()) * 4;
        const uint8_t* from = canvasImage.pixels();
        uint8_t* to = picture + size_t(box.y() - area.y()) * stride
                      + size_t(box.x() - area.x()) * 4;
        for (int row = 0; row < box.height(); ++row, from += rowBytes, to += stride)
            std::memcpy(to, from, rowBytes);
        return true;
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
    int shapeEventBase = 0;
    if (!XShapeQueryExtension(display, &shapeEventBase, &errorBase))
        return unavailable(QStringLiteral("X extension SHAPE is missing"));

    const int screen = DefaultScreen(display);
    x->root = RootWindow(display, screen);
    x->visual = DefaultVisual(display, screen);
    x->depth = DefaultDepth(display, screen);
    x->format = XRenderFindVisualFormat(display, x->visual);
    if (!x->format || x->visual->c_class != TrueColor || x->visual->red_mask != 0xff0000
        || x->visual->green_mask != 0xff00 || x->visual->blue_mask != 0xff
        || !byteOrderIsNative(display))
        return unavailable(QStringLiteral("The X screen is not 24-bit BGR true colour"));

    const QSize screenSize(DisplayWidth(display, screen), DisplayHeight(display, screen));
    {
        ErrorTrap trap(display);
        // Off-screen storage for every top-level window, so that what an excluded
        // window hides can still be read.
        XCompositeRedirectSubwindows(display, x->root, CompositeRedirectAutomatic);
        if (trap.failed())
            return failure(OpenError::Failed,
                           QStringLiteral("Failed to redirect the screen's windows (X error %1)")
                               .arg(trap.lastErrorCode()));
    }
    {
        // A window that goes away while the tree is read is simply left out.
        ErrorTrap trap(display);
        x->stack = std::make_unique<X11TopLevelStack>(display, x->root, shapeEventBase);
        x->stack->load();
    }
    if (!x->createBackdrop(screenSize))
        return failure(
            OpenError::Failed,
            QStringLiteral("Failed to create the window that shows the root's background"));

    QString error;
    for (ShmImage& picture : x->screens) {
        if (!picture.create(display, x->visual, x->depth, screenSize, &error))
            return failure(OpenError::Failed, error);
    }

    Opened result;
    result.backend.reset(new CaptureBackendX11(std::move(x)));
    return result;
}

void CaptureBackendX11::setExcludedWindows(const std::vector<WId>& windows)
{
    if (windows == m_x->excluded)
        return;
    m_x->excluded = windows;
    m_x->excludedChanged = true;
}

bool CaptureBackendX11::grab(const QRect& area, CaptureFrame* frame)
{
    if (area.isEmpty() || !kProtocolBounds.contains(area))
        return false;
    Resources& x = *m_x;
    Display* display = x.display;
    const int next = 1 - x.current;
    ShmImage& picture = x.screens[next];
    if (picture.size() != area.size()) {
        QString error;
        for (ShmImage& screen : x.screens) {
            if (!screen.create(display, x.visual, x.depth, area.size(), &error))
                return false;
        }
    }
    ErrorTrap trap(display);

    // What the user sees; the events the server sent before it are read with it.
    if (!picture.read(x.root, area.x(), area.y(), area.size()))
        return false;

    if (x.stack->processEvents() || x.excludedChanged)
        x.findExcludedTopLevels();

    for (Window excluded : x.excludedTopLevels) {
        X11TopLevelStack::TopLevel* topLevel = x.stack->find(excluded);
        if (!topLevel || !topLevel->mapped)
            continue;
        const QRect box = topLevel->outer.intersected(area);
        if (box.isEmpty())
            continue;
        if (!x.recomposite(box, picture.pixels(), area)) {
            // Never let an excluded window's pixels through.
            const size_t stride = size_t(area.width()) * 4;
            uint8_t* row = picture.pixels() + size_t(box.y() - area.y()) * stride
                           + size_t(box.x() - area.x()) * 4;
            for (int y = 0; y < box.height(); ++y, row += stride)
                std::memset(row, 0, size_t(box.width()) * 4);
        }
    }
    // Errors so far come from windows that went away meanwhile: they are simply missing.
    x.current = next;
    frame->pixels = picture.pixels();
    frame->width = area.width();
    frame->height = area.height();
    frame->bytesPerLine = area.width() * 4;
    frame->bitsPerPixel = 32;
    return true;
}
