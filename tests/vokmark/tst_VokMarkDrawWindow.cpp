/*
 * Tests VokMarkDrawWindow by sending it synthetic mouse events. A drag draws a line, a rectangle
 * or an arrow, and signal_markOperatorInfo reports the operation, the item, and the start and end
 * points. init gives each test a fresh 800 by 600 window already drawing with a red pen and a
 * yellow brush, and cleanup destroys it. TrackedLine counts its own deletions, so the tests can
 * check that undo, the eraser, clearing and reset delete each added mark exactly once. The last
 * tests check that the drawing widget paints the marks, that no top-level widget outlives the
 * window, and that the mark item widgets paint themselves.
 */
#include "VokMark.h"
#include "VokMarkDrawWidget.h"
#include "VokMarkDrawWindow.h"
#include "VokMarkLineItem.h"
#include "VokMarkRectItem.h"
#include "VokMarktTextItem.h"

#include <QApplication>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QMouseEvent>
#include <QtTest>

#include <memory>

namespace {

// A line mark that counts its destructions.
class TrackedLine : public QGraphicsLineItem
{
public:
    TrackedLine(const QLineF& line, int* deaths)
        : QGraphicsLineItem(line)
        , m_deaths(deaths)
    {
    }
    ~TrackedLine() override { ++*m_deaths; }

private:
    // A counter owned by the test; each destruction adds one to it.
    int* m_deaths;
};

// Positions are given in global coordinates and mapped to the widget. A move names no button that
// caused it but holds the left button, and a release holds no buttons. sendEvent delivers the
// event before returning.
void send(QWidget* widget, QEvent::Type type, const QPoint& global)
{
    QMouseEvent event(type, widget->mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                         : Qt::MouseButtons(Qt::LeftButton),
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// One press, a move to the midpoint, a move to the end and a release: a drag from (10, 20) to
// (200, 300) passes through (105, 160).
void drag(QWidget* widget, const QPoint& from, const QPoint& to)
{
    send(widget, QEvent::MouseButtonPress, from);
    send(widget, QEvent::MouseMove, (from + to) / 2);
    send(widget, QEvent::MouseMove, to);
    send(widget, QEvent::MouseButtonRelease, to);
}

} // namespace

class tst_VokMarkDrawWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<VokMarkDrawWindow> m_window;
    QGraphicsScene* scene() const { return m_window->drawWidget()->scene(); }

    // Draws one mark of the given type and returns it. Returns nullptr when the drag did not
    // report exactly one operation; argument 1 of the signal is the item.
    QGraphicsItem* drawOne(VokMarkDrawWindow::eItemType type, const QPoint& from, const QPoint& to)
    {
        QSignalSpy drawn(m_window.get(), &VokMarkDrawWindow::signal_markOperatorInfo);
        m_window->setCurrentItemType(type);
        drag(m_window.get(), from, to);
        if (drawn.count() != 1)
            return nullptr;
        return drawn.first().at(1).value<QGraphicsItem*>();
    }

private slots:
    void initTestCase()
    {
        // Registering these metatypes lets QSignalSpy store the enum and item-pointer arguments,
        // so the tests can read them back with value().
        qRegisterMetaType<VokMarkDrawWindow::eOperatorType>();
        qRegisterMetaType<QGraphicsItem*>();
    }

    void init()
    {
        m_window = std::make_unique<VokMarkDrawWindow>();
        m_window->setGeometry(0, 0, 800, 600);
        // Each window starts drawing with a 3-pixel red pen and a yellow brush; the tests then
        // pick the shape with setCurrentItemType.
        m_window->startDraw(VokMarkDrawWindow::LineItem, QPen(Qt::red, 3), QBrush(Qt::yellow));
    }

    void cleanup() { m_window.reset(); }

    void drawsTheChosenShape_data()
    {
        // type is the eItemType value as an int: 1 draws a line, 2 a rectangle and 4 an arrow.
        QTest::addColumn<int>("type");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("line") << 1 << QPoint(10, 20) << QPoint(200, 300);
        // Dragged from (300, 300) to (100, 200), the rectangle is at (300, 300) with width -200
        // and height -100; it is not normalized.
        QTest::newRow("rectangle dragged up-left keeps its sign")
            << 2 << QPoint(300, 300) << QPoint(100, 200);
        QTest::newRow("arrow") << 4 << QPoint(0, 0) << QPoint(100, 0);
    }

    void drawsTheChosenShape()
    {
        QFETCH(int, type);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QSignalSpy info(m_window.get(), &VokMarkDrawWindow::signal_markOperatorInfo);
        m_window->setCurrentItemType(VokMarkDrawWindow::eItemType(type));
        drag(m_window.get(), from, to);

        QCOMPARE(info.count(), 1);
        QCOMPARE(info.first().at(0).value<VokMarkDrawWindow::eOperatorType>(),
                 VokMarkDrawWindow::MarkDrawn);
        auto* item = info.first().at(1).value<QGraphicsItem*>();
        QCOMPARE(info.first().at(2).toPointF(), QPointF(from));
        QCOMPARE(info.first().at(3).toPointF(), QPointF(to));
        // data(0) holds the mark's number, which is 0 for the first mark of a fresh window.
        QCOMPARE(item->data(0).toInt(), 0);
        // The previews are gone: the scene holds the finished mark only.
        QCOMPARE(scene()->items(), QList<QGraphicsItem*>{item});
        if (type == 1)
            QCOMPARE(qgraphicsitem_cast<QGraphicsLineItem*>(item)->line(), QLineF(from, to));
        else if (type == 2)
            QCOMPARE(qgraphicsitem_cast<QGraphicsRectItem*>(item)->rect(),
                     QRectF(from.x(), from.y(), to.x() - from.x(), to.y() - from.y()));
        else
            QCOMPARE(qgraphicsitem_cast<QGraphicsPolygonItem*>(item)->polygon(),
                     QPolygonF({{100, 0}, {85, 7}, {85, 2}, {0, 0}, {85, -2}, {85, -7}, {100, 0}}));
    }

    void unknownTypeDrawsNothingButCounts()
    {
        QSignalSpy info(m_window.get(), &VokMarkDrawWindow::signal_markOperatorInfo);
        m_window->setCurrentItemType(VokMarkDrawWindow::NoItem);
        drag(m_window.get(), QPoint(10, 10), QPoint(50, 50));
        // A drag with no shape type reports nothing and adds nothing to the scene. Yet the next
        // mark is numbered 1, so the number advanced on the empty drag.
        QCOMPARE(info.count(), 0);
        QVERIFY(scene()->items().isEmpty());
        QCOMPARE(drawOne(VokMarkDrawWindow::LineItem, QPoint(1, 1), QPoint(9, 9))->data(0).toInt(),
                 1);
    }

    void undoTakesTheOwnLastMark()
    {
        QSignalSpy info(m_window.get(), &VokMarkDrawWindow::signal_markOperatorInfo);
        // With no own mark yet, undo still reports once, with a null item.
        m_window->cancelMyItem();
        QCOMPARE(info.takeFirst().at(1).value<QGraphicsItem*>(), nullptr);

        QGraphicsItem* first = drawOne(VokMarkDrawWindow::LineItem, QPoint(10, 10),
                                       QPoint(100, 10));
        QGraphicsItem* second = drawOne(VokMarkDrawWindow::RectItem, QPoint(20, 20),
                                        QPoint(60, 60));
        // Marks drawn after setItemType(false) are not own marks, so undo skips this line and
        // takes the rectangle.
        m_window->setItemType(false);
        drawOne(VokMarkDrawWindow::LineItem, QPoint(30, 300), QPoint(300, 300)); // someone else's
        info.clear();

        m_window->cancelMyItem();
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.first().at(0).value<VokMarkDrawWindow::eOperatorType>(),
                 VokMarkDrawWindow::OwnMarkUndone);
        QCOMPARE(info.first().at(1).value<QGraphicsItem*>(), second);
        QCOMPARE(info.first().at(2).toPointF(), QPointF(20, 20));
        QCOMPARE(info.first().at(3).toPointF(), QPointF(60, 60));
        // The first line and the other's line remain.
        QCOMPARE(scene()->items().size(), 2);
        QVERIFY(scene()->items().contains(first));
    }

