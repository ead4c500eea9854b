// The desktops scripts/lib/xvfb.sh makes for the tests labelled x11, as a program on them
// sees them: its screens and their scale, the window manager and the compositing manager
// that run, and the framebuffer the screen checks read, showing each window at its place.
#include "DesktopProbe.h"
#include "DesktopSetup.h"

#include <QScreen>
#include <QtTest>

#include <X11/Xlib.h>

namespace {

struct Expected
{
    int screens;
    qreal scale;
    bool windowManager;
    bool compositor;
};

// Whether a window manager has registered on the root (its check window names itself).
bool windowManagerRuns()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    auto checkOf = [&](Window window) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        Window named = None;
        if (XGetWindowProperty(display, window, check, 0, 1, False, AnyPropertyType, &type, &format,
                               &count, &left, &data)
                == Success
            && data && format == 32 && count == 1)
            named = Window(*reinterpret_cast<unsigned long*>(data));
        if (data)
            XFree(data);
        return named;
    };
    const Window named = checkOf(DefaultRootWindow(display));
    const bool runs = named != None && checkOf(named) == named;
    XCloseDisplay(display);
    return runs;
}

} // namespace

class tst_Desktops : public QObject
{
    Q_OBJECT

public:
    // The scale the program takes from the desktop, also where the desktop is set to 2x
    // through its font DPI alone.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling); }

private slots:
    void initTestCase();
    void screensScaleAndManagersAreTheDesktops();
    void framebufferShowsEachScreensWindowAtItsPlace();

private:
    QString m_desktop;
};

void tst_Desktops::initTestCase()
{
    m_desktop = qEnvironmentVariable("LUMADOCK_DESKTOP");
    qInfo("%s", qPrintable(DesktopSetup::describe()));
    if (m_desktop.isEmpty())
        QSKIP("The X server in DISPLAY is no desktop of scripts/lib/xvfb.sh");
}

void tst_Desktops::screensScaleAndManagersAreTheDesktops()
{
    const QMap<QString, Expected> desktops{
        {"bare", {1, 1, false, false}},     {"openbox", {1, 1, true, false}},
        {"composited", {1, 1, true, true}}, {"scale2", {1, 2, true, false}},
        {"dual", {2, 1, true, false}},      {"xfwm4comp", {1, 1, true, true}},
        {"icewm", {1, 1, true, false}},     {"xft192", {1, 2, true, false}},
    };
    QVERIFY2(desktops.contains(m_desktop), qPrintable("no desktop named " + m_desktop));
    const Expected expected = desktops.value(m_desktop);
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), expected.screens);
    for (const QScreen* screen : screens) {
        QCOMPARE(screen->geometry().size(), QSize(1920, 1080));
        QCOMPARE(screen->devicePixelRatio(), expected.scale);
    }
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(windowManagerRuns(), expected.windowManager);
    QCOMPARE(DesktopSetup::current() == DesktopSetup::Composited, expected.compositor);
    // The framebuffer holds every monitor, in device pixels.
    QString error;
    const QImage shown = XwdFramebuffer::read(QRect(), &error);
    QVERIFY2(!shown.isNull(), qPrintable(error));
    QCOMPARE(shown.size(), deviceArea(screens.first()->virtualGeometry()).size());
}

void tst_Desktops::framebufferShowsEachScreensWindowAtItsPlace()
{
    const QList<QColor> colours{QColor(200, 40, 40), QColor(40, 40, 200)};
    std::vector<std::unique_ptr<QWidget>> windows;
    for (QScreen* screen : QGuiApplication::screens()) {
        auto window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        QPalette palette;
        palette.setColor(QPalette::Window, colours.at(int(windows.size()) % 2));
        window->setPalette(palette);
        window->setAutoFillBackground(true);
        window->setGeometry(QRect(screen->geometry().center() - QPoint(150, 100), QSize(300, 200)));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        windows.push_back(std::move(window));
    }
    for (size_t i = 0; i < windows.size(); ++i) {
        // Where the window manager has put it: its corners and its middle.
        const QWidget& window = *windows.at(i);
        const QColor colour = colours.at(int(i) % 2);
        for (const QPoint& point : {window.rect().center(), QPoint(1, 1),
                                    QPoint(window.width() - 2, window.height() - 2)})
            QTRY_COMPARE(screenPixel(window.mapToGlobal(point)), colour);
        QVERIFY2(QGuiApplication::screens().at(int(i))->geometry().contains(window.geometry()),
                 "each window shows on the screen it was opened on");
    }
}

QTEST_MAIN(tst_Desktops)
#include "tst_Desktops.moc"
