/*
 * Tests VokTopBarWidget as a user meets it: which buttons each flags value shows, whether the
 * style and size setters reach only the flagged buttons, what clicks do to buddy widgets, how a
 * left-button drag moves buddies, and how the colour-table and picture backgrounds paint. Buttons
 * are found by object name and clicked, and mouse input is built by sendMouse and sent straight to
 * the bar. Paint events are counted by an event filter. Each test builds its own bar, so no state
 * carries from one test to the next.
 */
#include "VokTopBarWidget.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Builds a mouse event by hand and delivers it synchronously with sendEvent, so the bar has
// handled it before the next line runs; the real cursor never moves.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button)
{
    // A release reports no buttons held, while a press or move reports the left button held
    // whatever button is passed, so a move sent with Qt::NoButton still reads as a left-button
    // drag.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease
                                         ? Qt::NoButton
                                         : Qt::MouseButtons(Qt::LeftButton);
    // The global position is mapped from the local one, so the two agree whichever one the bar
    // reads.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false lets the paint event go on to the widget, so counting never stops it
        // drawing.
        return false;
    }
};

} // namespace

class tst_VokTopBarWidget : public QObject
{
    Q_OBJECT

private:
    // Looks a button up by object name among all of the bar's descendants, not only its direct
    // children.
    static QAbstractButton* button(VokTopBarWidget& bar, const char* name)
    {
        return bar.findChild<QAbstractButton*>(QLatin1String(name));
    }

private slots:
    // The rows imply setting is 1, minimise 2, close 4 and quit 8, so 6 shows minimise and close,
    // and 15 shows all four.
    void buttonFlagsShowOnlyFlaggedButtons_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<bool>("minimise");
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("quit");

