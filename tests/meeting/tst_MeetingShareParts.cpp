/*
 * Tests the meeting share overlay's parts one at a time: the draggable ball, the top strip, the
 * marking palette, the toolbar and the bar that holds them. Each test clicks named child buttons,
 * sends mouse events or calls setters. It then checks which named children are visible, what sizes
 * and window masks result, and which signals fire. SignalLog records signals by spying on every
 * signal the widget's own class declares and replaying them as text in emission order, so a test
 * compares one string list. initTestCase must run first, because the bar tests take their services
 * from the singleton it prepares.
 */
#include "share/MeetingShareAttendeeWdg.h"
#include "share/MeetingShareBallWidget.h"
#include "share/MeetingShareMarkWidget.h"
#include "share/MeetingShareTopBarWidget.h"
#include "share/MeetingShareTopWidget.h"
#include "share/MeetingShareWlg.h"

#include "app/DovSingletonManage.h"
#include "look/WidgetLook.h"
#include "system/InMemorySecretStore.h"

#include "VokReadQssFile.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QScopeGuard>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Keeps only the names whose child widget is not hidden, in the order given, so a test can compare
// directly against an expected list. isHidden reads the widget's own hidden flag rather than
// whether a window is on screen, so it also works on widgets that were never shown. Every name
// must belong to an existing QWidget child.
QStringList shown(const QWidget& parent, const QStringList& names)
{
    QStringList visible;
    for (const QString& name : names) {
        if (!parent.findChild<QWidget*>(name)->isHidden())
            visible << name;
    }
    return visible;
}

// What a widget and its children paint, without its background and its mask.
QImage paintedIgnoringMask(QWidget& widget)
{
    // Polishing applies the style sheet and activating the layout gives the children their final
    // geometry, so the render matches what the desktop would show.
    widget.ensurePolished();
    widget.layout()->activate();
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    // Pixels that nothing paints stay at alpha 0, and the ball test counts those as clear.
    image.fill(Qt::transparent);
    // IgnoreMask paints the whole rectangle instead of cutting it to the mask, so the picture can
    // be checked against the mask. Leaving out DrawWindowBackground keeps the background
    // unpainted.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::IgnoreMask);
    return image;
}

// What the style says of the style sheets it was given while work runs.
QStringList styleSheetWarningsWhile(const std::function<void()>& work)
{
    // The handler is a captureless lambda so it can convert to a plain function pointer, and it
    // reaches the list through this static instead. The static is set only while work runs and is
    // reset afterwards, so later messages are dropped.
    static QStringList* caught = nullptr;
    QStringList warnings;
    caught = &warnings;
    // While work runs, only warnings that start like the style sheet parser's complaints are kept.
    // Every other message is swallowed until the previous handler is put back.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtWarningMsg && caught
                && (message.startsWith(QLatin1String("Unknown property"))
                    || message.startsWith(QLatin1String("Could not parse"))))
                caught->append(message);
        });
    work();
    qInstallMessageHandler(previous);
    caught = nullptr;
    return warnings;
}

// QAbstractButton::click emits its signals synchronously, so a test can check them straight after
// this call without running an event loop.
void click(const QWidget& parent, const QString& name)
{
    parent.findChild<QPushButton*>(name)->click();
}

