#include "DesktopProbe.h"
#include "ProgramUnderTest.h"
#include "ScreenClaims.h"
#include "ServerInput.h"
#include "StandInServices.h"
#include "X11WindowFrame.h"

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// The road a user takes through the whole program, one step after the other in one
// running program: each step works the windows through the test driver and checks what
// the user sees, on the screen (the X server's root window), and what the services
// recorded.
class tst_EndToEndRoad : public QObject
{
    Q_OBJECT

public:
    // The test reads the desktop at the scale the program takes from it, also where the
    // desktop is set to 2x through its font DPI alone.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void temporaryUserStartsAMeeting();
    void peersPictureShowsInTheMeetingWindow();
    void projectsItsDesktopWithoutTheOverlay();
    void watchesThePeerProjectingFullScreen();
    void drawsAnArrowAndGetsThePeersMark();
    void typesIntoTheSettingsAndLeavesWithEscape();
    void mutesEveryoneElse();
    void hostRolePassesToThePeer();
    void leavesAsAParticipant();
    void registeredUserLogsIn();
    void joinsAScreenByNameWithItsPassword();
    void leavesTheMeeting();
    void joinsByLinkThroughASecondStart();
    void screenshotWithANoteIsSaved();
    void projectingAndScreenshotsLeaveNoXError();
    void hostEndsTheMeetingJoinedByLink();
    void peerProjectingAsItJoinsShowsInTheMeetingWindow();
    void choosesAnotherSpeaker();
    void choosesTheScreenshotFolder();
    void renamesTheOwnScreen();
    void sendsFeedback();
    void logsOut();
    void closingTheLoginWindowQuits();

private:
    // Pictures for the gallery, named after the step: of every shown window or, given a
    // widget's path, of that widget as it paints itself.
    void snap(const QString& step, const QString& painted = QString());
    // "#rrggbb" of the screen at a point of the desktop.
    QString screenPixel(const QPoint& point);
    // The peer's picture moves in the in-meeting window's view on the screen, also after the
    // peer stops and shares again.
    void peersPictureMovesInTheView();
    // The share overlay's strip shows the screen's name on the screen, and while nobody
    // speaks nothing beside it: no dark block of the strip's speaking part.
    void stripShowsNoDarkBlock();
    // A click on a button of the share bar through the X server, as a user gives it: on the
    // ball, which opens the bar, then on the button.
    void clickOnTheBar(const QString& button);
    // The pointer goes to the corner of the screen, away from the program's windows.
    static void pointerAway();
    // Every window the program shows lies on the primary screen, as the X server has it.
    void windowsLieOnThePrimaryScreen();
    // The conference requests of one operation the program made so far.
    QStringList calls(const QString& operation) const;
    // Opens the settings dialog from the personal home, or brings it forward, on a tab.
    void openSettings(int tab, const QString& page);
    void closeSettings();
    // A value of the program's settings file.
    QString setting(const QString& key) const;

    QTemporaryDir m_dir;
    std::unique_ptr<StandInServices> m_services;
    ProgramUnderTest m_program;
    ScreenClaims m_screen{m_program.driver()};
    // Points of the desktop under the share overlay's own windows, and the projected
    // picture taken while they were shown.
    QList<QPoint> m_underOverlay;
    QImage m_projected;
    // The first step that failed: each step goes on from where the one before left the
    // program, so the steps after it are not taken.
    QString m_failedStep;
};

// A helper's failed check ends the step that called it, as a check of the step's own does.
#define CHECKED(call)                                                                              \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// Long enough for a step of the program under the sanitizers on a busy machine.
static const int kStepMs = 60000;
// Checks of the screen wait with QTest::qWaitFor and pass once the check held: QTRY_ looks
// once more after it held, and a window a late window manager takes in again blinks on the
// screen meanwhile.
// The share of a prompt's clear parts that must show the windows beneath as they were before
// it opened; the rest may have changed meanwhile, as the button that opened it.
static const double kClearShare = 0.9;

// Where a widget is on the desktop, from its state.
static QRect rectOf(const QJsonObject& state)
{
    const QJsonArray geometry = state.value("geometry").toArray();
    return QRect(geometry.at(0).toInt(), geometry.at(1).toInt(), geometry.at(2).toInt(),
                 geometry.at(3).toInt());
}

void tst_EndToEndRoad::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_services = std::make_unique<StandInServices>(m_dir.path());
    QString error;
    QVERIFY2(m_services->start(&error), qPrintable(error));
    QVERIFY2(m_program.prepare(m_services->port(), &error), qPrintable(error));
    // In the first meeting the peer projects when the road asks: from the guest's home the
    // program goes straight to the full-screen view when somebody projects already.
    QVERIFY(m_program.setPeerProjectsAtJoin(false));
    QVERIFY2(m_program.start(&error), qPrintable(error));
}

void tst_EndToEndRoad::init()
{
    if (!m_failedStep.isEmpty())
        QSKIP(qPrintable("the road ended at " + m_failedStep));
}

void tst_EndToEndRoad::cleanup()
{
    if (!QTest::currentTestFailed() || !m_failedStep.isEmpty())
        return;
    m_failedStep = QTest::currentTestFunction();
    // The last lines of the program's log tell where the failed step left it.
    qInfo().noquote() << "program log:" << m_program.logTail(80);
}

void tst_EndToEndRoad::snap(const QString& step, const QString& painted)
{
    QString error;
    QVERIFY2(m_program.snap(step, &error, painted), qPrintable(error));
}

QString tst_EndToEndRoad::screenPixel(const QPoint& point)
{
    return ScreenClaims::pixel(point).name();
}

// The colour of the projected picture, which has the screen's device pixels, at a point of
// the desktop.
static QString projectedPixel(const QImage& picture, const QPoint& point)
{
    return QColor(picture.pixel(deviceArea(QRect(point, QSize(1, 1))).topLeft())).name();
}

// For a failure: how far the projected picture's colour at a point of the desktop reaches
// along its row and its column, in device pixels.
static QString projectedRunAt(const QImage& picture, const QPoint& point)
{
    const QPoint at = deviceArea(QRect(point, QSize(1, 1))).topLeft();
    const QRgb colour = picture.pixel(at);
    const auto reach = [&](QPoint step) {
        QPoint end = at;
        while (picture.valid(end + step) && picture.pixel(end + step) == colour)
            end += step;
        return end;
    };
    return QString("x %1-%2 on row %3, y %4-%5 on column %6")
        .arg(reach(QPoint(-1, 0)).x())
        .arg(reach(QPoint(1, 0)).x())
        .arg(at.y())
        .arg(reach(QPoint(0, -1)).y())
        .arg(reach(QPoint(0, 1)).y())
        .arg(at.x());
}

