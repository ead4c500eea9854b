// Layers over the desktop that no window manager manages: the program stacks them above the
// managed windows, a manager that raises a window above them has them raised again, the
// compositing managers draw them without shadows, and one that takes the keyboard gets it.
#include "DesktopProbe.h"
#include "VokOverlayLayer.h"
#include "VokOverlayStack.h"
#include "VokShowTipWidget.h"
#include "X11WindowFrame.h"

#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// A plain window of one colour.
class Plain : public QWidget
{
public:
    Plain(const QColor& colour, const QRect& place)
    {
        setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, colour);
        setPalette(palette);
        setGeometry(place);
    }
};

// A red layer, shown and active in a stack that raises it again over a managed window a
// manager puts above it, as the share overlay does.
struct KeptLayer
{
    explicit KeptLayer(const QRect& place)
        : layer(Qt::red, place)
    {
        VokOverlayLayer::adopt(layer, VokOverlayLayer::Keyboard::Never);
        QObject::connect(&stack, &VokOverlayStack::signal_covered, &layer, &QWidget::raise);
        layer.show();
        if (QTest::qWaitForWindowExposed(&layer))
            stack.setActive(true);
    }

    Plain layer;
    VokOverlayStack stack;
};

// A layer as large as the screen that shows only an orange ring at its edge, the rest of it
// cut away, as the overlay's frame does.
class Ring : public QWidget
{
public:
    explicit Ring(const QRect& place)
    {
        setGeometry(place);
        setAttribute(Qt::WA_TranslucentBackground);
        const QRect inner = rect().adjusted(10, 10, -10, -10);
        setMask(QRegion(rect()).subtracted(QRegion(inner)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(239, 129, 46));
    }
};

// A window property of 32-bit values, read on a connection of the test's own.
QVector<uint32_t> windowProperty(WId window, const char* name)
{
    xcb_connection_t* server = xcb_connect(nullptr, nullptr);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        server, xcb_intern_atom(server, 1, uint16_t(std::strlen(name)), name), nullptr);
    QVector<uint32_t> values;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            server,
            xcb_get_property(server, 0, xcb_window_t(window), atom->atom, XCB_GET_PROPERTY_TYPE_ANY,
                             0, 16),
            nullptr);
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
                values << data[i];
        }
        std::free(reply);
    }
    std::free(atom);
    xcb_disconnect(server);
    return values;
}

uint32_t atomOf(const char* name)
{
    xcb_connection_t* server = xcb_connect(nullptr, nullptr);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        server, xcb_intern_atom(server, 0, uint16_t(std::strlen(name)), name), nullptr);
    const uint32_t found = atom ? atom->atom : 0;
    std::free(atom);
    xcb_disconnect(server);
    return found;
}

// The window the server sends the keys to.
WId inputFocus()
{
    xcb_connection_t* server = xcb_connect(nullptr, nullptr);
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(
        server, xcb_get_input_focus(server), nullptr);
    const WId focus = reply ? reply->focus : 0;
    std::free(reply);
    xcb_disconnect(server);
    return focus;
}

// The window the server stacks topmost among those it shows.
WId topmostShown()
{
    const QList<X11WindowFrame::TopLevel> levels = X11WindowFrame::topLevels();
    for (auto level = levels.crbegin(); level != levels.crend(); ++level) {
        if (level->viewable)
            return level->client;
    }
    return 0;
}

// The server stacks the first window's frame above the second's (a manager's own windows
// aside, such as its pop-ups).
bool stackedAbove(WId upper, WId lower)
{
    const QList<X11WindowFrame::TopLevel> levels = X11WindowFrame::topLevels();
    const auto at = [&levels](WId client) {
        return std::find_if(
                   levels.begin(), levels.end(),
                   [client](const auto& level) { return level.viewable && level.client == client; })
               - levels.begin();
    };
    return at(upper) < levels.size() && at(upper) > at(lower);
}

// The shared tip bubble with that text, shown for a minute in the middle of the screen.
VokShowTipWidget* showBubble(const QString& text)
{
    VokShowTipWidget::showTip(text, QGuiApplication::primaryScreen()->geometry().center(), 60000,
                              QString(), QPixmap());
    return VokShowTipWidget::bubble();
}

bool red(const QColor& colour)
{
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

} // namespace

class tst_VokOverlayStack : public QObject
{
    Q_OBJECT

private slots:
    // A layer is no window manager's: no frame, no taskbar entry; raised again above a
    // managed window the manager raised over it, and left beneath a layer of another program.
    void layerStaysAboveManagedWindowsRaisedOverIt()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        KeptLayer kept(QRect(screen.center() - QPoint(100, 100), QSize(200, 200)));
        const Plain& layer = kept.layer;
        const VokOverlayStack& stack = kept.stack;
        QVERIFY(stack.isActive());
        QVERIFY(!X11WindowFrame::managed(layer.winId()));
        QCOMPARE(X11WindowFrame::frameOf(layer.winId()), layer.geometry());

