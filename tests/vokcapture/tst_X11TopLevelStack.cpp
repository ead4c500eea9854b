// Qt's headers before the X11 ones, which define names Qt uses.
#include <QtTest>

#include "X11ScreenDamage.h"
#include "X11TopLevelStack.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/shape.h>

#include <memory>
#include <vector>

// What the capture's connection is told of drawing between two starts of the damage anew:
// that the screen and a watched window were drawn on, once each however much another client
// draws; the look after the next start gives every drawing's place on the screen.
class tst_X11TopLevelStack : public QObject
{
    Q_OBJECT

private slots:
    void drawingIsToldOnceBetweenTwoStarts_data();
    void drawingIsToldOnceBetweenTwoStarts();
};

namespace {

struct DisplayCloser
{
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// The damage notices among the events the connection has read, which stay queued.
int queuedDamageNotices(Display* display, int damageEvents)
{
    std::vector<XEvent> events(size_t(XEventsQueued(display, QueuedAlready)));
    for (XEvent& event : events)
        XNextEvent(display, &event);
    int notices = 0;
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        notices += it->type == damageEvents + XDamageNotify;
        XPutBackEvent(display, &*it);
    }
    return notices;
}

} // namespace

void tst_X11TopLevelStack::drawingIsToldOnceBetweenTwoStarts_data()
{
    QTest::addColumn<int>("drawings");
    QTest::newRow("one drawing") << 1;
    QTest::newRow("four hundred small drawings") << 400;
}

void tst_X11TopLevelStack::drawingIsToldOnceBetweenTwoStarts()
{
    QFETCH(int, drawings);
    // The capture's connection, which redirects the windows as the capture does, and a client
    // that draws.
    DisplayHandle capture(XOpenDisplay(nullptr));
    DisplayHandle client(XOpenDisplay(nullptr));
    QVERIFY(capture && client);
    Display* display = capture.get();
    const Window root = DefaultRootWindow(display);
    XCompositeRedirectSubwindows(display, root, CompositeRedirectAutomatic);
    XRenderPictureAttributes everything{};
    everything.subwindow_mode = IncludeInferiors;
    const Picture screen = XRenderCreatePicture(
        display, root,
        XRenderFindVisualFormat(display, DefaultVisual(display, DefaultScreen(display))),
        CPSubwindowMode, &everything);
    int shapeEvents = 0;
    int shapeErrors = 0;
    QVERIFY(XShapeQueryExtension(display, &shapeEvents, &shapeErrors));
    auto damage = X11ScreenDamage::create(display, root, screen);
    QVERIFY(damage);
    X11TopLevelStack stack(display, root, shapeEvents, false);
    stack.setDamageEvents(damage->eventBase(), damage->screenDamage());
    stack.load({});

    const QRect place(100, 100, 400, 300);
    const Window window = XCreateSimpleWindow(client.get(), DefaultRootWindow(client.get()),
                                              place.x(), place.y(), unsigned(place.width()),
                                              unsigned(place.height()), 0, 0, 0xffffff);
    XMapWindow(client.get(), window);
    XSync(client.get(), False);
    XSync(display, False);
    stack.applyQueuedEvents();
    X11TopLevelStack::TopLevel* topLevel = stack.find(window);
    QVERIFY(topLevel);
    stack.watch(*topLevel, true);
    // What the window showed when it came and was first watched is taken.
    damage->restart();
    stack.restartDrawn(damage->startedAt());
    damage->take();
    stack.applyQueuedEvents();

    const GC gc = XCreateGC(client.get(), window, 0, nullptr);
    QRegion drawn;
    for (int i = 0; i < drawings; ++i) {
        // Each in a colour of its own, as text and cells are drawn: a request each.
        XSetForeground(client.get(), gc, 0x2060a0 + unsigned(i));
        const QRect small((i % 40) * 10, (i / 40) * 30, 6, 12);
        XFillRectangle(client.get(), window, gc, small.x(), small.y(), unsigned(small.width()),
                       unsigned(small.height()));
        drawn += small.translated(place.topLeft());
    }
    XFreeGC(client.get(), gc);
    XSync(client.get(), False);
    // The server has put the redirected window's drawing on the screen before it answered
    // the client; this round trip brings every notice it sent the capture before.
    XSync(display, False);

    // One of the screen, one of the window.
    const int notices = queuedDamageNotices(display, damage->eventBase());
    QVERIFY2(notices <= 2, qPrintable(QStringLiteral("%1 damage notices").arg(notices)));
    const X11TopLevelStack::Changes changes = stack.applyQueuedEvents();
    QCOMPARE(changes.drawn, QRegion(place));
    QVERIFY(stack.screenDrawn());
    damage->restart();
    stack.restartDrawn(damage->startedAt());
    QVERIFY(!stack.screenDrawn());
    const QRegion taken = damage->take();
    QVERIFY2((drawn - taken).isEmpty(),
             qPrintable(
                 QStringLiteral("%1 of the drawings not taken").arg((drawn - taken).rectCount())));

    stack.watch(*topLevel, false);
    XDestroyWindow(client.get(), window);
    XSync(client.get(), False);
    damage.reset();
    XRenderFreePicture(display, screen);
}

QTEST_MAIN(tst_X11TopLevelStack)
#include "tst_X11TopLevelStack.moc"