    void clearOthersKeepsOwnMarksAndTexts()
    {
        int deaths = 0;
        QGraphicsItem* own = drawOne(VokMarkDrawWindow::LineItem, QPoint(10, 10), QPoint(100, 10));
        // clearOtherItems deletes the tracked line, while the text item added the same way and the
        // own drawn mark stay.
        m_window->addDrawItem(new TrackedLine(QLineF(0, 50, 100, 50), &deaths));
        auto* text = new QGraphicsTextItem(QStringLiteral("note"));
        m_window->addDrawItem(text);
        QSignalSpy info(m_window.get(), &VokMarkDrawWindow::signal_markOperatorInfo);
        m_window->clearOtherItems();
        QCOMPARE(deaths, 1);
        QCOMPARE(info.first().at(0).value<VokMarkDrawWindow::eOperatorType>(),
                 VokMarkDrawWindow::OthersCleared);
        QCOMPARE(scene()->items().size(), 2);
        QVERIFY(scene()->items().contains(own));
        QVERIFY(scene()->items().contains(text));
    }

    void cancelItemDeletesAnotherTerminalsMark()
    {
        int deaths = 0;
        QSignalSpy stopAdd(m_window.get(), &VokMarkDrawWindow::signal_stopAdd);
        m_window->addDrawItem(new TrackedLine(QLineF(0, 50, 100, 50), &deaths));
        m_window->addDrawItem(new TrackedLine(QLineF(0, 60, 100, 60), &deaths));
        // addDrawItem emits signal_stopAdd once for each added item.
        QCOMPARE(stopAdd.count(), 2);
        // The first cancelItem deletes one added mark. The repeated call and the call with 42
        // delete nothing more, and reset() deletes the line left over.
        m_window->cancelItem(1, nullptr);
        QCOMPARE(deaths, 1);
        m_window->cancelItem(1, nullptr);
        m_window->cancelItem(42, nullptr);
        QCOMPARE(deaths, 1);
        m_window->reset();
        QCOMPARE(deaths, 2);
    }

