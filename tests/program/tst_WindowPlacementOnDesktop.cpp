// Where the program's windows open on a real X server, read from the server: with the
// program's own start-up, every window and prompt lies inside the screen, a prompt is
// centred on its window, also on a window shown again, a dialog does not open on top of
// the window it came from, and a window shown again shows above the one it came from.
#include "DesktopProbe.h"
#include "DesktopSetup.h"
#include "DovStartup.h"
#include "X11WindowFrame.h"

#include "prompt/DovInfoPopupWidget.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "home/DovPersonHome.h"
#include "net/DovNetTest.h"
#include "system/InMemorySecretStore.h"

#include "TestHttpServer.h"
#include "VokIniConfig.h"

#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>
#include <QTranslator>
#include <QWindow>
#include <QtTest>

namespace {

DovWindowsManage* windows()
{
    return DovSingletonManage::instance()->windowsManage();
}

// The frame the server has for a widget's window once it is shown there.
QRect serverFrame(QWidget* widget)
{
    if (!widget || !QTest::qWaitForWindowExposed(widget))
        return QRect();
    QRect frame;
    // The server gets the window's place with its mapping; the last frame read is what
    // it has, whether or not it ever agrees with the widget's.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            frame = X11WindowFrame::frameOf(widget->windowHandle()->winId());
            return frame.isValid() && frame == widget->frameGeometry();
        },
        5000));
    return frame;
}

QString describe(const QRect& frame)
{
    return QStringLiteral("%1x%2%3%4%5%6")
        .arg(frame.width())
        .arg(frame.height())
        .arg(frame.x() < 0 ? "" : "+")
        .arg(frame.x())
        .arg(frame.y() < 0 ? "" : "+")
        .arg(frame.y());
}

} // namespace

class tst_WindowPlacementOnDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void watchWindowOpenedFromHomeAtTheEdgeOpensInsideTheScreen();
    void passwordPromptIsCentredOnTheWatchWindowInsideTheScreen();
    void networkNoticeOfHomeAtTheEdgeOpensInsideTheScreen();
    void settingsDialogDoesNotOpenOverTheHomeCorner();
    void promptOfTheWatchWindowShownAgainIsCentredOnIt();
    void settingsFromTheMeetingWindowShowAboveIt();

private:
    void verifyInsideScreen(const QRect& frame);
    DovPersonHome* showHomeAt(const QPoint& place);

    TestHttpServer m_server;
    QTranslator m_translator;
    QRect m_screen;
};

void tst_WindowPlacementOnDesktop::initTestCase()
{
    qInfo("%s", qPrintable(DesktopSetup::describe()));
    m_screen = X11WindowFrame::rootGeometry();
    QVERIFY(m_screen.isValid());
    // An account service that answers nothing, so no window changes by itself.
    QVERIFY(m_server.start());
    QVERIFY(QDir().mkpath(Vok::VokIniConfig::baseFolder()));
    QSettings restful(Vok::VokIniConfig::baseFolder() + "/RestfulConfig.ini", QSettings::IniFormat);
    restful.setValue("dov/domain_ip", QString("127.0.0.1:%1").arg(m_server.port()));
    restful.sync();
    static InMemorySecretStore secrets;
    DovSingletonManage::setSecretStore(&secrets);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    DovStartup::createCore();
    DovStartup::installLanguageAndLook(*app, m_translator);
    DovStartup::createWindows();
    QVERIFY(windows()->window(DovWindowsManage::eWindow_PersonHome));
    QVERIFY(windows()->window(DovWindowsManage::eWindow_LookScreen));
    QVERIFY(windows()->window(DovWindowsManage::eWindow_Setting));
}

void tst_WindowPlacementOnDesktop::cleanup()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
}

void tst_WindowPlacementOnDesktop::verifyInsideScreen(const QRect& frame)
{
    QVERIFY2(frame.isValid(), "the server has no frame for the window");
    QVERIFY2(m_screen.contains(frame),
             qPrintable(QStringLiteral("the frame %1 leaves the screen %2")
                            .arg(describe(frame), describe(m_screen))));
}

DovPersonHome* tst_WindowPlacementOnDesktop::showHomeAt(const QPoint& place)
{
    auto* home = qobject_cast<DovPersonHome*>(
        windows()->window(DovWindowsManage::eWindow_PersonHome));
    if (!home)
        return nullptr;
    home->move(place);
    windows()->showWindow(DovWindowsManage::eWindow_PersonHome);
    return serverFrame(home).topLeft() == place ? home : nullptr;
}

void tst_WindowPlacementOnDesktop::watchWindowOpenedFromHomeAtTheEdgeOpensInsideTheScreen()
{
    DovPersonHome* home = showHomeAt(QPoint(0, 200));
    QVERIFY(home);
    auto* watchButton = home->findChild<QPushButton*>("btn_seeother");
    QVERIFY(watchButton);
    watchButton->click();
    QWidget* watch = windows()->window(DovWindowsManage::eWindow_LookScreen);
    QTRY_VERIFY_WITH_TIMEOUT(watch->isVisible(), kShownOnScreenMs);
    verifyInsideScreen(serverFrame(watch));
}

