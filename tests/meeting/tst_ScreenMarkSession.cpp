#include "share/ScreenMarkSession.h"

#include "VokGraphicsMark.h"

#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QtTest>

namespace {

void mouse(QWidget* canvas, QEvent::Type type, const QPoint& at)
{
    QMouseEvent event(type, at, canvas->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
}

} // namespace

// The mark session on its own, without a meeting: what it puts on its canvas and how the
// palette's choices reach the strokes drawn there.
class tst_ScreenMarkSession : public QObject
{
    Q_OBJECT

private slots:
    void addedItemTakesItsShapeFromThePoints_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("items");
        QTest::newRow("arrow") << "arrow" << 1;
        QTest::newRow("line keeps its own points") << "line" << 1;
        QTest::newRow("no item") << "none" << 0;
    }

    void addedItemTakesItsShapeFromThePoints()
    {
        QFETCH(QString, kind);
        QFETCH(int, items);
        ScreenMarkSession session{DovServices()};
        const QPoint leftUp(100, 100);
        const QPoint rightDown(400, 300);
        QGraphicsItem* item = nullptr;
        if (kind == QLatin1String("arrow"))
            item = new QGraphicsPolygonItem();
        else if (kind == QLatin1String("line"))
            item = new QGraphicsLineItem(10, 20, 30, 40);
        session.addItem(leftUp, rightDown, item);

        QCOMPARE(session.canvas()->scene()->items().size(), items);
        if (auto* arrow = qgraphicsitem_cast<QGraphicsPolygonItem*>(item))
            QCOMPARE(arrow->polygon(), Vok::VokGraphicsMark::setPolygon(leftUp, rightDown));
        if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item))
            QCOMPARE(line->line(), QLineF(10, 20, 30, 40));
    }

    // A colour picked before any tool only sets the pen; the tool chosen next draws with it,
    // and codes the palette does not know keep tool and pen.
    void colourBeforeAToolDrawsNothingYet()
    {
        ScreenMarkSession session{DovServices()};
        Vok::VokGraphicsMark* canvas = session.canvas();
        QSignalSpy raised(&session, &ScreenMarkSession::signal_canvasRaised);
        session.chooseColor(2);
        QVERIFY(!canvas->isDrawing());
        QCOMPARE(raised.count(), 0);
        QCOMPARE(session.tool().itemType, -1);
        QCOMPARE(session.tool().pen.color(), QColor(Qt::blue));

        session.chooseTool(2);
        QVERIFY(canvas->isDrawing());
        QCOMPARE(raised.count(), 1);
        QCOMPARE(session.tool().mode, 2);
        session.chooseColor(9);
        session.chooseTool(7);
        QCOMPARE(session.tool().mode, 2);
        QCOMPARE(session.tool().pen.color(), QColor(Qt::blue));

        mouse(canvas, QEvent::MouseButtonPress, QPoint(20, 30));
        mouse(canvas, QEvent::MouseMove, QPoint(120, 130));
        mouse(canvas, QEvent::MouseButtonRelease, QPoint(120, 130));
        const QList<QGraphicsItem*> drawn = canvas->scene()->items();
        QCOMPARE(drawn.size(), 1);
        auto* rectangle = qgraphicsitem_cast<QGraphicsRectItem*>(drawn.first());
        QVERIFY(rectangle);
        QCOMPARE(rectangle->pen().color(), QColor(Qt::blue));
        QCOMPARE(rectangle->pen().width(), 2);
    }

    // Stepping away from the canvas closes it and drops the tool's item, but the tool stays
    // chosen (the overlay restacks by it) until marking stops.
    void leavingTheCanvasKeepsTheToolChosen()
    {
        ScreenMarkSession session{DovServices()};
        QVERIFY(!session.toolChosen());
        session.chooseTool(4);
        QVERIFY(session.canvas()->isVisible());
        session.leaveCanvas();
        QVERIFY(!session.canvas()->isVisible());
        QCOMPARE(session.tool().itemType, -1);
        QCOMPARE(session.tool().mode, 4);
        QVERIFY(session.toolChosen());
        session.stopMarking();
        QVERIFY(!session.toolChosen());
    }
};

QTEST_MAIN(tst_ScreenMarkSession)
#include "tst_ScreenMarkSession.moc"