        // A window the user picks: the manager shows it on top of every window it has.
        Plain picked(Qt::blue, screen.adjusted(100, 100, -100, -100));
        picked.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picked));
        picked.raise();
        picked.activateWindow();
        QTRY_COMPARE(topmostShown(), layer.winId());
        VERIFY_ON_SCREEN(red(screenPixel(screen.center())),
                         qPrintable(screenPixel(screen.center()).name()));
        QVERIFY(!stack.covered());

        // Another program's layer (a menu, a tip) stays above it.
        Plain menu(Qt::yellow, QRect(screen.center(), QSize(50, 50)));
        menu.setWindowFlags(Qt::ToolTip);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QVERIFY(!stack.covered());
    }

    // What compositing managers read: the layers are drawn plainly, opaque unless they ask to
    // be see-through; a ring as large as the screen casts no shadow over what lies inside it.
    void compositorsDrawLayersPlainly()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Not as large as the screen: a manager would take it for a full-screen one.
        Plain desktop(Qt::green, screen.adjusted(20, 20, -20, -20));
        desktop.setWindowFlags(Qt::FramelessWindowHint);
        desktop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&desktop));
        Ring ring(screen);
        VokOverlayLayer::adopt(ring, VokOverlayLayer::Keyboard::Never);
        Plain faint(Qt::red, QRect(0, 0, 50, 50));
        faint.setWindowOpacity(0.5);
        VokOverlayLayer::adopt(faint, VokOverlayLayer::Keyboard::Never);
        ring.show();
        faint.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ring));
        QVERIFY(QTest::qWaitForWindowExposed(&faint));

        QCOMPARE(windowProperty(ring.winId(), "_NET_WM_WINDOW_TYPE").value(0),
                 atomOf("_NET_WM_WINDOW_TYPE_DESKTOP"));
        QCOMPARE(windowProperty(ring.winId(), "_NET_WM_WINDOW_OPACITY").value(0), 0xffffffffu);
        QVERIFY(windowProperty(faint.winId(), "_NET_WM_WINDOW_OPACITY").value(0) < 0xffffffffu);
        VERIFY_ON_SCREEN(screenPixel(QPoint(5, screen.center().y())) == QColor(239, 129, 46),
                         qPrintable(screenPixel(QPoint(5, screen.center().y())).name()));
        // Inside the ring, near it and far from it, the desktop as it is.
        for (const QPoint& inside : {QPoint(40, screen.center().y()), screen.center(),
                                     QPoint(screen.right() - 40, screen.bottom() - 40)})
            VERIFY_ON_SCREEN(screenPixel(inside) == QColor(Qt::green),
                             qPrintable(QStringLiteral("%1 at (%2, %3)")
                                            .arg(screenPixel(inside).name())
                                            .arg(inside.x())
                                            .arg(inside.y())));
    }

    // The program's shared tip bubble over a shown layer, which the program keeps above the
    // managed windows, is a layer too: on top, raised over the layer and left there; with no
    // layer shown it is an ordinary window its manager keeps on top.
    void tipBubbleShowsOverLayersAsALayer()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        KeptLayer kept(screen.adjusted(50, 50, -50, -50));
        QVERIFY(kept.stack.isActive());
        // The bubble is modal: shown on, it would keep the next test's windows from the keyboard.
        const auto hidden = qScopeGuard([] { VokShowTipWidget::hideTip(); });

        VokShowTipWidget* bubble = showBubble(QStringLiteral("over the layer"));
        QVERIFY(QTest::qWaitForWindowExposed(bubble));
        // The native window's own id: the toolkit makes another as the bubble's flags change.
        QTRY_COMPARE(topmostShown(), bubble->windowHandle()->winId());
        QVERIFY(!X11WindowFrame::managed(bubble->windowHandle()->winId()));
        QVERIFY(!kept.stack.covered());

        kept.layer.hide();
        kept.stack.setActive(false);
        showBubble(QStringLiteral("over windows"));
        QVERIFY(QTest::qWaitForWindowExposed(bubble));
        QVERIFY(!VokOverlayLayer::isLayer(*bubble));
        QVERIFY(bubble->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QTRY_VERIFY(X11WindowFrame::managed(bubble->windowHandle()->winId()));
    }

    // A bubble shown over the layers outlives them: once they are gone, a window the user
    // opens then does not cover it.
    void tipBubbleOutlivingTheLayersStaysOverWindowsShownAfter()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        KeptLayer kept(screen.adjusted(50, 50, -50, -50));
        QVERIFY(kept.stack.isActive());
        const auto hidden = qScopeGuard([] { VokShowTipWidget::hideTip(); });
        VokShowTipWidget* bubble = showBubble(QStringLiteral("outliving the layer"));
        QVERIFY(QTest::qWaitForWindowExposed(bubble));
        QVERIFY(VokOverlayLayer::isLayer(*bubble));

        kept.stack.setActive(false);
        kept.layer.hide();
        QTRY_VERIFY(!VokOverlayLayer::isLayer(*bubble));
        // Managed, it is placed as its manager places such windows (a tiling one as it will).
        QVERIFY(QTest::qWaitForWindowExposed(bubble));
        Plain opened(Qt::blue, screen.adjusted(100, 100, -100, -100));
        opened.show();
        QVERIFY(QTest::qWaitForWindowExposed(&opened));
        opened.raise();
        opened.activateWindow();
        QTRY_VERIFY(X11WindowFrame::managed(bubble->windowHandle()->winId()));
        QTRY_VERIFY(stackedAbove(bubble->windowHandle()->winId(), opened.winId()));
    }

    // A layer that takes the keyboard has it once shown, with no window manager to hand it
    // over; given back, the window is an ordinary one again.
    void layerThatTakesTheKeyboardGetsIt()
    {
        QWidget prompt;
        prompt.setGeometry(300, 300, 300, 100);
        auto* field = new QLineEdit(&prompt);
        (new QVBoxLayout(&prompt))->addWidget(field);
        const Qt::WindowFlags former = prompt.windowFlags();
        VokOverlayLayer::adopt(prompt, VokOverlayLayer::Keyboard::Takes);
        prompt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&prompt));
        QTRY_COMPARE(inputFocus(), prompt.winId());
        QTRY_VERIFY(prompt.isActiveWindow());

        VokOverlayLayer::release(prompt);
        QVERIFY(!VokOverlayLayer::isLayer(prompt));
        QCOMPARE(prompt.windowFlags(), former);
    }
};

QTEST_MAIN(tst_VokOverlayStack)
#include "tst_VokOverlayStack.moc"