    // Each clearing form followed by reset(): items are deleted exactly once.
    void clearingThenResetDeletesOnce_data()
    {
        QTest::addColumn<int>("form");
        QTest::newRow("clearAllItems") << 0;
        QTest::newRow("clearScreen") << 1;
        QTest::newRow("clearOtherItems") << 2;
        QTest::newRow("hideSCreen") << 3;
    }

    void clearingThenResetDeletesOnce()
    {
        QFETCH(int, form);
        int deaths = 0;
        drawOne(VokMarkDrawWindow::LineItem, QPoint(10, 10), QPoint(100, 10));
        m_window->addDrawItem(new TrackedLine(QLineF(0, 50, 100, 50), &deaths));
        m_window->addDrawItem(new TrackedLine(QLineF(0, 70, 100, 70), &deaths));
        switch (form) {
        case 0:
            m_window->clearAllItems();
            break;
        case 1:
            m_window->clearScreen();
            break;
        case 2:
            m_window->clearOtherItems();
            break;
        default:
            m_window->hideSCreen();
            break;
        }
        // Each form deletes both tracked lines. reset() afterwards must not delete them again, and
        // the numbering of new marks starts again at 0.
        QCOMPARE(deaths, 2);
        m_window->reset();
        QCOMPARE(deaths, 2);
        QCOMPARE(drawOne(VokMarkDrawWindow::LineItem, QPoint(1, 1), QPoint(9, 9))->data(0).toInt(),
                 0);
    }

