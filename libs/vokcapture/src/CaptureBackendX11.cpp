#include "CaptureBackendX11.h"

#include "X11TopLevelStack.h"

#include <QSize>
#include <QtGlobal>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xrender.h>
#include <X11/extensions/shape.h>

#include <algorithm>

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
    // Errors handled so far, without waiting for any.
    int errorCount() const { return m_errors; }

    // Remembers whether the request numbered serial fails.
    void watch(unsigned long serial)
    {
        m_watched = serial;
        m_watchedFailed = false;
    }
    bool watchedFailed() const { return m_watchedFailed; }

private:
    // Errors come before the reply of a later request: once the last request sent is
    // known to be processed, every error is in and no round trip is needed.
    void syncIfPending()
    {
        if (LastKnownRequestProcessed(m_display) != NextRequest(m_display) - 1)
            XSync(m_display, False);
    }

    // Every trap of the connection counts the error: one set within another's life sees
    // it too.
    static int handle(Display* display, XErrorEvent* event)
    {
        bool trapped = false;
        for (ErrorTrap* trap = s_current; trap; trap = trap->m_outer) {
            if (trap->m_display == display) {
                trapped = true;
                ++trap->m_errors;
                trap->m_lastErrorCode = event->error_code;
                if (event->serial == trap->m_watched)
                    trap->m_watchedFailed = true;
            }
        }
        if (trapped)
            return 0;
        return s_current && s_current->m_previous ? s_current->m_previous(display, event) : 0;
    }

    static ErrorTrap* s_current;

    Display* m_display;
    ErrorTrap* m_outer = nullptr;
    XErrorHandler m_previous = nullptr;
    int m_errors = 0;
    int m_lastErrorCode = 0;
    unsigned long m_watched = 0;
    bool m_watchedFailed = false;
};

ErrorTrap* ErrorTrap::s_current = nullptr;

// Unmaps a segment once the last image over it is gone.
void detachSegment(void* address)
{
    shmdt(address);
}

// A picture of the screen's size in a shared memory segment: the server draws into it
// through a 32-bit pixmap made over the segment, and an image over the same memory
// lends the pixels out. The image unmaps the segment when its last copy goes, so a lent
// picture stays readable after the pixmap and the connection are gone.
class SharedPicture
{
public:
    SharedPicture() = default;
    ~SharedPicture() { release(); }
    SharedPicture(const SharedPicture&) = delete;
    SharedPicture& operator=(const SharedPicture&) = delete;

    bool create(Display* display, Window root, XRenderPictFormat* format, const QSize& size,
                QString* error)
    {
        m_display = display;
        const int width = size.width();
        const int height = size.height();
        const int shmid = shmget(IPC_PRIVATE, size_t(width) * size_t(height) * 4, IPC_CREAT | 0600);
        if (shmid < 0) {
            *error = QStringLiteral("Failed to create the shared memory segment");
            return false;
        }
        void* address = shmat(shmid, nullptr, 0);
        if (address == reinterpret_cast<void*>(-1)) {
            shmctl(shmid, IPC_RMID, nullptr);
            *error = QStringLiteral("Failed to attach the shared memory segment");
            return false;
        }
        m_image = QImage(static_cast<uchar*>(address), width, height, width * 4,
                         QImage::Format_ARGB32, &detachSegment, address);
        if (m_image.isNull()) {
            shmdt(address);
            shmctl(shmid, IPC_RMID, nullptr);
            *error = QStringLiteral("Failed to make an image of the shared memory segment");
            return false;
        }
        m_shm.shmid = shmid;
        m_shm.shmaddr = static_cast<char*>(address);
        m_shm.readOnly = False;
        bool failed = false;
        {
            ErrorTrap trap(display);
            XShmAttach(display, &m_shm);
            m_attached = true;
            m_pixmap = XShmCreatePixmap(display, root, m_shm.shmaddr, &m_shm, unsigned(width),
                                        unsigned(height), 32);
            m_picture = XRenderCreatePicture(display, m_pixmap, format, 0, nullptr);
            failed = trap.failed();
            if (failed)
                *error = QStringLiteral("Failed to share memory with the X server (X error %1)")
                             .arg(trap.lastErrorCode());
        }
        // The server holds its own attachment now; the segment goes when both detach.
        shmctl(shmid, IPC_RMID, nullptr);
        if (failed) {
            release();
            return false;
        }
        m_size = size;
        return true;
    }

