// Where the program's windows open on a real X server, read from the server: with the
// program's own start-up, every window and prompt lies inside the screen, with all its
// controls on a screen smaller than the window was made for, a prompt is centred on its
// window, also on a window shown again, a dialog does not open on top of the window it
// came from, a window shown again shows above the one it came from, and a window shown
// again and again opens where it was. Places are compared as the server has them, in the
// screen's own pixels, whatever Qt's scale factor.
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
#include "VokOverlayLayer.h"
#include "VokWindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QtMath>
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

qreal scale()
{
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

// A place of the desktop's coordinates in the screen's pixels.
QPoint onServer(const QPoint& place)
{
    return (QPointF(place) * scale()).toPoint();
}

// How far apart two centres may be read from the server and still be one: a pixel of the
// desktop's coordinates, in the screen's pixels.
int centreSlack()
{
    return qCeil(scale());
}

// Where a window asked to lie at place shows on the server: there, moved inside the screen
// as little as it takes on a screen too small for it to lie there.
QPoint shownAt(const QWidget* window, const QPoint& place)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return onServer(VokWindowPlacement::placed(QRect(place, window->frameGeometry().size()),
                                               screen->availableGeometry(), screen->geometry())
                        .topLeft());
}

// The frame the server has for a widget's window once it is shown there.
QRect serverFrame(QWidget* widget)
{
    // A window shown again counts as exposed until the server tells it was hidden: shown is
    // what the server shows.
    if (!widget || !QTest::qWaitForWindowExposed(widget)
        || !QTest::qWaitFor(
            [widget] { return X11WindowFrame::viewable(widget->windowHandle()->winId()); },
            kShownOnScreenMs))
        return QRect();
    QRect frame;
    // The server gets the window's place with its mapping; the last frame read is what
    // it has, whether or not it ever agrees with the widget's.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            frame = X11WindowFrame::frameOf(widget->windowHandle()->winId());
            const QRect widgetFrame = widget->frameGeometry();
            const QRect expected(onServer(widgetFrame.topLeft()), widgetFrame.size() * scale());
            return frame.isValid() && (frame.topLeft() - expected.topLeft()).manhattanLength() <= 1
                   && (frame.bottomRight() - expected.bottomRight()).manhattanLength() <= 2;
        },
        5000));
    return frame;
}

// The place a widget has on the server, in the screen's pixels.
QRect serverRect(const QWidget* widget)
{
    const QRect frame(widget->mapToGlobal(QPoint()), widget->size());
    return QRect(onServer(frame.topLeft()), frame.size() * scale());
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
    void windowMadeAgainIsFoundWhereTheServerShowsIt();
    void settingsFromTheMeetingWindowShowAboveIt();
    void loginWindowShownAgainOpensWhereItWas();
    void meetingWindowLiesOnTheScreenWithItsBottomBar();

private:
    void verifyInsideScreen(const QRect& frame);
    void verifyCentredOn(const QRect& frame, const QRect& on);
    void showAgainAndAgain(int type, QWidget* prompt);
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

void tst_WindowPlacementOnDesktop::verifyCentredOn(const QRect& frame, const QRect& on)
{
    QVERIFY2((frame.center() - on.center()).manhattanLength() <= centreSlack(),
             qPrintable(QStringLiteral("the frame %1 is not centred on %2")
                            .arg(describe(frame), describe(on))));
}

DovPersonHome* tst_WindowPlacementOnDesktop::showHomeAt(const QPoint& place)
{
    auto* home = qobject_cast<DovPersonHome*>(
        windows()->window(DovWindowsManage::eWindow_PersonHome));
    if (!home)
        return nullptr;
    home->move(place);
    windows()->showWindow(DovWindowsManage::eWindow_PersonHome);
    return serverFrame(home).topLeft() == shownAt(home, place) ? home : nullptr;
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
    verifyCentredOn(promptFrame, watchFrame);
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
        (settingsFrame.center() - m_screen.center()).manhattanLength() <= centreSlack(),
        qPrintable(QStringLiteral("the settings dialog %1 opens off the middle of the screen "
                                  "%2, the home being %3")
                       .arg(describe(settingsFrame), describe(m_screen), describe(homeFrame))));
}