        QTest::newRow("6: minimise and close") << 6 << false << true << true << false;
        QTest::newRow("7: setting, minimise, close") << 7 << true << true << true << false;
        QTest::newRow("15: all") << 15 << true << true << true << true;
        QTest::newRow("8: quit only") << 8 << false << false << false << true;
        QTest::newRow("0: none") << 0 << false << false << false << false;
    }

    void buttonFlagsShowOnlyFlaggedButtons()
    {
        QFETCH(int, flags);
        VokTopBarWidget bar;
        bar.setButtonFlags(VokTopBarWidget::eButtonFlags(flags));
        // isVisibleTo measures against the bar, so the bar need not be shown for the answer to
        // mean something.
        QTEST(button(bar, "toolBtnSetting")->isVisibleTo(&bar), "setting");
        QTEST(button(bar, "toolBtnMinimine")->isVisibleTo(&bar), "minimise");
        QTEST(button(bar, "toolBtnClose")->isVisibleTo(&bar), "close");
        QTEST(button(bar, "quitBtn")->isVisibleTo(&bar), "quit");
    }

    // The buttons of a bar whose window is not shown yet take their style sheets when it
    // shows, not as the flags choose them.
    void flaggedButtonsOfAnUnshownBarTakeTheirStyleWithIt()
    {
        QWidget window;
        auto* bar = new VokTopBarWidget(&window);
        bar->setButtonFlags(VokTopBarWidget::eButtonFlags(15));
        // The quit button is hidden after the flags are set, yet the loop below expects it visible
        // once the window shows.
        bar->setQuitBtnHide(true);
        for (const char* name : {"toolBtnSetting", "toolBtnMinimine", "toolBtnClose", "quitBtn"})
            QVERIFY2(!button(*bar, name)->testAttribute(Qt::WA_WState_Polished), name);
        window.show();
        for (const char* name : {"toolBtnSetting", "toolBtnMinimine", "toolBtnClose", "quitBtn"}) {
            QVERIFY2(button(*bar, name)->isVisible(), name);
            QVERIFY2(button(*bar, name)->testAttribute(Qt::WA_WState_Polished), name);
        }
    }

    void buttonSettersActOnFlaggedButtonsOnly()
    {
        VokTopBarWidget bar;
        // Close and quit are flagged while setting and minimise are not, so the checks below look
        // at both groups.
        const auto flags = VokTopBarWidget::CloseButton | VokTopBarWidget::QuitButton;
        bar.setBtnStyleSheet(flags, QStringLiteral("QAbstractButton{border:1px;}"));
        bar.setButtonFixedSize(flags, QSize(40, 30));
        QCOMPARE(button(bar, "toolBtnClose")->styleSheet(),
                 QStringLiteral("QAbstractButton{border:1px;}"));
        QCOMPARE(button(bar, "quitBtn")->size(), QSize(40, 30));
        // Minimise is not flagged, so it keeps its 28 by 41 default rather than the 40 by 30 just
        // set.
        QCOMPARE(button(bar, "toolBtnMinimine")->size(), QSize(28, 41));
        // Setting keeps its default style sheet, recognised by its pressed rule, rather than the
        // one just set.
        QVERIFY(button(bar, "toolBtnSetting")
                    ->styleSheet()
                    .contains(QLatin1String("QToolButton:pressed")));
        // Setting the style sheet and size of the quit button leaves its label text unchanged.
        QCOMPARE(bar.findChild<QPushButton*>("quitBtn")->text(), QStringLiteral("注销"));
    }

    // With no buddies, each click only emits the button's signal, and emits it exactly once.
    void buttonsWithoutBuddiesOnlySignal()
    {
        VokTopBarWidget bar;
        QSignalSpy close(&bar, &VokTopBarWidget::signal_close);
        QSignalSpy minimise(&bar, &VokTopBarWidget::signal_minimine);
        QSignalSpy setting(&bar, &VokTopBarWidget::signal_setting);
        QSignalSpy quit(&bar, &VokTopBarWidget::signal_quit);
        button(bar, "toolBtnClose")->click();
        button(bar, "toolBtnMinimine")->click();
        button(bar, "toolBtnSetting")->click();
        button(bar, "quitBtn")->click();
        QCOMPARE(close.count(), 1);
        QCOMPARE(minimise.count(), 1);
        QCOMPARE(setting.count(), 1);
        QCOMPARE(quit.count(), 1);
    }

    // The same window is added twice with different flags. Close hides it only when the second
    // flag is true, so the later call decides, and signal_close is emitted in both rows.
    void closeActsOnBuddiesWhenTheLastFlagSaysSo_data()
    {
        QTest::addColumn<bool>("firstFlag");
        QTest::addColumn<bool>("secondFlag");
        QTest::newRow("second call sets the flag") << false << true;
        QTest::newRow("second call clears the flag") << true << false;
    }

    void closeActsOnBuddiesWhenTheLastFlagSaysSo()
    {
        QFETCH(bool, firstFlag);
        QFETCH(bool, secondFlag);
        QWidget window;
        // The window is shown first, so that a hide caused by close can be seen.
        window.show();
        VokTopBarWidget bar;
        bar.addBuddyWidget(&window, firstFlag);
        bar.addBuddyWidget(&window, secondFlag);
        QSignalSpy close(&bar, &VokTopBarWidget::signal_close);
        button(bar, "toolBtnClose")->click();
        QCOMPARE(window.isVisible(), !secondFlag);
        QCOMPARE(close.count(), 1);
    }

    void minimiseActsOnEveryBuddy()
    {
        QWidget first;
        QWidget second;
        first.show();
        second.show();
        VokTopBarWidget bar;
        bar.addBuddyWidget(&first, false);
        bar.addBuddyWidget(&second, false);
        button(bar, "toolBtnMinimine")->click();
        // One click minimises both buddies, not just the first.
        QVERIFY(first.isMinimized());
        QVERIFY(second.isMinimized());
    }

    // A press at (10, 10) and a move to (30, 25) make a drag of (20, 15): the window goes from
    // (100, 100) to (120, 115) and the other from (300, 200) to (320, 215). After the release, a
    // move to (50, 50) moves nothing.
    void draggingMovesBuddiesByTheDragDistance()
    {
        QWidget window;
        window.move(100, 100);
        auto* bar = new VokTopBarWidget(&window);
        QWidget other;
        other.move(300, 200);
        bar->addBuddyWidget(&window, false);
        bar->addBuddyWidget(&window, false); // listed once: moved once
        bar->addBuddyWidget(&other, false);

        sendMouse(bar, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
        sendMouse(bar, QEvent::MouseMove, QPoint(30, 25), Qt::NoButton);
        QCOMPARE(window.pos(), QPoint(120, 115));
        QCOMPARE(other.pos(), QPoint(320, 215));
        sendMouse(bar, QEvent::MouseButtonRelease, QPoint(30, 25), Qt::LeftButton);
        sendMouse(bar, QEvent::MouseMove, QPoint(50, 50), Qt::NoButton);
        QCOMPARE(window.pos(), QPoint(120, 115));
    }

    void rightButtonDoesNotDrag()
    {
        QWidget window;
        window.move(100, 100);
        VokTopBarWidget bar;
        bar.addBuddyWidget(&window, false);
        // A right-button press starts no drag, so the move that follows leaves the window at (100,
        // 100).
        sendMouse(&bar, QEvent::MouseButtonPress, QPoint(10, 10), Qt::RightButton);
        sendMouse(&bar, QEvent::MouseMove, QPoint(30, 25), Qt::NoButton);
        QCOMPARE(window.pos(), QPoint(100, 100));
    }

    void deletedBuddyIsSkipped()
    {
        VokTopBarWidget bar;
        auto gone = std::make_unique<QWidget>();
        QWidget kept;
        kept.show();
        bar.addBuddyWidget(gone.get(), true);
        bar.addBuddyWidget(&kept, true);
        // The first buddy is deleted after it was added. Drag, minimise and close must still go
        // through, and close, with its true flag, still hides the kept buddy.
        gone.reset();

        sendMouse(&bar, QEvent::MouseButtonPress, QPoint(0, 0), Qt::LeftButton);
        sendMouse(&bar, QEvent::MouseMove, QPoint(5, 0), Qt::NoButton);
        button(bar, "toolBtnMinimine")->click();
        button(bar, "toolBtnClose")->click();
        QVERIFY(!kept.isVisible());
    }

    void colourBandsFromTheTop_data()
    {
        QTest::addColumn<VokTopBarWidget::ColorTable>("table");
        QTest::addColumn<int>("y");
        QTest::addColumn<QColor>("colour");

        // Each entry pairs a number with a colour, applied in order from the top: y 5 is red, y 15
        // is green, and y 90 of the 91-pixel bar falls in the last band, which reaches past the
        // bottom and is blue.
        const VokTopBarWidget::ColorTable bands{{10, Qt::red}, {20, Qt::green}, {200, Qt::blue}};
        QTest::newRow("first band") << bands << 5 << QColor(Qt::red);
        QTest::newRow("second band") << bands << 15 << QColor(Qt::green);
        QTest::newRow("last band cut at the bottom") << bands << 90 << QColor(Qt::blue);
        // With a single red entry, rows past it are left unpainted and read as transparent.
        QTest::newRow("short table leaves the rest")
            << VokTopBarWidget::ColorTable{{10, Qt::red}} << 50 << QColor(Qt::transparent);
    }

    void colourBandsFromTheTop()
    {
        QFETCH(VokTopBarWidget::ColorTable, table);
        QFETCH(int, y);
        QFETCH(QColor, colour);
        VokTopBarWidget bar;
        // A translucent background makes unpainted pixels grab as transparent rather than as a
        // default fill.
        bar.setAttribute(Qt::WA_TranslucentBackground);
        bar.resize(200, 91);
        bar.setBackgroundMode(VokTopBarWidget::ColorTableBackground);
        bar.setColorTable(table);
        const QImage image = bar.grab().toImage();
        // Compares the full ARGB value of the pixel 5 in from the left at the row's y.
        QCOMPARE(image.pixelColor(5, y).rgba(), colour.rgba());
    }

    void sameColourTableDoesNotRepaint()
    {
        VokTopBarWidget bar;
        bar.setBackgroundMode(VokTopBarWidget::ColorTableBackground);
        const VokTopBarWidget::ColorTable table{{10, Qt::red}, {20, Qt::green}};
        bar.setColorTable(table);
        bar.show();
        // Waiting for exposure lets the first paints finish before the counter is installed.
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        PaintCounter counter;
        bar.installEventFilter(&counter);

        bar.setColorTable(table);
        // Flushing pending events gives any update its chance to paint; none should come, because
        // the table is unchanged.
        QCoreApplication::processEvents();
        QCOMPARE(counter.count, 0);
        bar.setColorTable({{10, Qt::red}, {20, Qt::blue}});
        // A table with one colour changed does schedule a paint, which QTRY_VERIFY polls for.
        QTRY_VERIFY(counter.count > 0);
    }

    void defaultBackgroundIsThePicture()
    {
        VokTopBarWidget bar;
        bar.setAttribute(Qt::WA_TranslucentBackground);
        bar.resize(300, 60);
        const QImage image = bar.grab().toImage();
        // With no background set, the top rows come out fully opaque from the default picture.
        QCOMPARE(image.pixelColor(150, 2).alpha(), 255);

        // A null pixmap leaves the same pixel fully transparent, so nothing else fills the
        // background.
        bar.setBackgroundPixmap(QPixmap());
        QCOMPARE(bar.grab().toImage().pixelColor(150, 2).alpha(), 0);
    }
};

// QTEST_MAIN creates the application the widgets need and runs every private slot. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_VokTopBarWidget)
#include "tst_VokTopBarWidget.moc"