    void release()
    {
        if (m_display && (m_picture || m_pixmap || m_attached)) {
            ErrorTrap trap(m_display);
            if (m_picture)
                XRenderFreePicture(m_display, m_picture);
            if (m_pixmap)
                XFreePixmap(m_display, m_pixmap);
            if (m_attached)
                XShmDetach(m_display, &m_shm);
        }
        m_picture = 0;
        m_pixmap = 0;
        m_attached = false;
        m_shm = XShmSegmentInfo{};
        m_image = QImage();
        m_size = QSize();
    }

    // Nobody but this picture holds its image.
    bool isFree() const { return m_image.isDetached(); }
    QSize size() const { return m_size; }
    Picture picture() const { return m_picture; }
    const QImage& image() const { return m_image; }

private:
    Display* m_display = nullptr;
    XShmSegmentInfo m_shm{};
    bool m_attached = false;
    Pixmap m_pixmap = 0;
    Picture m_picture = 0;
    QImage m_image;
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

// The root properties that name the desktop's background pixmap, in the order compositing
// managers look for them; where none is set they paint this grey.
const char* const kBackgroundProperties[] = {"_XROOTPMAP_ID", "_XSETROOT_ID"};
const XRenderColor kCompositorGrey{0x8080, 0x8080, 0x8080, 0xffff};

// True when a compositing manager holds the screen's selection.
bool compositorRuns(Display* display, int screen)
{
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    return XGetSelectionOwner(display, XInternAtom(display, name.constData(), False)) != None;
}

} // namespace

// Every X resource of the backend; acquired in open() and on first use in a grab,
// released in the destructor.
struct CaptureBackendX11::Resources
{
    Display* display = nullptr;
    Window root = 0;
    // The root's own format, and the 32-bit one the pictures are drawn in.
    XRenderPictFormat* format = nullptr;
    XRenderPictFormat* pictureFormat = nullptr;
    // The root with everything on it: the screen as the user sees it.
    Picture screen = 0;
    std::unique_ptr<X11TopLevelStack> stack;

    // On a bare server, a window as large as the screen that never shows (its contents
    // are redirected and it takes no input) and whose background is the root's: where
    // nothing lies beneath an excluded window, the root's background is read from it.
    Window backdrop = 0;
    Picture backdropPicture = 0;

    // Under a compositing manager, what it paints where no window is: the background
    // pixmap the root's properties name, tiled from the root's corner, or grey. Made
    // again when the properties change.
    std::vector<Atom> backgroundProperties;
    Picture backgroundTile = 0;
    Pixmap backgroundFill = 0;
    bool backgroundChanged = true;

    // The pictures grabbed into, in turn; one is added while all are held.
    std::vector<std::unique_ptr<SharedPicture>> pictures;
    // The one the last grab handed out, which the next grab leaves alone.
    SharedPicture* current = nullptr;

    std::vector<WId> excluded;
    // The root's children that hold the excluded windows, found again when the window
    // tree or the list changes.
    std::vector<Window> excludedTopLevels;
    bool excludedChanged = true;
    // The areas the grab in progress has put together again.
    std::vector<QRect> boxes;

    Resources() = default;