void tst_WindowPlacementOnDesktop::passwordPromptIsCentredOnTheWatchWindowInsideTheScreen()
{
    QWidget* watch = windows()->window(DovWindowsManage::eWindow_LookScreen);
    watch->move(-127, 150);
    windows()->showWindow(DovWindowsManage::eWindow_LookScreen);
    const QRect watchFrame = serverFrame(watch);
    verifyInsideScreen(watchFrame);
    if (QTest::currentTestFailed())
        return;
    auto* prompt = watch->findChild<DovInfoPopupWidget*>("passwordPrompt");
    QVERIFY(prompt);
    prompt->move(0, 0);
    prompt->show();
    const QRect promptFrame = serverFrame(prompt);
    verifyInsideScreen(promptFrame);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2((promptFrame.center() - watchFrame.center()).manhattanLength() <= 1,
             qPrintable(QStringLiteral("the prompt %1 is not centred on its window %2")
                            .arg(describe(promptFrame), describe(watchFrame))));
}

void tst_WindowPlacementOnDesktop::networkNoticeOfHomeAtTheEdgeOpensInsideTheScreen()
{
    DovPersonHome* home = showHomeAt(QPoint(0, 300));
    QVERIFY(home);
    emit DovSingletonManage::instance()->netTest()->signal_NetError(true,
                                                                    DovNetTest::eNetError_Online);
    QTRY_VERIFY_WITH_TIMEOUT(home->netNotice()->isVisible(), kShownOnScreenMs);
    verifyInsideScreen(serverFrame(home->netNotice()));
}

void tst_WindowPlacementOnDesktop::settingsDialogDoesNotOpenOverTheHomeCorner()
{
    DovPersonHome* home = showHomeAt(QPoint(0, 0));
    QVERIFY(home);
    auto* settingsButton = home->findChild<QPushButton*>("btn_setting");
    QVERIFY(settingsButton);
    settingsButton->click();
    QWidget* settings = windows()->window(DovWindowsManage::eWindow_Setting);
    QTRY_VERIFY_WITH_TIMEOUT(settings->isVisible(), kShownOnScreenMs);
    const QRect settingsFrame = serverFrame(settings);
    verifyInsideScreen(settingsFrame);
    if (QTest::currentTestFailed())
        return;
    // Without a place of its own it opens in the middle of the screen, not on the corner
    // of the window it came from.
    const QRect homeFrame = X11WindowFrame::frameOf(home->windowHandle()->winId());
    QVERIFY2(
        (settingsFrame.center() - m_screen.center()).manhattanLength() <= 1,
        qPrintable(QStringLiteral("the settings dialog %1 opens off the middle of the screen "
                                  "%2, the home being %3")
                       .arg(describe(settingsFrame), describe(m_screen), describe(homeFrame))));
}

// A window manager can leave the toolkit believing that a window shown again lies at the
// screen's corner; shown again and again at other places, the watch window is where it was
// asked to be and its password prompt opens centred on it, on the screen.
void tst_WindowPlacementOnDesktop::promptOfTheWatchWindowShownAgainIsCentredOnIt()
{
    QWidget* watch = windows()->window(DovWindowsManage::eWindow_LookScreen);
    auto* prompt = watch->findChild<DovInfoPopupWidget*>("passwordPrompt");
    QVERIFY(prompt);
    const QList<QPoint> places{{300, 200}, {340, 230}, {0, 0},     {420, 290},
                               {460, 320}, {0, 0},     {540, 380}, {580, 410}};
    for (const QPoint& place : places) {
        watch->move(place);
        windows()->showWindow(DovWindowsManage::eWindow_LookScreen);
        const QRect watchFrame = serverFrame(watch);
        QCOMPARE(watchFrame.topLeft(), place);
        prompt->show();
        const QRect promptFrame = serverFrame(prompt);
        QVERIFY2((promptFrame.center() - watchFrame.center()).manhattanLength() <= 1,
                 qPrintable(QStringLiteral("the prompt %1 is not centred on its window %2")
                                .arg(describe(promptFrame), describe(watchFrame))));
        QTRY_VERIFY_WITH_TIMEOUT(shownAsPainted(*prompt) > 0.95, kShownOnScreenMs);
        prompt->hide();
        watch->hide();
    }
}

// Opened and closed once from the home window, the settings dialog opened from the meeting
// window shows above it, on a server without a window manager too; while it is open the
// meeting window's controls wait for it.
void tst_WindowPlacementOnDesktop::settingsFromTheMeetingWindowShowAboveIt()
{
    DovPersonHome* home = showHomeAt(QPoint(100, 100));
    QVERIFY(home);
    home->findChild<QPushButton*>("btn_setting")->click();
    QWidget* settings = windows()->window(DovWindowsManage::eWindow_Setting);
    QTRY_VERIFY_WITH_TIMEOUT(settings->isVisible(), kShownOnScreenMs);
    QVERIFY(QTest::qWaitForWindowExposed(settings));
    settings->hide();
    home->hide();

    QWidget* meeting = windows()->showWindow(DovWindowsManage::eWindow_Projecting);
    QVERIFY(QTest::qWaitForWindowExposed(meeting));
    meeting->findChild<QToolButton*>("setting")->click();
    QTRY_VERIFY_WITH_TIMEOUT(settings->isVisible(), kShownOnScreenMs);
    QVERIFY(QTest::qWaitForWindowExposed(settings));
    QTRY_VERIFY2_WITH_TIMEOUT(
        shownAsPainted(*settings) > 0.9,
        qPrintable(QStringLiteral("the screen shows %1 of the settings dialog")
                       .arg(shownAsPainted(*settings))),
        kShownOnScreenMs);
}

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName("lumadock");
    QApplication app(argc, argv);
    tst_WindowPlacementOnDesktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WindowPlacementOnDesktop.moc"