// A window manager can leave the toolkit believing that a window shown again lies at the
// screen's corner; shown again and again at other places, the watch window is where it was
// asked to be and its password prompt opens centred on it, on the screen.
void tst_WindowPlacementOnDesktop::promptOfTheWatchWindowShownAgainIsCentredOnIt()
{
    auto* prompt = windows()
                       ->window(DovWindowsManage::eWindow_LookScreen)
                       ->findChild<DovInfoPopupWidget*>("passwordPrompt");
    QVERIFY(prompt);
    showAgainAndAgain(DovWindowsManage::eWindow_LookScreen, prompt);
}

// The same with the settings dialog, for a while one of the overlay's layers: the toolkit
// gave it a new native window as it became an ordinary window again, staying on top.
void tst_WindowPlacementOnDesktop::windowMadeAgainIsFoundWhereTheServerShowsIt()
{
    QWidget* settings = windows()->window(DovWindowsManage::eWindow_Setting);
    VokOverlayLayer::adopt(*settings, VokOverlayLayer::Keyboard::Takes);
    settings->show();
    QVERIFY(QTest::qWaitForWindowExposed(settings));
    const WId layer = settings->windowHandle()->winId();
    // Let go once its hiding is done, as the overlay lets its windows go.
    settings->hide();
    QCoreApplication::processEvents();
    VokOverlayLayer::release(*settings);
    settings->show();
    QVERIFY(QTest::qWaitForWindowExposed(settings));
    QVERIFY(settings->windowHandle()->winId() != layer);
    settings->hide();
    showAgainAndAgain(DovWindowsManage::eWindow_Setting, nullptr);
}

// Shown again and again at places, the window of the type is where it was asked to be on
// the server, and its prompt, if it has one, opens centred on it.
void tst_WindowPlacementOnDesktop::showAgainAndAgain(int type, QWidget* prompt)
{
    QWidget* window = windows()->window(type);
    const QList<QPoint> places{{300, 200}, {340, 230}, {0, 0},     {420, 290},
                               {460, 320}, {0, 0},     {540, 380}, {580, 410}};
    for (const QPoint& place : places) {
        window->move(place);
        windows()->showWindow(type);
        const QRect frame = serverFrame(window);
        QCOMPARE(frame.topLeft(), shownAt(window, place));
        if (prompt) {
            prompt->show();
            verifyCentredOn(serverFrame(prompt), frame);
            QTRY_VERIFY_WITH_TIMEOUT(shownAsPainted(*prompt) > 0.95, kShownOnScreenMs);
            prompt->hide();
        }
        window->hide();
        // Moved and shown again once the manager has let it go, as a user opens it again.
        QTRY_VERIFY_WITH_TIMEOUT(!X11WindowFrame::managed(window->windowHandle()->winId()),
                                 kShownOnScreenMs);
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

// Shown, hidden and shown again three times, the login window opens at one place, the one
// it first opened at, whatever rounding the scale factor brings.
void tst_WindowPlacementOnDesktop::loginWindowShownAgainOpensWhereItWas()
{
    QWidget* login = windows()->window(DovWindowsManage::eWindow_Login);
    QVERIFY(login);
    QList<QRect> frames;
    for (int showing = 0; showing < 3; ++showing) {
        windows()->showWindow(DovWindowsManage::eWindow_Login);
        frames.append(serverFrame(login));
        windows()->hideWindow(DovWindowsManage::eWindow_Login);
        QTRY_VERIFY(!login->isVisible());
        QGuiApplication::sync();
    }
    verifyInsideScreen(frames.at(0));
    QCOMPARE(frames.at(1).topLeft(), frames.at(0).topLeft());
    QCOMPARE(frames.at(2).topLeft(), frames.at(0).topLeft());
}

// The in-meeting window is made for screens at least 705 pixels of the desktop high; on a
// smaller screen, or at a larger scale, it lies on the screen with its bottom bar and the
// bar's leave button.
void tst_WindowPlacementOnDesktop::meetingWindowLiesOnTheScreenWithItsBottomBar()
{
    QWidget* meeting = windows()->showWindow(DovWindowsManage::eWindow_Projecting);
    QVERIFY(meeting);
    verifyInsideScreen(serverFrame(meeting));
    auto* bar = meeting->findChild<QWidget*>("ProjectingStatusBar");
    QVERIFY(bar);
    verifyInsideScreen(serverRect(bar));
    auto* leave = bar->findChild<QPushButton*>("leave");
    QVERIFY(leave && leave->isVisible());
    verifyInsideScreen(serverRect(leave));
}

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName("lumadock");
    QApplication app(argc, argv);
    tst_WindowPlacementOnDesktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WindowPlacementOnDesktop.moc"