    ~Resources()
    {
        if (!display)
            return;
        {
            ErrorTrap trap(display);
            stack.reset();
            pictures.clear();
            if (screen)
                XRenderFreePicture(display, screen);
            if (backdropPicture)
                XRenderFreePicture(display, backdropPicture);
            releaseBackgroundTile();
            if (backdrop)
                XDestroyWindow(display, backdrop);
        }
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

    void releaseBackgroundTile()
    {
        if (backgroundTile)
            XRenderFreePicture(display, backgroundTile);
        if (backgroundFill)
            XFreePixmap(display, backgroundFill);
        backgroundTile = 0;
        backgroundFill = 0;
    }

    // The pixmap the first set background property names, or 0.
    Pixmap backgroundPixmap() const
    {
        for (Atom property : backgroundProperties) {
            unsigned long pixmap = 0;
            if (X11TopLevelStack::readWordProperty(display, root, property, XA_PIXMAP, &pixmap)
                && pixmap)
                return Pixmap(pixmap);
        }
        return 0;
    }

    void makeBackgroundTile()
    {
        releaseBackgroundTile();
        backgroundChanged = false;
        XRenderPictureAttributes repeat{};
        repeat.repeat = True;
        if (const Pixmap pixmap = backgroundPixmap()) {
            // A pixmap of another depth than the root's does not make a picture: grey then.
            ErrorTrap trap(display);
            backgroundTile = XRenderCreatePicture(display, pixmap, format, CPRepeat, &repeat);
            if (!trap.failed())
                return;
            backgroundTile = 0;
        }
        backgroundFill = XCreatePixmap(display, root, 1, 1, unsigned(format->depth));
        backgroundTile = XRenderCreatePicture(display, backgroundFill, format, CPRepeat, &repeat);
        XRenderFillRectangle(display, PictOpSrc, backgroundTile, &kCompositorGrey, 0, 0, 1, 1);
    }

    // Draws the screen's background within box (root coordinates) into target at (left, top).
    void drawBackground(const QRect& box, Picture target, int left, int top)
    {
        Picture source = backdropPicture;
        if (stack->composited()) {
            if (backgroundChanged)
                makeBackgroundTile();
            source = backgroundTile;
        } else {
            // The root's background as it is now, in case it changed since the last time.
            XClearArea(display, backdrop, box.x(), box.y(), unsigned(box.width()),
                       unsigned(box.height()), False);
        }
        XRenderComposite(display, PictOpSrc, source, 0, target, box.x(), box.y(), 0, 0, left, top,
                         unsigned(box.width()), unsigned(box.height()));
    }

    // A picture of size that nobody holds and the last grab did not hand out, made when
    // there is none; the other free pictures are released. Steady capturing, with the
    // last picture held, goes back and forth between two.
    SharedPicture* freePicture(const QSize& size)
    {
        SharedPicture* chosen = nullptr;
        for (auto it = pictures.begin(); it != pictures.end();) {
            SharedPicture* picture = it->get();
            if (picture == current || !picture->isFree()) {
                ++it;
            } else if (!chosen && picture->size() == size) {
                chosen = picture;
                ++it;
            } else {
                it = pictures.erase(it);
            }
        }
        if (chosen)
            return chosen;
        auto created = std::make_unique<SharedPicture>();
        QString error;
        if (!created->create(display, root, pictureFormat, size, &error))
            return nullptr;
        pictures.push_back(std::move(created));
        return pictures.back().get();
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
        for (X11TopLevelStack::TopLevel& topLevel : stack->windows())
            topLevel.traced = false;
        excludedTopLevels.clear();
        for (WId id : excluded) {
            const Window window = Window(id);
            const Window topLevel = stack->find(window) ? window : topLevelOf(window);
            if (topLevel && topLevel != backdrop
                && std::find(excludedTopLevels.begin(), excludedTopLevels.end(), topLevel)
                       == excludedTopLevels.end())
                excludedTopLevels.push_back(topLevel);
        }
        for (Window window : excludedTopLevels) {
            if (X11TopLevelStack::TopLevel* topLevel = stack->find(window))
                topLevel->traced = true;
        }
        excludedChanged = false;
    }

    bool isExcluded(Window window) const
    {
        return std::find(excludedTopLevels.begin(), excludedTopLevels.end(), window)
               != excludedTopLevels.end();
    }

    void addBox(const QRect& place, const QRect& area)
    {
        const QRect box = place.intersected(area);
        if (!box.isEmpty() && std::find(boxes.begin(), boxes.end(), box) == boxes.end())
            boxes.push_back(box);
    }

    // Adds the parts of area the excluded windows cover now to the boxes, and puts every
    // box of the grab together again in picture, whose top-left is area's. A compositing
    // manager may still show an excluded window where it was before: those places too.
    void hideExcluded(const SharedPicture& picture, const QRect& area)
    {
        for (Window excludedWindow : excludedTopLevels) {
            X11TopLevelStack::TopLevel* topLevel = stack->find(excludedWindow);
            if (topLevel && topLevel->mapped)
                addBox(topLevel->outer, area);
        }
        for (const QRect& place : stack->formerPlaces())
            addBox(place, area);
        for (const QRect& box : boxes)
            recomposite(box, picture.picture(), area);
    }

    // Makes every box of the grab black.
    void blackenBoxes(const SharedPicture& picture, const QRect& area)
    {
        const XRenderColor black{0, 0, 0, 0xffff};
        for (const QRect& box : boxes)
            XRenderFillRectangle(display, PictOpSrc, picture.picture(), &black, box.x() - area.x(),
                                 box.y() - area.y(), unsigned(box.width()), unsigned(box.height()));
    }

    // Draws box (root coordinates) of the screen as it would be without the excluded
    // windows into target, whose top-left is area's: as the server puts redirected windows
    // on the screen, or as a compositing manager does (translucent windows blended).
    void recomposite(const QRect& box, Picture target, const QRect& area)
    {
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
            if (shows(topLevel) && !stack->blendsOver(topLevel) && topLevel.outer.contains(box)
                && stack->shapeOf(topLevel).empty())
                break;
            --first;
        }
        const int left = box.x() - area.x();
        const int top = box.y() - area.y();
        if (first == 0)
            drawBackground(box, target, left, top);
        else
            --first;
        // Bottom to top; each window replaces or is blended over what lies beneath, within
        // its shape.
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
                XRenderSetPictureClipRectangles(display, target,
                                                topLevel.outer.x() + topLevel.border - area.x(),
                                                topLevel.outer.y() + topLevel.border - area.y(),
                                                shape.data(), int(shape.size()));
            XRenderComposite(display, stack->blendsOver(topLevel) ? PictOpOver : PictOpSrc, source,
                             stack->opacityMaskOf(topLevel), target, part.x() - topLevel.outer.x(),
                             part.y() - topLevel.outer.y(), 0, 0, part.x() - area.x(),
                             part.y() - area.y(), unsigned(part.width()), unsigned(part.height()));
            if (!shape.empty()) {
                XRenderPictureAttributes noClip{};
                noClip.clip_mask = None;
                XRenderChangePicture(display, target, CPClipMask, &noClip);
            }
        }
    }
};