// Whether the screen changes within the time in each quarter of an area, as a picture that
// fills it moves.
static bool movesInEveryQuarter(const QRect& area, int timeoutMs)
{
    const QSize half = area.size() / 2;
    for (const QPoint& corner : {area.topLeft(), area.topLeft() + QPoint(half.width(), 0),
                                 area.topLeft() + QPoint(0, half.height()),
                                 area.topLeft() + QPoint(half.width(), half.height())}) {
        const QRect quarter(corner, half);
        const QImage first = ScreenClaims::picture(quarter);
        if (!QTest::qWaitFor([&] { return ScreenClaims::picture(quarter) != first; }, timeoutMs))
            return false;
    }
    return true;
}

// Points of the screen a widget's colour covers about wholly.
static bool covers(const QRect& area, const QColor& colour)
{
    return ScreenClaims::pixelsNear(area, colour) * 10 > area.width() * area.height() * 9;
}

// A pixel of a smooth picture and its neighbour 5 px to the left, read from one picture of
// the screen: a moving picture changes between two reads.
static QImage rowToItsLeft(const QPoint& point)
{
    return ScreenClaims::picture(QRect(point - QPoint(5, 0), QSize(6, 1)));
}

static bool alikeAtItsEnds(const QImage& row)
{
    return colourDistance(row.pixel(row.width() * 5 / 6, 0), row.pixel(0, 0)) < 24;
}

// The colours of the point and of the point 5 px to its left, for a failure.
static QString endsOf(const QImage& row)
{
    return QColor(row.pixel(row.width() * 5 / 6, 0)).name() + " beside "
           + QColor(row.pixel(0, 0)).name() + " to its left";
}

// The peer's moving test picture, not a plain colour.
static const QString kView = "ProjectingWidget/ProjectScreenWidget/renderWidget";

void tst_EndToEndRoad::peersPictureMovesInTheView()
{
    DriverClient& driver = m_program.driver();
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown(kView), kStepMs);
    QVERIFY2(m_screen.moves(kView, kStepMs), "the peer's picture does not move on the screen");
    QVERIFY(!covers(m_screen.place(kView), Qt::black));
    QVERIFY(!covers(m_screen.place(kView), Qt::white));
    // The picture fills its box, on a scaled desktop too.
    QVERIFY2(movesInEveryQuarter(m_screen.place(kView), kStepMs),
             "the peer's picture does not fill its box on the screen");
    QVERIFY(m_program.orderPeer("unshare"));
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown(kView), kStepMs);
    QVERIFY(m_program.orderPeer("share"));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown(kView), kStepMs);
    QVERIFY2(m_screen.moves(kView, kStepMs),
             "the peer's picture does not move on the screen when it shares again");
}

void tst_EndToEndRoad::stripShowsNoDarkBlock()
{
    QVERIFY(m_screen.waitExposed("MeetingShareTopBarWidget", kStepMs));
    const QRect strip = m_screen.place("MeetingShareTopBarWidget");
    QVERIFY(QTest::qWaitFor(
        [&] {
            return ScreenClaims::pixelsNear(strip, QColor(3, 12, 23)) * 4
                   < strip.width() * strip.height();
        },
        kStepMs));
}

void tst_EndToEndRoad::clickOnTheBar(const QString& button)
{
    DriverClient& driver = m_program.driver();
    QVERIFY2(driver.clickOnScreen("MeetingShareBallWidget"), qPrintable(driver.lastError()));
    QVERIFY2(driver.clickOnScreen("MeetingShareWld/" + button), qPrintable(driver.lastError()));
}

// The primary screen in the screen's device pixels: its place scaled, within the X server's
// root window, which a size in points rounded up at a scale that is not whole passes.
static QRect primaryDevicePixels()
{
    return deviceArea(QGuiApplication::primaryScreen()->geometry())
        .intersected(X11WindowFrame::rootGeometry());
}

void tst_EndToEndRoad::windowsLieOnThePrimaryScreen()
{
    const QRect screen = primaryDevicePixels();
    const QJsonArray windows =
        m_program.driver().request({{"cmd", "windows"}}).value("windows").toArray();
    QVERIFY(!windows.isEmpty());
    for (const QJsonValue& value : windows) {
        const QJsonObject window = value.toObject();
        const QRect place = X11WindowFrame::frameOf(
            window.value("window").toString().toULongLong());
        QVERIFY2(
            screen.contains(place),
            qPrintable(QString("%1 %2 at %3,%4 %5x%6, the screen %7x%8")
                           .arg(window.value("class").toString(), window.value("name").toString())
                           .arg(place.x())
                           .arg(place.y())
                           .arg(place.width())
                           .arg(place.height())
                           .arg(screen.width())
                           .arg(screen.height())));
    }
}

void tst_EndToEndRoad::pointerAway()
{
    QVERIFY(ServerInput::move(QGuiApplication::primaryScreen()->virtualGeometry().bottomRight()));
}

QStringList tst_EndToEndRoad::calls(const QString& operation) const
{
    return m_program.calls().filter(QRegularExpression("^" + operation + " "));
}

