// A window the program hid stays off the screen, also when the window manager, behind,
// takes it in only after it was hidden; a window hidden and shown again before the manager
// let it go shows.
#include "ManagerHeld.h"
#include "VokWithdrawnWindows.h"
#include "X11WindowFrame.h"

#include <QWidget>
#include <QtTest>

class tst_VokWithdrawnWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowHiddenBeforeTheManagerTookItInStaysOffTheScreen_data();
    void windowHiddenBeforeTheManagerTookItInStaysOffTheScreen();
    void windowShownAgainBeforeTheManagerLetItGoShows_data();
    void windowShownAgainBeforeTheManagerLetItGoShows();
};

// The window the server shows for a widget: the widget's own id can name one the toolkit
// replaced when the widget's flags changed.
static WId nativeId(QWidget& window)
{
    return window.windowHandle()->winId();
}

// Shows window with another window of the program open, as the window a prompt belongs to
// stands open (a manager deals with the windows of a program together); true once the
// manager has taken window in. A window made again was first shown for a while as one no
// manager manages, so that the toolkit replaced its native window (it does for a window
// staying on top) when its flags came back, and shown and hidden once so.
static bool showBesideItsOwner(QWidget& window, QWidget& owner, bool madeAgain)
{
    window.setGeometry(300, 200, 390, 250);
    owner.setGeometry(200, 150, 600, 400);
    owner.show();
    if (madeAgain) {
        const Qt::WindowFlags flags = window.windowFlags();
        window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        const WId layer = nativeId(window);
        window.hide();
        QCoreApplication::processEvents();
        window.setWindowFlags(flags);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window) || nativeId(window) == layer
            || !QTest::qWaitFor([&window] { return X11WindowFrame::managed(nativeId(window)); }))
            return false;
        // Shown again once the manager has let it go: a manager that falls behind a hide
        // and show in a row is what the tests below hold it for.
        window.hide();
        if (!QTest::qWaitFor([&window] { return !X11WindowFrame::managed(nativeId(window)); }))
            return false;
    }
    window.show();
    return QTest::qWaitFor([&window] {
        return X11WindowFrame::viewable(nativeId(window))
               && X11WindowFrame::managed(nativeId(window));
    });
}

void tst_VokWithdrawnWindows::initTestCase()
{
    if (ManagerHeld::manager() == 0)
        QSKIP("the desktop has no window manager");
    VokWithdrawnWindows::install();
}

void tst_VokWithdrawnWindows::windowHiddenBeforeTheManagerTookItInStaysOffTheScreen_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("madeAgain");
    const int prompt = int(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QTest::newRow("prompt") << prompt << false;
    QTest::newRow("window") << int(Qt::Window) << false;
    QTest::newRow("prompt made again") << prompt << true;
    QTest::newRow("window made again") << int(Qt::Window | Qt::WindowStaysOnTopHint) << true;
}

void tst_VokWithdrawnWindows::windowHiddenBeforeTheManagerTookItInStaysOffTheScreen()
{
    QFETCH(int, flags);
    QFETCH(bool, madeAgain);
    QWidget window(nullptr, Qt::WindowFlags(flags));
    QWidget owner;
    QVERIFY(showBesideItsOwner(window, owner, madeAgain));
    QWidget later;
    later.setGeometry(100, 100, 200, 150);
    {
        ManagerHeld held;
        QVERIFY(held.held());
        // Hidden, asked again and answered at once, before the manager got to any of it.
        window.hide();
        window.show();
        window.hide();
        QCoreApplication::processEvents();
        held.release();
    }
    // The manager takes windows in in the order they were shown: once it has the later
    // one, it has dealt with the hidden one.
    later.show();
    QTRY_VERIFY(X11WindowFrame::viewable(nativeId(later))
                && X11WindowFrame::managed(nativeId(later)));
    QTRY_VERIFY_WITH_TIMEOUT(!X11WindowFrame::viewable(nativeId(window)), 10000);
    QVERIFY(!window.isVisible());
    // Shown again, it shows as any window does.
    window.show();
    QTRY_VERIFY(X11WindowFrame::viewable(nativeId(window)));
}

void tst_VokWithdrawnWindows::windowShownAgainBeforeTheManagerLetItGoShows_data()
{
    windowHiddenBeforeTheManagerTookItInStaysOffTheScreen_data();
}

void tst_VokWithdrawnWindows::windowShownAgainBeforeTheManagerLetItGoShows()
{
    QFETCH(int, flags);
    QFETCH(bool, madeAgain);
    QWidget window(nullptr, Qt::WindowFlags(flags));
    QWidget owner;
    QVERIFY(showBesideItsOwner(window, owner, madeAgain));
    {
        ManagerHeld held;
        QVERIFY(held.held());
        // Answered and asked again at once, as a prompt that gives way to the next one.
        window.hide();
        QVERIFY(!X11WindowFrame::viewable(nativeId(window)));
        window.show();
        QCoreApplication::processEvents();
        held.release();
    }
    QTRY_VERIFY_WITH_TIMEOUT(X11WindowFrame::viewable(nativeId(window))
                                 && X11WindowFrame::managed(nativeId(window)),
                             10000);
    QVERIFY(window.isVisible());
}

QTEST_MAIN(tst_VokWithdrawnWindows)
#include "tst_VokWithdrawnWindows.moc"
