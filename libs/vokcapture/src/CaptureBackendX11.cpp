#include "CaptureBackendX11.h"

#include "ScreenReadCost.h"
#include "X11ErrorTrap.h"
#include "X11ScreenBackground.h"
#include "X11ScreenDamage.h"
#include "X11SharedPicture.h"
#include "X11TopLevelStack.h"

#include <QSize>
#include <QtGlobal>

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xrender.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstring>

namespace {

bool byteOrderIsNative(Display* display)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    return ImageByteOrder(display) == LSBFirst;
#else
    return ImageByteOrder(display) == MSBFirst;
#endif
}

// A shaped excluded window of more pieces is left out by their extent.
constexpr size_t kMostShapePieces = 16;

// Largest rectangle the protocol's 16-bit coordinates take.
const QRect kProtocolBounds(-32768, -32768, 65535, 65535);

// True when the server joins several screens into one (Xinerama) without RandR, which would
// stand in for Xinerama's answers on a server of one screen. Such a server does each
// drawing once per screen, into the same memory where the target lies in shared memory,
// and each screen's turn draws over the last with its part of the root alone.
bool screensJoined(Display* display)
{
    int opcode = 0;
    int eventBase = 0;
    int errorBase = 0;
    return XQueryExtension(display, "XINERAMA", &opcode, &eventBase, &errorBase)
           && !XQueryExtension(display, "RANDR", &opcode, &eventBase, &errorBase);
}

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
    std::unique_ptr<X11ScreenBackground> background;

    // The pictures grabbed into, in turn; one is added while all are held.
    std::vector<std::unique_ptr<X11SharedPicture>> pictures;
    // The one the last grab handed out, which the next grab leaves alone.
    X11SharedPicture* current = nullptr;
    // Where the server joins screens, the pictures are drawn into this plain pixmap of the
    // area's size, which keeps the last picture whole, and the rows that changed are
    // copied from it into the picture grabbed into.
    bool screensJoined = false;
    Pixmap composedPixmap = 0;
    Picture composed = 0;
    QSize composedSize;

    // What the server says changed since the last grab; null where it cannot say, and
    // every grab reads the whole area.
    std::unique_ptr<X11ScreenDamage> damage;
    // The last grab's look found the screen drawn on widely: reading what was drawn cost at
    // least half of reading it whole. A screen that changes so mostly goes on doing so, each
    // time a little elsewhere: reading it whole at once costs at most twice reading what
    // changed, where reading only the last changes would leave the rest to a second pass
    // after a second round trip, with the pixels copied from the last picture meanwhile.
    bool drawnWidely = false;

    std::vector<WId> excluded;
    // The root's children that hold the excluded windows, found again when the window
    // tree or the list changes.
    std::vector<Window> excludedTopLevels;
    bool excludedChanged = true;
    // The areas the grab in progress puts together again, and those of the last grab.
    std::vector<QRect> boxes;
    QRegion lastBoxes;
    QRect lastArea;
    std::function<void()> beforeRead;

    Resources() = default;

    ~Resources()
    {
        if (!display)
            return;
        {
            X11ErrorTrap trap(display);
            damage.reset();
            stack.reset();
            pictures.clear();
            background.reset();
            releaseComposed();
            if (screen)
                XRenderFreePicture(display, screen);
        }
        XCloseDisplay(display);
    }

    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // A picture of size that nobody holds and the last grab did not hand out, made when
    // there is none; the other free pictures are released. Steady capturing, with the
    // last picture held, goes back and forth between two.
    X11SharedPicture* freePicture(const QSize& size)
    {
        X11SharedPicture* chosen = nullptr;
        for (auto it = pictures.begin(); it != pictures.end();) {
            X11SharedPicture* picture = it->get();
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
        auto created = std::make_unique<X11SharedPicture>();
        QString error;
        if (!created->create(display, root, pictureFormat, size, &error))
            return nullptr;
        pictures.push_back(std::move(created));
        return pictures.back().get();
    }

    void releaseComposed()
    {
        X11TopLevelStack::release(display, composed, composedPixmap);
        composedSize = QSize();
    }

    // The picture a grab into picture draws into: the composed pixmap, of size, where the
    // server joins screens, else picture's own.
    Picture drawTarget(const X11SharedPicture& picture, const QSize& size)
    {
        if (!screensJoined)
            return picture.picture();
        if (size != composedSize) {
            releaseComposed();
            composedPixmap = XCreatePixmap(display, root, unsigned(size.width()),
                                           unsigned(size.height()), 32);
            composed = XRenderCreatePicture(display, composedPixmap, pictureFormat, 0, nullptr);
            composedSize = size;
        }
        return composed;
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
            if (topLevel && topLevel != background->backdrop()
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

    // A window that shows in the picture.
    bool shows(const X11TopLevelStack::TopLevel& topLevel) const
    {
        return topLevel.mapped && topLevel.inputOutput && topLevel.window != background->backdrop()
               && !isExcluded(topLevel.window);
    }

    X11TopLevelStack::Changes applyEvents(unsigned long before = ~0ul)
    {
        const X11TopLevelStack::Changes changes = stack->applyQueuedEvents(before);
        if (changes.background)
            background->propertiesChanged();
        if (changes.membership || excludedChanged)
            findExcludedTopLevels();
        return changes;
    }

    void addBox(const QRect& place, const QRect& area)
    {
        const QRect box = place.intersected(area);
        if (!box.isEmpty() && std::find(boxes.begin(), boxes.end(), box) == boxes.end())
            boxes.push_back(box);
    }

    // Adds the parts of area the excluded windows cover now to the boxes: a shaped window
    // covers its shape only, each piece a box, or their extent when there are many. A
    // compositing manager may still show an excluded window where it was before: those
    // places too.
    void findBoxes(const QRect& area)
    {
        for (Window excludedWindow : excludedTopLevels) {
            X11TopLevelStack::TopLevel* topLevel = stack->find(excludedWindow);
            if (!topLevel || !topLevel->mapped)
                continue;
            const std::vector<XRectangle>& shape = stack->shapeOf(*topLevel);
            if (shape.empty()) {
                addBox(topLevel->outer, area);
                continue;
            }
            const QPoint inside = topLevel->outer.topLeft()
                                  + QPoint(topLevel->border, topLevel->border);
            QRect extent;
            for (const XRectangle& piece : shape) {
                const QRect box = QRect(piece.x, piece.y, piece.width, piece.height)
                                      .translated(inside)
                                      .intersected(topLevel->outer);
                if (shape.size() > kMostShapePieces)
                    extent |= box;
                else
                    addBox(box, area);
            }
            addBox(extent, area);
        }
        for (const QRect& place : stack->formerPlaces())
            addBox(place, area);
    }

    QRegion boxRegion() const
    {
        QRegion region;
        for (const QRect& box : boxes)
            region += box;
        return region;
    }

    // Where the screen changed since the last grab within area, as far as known before the
    // look: known, and where the root's notice tells that the screen was drawn on, the
    // border boxes of the windows that moved (moved), or all of it when the last look found
    // the screen drawn on widely; everything where the server cannot tell, or where whole.
    // The windows that show within the boxes are watched from now on. Sets look when the
    // damage has been started anew for a look after the read, which tells what else was
    // drawn before it.
    QRegion startChanges(const QRect& area, bool whole, const QRegion& known, const QRegion& moved,
                         bool* look)
    {
        *look = false;
        if (!damage)
            return QRegion(area);
        const QRegion places = boxRegion();
        for (X11TopLevelStack::TopLevel& topLevel : stack->windows())
            stack->watch(topLevel, shows(topLevel) && places.intersects(topLevel.outer));
        QRegion drawn;
        if (stack->screenDrawn())
            drawn = drawnWidely ? QRegion(area) : moved;
        const QRegion changed = inCheaperRows((drawn + known).intersected(area), area);
        damage->restart();
        stack->restartDrawn(damage->startedAt());
        *look = true;
        // Where reading what changed costs as much as reading area whole, the whole of it
        // is read. What is copied from the last picture is left out of the sum: a whole read
        // leaves the next picture all to copy, and counting that would keep every grab whole.
        return whole || costsAsMuchAsWhole(changed, area) ? QRegion(area) : changed;
    }

    // Whether reading read and putting together the boxes within it costs as much as
    // reading area whole, every box put together whole.
    bool costsAsMuchAsWhole(const QRegion& read, const QRect& area) const
    {
        return ScreenReadCost(area).asMuchAsWhole(read, boxes);
    }

    // region, of area, where each rectangle is read as the rows of area's width it spans
    // when they cost less: the rows of a rectangle narrower than area lie apart.
    QRegion inCheaperRows(const QRegion& region, const QRect& area) const
    {
        return ScreenReadCost(area).inCheaperRows(region, boxes);
    }

    // Reads region (screen coordinates) of the screen into target, whose top-left is
    // area's, a rectangle at a time.
    void readScreen(Picture target, const QRect& area, const QRegion& region)
    {
        for (const QRect& rect : region)
            XRenderComposite(display, PictOpSrc, screen, 0, target, rect.x(), rect.y(), 0, 0,
                             rect.x() - area.x(), rect.y() - area.y(), unsigned(rect.width()),
                             unsigned(rect.height()));
    }

    void clearClip(Picture picture)
    {
        XRenderPictureAttributes noClip{};
        noClip.clip_mask = None;
        XRenderChangePicture(display, picture, CPClipMask, &noClip);
    }

    // Copies region (screen coordinates) of one picture into another, both of area.
    static void copyPixels(const X11SharedPicture& from, const X11SharedPicture& to,
                           const QRect& area, const QRegion& region)
    {
        const int bytesPerLine = area.width() * 4;
        const uchar* source = from.image().constBits();
        // The picture grabbed into is held by nobody else: writing it changes no image.
        auto* target = const_cast<uchar*>(to.image().constBits());
        for (const QRect& rect : region) {
            const size_t offset = size_t(rect.y() - area.y()) * size_t(bytesPerLine)
                                  + size_t(rect.x() - area.x()) * 4;
            for (int row = 0; row < rect.height(); ++row) {
                const size_t at = offset + size_t(row) * size_t(bytesPerLine);
                std::memcpy(target + at, source + at, size_t(rect.width()) * 4);
            }
        }
    }

    // Puts the parts of the boxes that lie within together again in target, whose
    // top-left is area's; each box's part as one rectangle.
    void putTogether(Picture target, const QRect& area, const QRegion& within)
    {
        for (const QRect& box : boxes) {
            const QRect part = within.intersected(box).boundingRect();
            if (!part.isEmpty())
                recomposite(part, target, area);
        }
    }

    // Makes every box of the grab black in target.
    void blackenBoxes(Picture target, const QRect& area)
    {
        const XRenderColor black{0, 0, 0, 0xffff};
        for (const QRect& box : boxes)
            XRenderFillRectangle(display, PictOpSrc, target, &black, box.x() - area.x(),
                                 box.y() - area.y(), unsigned(box.width()), unsigned(box.height()));
    }

    // The highest window that covers the whole of box (root coordinates) with its border box
    // and hides what lies beneath: nothing beneath it shows there. -1 where none does.
    std::ptrdiff_t coveringWindow(const QRect& box)
    {
        std::vector<X11TopLevelStack::TopLevel>& windows = stack->windows();
        for (size_t i = windows.size(); i > 0; --i) {
            X11TopLevelStack::TopLevel& topLevel = windows[i - 1];
            if (shows(topLevel) && !stack->blendsOver(topLevel) && topLevel.outer.contains(box)
                && stack->shapeOf(topLevel).empty())
                return std::ptrdiff_t(i - 1);
        }
        return -1;
    }

    // What drawing box as recomposite() does costs: the background where no window covers
    // it, and the part of each window that shows there from the covering one up.
    qint64 recompositeCost(const QRect& box, const ScreenReadCost& cost)
    {
        const std::ptrdiff_t covering = coveringWindow(box);
        qint64 total = covering < 0 ? cost.read(QRegion(box)) : 0;
        const std::vector<X11TopLevelStack::TopLevel>& windows = stack->windows();
        for (size_t i = covering < 0 ? 0 : size_t(covering); i < windows.size(); ++i) {
            const QRect part = windows[i].outer.intersected(box);
            if (shows(windows[i]) && !part.isEmpty())
                total += cost.read(QRegion(part));
        }
        return total;
    }

    // The rows of area the boxes lie in, where area is read whole and drawing those rows from
    // the windows at once costs less than reading them and putting the boxes together after:
    // the windows' rows there are as wide as the screen's, and the boxes' parts are not read
    // twice. Empty elsewhere, and under a compositing manager, whose painting (shadows,
    // fading) the stack does not know beyond the boxes.
    QRect rowsFromWindows(const QRect& area)
    {
        if (stack->composited() || boxes.empty())
            return QRect();
        const QRect extent = boxRegion().boundingRect();
        const QRect rows(area.left(), extent.top(), area.width(), extent.height());
        const ScreenReadCost cost(area);
        if (recompositeCost(rows, cost)
            < cost.read(QRegion(rows)) + cost.putTogether(boxes, QRegion(rows)))
            return rows;
        return QRect();
    }

    // Draws box (root coordinates) of the screen as it would be without the excluded
    // windows into target, whose top-left is area's: as the server puts redirected windows
    // on the screen, or as a compositing manager does (translucent windows blended).
    void recomposite(const QRect& box, Picture target, const QRect& area)
    {
        std::vector<X11TopLevelStack::TopLevel>& windows = stack->windows();
        const std::ptrdiff_t covering = coveringWindow(box);
        const int left = box.x() - area.x();
        const int top = box.y() - area.y();
        if (covering < 0)
            background->draw(box, target, left, top);
        const size_t first = covering < 0 ? 0 : size_t(covering);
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
            if (!shape.empty())
                clearClip(target);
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
        X11ErrorTrap trap(display);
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
    x->screensJoined = screensJoined(display);
    const bool composited = compositorRuns(display, screen);
    x->background = std::make_unique<X11ScreenBackground>(display, x->root, x->format, composited,
                                                          x->screensJoined);
    {
        // A window that goes away while the tree is read is simply left out.
        X11ErrorTrap trap(display);
        x->stack = std::make_unique<X11TopLevelStack>(display, x->root, shapeEventBase, composited);
        x->stack->load(x->background->properties());
    }
    // A compositing manager redirects every window of the root itself and paints the
    // background of its own: no backdrop then, and none would stay hidden.
    if (!composited && !x->background->create(screenSize))
        return failure(
            OpenError::Failed,
            QStringLiteral("Failed to create the window that shows the root's background"));

    // The first picture is made now, so that a failure to share memory shows at once.
    auto picture = std::make_unique<X11SharedPicture>();
    QString error;
    if (!picture->create(display, x->root, x->pictureFormat, screenSize, &error))
        return failure(OpenError::Failed, error);
    x->pictures.push_back(std::move(picture));
    // Without what the server tells of its drawing, every grab reads the whole area.
    x->damage = X11ScreenDamage::create(display, x->root, x->screen);
    if (x->damage)
        x->stack->setDamageEvents(x->damage->eventBase(), x->damage->screenDamage());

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

void CaptureBackendX11::setBeforeReadHook(std::function<void()> hook)
{
    m_x->beforeRead = std::move(hook);
}

QRect CaptureBackendX11::desktop() const
{
    return QRect(QPoint(0, 0), m_x->stack->rootSize());
}

bool CaptureBackendX11::grab(const QRect& area, CaptureFrame* frame)
{
    if (area.isEmpty() || !kProtocolBounds.contains(area))
        return false;
    Resources& x = *m_x;
    Display* display = x.display;
    X11ErrorTrap trap(display);

    auto onScreen = [&x, &area] { return QRect(QPoint(0, 0), x.stack->rootSize()).contains(area); };
    // A grab that fails midway has taken the changes: the next one starts afresh.
    auto fail = [&x] {
        for (auto& held : x.pictures)
            held->markAllStale();
        x.current = nullptr;
        return false;
    };
    const bool excludedChanged = x.excludedChanged;
    // What the server has sent so far, read without waiting: the events of the window stack
    // and the damage notices among it may spare a second pass.
    XEventsQueued(display, QueuedAfterReading);
    X11TopLevelStack::Changes changes = x.applyEvents();
    if (!onScreen())
        return false;
    X11SharedPicture* picture = x.freePicture(area.size());
    if (!picture)
        return false;
    const Picture target = x.drawTarget(*picture, area.size());
    if (area != x.lastArea) {
        for (auto& held : x.pictures)
            held->markAllStale();
    }

    // What differs from the last picture, as far as known now: what the server drew since,
    // and within the excluded windows' areas what moved beneath them or was drawn there.
    x.boxes.clear();
    x.findBoxes(area);
    const bool whole = !x.current || area != x.lastArea;
    const QRegion boxes = x.boxRegion();
    QRegion known = (changes.places + changes.drawn).intersected(boxes);
    if (changes.background || excludedChanged)
        known += boxes + x.lastBoxes;
    bool look = false;
    QRegion changed = x.startChanges(area, whole, known, changes.places, &look);
    // The rest of the picture comes from the last one, where it lags behind: copied here
    // while the server reads what changed, which lies elsewhere in the picture.
    QRegion fromLast = whole ? QRegion() : picture->staleWithin(area) - changed;

    // What changed read from the screen, then the excluded windows' areas within it put
    // together again as the window stack has them. Reading those areas too costs less
    // than reading around them: measured, the rectangles around two windows of a quarter
    // of the screen made a whole read 1.8 to 2.1 times the floor, one request 1.5.
    if (x.beforeRead)
        x.beforeRead();
    const int errorsBefore = trap.errorCount();
    const unsigned long screenRequest = NextRequest(display);
    trap.watch(screenRequest);
    QRegion read = changed;
    QRegion within = changed;
    const QRect rowsFromWindows = changed == QRegion(area) ? x.rowsFromWindows(area) : QRect();
    QRect fromWindows = rowsFromWindows;
    for (;;) {
        x.readScreen(target, area, read - fromWindows);
        if (!fromWindows.isEmpty())
            x.recomposite(fromWindows, target, area);
        x.putTogether(target, area, within - fromWindows);
        if (!fromLast.isEmpty()) {
            XFlush(display);
            x.copyPixels(*x.current, *picture, area, fromLast);
            fromLast = QRegion();
        }
        // One round trip: the look at the damage, which tells what else was drawn before
        // the read, or a sync.
        QRegion drawn;
        if (look) {
            drawn = x.damage->take().intersected(area);
            const ScreenReadCost cost(area);
            x.drawnWidely = 2 * cost.readWithin(x.inCheaperRows(drawn, area), x.boxes)
                            >= cost.readWithin(QRegion(area), x.boxes);
        } else {
            XSync(display, False);
        }
        look = false;
        if (trap.watchedFailed())
            return fail();
        // Every event the server sent before it read the screen is in now: the stack
        // becomes what the screen showed. What was drawn on the screen or beneath the
        // excluded windows that this pass left out is read and put together; when the
        // stack changed, the areas are put together again whole, the earlier ones too.
        // A second pass finds no such drawing or event.
        const X11TopLevelStack::Changes later = x.applyEvents(screenRequest);
        if (!onScreen())
            return fail();
        read = x.inCheaperRows(drawn - changed, area);
        // A look that finds most of the screen drawn on: it is read whole.
        if (x.costsAsMuchAsWhole(read, area))
            read = QRegion(area);
        within = read + (later.drawn.intersected(x.boxRegion()).intersected(area) - changed);
        if (later.layout || later.background) {
            x.findBoxes(area);
            within = QRegion(area);
            changed += x.boxRegion();
            // Drawn from a stack that has changed since: read.
            read += fromWindows;
        }
        fromWindows = QRect();
        if (read.isEmpty() && within.isEmpty())
            break;
        changed += within;
    }
    // Other errors come from windows that went away meanwhile: they are simply missing.
    // Where one was to cover an area, the excluded window may still show: such areas
    // start black.
    if (trap.errorCount() > errorsBefore) {
        x.readScreen(target, area, QRegion(rowsFromWindows));
        x.blackenBoxes(target, area);
        x.putTogether(target, area, QRegion(area));
        XSync(display, False);
        changed += x.boxRegion();
    }
    // The composed pixmap holds the whole picture: the rows that changed are copied.
    if (x.composed && !changed.isEmpty()) {
        const QRect rows = changed.boundingRect();
        if (!picture->fetchRows(x.composedPixmap, rows.y() - area.y(), rows.height()))
            return fail();
    }
    x.stack->clearFormerPlaces();
    x.lastBoxes = x.boxRegion();
    x.lastArea = area;
    for (auto& held : x.pictures) {
        if (held.get() != picture)
            held->addStale(changed);
    }
    picture->markCurrent();
    x.current = picture;
    frame->pixels = reinterpret_cast<const uint8_t*>(picture->image().constBits());
    frame->width = area.width();
    frame->height = area.height();
    frame->bytesPerLine = area.width() * 4;
    frame->bitsPerPixel = 32;
    frame->image = picture->image();
    return true;
}