CaptureBackendX11::CaptureBackendX11(std::unique_ptr<Resources> resources)
    : m_x(std::move(resources))
{
}

CaptureBackendX11::~CaptureBackendX11() = default;

bool CaptureBackendX11::compositingManagerRuns(const QByteArray& displayName)
{
    Display* display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!display)
        return false;
    const bool runs = compositorRuns(display, DefaultScreen(display));
    XCloseDisplay(display);
    return runs;
}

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
    Bool sharedPixmaps = False;
    if (!XShmQueryVersion(display, &major, &minor, &sharedPixmaps) || !sharedPixmaps
        || XShmPixmapFormat(display) != ZPixmap)
        return unavailable(QStringLiteral("X extension MIT-SHM with shared pixmaps is missing"));
    int shapeEventBase = 0;
    if (!XShapeQueryExtension(display, &shapeEventBase, &errorBase))
        return unavailable(QStringLiteral("X extension SHAPE is missing"));

    const int screen = DefaultScreen(display);
    x->root = RootWindow(display, screen);
    Visual* visual = DefaultVisual(display, screen);
    x->format = XRenderFindVisualFormat(display, visual);
    x->pictureFormat = XRenderFindStandardFormat(display, PictStandardARGB32);
    if (!x->format || !x->pictureFormat || visual->c_class != TrueColor
        || visual->red_mask != 0xff0000 || visual->green_mask != 0xff00 || visual->blue_mask != 0xff
        || !byteOrderIsNative(display))
        return unavailable(QStringLiteral("The X screen is not 24-bit BGR true colour"));

    const QSize screenSize(DisplayWidth(display, screen), DisplayHeight(display, screen));
    {
        ErrorTrap trap(display);
        // Off-screen storage for every top-level window, so that what an excluded
        // window hides can still be read.
        XCompositeRedirectSubwindows(display, x->root, CompositeRedirectAutomatic);
        XRenderPictureAttributes everything{};
        everything.subwindow_mode = IncludeInferiors;
        x->screen = XRenderCreatePicture(display, x->root, x->format, CPSubwindowMode, &everything);
        if (trap.failed())
            return failure(OpenError::Failed,
                           QStringLiteral("Failed to redirect the screen's windows (X error %1)")
                               .arg(trap.lastErrorCode()));
    }
    for (const char* name : kBackgroundProperties)
        x->backgroundProperties.push_back(XInternAtom(display, name, False));
    {
        // A window that goes away while the tree is read is simply left out.
        ErrorTrap trap(display);
        x->stack = std::make_unique<X11TopLevelStack>(display, x->root, shapeEventBase,
                                                      compositorRuns(display, screen));
        x->stack->load(x->backgroundProperties);
    }
    // A compositing manager redirects every window of the root itself and paints the
    // background of its own: no backdrop then, and none would stay hidden.
    if (!x->stack->composited() && !x->createBackdrop(screenSize))
        return failure(
            OpenError::Failed,
            QStringLiteral("Failed to create the window that shows the root's background"));

    // The first picture is made now, so that a failure to share memory shows at once.
    auto picture = std::make_unique<SharedPicture>();
    QString error;
    if (!picture->create(display, x->root, x->pictureFormat, screenSize, &error))
        return failure(OpenError::Failed, error);
    x->pictures.push_back(std::move(picture));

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
    ErrorTrap trap(display);

    auto onScreen = [&x, &area] { return QRect(QPoint(0, 0), x.stack->rootSize()).contains(area); };
    auto apply = [&x](const X11TopLevelStack::Changes& changes) {
        if (changes.background)
            x.backgroundChanged = true;
        if (changes.membership || x.excludedChanged)
            x.findExcludedTopLevels();
        return changes;
    };
    apply(x.stack->applyQueuedEvents());
    if (!onScreen())
        return false;
    SharedPicture* picture = x.freePicture(area.size());
    if (!picture)
        return false;

    // What the user sees, then the excluded windows' areas as the window stack has them.
    const unsigned long screenRequest = NextRequest(display);
    trap.watch(screenRequest);
    XRenderComposite(display, PictOpSrc, x.screen, 0, picture->picture(), area.x(), area.y(), 0, 0,
                     0, 0, unsigned(area.width()), unsigned(area.height()));
    x.boxes.clear();
    const int errorsBefore = trap.errorCount();
    for (;;) {
        x.hideExcluded(*picture, area);
        XSync(display, False);
        if (trap.watchedFailed())
            return false;
        // Every event the server sent before it read the screen is in now: the stack
        // becomes what the screen showed. When that changed it, the areas are put
        // together again, the earlier ones too; a second pass finds no such event.
        const X11TopLevelStack::Changes changes = apply(x.stack->applyQueuedEvents(screenRequest));
        if (!onScreen())
            return false;
        if (!changes.layout && !changes.background)
            break;
    }
    // Other errors come from windows that went away meanwhile: they are simply missing.
    // Where one was to cover an area, the excluded window may still show: such areas
    // start black.
    if (trap.errorCount() > errorsBefore) {
        x.blackenBoxes(*picture, area);
        x.hideExcluded(*picture, area);
        XSync(display, False);
    }
    x.stack->clearFormerPlaces();
    x.current = picture;
    frame->pixels = reinterpret_cast<const uint8_t*>(picture->image().constBits());
    frame->width = area.width();
    frame->height = area.height();
    frame->bytesPerLine = area.width() * 4;
    frame->bitsPerPixel = 32;
    frame->image = picture->image();
    return true;
}