void tst_EndToEndRoad::temporaryUserStartsAMeeting()
{
    DriverClient& driver = m_program.driver();
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("LoginMainWindow/DovHome"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/user/tmpuser"), QString("200"),
                              kStepMs);
    CHECKED(snap("guest-home"));
    QVERIFY2(driver.click("LoginMainWindow/DovHome/btn_iTake"), qPrintable(driver.lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/screen/reportmeeting"), QString("200"),
                              kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("LoginMainWindow"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/api/v1/conference/startmeeting"),
                              QString("200"), kStepMs);
}

void tst_EndToEndRoad::peersPictureShowsInTheMeetingWindow()
{
    DriverClient& driver = m_program.driver();
    // The peer's tile follows this terminal's own once it has joined.
    QTRY_COMPARE_WITH_TIMEOUT(
        driver.text("ProjectingWidget/ParticipantsListWidget/itemSecond/NickNameLayer"),
        QString("演示终端"), kStepMs);
    QVERIFY(m_program.orderPeer("share"));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown(kView), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(
        driver.text("ProjectingWidget/ProjectScreenWidget/projectionUserName"),
        QString("演示终端正在共享"), kStepMs);
    CHECKED(peersPictureMovesInTheView());
    if (QTest::currentTestFailed())
        return;
    CHECKED(snap("meeting-watching"));

    // A button's tip, under the real pointer, shows its text on the screen. Tips show in the
    // active window: the window gets the X input focus first, as a click gives it where a
    // window manager runs.
    const QString window = driver.state("ProjectingWidget").value("window").toString();
    QCOMPARE(QProcess::execute("xdotool", {"windowfocus", "--sync", window}), 0);
    const QRect button = m_screen.place("ProjectingWidget/ParticipantsListWidget/projector");
    const QString tip = "qtooltip_label";
    QString failure = "no tip";
    for (int tries = 0; tries < 3 && !failure.isEmpty(); ++tries) {
        QVERIFY(ServerInput::move(button.center()));
        QTRY_VERIFY_WITH_TIMEOUT(driver.isShown(tip), kStepMs);
        QElapsedTimer shown;
        shown.start();
        failure.clear();
        if (!m_screen.waitExposed(tip, kStepMs))
            failure = "the tip's window is not exposed";
        else if (!QTest::qWaitFor(
                     [&] { return ScreenClaims::pixelsNear(m_screen.place(tip), Qt::black) > 20; },
                     kStepMs))
            failure = "the tip's text is not on the screen";
        else if (!m_screen.showsAsPainted(tip, QMargins(), 0.95, kStepMs))
            failure = m_screen.failure();
        if (failure.isEmpty()) {
            CHECKED(snap("meeting-tooltip"));
            // The tip stays while the pointer rests on the sign, long enough to be read: Qt
            // keeps a tip of this length ten seconds.
            const int rest = int(std::max<qint64>(0, 5000 - shown.elapsed()));
            QVERIFY2(driver.isShown(tip)
                         && !QTest::qWaitFor([&] { return !driver.isShown(tip); }, rest),
                     "the tip went with the pointer still on the sign");
            break;
        }
        // A busy machine can let the tip's ten seconds pass while the screen is read: only a
        // tip that went by itself is brought back, as a user brings it, with the pointer
        // away and back on the sign.
        QVERIFY2(!driver.isShown(tip), qPrintable(failure));
        CHECKED(pointerAway());
    }
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    CHECKED(pointerAway());
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("qtooltip_label"), kStepMs);
}

void tst_EndToEndRoad::projectsItsDesktopWithoutTheOverlay()
{
    DriverClient& driver = m_program.driver();
    QVERIFY2(driver.click("ProjectingWidget/ParticipantsListWidget/projector"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget/projectPrompt"), kStepMs);
    QVERIFY2(driver.click("ProjectingWidget/projectPrompt/buttonsBar/accept"),
             qPrintable(driver.lastError()));
    // The host's request is granted at once: the overlay shows in its projecting mode.
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("MeetingShareBallWidget"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("ProjectingWidget"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("MeetingShareWld/stopPBtn"), kStepMs);
    QVERIFY(!driver.isShown("MeetingShareWld/quitAllPBtn"));
    QTRY_COMPARE_WITH_TIMEOUT(calls("IndSendAssistVideoOn").size(), 1, kStepMs);
    CHECKED(snap("overlay-projecting"));
    // Each of the overlay's windows lies on the screen, in the screen's pixels too.
    const QRect available = deviceArea(QGuiApplication::primaryScreen()->availableGeometry());
    for (const char* window :
         {"MeetingShareWld", "MeetingShareBallWidget", "MeetingShareTopBarWidget"}) {
        const QRect place = deviceArea(m_screen.place(window));
        QVERIFY2(available.contains(place), qPrintable(QString("%1 at %2,%3 %4x%5")
                                                           .arg(window)
                                                           .arg(place.x())
                                                           .arg(place.y())
                                                           .arg(place.width())
                                                           .arg(place.height())));
    }
    CHECKED(windowsLieOnThePrimaryScreen());

    // A marks tool leaves the share bar, the strip and the ball on the screen; the pointer
    // brings the desktop back.
    const QList<QPoint> controls{
        rectOf(driver.state("MeetingShareTopBarWidget/screenFrame")).topLeft() + QPoint(4, 10),
        rectOf(driver.state("MeetingShareBallWidget")).center(),
        rectOf(driver.state("MeetingShareWld/stopPBtn")).center()};
    QVERIFY(m_screen.waitExposed("MeetingShareTopBarWidget", kStepMs));
    QTRY_COMPARE_WITH_TIMEOUT(screenPixel(controls.first()), QString("#28b4d7"), kStepMs);
    // A compositing manager may blend a window's opaque pixels over what lies beneath by a
    // level, which a marks tool changes.
    QList<QRgb> shownControls;
    for (const QPoint& point : controls)
        shownControls << ScreenClaims::pixel(point).rgb();
    for (const QString& tool : QStringList{"arrowBtn", "MouseBtn"}) {
        CHECKED(clickOnTheBar(tool));
        if (tool.endsWith("arrowBtn"))
            QTRY_VERIFY_WITH_TIMEOUT(driver.isExposed("markCanvas"), kStepMs);
        for (int i = 0; i < controls.size(); ++i)
            QTRY_VERIFY2_WITH_TIMEOUT(
                colourDistance(ScreenClaims::pixel(controls.at(i)).rgb(), shownControls.at(i)) < 6,
                qPrintable(QString("%1 where %2 showed, beneath %3")
                               .arg(screenPixel(controls.at(i)), QColor(shownControls.at(i)).name(),
                                    m_screen.windowsAt(controls.at(i)))),
                kStepMs);
        snap(tool.endsWith("arrowBtn") ? "overlay-projecting-marking"
                                       : "overlay-projecting-pointer");
    }
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("markCanvas"), kStepMs);

    // The peer projected until this terminal took over: its last pictures, however late
    // they come, do not cover the desktop.
    QVERIFY(!driver.isShown("shareRender"));
    // The ball and the orange ring round the desktop are on the screen but not in what
    // the peer gets. The ball is read in its blue, above the white screen it draws in its
    // middle, which a white window beneath would show just as well.
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    m_underOverlay = {rectOf(driver.state("MeetingShareBallWidget")).center() - QPoint(0, 9),
                      QPoint(primary.right() - 2, primary.center().y())};
    QStringList onScreen;
    for (const QPoint& point : qAsConst(m_underOverlay))
        onScreen << screenPixel(point);
    m_projected = m_program.nextProjectedPicture(kStepMs);
    QString error;
    QVERIFY2(m_program.keep("overlay-projecting-sent", m_projected, &error), qPrintable(error));
    // The whole primary screen, in its device pixels.
    QCOMPARE(m_projected.size(), primaryDevicePixels().size());
    for (int i = 0; i < m_underOverlay.size(); ++i)
        QVERIFY2(
            projectedPixel(m_projected, m_underOverlay.at(i)) != onScreen.at(i),
            qPrintable(onScreen.at(i) + " beneath " + m_screen.windowsAt(m_underOverlay.at(i))));
    // The ball is round on the screen: the corners of its square show the desktop beneath,
    // as the projected picture does.
    const QRect ball = rectOf(driver.state("MeetingShareBallWidget"));
    for (const QPoint& corner : {ball.topLeft() + QPoint(2, 2), ball.bottomRight() - QPoint(2, 2)})
        QTRY_COMPARE_WITH_TIMEOUT(screenPixel(corner), projectedPixel(m_projected, corner),
                                  kStepMs);
    // So does the desktop far right and far down, within the orange ring.
    const QPoint farCorner = primary.bottomRight() - QPoint(20, 20);
    QTRY_COMPARE_WITH_TIMEOUT(screenPixel(farCorner), projectedPixel(m_projected, farCorner),
                              kStepMs);
}

void tst_EndToEndRoad::watchesThePeerProjectingFullScreen()
{
    DriverClient& driver = m_program.driver();
    CHECKED(clickOnTheBar("stopPBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget"), kStepMs);
    CHECKED(pointerAway());
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("MeetingShareBallWidget"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(calls("IndSendAssistVideoOff").size(), 1, kStepMs);
    // Without the overlay the screen shows what the projected picture showed there, where
    // the in-meeting window, shown again, leaves the desktop to be seen.
    const QRect meetingWindow = m_screen.place("ProjectingWidget");
    for (const QPoint& point : qAsConst(m_underOverlay))
        if (!meetingWindow.contains(point))
            QTRY_VERIFY2_WITH_TIMEOUT(
                screenPixel(point) == projectedPixel(m_projected, point),
                qPrintable(QString("%1 at %2,%3 beneath %4; projected %5 (%6)")
                               .arg(screenPixel(point))
                               .arg(point.x())
                               .arg(point.y())
                               .arg(m_screen.windowsAt(point), projectedPixel(m_projected, point),
                                    projectedRunAt(m_projected, point))),
                kStepMs);

    QVERIFY(m_program.orderPeer("share"));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget/ProjectScreenWidget/fullScreen"),
                             kStepMs);
    QVERIFY2(m_screen.moves(kView, kStepMs), "the peer's picture does not move on the screen");

    QVERIFY2(driver.click("ProjectingWidget/ProjectScreenWidget/fullScreen"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("MeetingShareBallWidget"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("ProjectingWidget"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("MeetingShareWld/quitAllPBtn"), kStepMs);
    QVERIFY(!driver.isShown("MeetingShareWld/stopPBtn"));
    // The peer's moving picture covers the desktop.
    QVERIFY2(m_screen.moves("shareRender", kStepMs),
             "the peer's picture does not move on the screen");
    QVERIFY(!covers(m_screen.place("shareRender"), Qt::black));
    CHECKED(stripShowsNoDarkBlock());
    // The ball is round over the picture too: the corners of its square show the picture
    // as it goes on just beside them, not a dark square.
    const QRect ball = rectOf(driver.state("MeetingShareBallWidget"));
    for (const QPoint& corner :
         {ball.topLeft() + QPoint(2, 2), ball.bottomLeft() + QPoint(2, -2)}) {
        QString seen;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         const QImage row = rowToItsLeft(corner);
                         seen = endsOf(row);
                         return alikeAtItsEnds(row);
                     },
                     kStepMs),
                 qPrintable(QString("%1,%2 of the ball at %3,%4: %5, over %6")
                                .arg(corner.x())
                                .arg(corner.y())
                                .arg(ball.x())
                                .arg(ball.y())
                                .arg(seen, m_screen.windowsAt(corner))));
    }
    CHECKED(windowsLieOnThePrimaryScreen());
    CHECKED(snap("overlay-watching"));
}

void tst_EndToEndRoad::drawsAnArrowAndGetsThePeersMark()
{
    DriverClient& driver = m_program.driver();
    // The ball opens the bar with the palette.
    CHECKED(clickOnTheBar("arrowBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("markCanvas"), kStepMs);
    QVERIFY(m_screen.waitExposed("markCanvas", kStepMs));
    // The peer's picture goes on moving beneath the drawing surface.
    QVERIFY2(m_screen.moves("markCanvas", kStepMs),
             "the peer's picture does not move beneath the drawing surface on the screen");
    // A red arrow (the pen's colour before another is chosen) to the right shows on the
    // screen, over the picture, left of the share bar, which a small screen has in its
    // middle.
    QVERIFY2(driver.dragOnScreen("markCanvas", QPoint(100, 300), QPoint(500, 300)),
             qPrintable(driver.lastError()));
    const QPoint canvas = rectOf(driver.state("markCanvas")).topLeft();
    const QRect onOwnArrow(canvas + QPoint(400, 298), QSize(80, 5));
    QVERIFY(QTest::qWaitFor([&] { return ScreenClaims::pixelsNear(onOwnArrow, Qt::red) > 100; },
                            kStepMs));
    QTRY_COMPARE_WITH_TIMEOUT(calls("IndSendAssistVideoLabel").size(), 1, kStepMs);
    const QStringList sent = calls("IndSendAssistVideoLabel").first().split(' ');
    // Added (1), an arrow (1), red, from its start to its tip, on a screen of its size in
    // points.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QString across = QString::number(screen.width());
    const QString down = QString::number(screen.height());
    QCOMPARE(sent.mid(3, 2), QStringList({"1", "1"}));
    QCOMPARE(sent.at(6), QString("255000000"));
    QCOMPARE(sent.mid(8), QStringList({"100", "300", "500", "300", across, down}));
    // A watcher's stroke goes again after a while; it lives on at the projector's.
    QVERIFY(QTest::qWaitFor([&] { return ScreenClaims::pixelsNear(onOwnArrow, Qt::red) == 0; },
                            kStepMs));

    // The peer's blue arrow further down stays, with the pointer picked again too, over the
    // moving picture.
    QVERIFY(
        m_program.orderPeer(QString("mark 1 1 4 255 1 400 500 1000 500 %1 %2").arg(across, down)));
    const QRect onPeersArrow(canvas + QPoint(900, 498), QSize(80, 5));
    QVERIFY(QTest::qWaitFor([&] { return ScreenClaims::pixelsNear(onPeersArrow, Qt::blue) > 100; },
                            kStepMs));
    CHECKED(snap("overlay-watching-marks"));
    CHECKED(snap("overlay-watching-marks", "markView"));
    CHECKED(clickOnTheBar("MouseBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("markCanvas"), kStepMs);
    QVERIFY(QTest::qWaitFor([&] { return ScreenClaims::pixelsNear(onPeersArrow, Qt::blue) > 100; },
                            kStepMs));
    QVERIFY2(m_screen.moves("markView", kStepMs),
             "the peer's picture does not move beneath its marks on the screen");
    CHECKED(snap("overlay-watching-pointer"));
}

// Over the watched screen, the settings opened from the share bar take the keys the X server
// sends once a field is clicked; a click on the picture afterwards gives the keys back to the
// watched screen, which Escape, wherever the server sends the keys, leaves.
void tst_EndToEndRoad::typesIntoTheSettingsAndLeavesWithEscape()
{
    DriverClient& driver = m_program.driver();
    CHECKED(clickOnTheBar("setPBtn"));
    // The feedback page; the tabs stand in a column, 40 high each.
    QVERIFY2(driver.clickOnScreenAt("settingManager/tabBar", QPoint(80, 40 * 5 + 20)),
             qPrintable(driver.lastError()));
    const QString field = "settingManager/DovFeedBack/textEdit_content";
    QVERIFY2(driver.clickOnScreen(field), qPrintable(driver.lastError()));
    // Keys typed at once would pass the program's answer to the click.
    QTRY_VERIFY_WITH_TIMEOUT(driver.state(field).value("focus").toBool(), kStepMs);
    QVERIFY(ServerInput::type("Seen 4 you"));
    QTRY_COMPARE_WITH_TIMEOUT(driver.text(field), QString("Seen 4 you"), kStepMs);
    // Emptied again: the dialog would ask about a feedback left unsent as it closes.
    QVERIFY(ServerInput::key(QStringLiteral("ctrl+a")));
    QVERIFY(ServerInput::key(QStringLiteral("BackSpace")));
    QTRY_COMPARE_WITH_TIMEOUT(driver.text(field), QString(), kStepMs);
    QVERIFY2(driver.clickOnScreen("settingManager/topBar/toolBtnClose"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("settingManager"), kStepMs);

    // Below the strip, left of the ball and the bar.
    QVERIFY2(driver.clickOnScreenAt("shareRender", QPoint(200, 200)),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.state("shareRender").value("active").toBool(), kStepMs);
    QVERIFY(ServerInput::key(QStringLiteral("Escape")));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("markView"), kStepMs);
    CHECKED(pointerAway());
}

void tst_EndToEndRoad::mutesEveryoneElse()
{
    DriverClient& driver = m_program.driver();
    // The peer's microphone is open.
    const QString peer = "ProjectingWidget/ParticipantsListWidget/itemSecond";
    QVERIFY(!driver.isShown(peer + "/MicStateLayer"));
    QVERIFY2(driver.click("ProjectingWidget/ProjectingStatusBar/allMute"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown(peer + "/MicStateLayer"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget/ProjectingStatusBar/allUnMute"),
                             kStepMs);
    QVERIFY(!driver.isShown("ProjectingWidget/ProjectingStatusBar/allMute"));
    // The request reaches the conference from the engine's own thread, which may be after
    // the window shows the change.
    QTRY_COMPARE_WITH_TIMEOUT(calls("ReqMuteAll").size(), 1, kStepMs);
    const QStringList muteAll = calls("ReqMuteAll");
    QVERIFY2(muteAll.first().endsWith(" 1"), qPrintable(muteAll.first()));
    // The peer's picture moves meanwhile.
    const QImage beneath = m_screen.wholeScreenShowing("ProjectingWidget", 0.95, kStepMs, kView);
    QVERIFY2(!beneath.isNull(), qPrintable(m_screen.failure()));
    CHECKED(snap("meeting-participants"));

    // The host is asked whether to end the meeting or step out of it.
    QVERIFY2(driver.click("ProjectingWidget/ProjectingStatusBar/leave"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget/leavePrompt"), kStepMs);
    QCOMPARE(driver.text("ProjectingWidget/leavePrompt/buttonsBar/accept"), QString("结束投影"));
    QVERIFY(driver.isShown("ProjectingWidget/leavePrompt/buttonsBar/stop"));
    // The prompt shows on the screen as it paints itself, and the in-meeting window round
    // its frame.
    QVERIFY2(m_screen.showsAsPainted("ProjectingWidget/leavePrompt", QMargins(), 0.95, kStepMs),
             qPrintable(m_screen.failure()));
    QVERIFY2(m_screen.showsBeneathItsClearParts("ProjectingWidget/leavePrompt", beneath,
                                                kClearShare, kStepMs, kView),
             qPrintable(m_screen.failure()));
    CHECKED(snap("meeting-leave-prompt-host"));
    QVERIFY2(driver.click("ProjectingWidget/leavePrompt/buttonsBar/reject"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("ProjectingWidget/leavePrompt"), kStepMs);
}

void tst_EndToEndRoad::hostRolePassesToThePeer()
{
    DriverClient& driver = m_program.driver();
    QVERIFY(m_program.orderPeer("chair"));
    QTRY_COMPARE_WITH_TIMEOUT(
        driver.text("ProjectingWidget/ParticipantsListWidget/itemSecond/HostTagLayer"),
        QString("(主持人)"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("ProjectingWidget/ProjectingStatusBar/allUnMute"),
                             kStepMs);
    QVERIFY(!driver.isShown("ProjectingWidget/ProjectingStatusBar/allMute"));
    QCOMPARE(driver.text("ProjectingWidget/ProjectingStatusBar/leave"), QString("离开"));
}

void tst_EndToEndRoad::leavesAsAParticipant()
{
    DriverClient& driver = m_program.driver();
    QVERIFY2(driver.click("ProjectingWidget/ProjectingStatusBar/leave"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget/leavePrompt"), kStepMs);
    QCOMPARE(driver.text("ProjectingWidget/leavePrompt/buttonsBar/accept"), QString("离开"));
    QVERIFY(!driver.isShown("ProjectingWidget/leavePrompt/buttonsBar/stop"));
    QVERIFY2(m_screen.showsAsPainted("ProjectingWidget/leavePrompt", QMargins(), 0.95, kStepMs),
             qPrintable(m_screen.failure()));
    CHECKED(snap("meeting-leave-prompt-member"));
    QVERIFY2(driver.click("ProjectingWidget/leavePrompt/buttonsBar/accept"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("ProjectingWidget"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("LoginMainWindow/DovHome"), kStepMs);
    // Left, not ended: the meeting goes on for the peer.
    QCOMPARE(calls("ReqExitConf").size(), 1);
    QCOMPARE(calls("ReqChairEndConf").size(), 0);
    QVERIFY(m_program.setPeerProjectsAtJoin(true));
}

void tst_EndToEndRoad::registeredUserLogsIn()
{
    DriverClient& driver = m_program.driver();
    QVERIFY2(driver.click("LoginMainWindow/DovHome/btn_login"), qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("LoginMainWindow/loginPage"), kStepMs);
    CHECKED(snap("login-page"));
    QVERIFY2(driver.fill("LoginMainWindow/loginPage/lineEdit_username", "13800000001"),
             qPrintable(driver.lastError()));
    QVERIFY2(driver.fill("LoginMainWindow/loginPage/lineEdit_Password", "abc12345"),
             qPrintable(driver.lastError()));
    const QJsonObject password = driver.state("LoginMainWindow/loginPage/lineEdit_Password");
    QTRY_COMPARE_WITH_TIMEOUT(
        driver.state("LoginMainWindow/loginPage/lineEdit_Password").value("textLength").toInt(), 8,
        kStepMs);
    QVERIFY2(driver.click("LoginMainWindow/loginPage/btn_login_do"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("DovPersonHome"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/user/login"), QString("200"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(driver.text("DovPersonHome/label_nickName"), QString("Alice"),
                              kStepMs);
    QVERIFY(!driver.isShown("LoginMainWindow"));
    CHECKED(snap("person-home"));
}

void tst_EndToEndRoad::joinsAScreenByNameWithItsPassword()
{
    DriverClient& driver = m_program.driver();
    QVERIFY2(driver.click("DovPersonHome/btn_seeother"), qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("LookScreenWidget/LookScreen"), kStepMs);
    QVERIFY2(driver.fill("LookScreenWidget/LookScreen/screenName", "BobScreen"),
             qPrintable(driver.lastError()));
    const QImage beneath = m_screen.wholeScreenShowing("LookScreenWidget", 0.95, kStepMs);
    QVERIFY2(!beneath.isNull(), qPrintable(m_screen.failure()));
    CHECKED(snap("look-screen"));
    QVERIFY2(driver.click("LookScreenWidget/LookScreen/look"), qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("passwordPrompt"), kStepMs);
    QVERIFY2(m_screen.showsBeneathItsClearParts("passwordPrompt", beneath, kClearShare, kStepMs),
             qPrintable(m_screen.failure()));
    CHECKED(snap("look-screen-password"));
    QVERIFY2(driver.fill("passwordPrompt/infoPanel/input", "2468"), qPrintable(driver.lastError()));
    QVERIFY2(driver.click("passwordPrompt/buttonsBar/accept"), qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/screen/screenConfId"), QString("200"),
                              kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(
        driver.text("ProjectingWidget/ProjectScreenWidget/projectionScreenName"),
        QString("BobScreen"), kStepMs);
}

void tst_EndToEndRoad::leavesTheMeeting()
{
    DriverClient& driver = m_program.driver();
    // The host's buttons show once the program knows this terminal is the host; the leave
    // prompt offers the host's choices only then.
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget/ProjectingStatusBar/allMute"),
                             kStepMs);
    QVERIFY2(driver.click("ProjectingWidget/ProjectingStatusBar/leave"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget/leavePrompt"), kStepMs);
    QCOMPARE(driver.text("ProjectingWidget/leavePrompt/buttonsBar/stop"), QString("暂时离开"));
    QVERIFY2(driver.click("ProjectingWidget/leavePrompt/buttonsBar/stop"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("ProjectingWidget"), kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("DovPersonHome"), kStepMs);
}

void tst_EndToEndRoad::joinsByLinkThroughASecondStart()
{
    DriverClient& driver = m_program.driver();
    const QString link =
        QString("http://127.0.0.1:%1/joinmeeting?id=20002").arg(m_services->port());
    QCOMPARE(m_program.startAgain({link}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/screen/screeninfo"), QString("200"),
                              kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(
        driver.text("ProjectingWidget/ProjectScreenWidget/projectionScreenName"),
        QString("BobScreen"), kStepMs);
    CHECKED(snap("meeting-by-link"));
}

// Pixels of a note's red in a part of a picture.
static int redPixels(const QImage& picture, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            count += colour.red() > 200 && colour.green() < 80 && colour.blue() < 80;
        }
    }
    return count;
}

void tst_EndToEndRoad::screenshotWithANoteIsSaved()
{
    DriverClient& driver = m_program.driver();
    // The button shows once the screen joined by link projects, which may come after its name.
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget/ProjectScreenWidget/fullScreen"),
                             kStepMs);
    QVERIFY2(driver.click("ProjectingWidget/ProjectScreenWidget/fullScreen"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("MeetingShareBallWidget"), kStepMs);
    CHECKED(clickOnTheBar("screenshotsPBtn"));
    const QString canvas = "VokMarkShadeWidget/VokScreenCenterWidget";
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown(canvas), kStepMs);
    // Beside the screenshot's panel the screen shows the shade as it paints itself: the
    // screenshot darkened, not a plain dark ground. The panel starts further in than the
    // band looked at.
    const int shade = m_screen.place("VokMarkShadeWidget").width();
    QVERIFY2(
        m_screen.showsAsPainted("VokMarkShadeWidget", QMargins(0, 0, shade - 200, 0), 0.9, kStepMs),
        qPrintable(m_screen.failure()));
    CHECKED(stripShowsNoDarkBlock());
    QTemporaryDir before;
    QVERIFY(driver.save(canvas, before.path(), "plain"));

    QVERIFY2(driver.clickOnScreen("VokMarkShadeWidget/notePBtn"), qPrintable(driver.lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(driver.text("VokMarkShadeWidget/notePBtn"), QString("注释中..."),
                              kStepMs);
    QVERIFY2(driver.clickOnScreenAt(canvas, QPoint(60, 50)), qPrintable(driver.lastError()));
    const QString editor = canvas + "/noteEditor";
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown(editor), kStepMs);
    // Typed through the server: the keys go where it sends them, to the shade and its note.
    QTRY_VERIFY_WITH_TIMEOUT(driver.state(editor).value("focus").toBool(), kStepMs);
    QVERIFY(ServerInput::type("HELLO"));
    QTRY_COMPARE_WITH_TIMEOUT(driver.text(editor), QString("HELLO"), kStepMs);
    const QRect canvasPlace = rectOf(driver.state(canvas));
    const QRect note = rectOf(driver.state(editor)).translated(-canvasPlace.topLeft());
    CHECKED(snap("screenshot-note"));

    const QDir folder(m_program.folder("data/lumadock/screenshot"));
    QCOMPARE(setting("Common/CaptrueScreenLocation"), folder.path());
    const QStringList earlier = folder.entryList({"*.png"}, QDir::Files);
    QVERIFY2(driver.clickOnScreen("VokMarkShadeWidget/savePbtn"), qPrintable(driver.lastError()));
    // The tip shows its text (white) on the screen for three seconds: it is read while the
    // program stands still, however late a busy machine lets the screen show it, from the
    // moment the tip is found shown (before the program is asked anything more). Its text
    // lies within its edge, a light line.
    QJsonObject tip;
    QVERIFY(QTest::qWaitFor(
        [&] {
            tip = driver.state("ScreenSaveTipWidget");
            return tip.value("shown").toBool();
        },
        kStepMs));
    QVERIFY2(m_screen.showsNearWhileHeld("ScreenSaveTipWidget", tip,
                                         rectOf(tip).marginsRemoved(QMargins(4, 4, 4, 4)),
                                         Qt::white, 20, m_program.processId(), kStepMs),
             qPrintable(m_screen.failure()));
    CHECKED(snap("screenshot-saved"));
    QCOMPARE(folder.entryList({"*.png"}, QDir::Files).size(), earlier.size() + 1);
    QString saved;
    for (const QString& name : folder.entryList({"*.png"}, QDir::Files)) {
        if (!earlier.contains(name))
            saved = folder.filePath(name);
    }
    const QImage picture(saved);
    const QImage plain(before.filePath("plain.png"));
    QVERIFY2(!picture.isNull(), qPrintable(saved));
    QCOMPARE(picture.size(), plain.size());
    // The note is painted where it was typed, in red, over the screenshot, whose pixels are
    // the screen's: on a scaled desktop more than the panel's points.
    const qreal across = qreal(picture.width()) / canvasPlace.width();
    const qreal down = qreal(picture.height()) / canvasPlace.height();
    const QRect inPicture(QPoint(qRound(note.x() * across), qRound(note.y() * down)),
                          QSize(qRound(note.width() * across), qRound(note.height() * down)));
    QVERIFY2(redPixels(picture, inPicture) > redPixels(plain, inPicture) + 20,
             qPrintable(QString("%1 red before, %2 after")
                            .arg(redPixels(plain, inPicture))
                            .arg(redPixels(picture, inPicture))));

    // The tip goes by itself and takes the capture with it; the bar leaves full screen.
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("VokMarkShadeWidget"), kStepMs);
    CHECKED(clickOnTheBar("quitAllPBtn"));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget"), kStepMs);
    CHECKED(pointerAway());
}

// The X server answered every request the program made while it projected and took a
// screenshot: none asked about a window that was gone.
void tst_EndToEndRoad::projectingAndScreenshotsLeaveNoXError()
{
    const QStringList errors = m_program.log().split('\n').filter("XCB error");
    QVERIFY2(errors.isEmpty(), qPrintable(errors.mid(0, 5).join('\n')));
}

void tst_EndToEndRoad::hostEndsTheMeetingJoinedByLink()
{
    DriverClient& driver = m_program.driver();
    const int ends = m_services->requests("/dov/v1/screen/end").size();
    QString error;
    QVERIFY2(m_program.endMeetingAsHost(kStepMs, &error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->requests("/dov/v1/screen/end").size(), ends + 1, kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("DovPersonHome"), kStepMs);
}

// A new meeting of the user's own screen, in which the peer projects as it joins: half a
// second after this terminal, as the program's own demonstration has it, before the
// in-meeting window is up.
void tst_EndToEndRoad::peerProjectingAsItJoinsShowsInTheMeetingWindow()
{
    DriverClient& driver = m_program.driver();
    QVERIFY(m_program.setPeerProjectsAtJoin(true, 500));
    QVERIFY2(driver.click("DovPersonHome/btn_iTake"), qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("ProjectingWidget"), kStepMs);
    CHECKED(peersPictureMovesInTheView());
    if (QTest::currentTestFailed())
        return;
    CHECKED(snap("meeting-peer-projects-at-join"));
    QString error;
    QVERIFY2(m_program.endMeetingAsHost(kStepMs, &error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("DovPersonHome"), kStepMs);
    QVERIFY(m_program.setPeerProjectsAtJoin(true));
}

QString tst_EndToEndRoad::setting(const QString& key) const
{
    const QSettings file(m_program.folder("data/lumadock/config/SettingConfig.ini"),
                         QSettings::IniFormat);
    return file.value(key).toString();
}

void tst_EndToEndRoad::openSettings(int tab, const QString& page)
{
    DriverClient& driver = m_program.driver();
    if (!driver.isShown("settingManager"))
        QVERIFY2(driver.click("DovPersonHome/btn_setting"), qPrintable(driver.lastError()));
    // The tabs stand in a column, 40 high each.
    QVERIFY2(driver.clickAt("settingManager/tabBar", QPoint(80, 40 * tab + 20)),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("settingManager/" + page), kStepMs);
}

void tst_EndToEndRoad::closeSettings()
{
    DriverClient& driver = m_program.driver();
    QVERIFY2(driver.click("settingManager/topBar/toolBtnClose"), qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("settingManager"), kStepMs);
}

void tst_EndToEndRoad::choosesAnotherSpeaker()
{
    DriverClient& driver = m_program.driver();
    CHECKED(openSettings(0, "AudioSetting"));
    const QString speakers = "settingManager/AudioSetting/BoxAudioOutputList";
    QTRY_COMPARE_WITH_TIMEOUT(driver.state(speakers).value("items").toArray().size(), 2, kStepMs);
    QCOMPARE(driver.text(speakers), QString("Stand-in Speaker"));
    // The list opens; the next speaker is picked with the keys.
    QVERIFY2(driver.click(speakers), qPrintable(driver.lastError()));
    QVERIFY2(driver.key(speakers, "Down"), qPrintable(driver.lastError()));
    QVERIFY2(driver.key(speakers, "Return"), qPrintable(driver.lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(driver.text(speakers), QString("Stand-in Headset"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(setting("Audio/CurrentAudio"), QString("Stand-in Headset"), kStepMs);
    CHECKED(snap("settings-audio"));
    CHECKED(closeSettings());
    CHECKED(openSettings(0, "AudioSetting"));
    QCOMPARE(driver.text(speakers), QString("Stand-in Headset"));
}

void tst_EndToEndRoad::choosesTheScreenshotFolder()
{
    DriverClient& driver = m_program.driver();
    CHECKED(openSettings(1, "CommonSetting"));
    const QString chosen = m_program.folder("home/notes");
    QVERIFY(QDir().mkpath(chosen));
    QVERIFY2(driver.click("settingManager/CommonSetting/pushButton_changeLocation"),
             qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("folderDialog"), kStepMs);
    // Typed into, the dialog holds the X input focus, as the user's click gives it where a
    // window manager runs: without it the dialog puts the names it lists into the field.
    QTRY_VERIFY_WITH_TIMEOUT(driver.isExposed("folderDialog"), kStepMs);
    const QString dialog = driver.state("folderDialog").value("window").toString();
    QCOMPARE(QProcess::execute("xdotool", {"windowfocus", "--sync", dialog}), 0);
    QVERIFY2(driver.fill("folderDialog/fileNameEdit", chosen), qPrintable(driver.lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(driver.text("folderDialog/fileNameEdit"), chosen, kStepMs);
    QVERIFY2(driver.key("folderDialog/fileNameEdit", "Return"), qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("folderDialog"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(driver.text("settingManager/CommonSetting/lineEdit_location"), chosen,
                              kStepMs);
    // The screenshot tools take their folder from this setting.
    QTRY_COMPARE_WITH_TIMEOUT(setting("Common/CaptrueScreenLocation"), chosen, kStepMs);
    CHECKED(snap("settings-common"));
}

void tst_EndToEndRoad::renamesTheOwnScreen()
{
    DriverClient& driver = m_program.driver();
    CHECKED(openSettings(3, "ScreenSetting"));
    const QString name = "settingManager/ScreenSetting/lineEdit_screenname";
    const QString password = "settingManager/ScreenSetting/lineEdit_password";
    QTRY_COMPARE_WITH_TIMEOUT(driver.text(name), QString("AliceRoom"), kStepMs);
    // The fields open for editing with a double click.
    QVERIFY2(driver.doubleClick(name), qPrintable(driver.lastError()));
    QVERIFY2(driver.fill(name, "爱丽丝Room"), qPrintable(driver.lastError()));
    QVERIFY2(driver.doubleClick(password), qPrintable(driver.lastError()));
    QVERIFY2(driver.fill(password, "97531"), qPrintable(driver.lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(driver.text(name), QString("爱丽丝Room"), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(driver.state(password).value("textLength").toInt(), 5, kStepMs);
    const int updates = m_services->requests("/dov/v1/screen/update").size();
    QVERIFY2(driver.click("settingManager/ScreenSetting/pushButton_modify"),
             qPrintable(driver.lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->requests("/dov/v1/screen/update").size(), updates + 1,
                              kStepMs);
    QCOMPARE(m_services->lastCode("/dov/v1/screen/update"), QString("200"));
    const QString request = m_services->requests("/dov/v1/screen/update").last();
    QVERIFY2(request.contains(" screenName=爱丽丝Room"), qPrintable(request));
    QVERIFY2(!request.contains("97531"), qPrintable(request));
    QTRY_COMPARE_WITH_TIMEOUT(driver.text("settingManager/ScreenSetting/label_msg"),
                              QString("投影幕信息修改成功"), kStepMs);
    CHECKED(snap("settings-screen"));
    CHECKED(closeSettings());
    CHECKED(openSettings(3, "ScreenSetting"));
    QCOMPARE(driver.text(name), QString("爱丽丝Room"));
    QCOMPARE(driver.state(password).value("textLength").toInt(), 5);
}

void tst_EndToEndRoad::sendsFeedback()
{
    DriverClient& driver = m_program.driver();
    CHECKED(openSettings(5, "DovFeedBack"));
    const QString text = "settingManager/DovFeedBack/textEdit_content";
    QVERIFY2(driver.fill(text, "画面清楚 & 声音=好"), qPrintable(driver.lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(driver.text(text), QString("画面清楚 & 声音=好"), kStepMs);
    const QImage beneath = m_screen.wholeScreenShowing("settingManager", 0.95, kStepMs);
    QVERIFY2(!beneath.isNull(), qPrintable(m_screen.failure()));
    QVERIFY2(driver.click("settingManager/DovFeedBack/pushButton_feedback"),
             qPrintable(driver.lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->lastCode("/dov/v1/user/feedback"), QString("200"),
                              kStepMs);
    // "&" and "=" arrive as part of the text only when the form carries it percent-encoded.
    const QString request = m_services->requests("/dov/v1/user/feedback").last();
    QVERIFY2(request.contains(" feedback=画面清楚%20%26%20声音%3D好"), qPrintable(request));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("feedbackMessage"), kStepMs);
    QCOMPARE(driver.text("feedbackMessage/infoPanel/info"), QString("操作成功"));
    QVERIFY2(m_screen.showsBeneathItsClearParts("feedbackMessage", beneath, kClearShare, kStepMs),
             qPrintable(m_screen.failure()));
    QTRY_COMPARE_WITH_TIMEOUT(driver.text(text), QString(), kStepMs);
    CHECKED(snap("feedback"));
    QVERIFY2(driver.click("feedbackMessage/buttonsBar/accept"), qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(!driver.isShown("feedbackMessage"), kStepMs);
    CHECKED(closeSettings());
}

void tst_EndToEndRoad::logsOut()
{
    DriverClient& driver = m_program.driver();
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("DovPersonHome"), kStepMs);
    QVERIFY2(driver.click("DovPersonHome/pushButton_logoutpanel"), qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("DovPersonHome/pushButton_logout"), kStepMs);
    const QImage beneath = m_screen.wholeScreenShowing("DovPersonHome", 0.95, kStepMs);
    QVERIFY2(!beneath.isNull(), qPrintable(m_screen.failure()));
    CHECKED(snap("person-home-panel"));
    QVERIFY2(driver.click("DovPersonHome/pushButton_logout"), qPrintable(driver.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("logoutQuestion"), kStepMs);
    QVERIFY2(m_screen.showsBeneathItsClearParts("logoutQuestion", beneath, kClearShare, kStepMs),
             qPrintable(m_screen.failure()));
    CHECKED(snap("logout-question"));
    const int guests = m_services->requests("/dov/v1/user/tmpuser").size();
    QVERIFY2(driver.click("logoutQuestion/buttonsBar/accept"), qPrintable(driver.lastError()));
    // The program forgets the account and goes on as a temporary user.
    QTRY_COMPARE_WITH_TIMEOUT(m_services->requests("/dov/v1/user/tmpuser").size(), guests + 1,
                              kStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(driver.isShown("LoginMainWindow"), kStepMs);
    QVERIFY(!driver.isShown("DovPersonHome"));
}

void tst_EndToEndRoad::closingTheLoginWindowQuits()
{
    QVERIFY2(m_program.driver().click("LoginMainWindow/toolBtnClose"),
             qPrintable(m_program.driver().lastError()));
    const int code = m_program.waitForEnd(kStepMs);
    QVERIFY2(code == 0, qPrintable(m_program.log().right(600)));
}

QTEST_MAIN(tst_EndToEndRoad)
#include "tst_EndToEndRoad.moc"
