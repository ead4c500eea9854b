// A modal window the program hides is off the screen, with the window manager's frame
// around it, by the time the toolkit hides it: the toolkit then looks for the window under
// the pointer, and passes by the frame the manager takes down. Other windows are left to
// the toolkit.
#include "ManagerHeld.h"
#include "VokModalHiding.h"
#include "X11WindowFrame.h"

#include <QWidget>
#include <QWindow>
#include <QtTest>

class tst_VokModalHiding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void frameIsOffTheScreenWhenTheToolkitHidesAModalWindow_data();
    void frameIsOffTheScreenWhenTheToolkitHidesAModalWindow();
};

// The manager's frame around the window; 0 while there is none.
static WId frameOf(const QWidget& window)
{
    for (const X11WindowFrame::TopLevel& level : X11WindowFrame::topLevels()) {
        if (level.client == window.winId() && level.frame != level.client)
            return level.frame;
    }
    return 0;
}

void tst_VokModalHiding::initTestCase()
{
    if (ManagerHeld::manager() == 0)
        QSKIP("the desktop has no window manager");
    VokModalHiding::install();
}

void tst_VokModalHiding::frameIsOffTheScreenWhenTheToolkitHidesAModalWindow_data()
{
    QTest::addColumn<int>("modality");
    QTest::addColumn<bool>("frameShown");
    QTest::newRow("window-modal") << int(Qt::WindowModal) << false;
    QTest::newRow("application-modal") << int(Qt::ApplicationModal) << false;
    QTest::newRow("not modal") << int(Qt::NonModal) << true;
}

void tst_VokModalHiding::frameIsOffTheScreenWhenTheToolkitHidesAModalWindow()
{
    QFETCH(int, modality);
    QFETCH(bool, frameShown);
    QWidget owner;
    owner.setGeometry(200, 150, 600, 400);
    owner.show();
    QWidget prompt(&owner, Qt::Dialog);
    prompt.setWindowModality(Qt::WindowModality(modality));
    prompt.setGeometry(300, 200, 390, 250);
    prompt.show();
    QTRY_VERIFY(X11WindowFrame::viewable(prompt.winId()) && frameOf(prompt) != 0);
    const WId frame = frameOf(prompt);
    QVERIFY(X11WindowFrame::viewable(frame));
    // The toolkit tells that the window hides just before it hides it on the server.
    bool shownAsHidden = false;
    connect(prompt.windowHandle(), &QWindow::visibleChanged, this, [&](bool visible) {
        if (!visible)
            shownAsHidden = X11WindowFrame::viewable(frame);
    });
    prompt.hide();
    QCOMPARE(shownAsHidden, frameShown);
    QTRY_VERIFY(!X11WindowFrame::viewable(frame));
}

QTEST_MAIN(tst_VokModalHiding)
#include "tst_VokModalHiding.moc"