    void eraser_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("erased");
        // A click one pixel below the line at y = 100 hits it; one 50 pixels below misses.
        QTest::newRow("hit") << QPoint(50, 101) << 1;
        QTest::newRow("miss") << QPoint(50, 150) << 0;
    }

    void eraser()
    {
        QFETCH(QPoint, at);
        QFETCH(int, erased);
        QGraphicsItem* line = drawOne(VokMarkDrawWindow::LineItem, QPoint(10, 100),
                                      QPoint(200, 100));
        QVERIFY(line);
        m_window->rubberItems(true);
        QSignalSpy info(m_window.get(), &VokMarkDrawWindow::signal_markOperatorInfo);
        send(m_window.get(), QEvent::MouseButtonPress, at);
        send(m_window.get(), QEvent::MouseButtonRelease, at);
        QCOMPARE(info.count(), erased);
        QCOMPARE(scene()->items().size(), 1 - erased);
        // The erased mark is no longer the own last mark.
        info.clear();
        m_window->cancelMyItem();
        // After a miss, undo still finds the line and reports it; after a hit, it reports a null
        // item.
        QCOMPARE(info.first().at(1).value<QGraphicsItem*>() == nullptr, erased == 1);
    }

    void eraserOnTheDrawingWidget()
    {
        drawOne(VokMarkDrawWindow::LineItem, QPoint(10, 100), QPoint(200, 100));
        m_window->rubberItems(true);
        QSignalSpy info(m_window.get(), &VokMarkDrawWindow::signal_markOperatorInfo);
        // A press on the drawing widget erases just as a press on the window does. A second press
        // at the same spot finds nothing and reports a null item.
        send(m_window->drawWidget(), QEvent::MouseButtonPress, QPoint(100, 100));
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.first().at(0).value<VokMarkDrawWindow::eOperatorType>(),
                 VokMarkDrawWindow::MarkErased);
        send(m_window->drawWidget(), QEvent::MouseButtonPress, QPoint(100, 100));
        QCOMPARE(info.count(), 2);
        QCOMPARE(info.last().at(1).value<QGraphicsItem*>(), nullptr);
    }

    void drawingWidgetPaintsTheMarks()
    {
        drawOne(VokMarkDrawWindow::RectItem, QPoint(100, 100), QPoint(200, 200));
        VokMarkDrawWidget* widget = m_window->drawWidget();
        QCOMPARE(widget->windowTitle(), QStringLiteral("VokMarkDrawWidget"));
        const QImage image = widget->grab().toImage();
        // Inside the rectangle the yellow brush shows; far outside it the widget's pixels are
        // fully transparent.
        QCOMPARE(image.pixelColor(150, 150), QColor(Qt::yellow));
        QCOMPARE(image.pixelColor(400, 400).alpha(), 0);
    }

    void noWindowLeftAfterTheWindowIsDestroyed()
    {
        drawOne(VokMarkDrawWindow::ArrowItem, QPoint(10, 10), QPoint(200, 200));
        m_window.reset();
        // Objects given to deleteLater are deleted only when their DeferredDelete events are
        // processed, so those events are run here before the top-level widgets are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(QApplication::topLevelWidgets(), QWidgetList());
    }

    void markItemWidgetsPaintThemselves()
    {
        Vok::VokMarkLineItem line;
        line.resize(50, 50);
        line.setPen(QPen(Qt::black, 1));
        // A 1-pixel line along y = 10 across the 50-pixel widget shows black at its middle.
        line.setPoints(QPoint(0, 10), QPoint(49, 10));
        QCOMPARE(line.grab().toImage().pixelColor(25, 10), QColor(Qt::black));

        Vok::VokMarkRectItem rect;
        rect.resize(50, 50);
        rect.setPen(QPen(Qt::black, 1));
        rect.setPoints(QPoint(0, 0), QPoint(49, 49));
        const QImage image = rect.grab().toImage();
        // The rectangle drawn to (49, 49) shows its right edge at x = 48, and x = 49 is not black.
        QCOMPARE(image.pixelColor(48, 25), QColor(Qt::black));
        QVERIFY(image.pixelColor(49, 25) != QColor(Qt::black));

        Vok::VokMarktTextItem text;
        text.setText(QStringLiteral("mark"));
        QCOMPARE(text.text(), QStringLiteral("mark"));
        // VokMark is only constructed and destroyed.
        VokMark marker;
        Q_UNUSED(marker);
    }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(tst_VokMarkDrawWindow)
#include "tst_VokMarkDrawWindow.moc"