// Sends a left-button mouse event at a global point, with the local position mapped from it. On
// press and move the button state holds the left button; on release it holds none, as a real
// release would.
void mouse(QWidget* widget, QEvent::Type type, const QPoint& global)
{
    QMouseEvent event(type, widget->mapFromGlobal(global), global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers at once, so the widget's position can be read right after each call.
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Every signal of an object as "name(arguments)", in the order of emission.
class SignalLog : public QObject
{
    Q_OBJECT

public:
    // Starts at methodOffset, so it covers only the signals declared by the sender's most derived
    // class and skips base-class signals such as QWidget's. Each signal gets a spy that stores its
    // arguments and a connection to hit that stores its index. lines later joins the two.
    explicit SignalLog(QObject* sender)
    {
        const QMetaObject* meta = sender->metaObject();
        // The signals are only known at run time, so the connection uses QMetaMethod objects, and
        // hit is looked up by its signature.
        const QMetaMethod hit = metaObject()->method(metaObject()->indexOfSlot("hit()"));
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            // The leading "2" is the code the SIGNAL macro puts before a signature, which
            // QSignalSpy's string constructor expects.
            m_spies[i] = std::make_shared<QSignalSpy>(sender,
                                                      QByteArray("2") + method.methodSignature());
            m_names[i] = QString::fromLatin1(method.name());
            connect(sender, method, this, hit);
        }
    }

    // Walks the recorded order. taken counts how many emissions of each signal have been used, so
    // the n-th occurrence of an index reads the n-th spy entry. Arguments pass through
    // QVariant::toString, so a bool prints as true or false and an int as its digits. For example,
    // one emission with 4 gives "signal_changeMarkType(4)", and a signal without arguments gives
    // "name()".
    QStringList lines() const
    {
        QStringList result;
        QMap<int, int> taken;
        for (int index : m_order) {
            QStringList values;
            for (const QVariant& value : m_spies.value(index)->at(taken[index]++))
                values << value.toString();
            result << m_names.value(index) + QLatin1Char('(') + values.join(QLatin1Char(','))
                          + QLatin1Char(')');
        }
        return result;
    }

public slots:
    // Runs on every logged emission and appends the emitting signal's meta-method index, the same
    // key the two maps use.
    void hit() { m_order << senderSignalIndex(); }

private:
    // Keyed by the signal's meta-method index. The spies are held through shared_ptr because a
    // QSignalSpy is a QObject and cannot be copied into the map.
    QMap<int, std::shared_ptr<QSignalSpy>> m_spies;
    QMap<int, QString> m_names;
    // One entry per emission in emission order, so an index repeats when a signal fires more than
    // once.
    QList<int> m_order;
};

// The share bar and the overlay's small windows on their own.
class tst_MeetingShareParts : public QObject
{
    Q_OBJECT

private slots:
    // The store is static so it outlives this slot while the singleton keeps a pointer to it. It
    // is set before instance() is first asked for.
    void initTestCase()
    {
        static InMemorySecretStore secrets;
        DovSingletonManage::setSecretStore(&secrets);
        QVERIFY(DovSingletonManage::instance());
    }

    void ballClicksAndDrags()
    {
        // The ball's picture comes from the program's style sheet.
        qApp->setStyleSheet(VokReadQssFile().readAllQssFile(QStringLiteral(":/qss/lumadock/")));
        // The guard clears the application style sheet when the test returns, even after a failed
        // check, so later tests start without it.
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        MeetingShareBallWidget ball;
        QCOMPARE(ball.objectName(), QStringLiteral("MeetingShareBallWidget"));
        QCOMPARE(ball.size(), QSize(70, 88));
        QVERIFY(ball.windowFlags() & Qt::WindowStaysOnTopHint);
        // Only the painted picture takes the desktop: its opaque pixels are in the mask,
        // its clear ones out of it.
        const QImage painted = paintedIgnoringMask(ball);
        const QRegion mask = ball.mask();
        int opaque = 0;
        int clear = 0;
        QList<QPoint> wrong;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                const int alpha = qAlpha(painted.pixel(x, y));
                if (alpha == 255)
                    ++opaque;
                else if (alpha == 0)
                    ++clear;
                // Only fully opaque and fully clear pixels are judged. Antialiased edge pixels may
                // fall on either side of the mask.
                if ((alpha == 255 || alpha == 0) && mask.contains(QPoint(x, y)) != (alpha == 255))
                    wrong << QPoint(x, y);
            }
        }
        // Both counts must be positive, so an all-clear or all-opaque picture cannot pass the mask
        // comparison trivially.
        QVERIFY(opaque > 0 && clear > 0);
        QCOMPARE(wrong, QList<QPoint>());
        QLabel* icon = ball.findChild<QLabel*>(QStringLiteral("iconLabel"));
        QCOMPARE(WidgetLook::of(icon), QStringLiteral("normal"));
        // Kept so the icon's look after release can be compared with its look before the press.
        const QImage normal = icon->grab().toImage();
        ball.move(400, 300);
        QSignalSpy clicked(&ball, &MeetingShareBallWidget::signal_iconClicked);

        // A point 30,40 inside the ball, made global so mouse can map it back to local
        // coordinates.
        const QPoint at = ball.mapToGlobal(QPoint(30, 40));
        mouse(&ball, QEvent::MouseButtonPress, at);
        QCOMPARE(WidgetLook::of(icon), QStringLiteral("visited"));
        QVERIFY(icon->grab().toImage() != normal);
        mouse(&ball, QEvent::MouseButtonRelease, at);
        QCOMPARE(WidgetLook::of(icon), QStringLiteral("normal"));
        QCOMPARE(icon->grab().toImage(), normal);
        // A press and release at the same point counts as a click and is reported once, with true.
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.takeFirst().first().toBool(), true);

        // A drag of 20,10 moves the ball from 400,300 to 420,310. takeFirst emptied the spy, so
        // both emissions counted here come from the drag, and both carry false.
        mouse(&ball, QEvent::MouseButtonPress, at);
        mouse(&ball, QEvent::MouseMove, at + QPoint(10, 5));
        mouse(&ball, QEvent::MouseMove, at + QPoint(20, 10));
        mouse(&ball, QEvent::MouseButtonRelease, at + QPoint(20, 10));
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.at(0).first().toBool(), false);
        QCOMPARE(clicked.at(1).first().toBool(), false);
        QCOMPARE(ball.pos(), QPoint(420, 310));
    }

    // The press at 230,230 on a ball at 200,200 grabs it 30,30 from its corner. Moving to -50,300
    // would place it at -80,270, but x stops at 0. At the top, y stops at -10. The left edge stops
    // at width-20 on the right, and the top edge at height-40 at the bottom.
    void ballStaysOnTheDesktop_data()
    {
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("position");
        const QSize d = QApplication::desktop()->size();
        QTest::newRow("beyond the left edge") << QPoint(-50, 300) << QPoint(0, 270);
        QTest::newRow("beyond the top") << QPoint(300, -50) << QPoint(270, -10);
        QTest::newRow("beyond the right edge")
            << QPoint(d.width() + 100, 300) << QPoint(d.width() - 20, 270);
        QTest::newRow("beyond the bottom")
            << QPoint(300, d.height() + 100) << QPoint(270, d.height() - 40);
    }

    // No release is sent, so the position is read while the drag is still in progress.
    void ballStaysOnTheDesktop()
    {
        QFETCH(QPoint, to);
        QFETCH(QPoint, position);
        MeetingShareBallWidget ball;
        ball.move(200, 200);
        mouse(&ball, QEvent::MouseButtonPress, QPoint(230, 230));
        mouse(&ball, QEvent::MouseMove, to);
        QCOMPARE(ball.pos(), position);
    }

    // Each frame is as wide as its text plus 60; only the frames cover the desktop.
    void stripFitsItsTexts()
    {
        // The line between the frames is a pixel wide in the program's style sheet.
        qApp->setStyleSheet(VokReadQssFile().readAllQssFile(QStringLiteral(":/qss/lumadock/")));
        // The guard clears the style sheet when this test ends, whatever the outcome.
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        MeetingShareTopBarWidget strip;
        QCOMPARE(strip.height(), 20);
        QLabel* screen = strip.findChild<QLabel*>(QStringLiteral("screenNameLabel"));
        QFrame* screenFrame = strip.findChild<QFrame*>(QStringLiteral("screenFrame"));
        QFrame* speakingFrame = strip.findChild<QFrame*>(QStringLiteral("speakingFrame"));
        strip.setScreenText(QStringLiteral("一个很长很长很长很长很长很长的投影幕名字"));
        QCOMPARE(screen->text(), QStringLiteral("一个很长很长很长很长很长很长的投影幕名字"));
        QCOMPARE(screenFrame->width(), screen->sizeHint().width() + 60);
        strip.setSpeakingText(QStringLiteral("某人正在讲话..."));
        QLabel* speaking = strip.findChild<QLabel*>(QStringLiteral("speakingLabel"));
        QCOMPARE(speakingFrame->width(), speaking->width() + 60);
        // The speaking label keeps exactly its size hint, so the frame's width follows from its
        // text.
        QCOMPARE(speaking->width(), speaking->sizeHint().width());
        QCOMPARE(strip.width(), screenFrame->width() + 1 + speakingFrame->width());
        // When the strip is exactly as wide as its parts, the mask covers the whole strip.
        QCOMPARE(strip.mask(), QRegion(strip.rect()));
        // Wider than its frames, the strip keeps them centred and leaves the rest out.
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        // Widening by 40 leaves 20 spare pixels on each side. The parts' union is the strip's
        // rectangle shrunk by 20 left and right, and the mask is exactly that union, so the
        // margins lie outside the window's shape.
        strip.resize(strip.width() + 40, strip.height());
        QRegion parts;
        for (const char* name : {"screenFrame", "line", "speakingFrame"})
            parts += strip.findChild<QWidget*>(name)->geometry();
        QCOMPARE(parts.boundingRect(), strip.rect().adjusted(20, 0, -20, 0));
        QCOMPARE(strip.mask(), parts);
        // The colour's style sheet is one the style understands: it paints without a word.
        const QStringList warned = styleSheetWarningsWhile([&strip] {
            strip.setFrameColor(QStringLiteral("#ef812e"));
            strip.grab();
        });
        QCOMPARE(strip.styleSheet(),
                 QStringLiteral("QFrame#screenFrame{background-color: #ef812e;}"));
        QCOMPARE(warned, QStringList());
        QWidget* frame = strip.findChild<QWidget*>(QStringLiteral("screenFrame"));
        // Five pixels in from the left edge at mid height lands on the frame's background rather
        // than its text.
        QCOMPARE(frame->grab().toImage().pixelColor(5, frame->height() / 2),
                 QColor(QStringLiteral("#ef812e")));
    }

    // Nobody speaks (the overlay's blanks): the dark speaking part gives way and the strip
    // is its screen frame alone; somebody speaks: it comes back beside it.
    void stripShowsTheSpeakingPartOnlyWhileSomebodySpeaks()
    {
        qApp->setStyleSheet(VokReadQssFile().readAllQssFile(QStringLiteral(":/qss/lumadock/")));
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        MeetingShareTopBarWidget strip;
        auto* screenFrame = strip.findChild<QFrame*>(QStringLiteral("screenFrame"));
        auto* line = strip.findChild<QFrame*>(QStringLiteral("line"));
        auto* speakingFrame = strip.findChild<QFrame*>(QStringLiteral("speakingFrame"));
        strip.setScreenText(QStringLiteral("投影幕20003"));
        // A text of 13 spaces is the blank case, and the test expects the speaking frame and line
        // to be hidden.
        strip.setSpeakingText(QString(13, QLatin1Char(' ')));
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QVERIFY(speakingFrame->isHidden());
        QVERIFY(line->isHidden());
        QCOMPARE(strip.width(), screenFrame->width());
        // With only the screen frame visible, the strip narrows to it and the mask is that frame's
        // geometry alone.
        QCOMPARE(strip.mask(), QRegion(screenFrame->geometry()));

        // A real text brings the line and speaking frame back, and the width again includes the
        // one-pixel line.
        strip.setSpeakingText(QStringLiteral("某人正在讲话..."));
        QVERIFY(speakingFrame->isVisible());
        QVERIFY(line->isVisible());
        QCOMPARE(strip.width(), screenFrame->width() + 1 + speakingFrame->width());
        QCOMPARE(strip.mask(), QRegion(strip.rect()));
    }

    // With the program's own look, the coloured frame draws no border that would take
    // room from its text.
    void stripScreenTextIsNotCutWithTheProgramsLook()
    {
        qApp->setStyleSheet(VokReadQssFile().readAllQssFile(QStringLiteral(":/qss/lumadock/")));
        MeetingShareTopBarWidget strip;
        strip.setFrameColor(QStringLiteral("#28b4d7"));
        strip.setScreenText(QStringLiteral("投影幕20003"));
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        auto* screen = strip.findChild<QLabel*>(QStringLiteral("screenNameLabel"));
        // The label gets its full size-hint width, so none of its text is clipped.
        QCOMPARE(screen->width(), screen->sizeHint().width());
        qApp->setStyleSheet(QString());
    }

    // markers lists the marker labels expected visible after the click. A tool button shows its
    // own marker and keeps red. A colour button shows its colour beside the mouse marker. Erasers
    // and clears leave the default mouse and red.
    void paletteButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QStringList>("markers");

        const QStringList red{"redLabel"};
        QTest::newRow("mouse") << "MouseBtn"
                               << "signal_MouseBtn_clicked"
                               << QStringList{"mouseLabel", "redLabel"};
        QTest::newRow("arrow") << "arrowBtn"
                               << "signal_arrowBtn_clicked"
                               << QStringList{"arrowLabel", "redLabel"};
        QTest::newRow("rectangle")
            << "rectangleBtn"
            << "signal_rectangleBtn_clicked" << QStringList{"rectLabel", "redLabel"};
        QTest::newRow("text") << "textBtn"
                              << "signal_textBtn_clicked" << QStringList{"textLabel", "redLabel"};
        QTest::newRow("blue") << "bluePBtn"
                              << "signal_bluePBtn_clicked"
                              << QStringList{"mouseLabel", "blueLabel"};
        QTest::newRow("yellow") << "yellowBtn"
                                << "signal_yellowBtn_clicked"
                                << QStringList{"mouseLabel", "yellowLabel"};
        QTest::newRow("peach") << "peachPBtn"
                               << "signal_peachPBtn_clicked"
                               << QStringList{"mouseLabel", "peachLabel"};
        QTest::newRow("red") << "redPBtn"
                             << "signal_redPBtn_clicked" << QStringList{"mouseLabel", "redLabel"};
        QTest::newRow("rubber") << "rubberPBtn"
                                << "signal_rubberPBtn_clicked"
                                << QStringList{"mouseLabel", "redLabel"};
        QTest::newRow("clear all")
            << "eraserallPbtn"
            << "signal_eraserallPbtn_clicked" << QStringList{"mouseLabel", "redLabel"};
        QTest::newRow("undo") << "eraserMyPBtn"
                              << "signal_eraserMyPBtn_clicked"
                              << QStringList{"mouseLabel", "redLabel"};
        QTest::newRow("clear the others'")
            << "eraserOtherPBtn"
            << "signal_eraserOtherPBtn_clicked" << QStringList{"mouseLabel", "redLabel"};
    }

    // The log is attached before the click, so it must record exactly one emission, the button's
    // own signal with no arguments.
    void paletteButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, signal);
        QFETCH(QStringList, markers);

        MeetingShareMarkWidget palette;
        SignalLog log(&palette);
        click(palette, button);
        QCOMPARE(log.lines(), QStringList{signal + QStringLiteral("()")});
        QCOMPARE(shown(palette, {"mouseLabel", "arrowLabel", "rectLabel", "textLabel", "redLabel",
                                 "blueLabel", "yellowLabel", "peachLabel"}),
                 markers);
        // After setToolMarker(4), none of the four tool markers may show. reset then brings back
        // the default mouse and red markers.
        palette.setToolMarker(4);
        QCOMPARE(shown(palette, {"mouseLabel", "arrowLabel", "rectLabel", "textLabel"}),
                 QStringList());
        palette.reset();
        QCOMPARE(shown(palette, {"mouseLabel", "redLabel"}),
                 (QStringList{"mouseLabel", "redLabel"}));
    }

    // By the row names, modes 0 and 2 are watching and 1 and 3 projecting. Watching offers two
    // erasers and projecting all four, listed in the order shown receives the names.
    void paletteModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("erasers");
        const QStringList all{"eraserMyPBtn", "rubberPBtn", "eraserallPbtn", "eraserOtherPBtn"};
        const QStringList viewer{"eraserMyPBtn", "eraserallPbtn"};
        QTest::newRow("watching, master") << 0 << viewer;
        QTest::newRow("projecting, master") << 1 << all;
        QTest::newRow("watching, other") << 2 << viewer;
        QTest::newRow("projecting, other") << 3 << all;
    }

    // A viewer's palette offers undo and clear all only.
    void paletteModes()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, erasers);
        MeetingShareMarkWidget palette;
        palette.setMode(mode);
        QCOMPARE(shown(palette, {"eraserMyPBtn", "rubberPBtn", "eraserallPbtn", "eraserOtherPBtn"}),
                 erasers);
        // Undo and clear all keep the same texts in every mode.
        QCOMPARE(palette.findChild<QPushButton*>(QStringLiteral("eraserMyPBtn"))->text(),
                 QStringLiteral("撤销"));
        QCOMPARE(palette.findChild<QPushButton*>(QStringLiteral("eraserallPbtn"))->text(),
                 QStringLiteral("全部清除"));
    }

    // Watching modes 0 and 2 show quit all, and projecting modes 1 and 3 show pause and stop.
    // Modes 0 and 1 show end, while 2 and 3 show leave. The resume button is never expected at
    // first.
    void toolbarModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("watching, master") << 0 << QStringList{"endPBtn", "quitAllPBtn"};
        QTest::newRow("projecting, master") << 1 << QStringList{"endPBtn", "pausePBtn", "stopPBtn"};
        QTest::newRow("watching, other") << 2 << QStringList{"leavePBtn", "quitAllPBtn"};
        QTest::newRow("projecting, other")
            << 3 << QStringList{"leavePBtn", "pausePBtn", "stopPBtn"};
    }

    void toolbarModes()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, buttons);
        MeetingShareTopWidget toolbar;
        // 3 - mode differs from mode in both its watching/projecting and its master/other sense (0
        // pairs with 3, 1 with 2). The final setMode therefore has to switch every button from the
        // opposite state.
        toolbar.setMode(3 - mode);
        toolbar.setMode(mode);
        QCOMPARE(toolbar.mode(), mode);
        QCOMPARE(shown(toolbar, {"endPBtn", "leavePBtn", "quitAllPBtn", "pausePBtn", "pauseingPBtn",
                                 "stopPBtn"}),
                 buttons);
    }

    void toolbarButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("emitted");
        // Mute and unmute share one signal with true and false, as pause and resume do below.
        QTest::newRow("mute") << "mutePBtn" << QStringList{"signal_muteMyself(true)"};
        QTest::newRow("unmute") << "muteRmovePBtn" << QStringList{"signal_muteMyself(false)"};
        QTest::newRow("marks") << "markPBtn" << QStringList{"signal_markWlgShow()"};
        QTest::newRow("attendees") << "attendeePBtn" << QStringList{"signal_attendeeWlgShow()"};
        QTest::newRow("invite") << "invitePBtn" << QStringList{"signal_invitePBtn_clicked()"};
        QTest::newRow("screenshot")
            << "screenshotsPBtn" << QStringList{"signal_screenshotsPBtn_clicked()"};
        QTest::newRow("settings") << "setPBtn" << QStringList{"signal_setShow()"};
        // End and leave both emit signal_leaveMeeting.
        QTest::newRow("end") << "endPBtn" << QStringList{"signal_leaveMeeting()"};
        QTest::newRow("leave") << "leavePBtn" << QStringList{"signal_leaveMeeting()"};
        QTest::newRow("pause") << "pausePBtn" << QStringList{"signal_suspendMeeting(true)"};
        QTest::newRow("resume") << "pauseingPBtn" << QStringList{"signal_suspendMeeting(false)"};
        QTest::newRow("quit") << "quitAllPBtn" << QStringList{"signal_quitAllScreen()"};
        QTest::newRow("stop") << "stopPBtn" << QStringList{"signal_endMeeting()"};
        QTest::newRow("fold") << "stretchPBtn" << QStringList{"signal_stretchWlg()"};
        QTest::newRow("unfold") << "pushPBtn" << QStringList{"signal_pushWlg()"};
    }

    void toolbarButtons()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, emitted);
        MeetingShareTopWidget toolbar;
        SignalLog log(&toolbar);
        click(toolbar, button);
        QCOMPARE(log.lines(), emitted);
    }

    // The buttons that swap places.
    void toolbarStates()
    {
        MeetingShareTopWidget toolbar;
        const QStringList mic{"mutePBtn", "muteRmovePBtn", "noSpeakLabel"};
        // At first only mute shows, and clicking it swaps it for unmute.
        QCOMPARE(shown(toolbar, mic), QStringList{"mutePBtn"});
        click(toolbar, QStringLiteral("mutePBtn"));
        QCOMPARE(shown(toolbar, mic), QStringList{"muteRmovePBtn"});
        // State 0 shows the no-speak label in place of both buttons. State 2 brings back mute, not
        // unmute, even though mute was clicked earlier.
        toolbar.setMicState(0);
        QCOMPARE(shown(toolbar, mic), QStringList{"noSpeakLabel"});
        toolbar.setMicState(2);
        QCOMPARE(shown(toolbar, mic), QStringList{"mutePBtn"});

        const QStringList pages{"markLabel", "attendLabel"};
        // The visible page label follows whichever page button was clicked last.
        click(toolbar, QStringLiteral("attendeePBtn"));
        QCOMPARE(shown(toolbar, pages), QStringList{"attendLabel"});
        click(toolbar, QStringLiteral("markPBtn"));
        QCOMPARE(shown(toolbar, pages), QStringList{"markLabel"});

        // Mode 1 is projecting as master, where the pause button is shown.
        toolbar.setMode(1);
        click(toolbar, QStringLiteral("pausePBtn"));
        QCOMPARE(shown(toolbar, {"pausePBtn", "pauseingPBtn"}), QStringList{"pauseingPBtn"});
        click(toolbar, QStringLiteral("pauseingPBtn"));
        QCOMPARE(shown(toolbar, {"pausePBtn", "pauseingPBtn"}), QStringList{"pausePBtn"});

        // Folded, only the first row is left.
        QCOMPARE(toolbar.height(), 196);
        // Folding shrinks the toolbar from 196 to 74 and swaps stretch for push. Invite sits at y
        // 74 or lower, so it falls outside the folded height.
        click(toolbar, QStringLiteral("stretchPBtn"));
        QCOMPARE(toolbar.height(), 74);
        QCOMPARE(shown(toolbar, {"stretchPBtn", "pushPBtn"}), QStringList{"pushPBtn"});
        QVERIFY(toolbar.findChild<QWidget*>(QStringLiteral("invitePBtn"))->y() >= 74);
        click(toolbar, QStringLiteral("pushPBtn"));
        QCOMPARE(toolbar.height(), 196);
        QCOMPARE(shown(toolbar, {"stretchPBtn", "pushPBtn"}), QStringList{"stretchPBtn"});
    }

    // The bar turns clicks into its own signals with codes. Text gives mark type 1, rectangle 2
    // and arrow 4; red gives colour 1, blue 2, yellow 4 and peach 5; the erasers give 1 to 4.
    // Arrow first emits signal_stopMoustTrack(true).
    void barTurnsButtonsIntoCodes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("emitted");
        QTest::newRow("arrow") << "arrowBtn"
                               << QStringList{"signal_stopMoustTrack(true)",
                                              "signal_changeMarkType(4)"};
        QTest::newRow("rectangle") << "rectangleBtn" << QStringList{"signal_changeMarkType(2)"};
        QTest::newRow("the text button draws lines")
            << "textBtn" << QStringList{"signal_changeMarkType(1)"};
        QTest::newRow("red") << "redPBtn" << QStringList{"signal_changeColorType(1)"};
        QTest::newRow("blue") << "bluePBtn" << QStringList{"signal_changeColorType(2)"};
        QTest::newRow("yellow") << "yellowBtn" << QStringList{"signal_changeColorType(4)"};
        QTest::newRow("peach") << "peachPBtn" << QStringList{"signal_changeColorType(5)"};
        QTest::newRow("mouse") << "MouseBtn" << QStringList{"signal_stopMark()"};
        QTest::newRow("undo") << "eraserMyPBtn" << QStringList{"signal_eraserMark(1)"};
        QTest::newRow("clear all") << "eraserallPbtn" << QStringList{"signal_eraserMark(2)"};
        QTest::newRow("clear the others'")
            << "eraserOtherPBtn" << QStringList{"signal_eraserMark(3)"};
        QTest::newRow("rubber") << "rubberPBtn" << QStringList{"signal_eraserMark(4)"};
        QTest::newRow("screenshot")
            << "screenshotsPBtn" << QStringList{"signal_screenshotsPBtn_clicked()"};
        QTest::newRow("quit") << "quitAllPBtn" << QStringList{"signal_quitAllScreen()"};
        QTest::newRow("leave") << "leavePBtn" << QStringList{"signal_leaveMeeting()"};
        QTest::newRow("stop") << "stopPBtn" << QStringList{"signal_endMeeting()"};
        QTest::newRow("invite") << "invitePBtn" << QStringList{"signal_invitePBtn_clicked()"};
        QTest::newRow("pause") << "pausePBtn" << QStringList{"signal_suspendMeeting(true)"};
        QTest::newRow("settings") << "setPBtn" << QStringList{"signal_setShow()"};
        QTest::newRow("mute all") << "muteAllPBtn" << QStringList{"signal_muteAllTerminal(true)"};
    }

    // Only signals the bar's own class declares are logged, so the inner palette's and toolbar's
    // emissions do not appear in the list.
    void barTurnsButtonsIntoCodes()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, emitted);
        MeetingShareWlg bar(nullptr, DovSingletonManage::instance()->services());
        SignalLog log(&bar);
        click(bar, button);
        QCOMPARE(log.lines(), emitted);
        // The rubber also hides every tool marker in the bar's palette.
        if (button == QLatin1String("rubberPBtn"))
            QCOMPARE(shown(bar, {"mouseLabel", "arrowLabel", "rectLabel", "textLabel"}),
                     QStringList());
    }

    // Folded, the pages take 526 over the toolbar's 74; unfolded 404 over 196.
    void barFoldsAndResets()
    {
        MeetingShareWlg bar(nullptr, DovSingletonManage::instance()->services());
        QCOMPARE(bar.objectName(), QStringLiteral("MeetingShareWld"));
        QCOMPARE(bar.size(), QSize(254, 638));
        auto* stack = bar.findChild<QStackedWidget*>();
        auto* attendees = bar.findChild<MeetingShareAttendeeWdg*>();
        auto* list = attendees->findChild<QListWidget*>();
        // Unfolded, 404 plus the toolbar's 196 is 600; folded, 526 plus 74 is also 600. The pages
        // gain exactly the 122 the toolbar gives up.
        QCOMPARE(stack->height(), 404);
        click(bar, QStringLiteral("stretchPBtn"));
        QCOMPARE(stack->height(), 526);
        QCOMPARE(attendees->height(), 526);
        QCOMPARE(bar.findChild<MeetingShareMarkWidget*>()->height(), 526);
        // In both states the attendee list is 48 shorter than its page: 526 to 478 and 404 to 356.
        QCOMPARE(list->size(), QSize(242, 478));
        click(bar, QStringLiteral("pushPBtn"));
        QCOMPARE(stack->height(), 404);
        QCOMPARE(list->size(), QSize(242, 356));

        // Page, mute, fold and tool are all changed first, so reset has each of them to undo.
        click(bar, QStringLiteral("attendeePBtn"));
        QCOMPARE(stack->currentWidget(), attendees);
        click(bar, QStringLiteral("mutePBtn"));
        click(bar, QStringLiteral("stretchPBtn"));
        click(bar, QStringLiteral("arrowBtn"));
        // reset(true) returns to the first page, unfolded, with the mark label and the mouse tool,
        // but keeps the muted buttons. reset(false) also brings back mute.
        bar.reset(true);
        QCOMPARE(stack->currentIndex(), 0);
        QCOMPARE(shown(bar, {"stretchPBtn", "pushPBtn", "markLabel", "attendLabel"}),
                 (QStringList{"stretchPBtn", "markLabel"}));
        QCOMPARE(shown(bar, {"mutePBtn", "muteRmovePBtn"}), QStringList{"muteRmovePBtn"});
        QCOMPARE(shown(bar, {"mouseLabel", "arrowLabel"}), QStringList{"mouseLabel"});
        bar.reset(false);
        QCOMPARE(shown(bar, {"mutePBtn", "muteRmovePBtn"}), QStringList{"mutePBtn"});
    }

    // markMode codes map to markers: 1 shows the text marker, 2 the rectangle and 4 the arrow,
    // while 0 and 3 fall back to the mouse.
    void barSelectsTools_data()
    {
        QTest::addColumn<int>("markMode");
        QTest::addColumn<QString>("marker");
        QTest::newRow("none") << 0 << "mouseLabel";
        QTest::newRow("line") << 1 << "textLabel";
        QTest::newRow("rectangle") << 2 << "rectLabel";
        QTest::newRow("text") << 3 << "mouseLabel";
        QTest::newRow("arrow") << 4 << "arrowLabel";
    }

    void barSelectsTools()
    {
        QFETCH(int, markMode);
        QFETCH(QString, marker);
        MeetingShareWlg bar(nullptr, DovSingletonManage::instance()->services());
        // The rectangle is picked first, so every row, including those expecting the mouse marker,
        // must change the marker away from the rectangle.
        click(bar, QStringLiteral("rectangleBtn"));
        bar.selectTool(markMode);
        QCOMPARE(shown(bar, {"mouseLabel", "arrowLabel", "rectLabel", "textLabel"}),
                 QStringList{marker});
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs the private slots in order, with
// each data function feeding its test. The moc include is needed because both Q_OBJECT classes
// live in this file.
QTEST_MAIN(tst_MeetingShareParts)
#include "tst_MeetingShareParts.moc"
