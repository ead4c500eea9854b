/*
 * Tests VokGraphicsMark, an overlay widget that draws marks into a QGraphicsScene and keeps a
 * separate view window in step with it. Each test drives the overlay with synthetic mouse events
 * from send and drag, then checks what the overlay emitted through QSignalSpy or a connected
 * lambda, which items remain in the scene, and how the overlay and view windows are shown, placed,
 * masked and painted. TrackedItem carries a group in data key 1 and an id in data key 0, and
 * counts its destructions in the fixture's m_deaths. init builds a fresh 800 x 600 overlay for
 * each test, and cleanup destroys it.
 */
#include "VokGraphicsArrowItem.h"
#include "VokGraphicsLineItem.h"
#include "VokGraphicsMark.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QtTest>

#include <memory>

using Vok::VokGraphicsMark;

namespace {

// A line mark that counts its destructions.
class TrackedItem : public QGraphicsLineItem
{
public:
    // Stores group and id in the same data keys the overlay's group removals read, so
    // removeItemByGroup and removeOneItemByGroup can match these items.
    TrackedItem(const QLineF& line, int group, int id, int* deaths)
        : QGraphicsLineItem(line)
        , m_deaths(deaths)
    {
        setPen(QPen(Qt::blue, 4));
        setData(1, group);
        setData(0, id);
    }
    ~TrackedItem() override { ++*m_deaths; }

private:
    // Counter owned by the fixture, not by the item; it must outlive every item that points at it.
    int* m_deaths;
};

// The pressed button rides on press and release; a move reports NoButton as its own button but
// still lists the button as held, which is how the overlay sees a drag. A release holds nothing.
void send(QWidget* widget, QEvent::Type type, const QPoint& pos,
          Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                     : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, widget->mapToGlobal(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The midpoint move gives the overlay one intermediate position before the end point; for a
// zero-length drag both moves land on the start.
void drag(QWidget* widget, const QPoint& from, const QPoint& to)
{
    send(widget, QEvent::MouseButtonPress, from);
    send(widget, QEvent::MouseMove, (from + to) / 2);
    send(widget, QEvent::MouseMove, to);
    send(widget, QEvent::MouseButtonRelease, to);
}

using Polygon = QVector<QPointF>;

} // namespace

class tst_VokGraphicsMark : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<VokGraphicsMark> m_mark;
    // Items still in the scene die in cleanup(), after the test function has
    // returned, so their counter must outlive it.
    int m_deaths = 0;

private slots:
    void initTestCase()
    {
        // QSignalSpy stores signal arguments as QVariant, and value<T>() can only extract them
        // back once these types are registered.
        qRegisterMetaType<QGraphicsItem*>();
        qRegisterMetaType<VokGraphicsMark::eOperatorType>();
        qRegisterMetaType<VokGraphicsMark::eErrorType>();
    }

    void init()
    {
        m_deaths = 0;
        m_mark = std::make_unique<VokGraphicsMark>();
        m_mark->setGeometry(0, 0, 800, 600);
    }

    void cleanup() { m_mark.reset(); }

    void arrowOutline_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<Polygon>("outline");

        // Tip at (100,0), barbs 15 back at y = ±7, shaft corners at y = ±2 tapering to the start
        // (0,0), then the tip again to close the outline.
        QTest::newRow("rightward")
            << QPoint(0, 0) << QPoint(100, 0)
            << Polygon{{100, 0}, {85, 7}, {85, 2}, {0, 0}, {85, -2}, {85, -7}, {100, 0}};
        // The diagonal case rounds to whole points: barbs at (85,95) and (95,85), shaft corners at
        // (88,92) and (92,88).
        QTest::newRow("down-right")
            << QPoint(0, 0) << QPoint(100, 100)
            << Polygon{{100, 100}, {85, 95}, {88, 92}, {0, 0}, {92, 88}, {95, 85}, {100, 100}};
        // The mirror image of the down-right row through the origin, so only the direction of the
        // drag decides the head's side.
        QTest::newRow("up-left") << QPoint(0, 0) << QPoint(-100, -100)
                                 << Polygon{{-100, -100}, {-85, -95}, {-88, -92},  {0, 0},
                                            {-92, -88},   {-95, -85}, {-100, -100}};
        // The rightward outline moved by (50,20): the shape depends only on the offset from start
        // to end.
        QTest::newRow("shifted start")
            << QPoint(50, 20) << QPoint(150, 20)
            << Polygon{{150, 20}, {135, 27}, {135, 22}, {50, 20}, {135, 18}, {135, 13}, {150, 20}};
    }

    void arrowOutline()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(Polygon, outline);
        // setPolygon is static, so the outline is checked here without any widget or scene.
        QCOMPARE(VokGraphicsMark::setPolygon(from, to), QPolygonF(outline));
    }

    // The type column holds QGraphicsItem::type() values: 3 is QGraphicsRectItem, 5 is
    // QGraphicsPolygonItem and 6 is QGraphicsLineItem.
    void drawnGeometry_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");

        // Dragging from (400,300) to (250,200) must still give the normalised rect
        // (250,200,150,100).
        QTest::newRow("rectangle, dragged up-left") << 3 << QPoint(400, 300) << QPoint(250, 200);
        QTest::newRow("rectangle, dragged down-right") << 3 << QPoint(10, 20) << QPoint(790, 590);
        QTest::newRow("line") << 6 << QPoint(10, 20) << QPoint(300, 400);
        QTest::newRow("zero-length line") << 6 << QPoint(50, 50) << QPoint(50, 50);
        QTest::newRow("arrow") << 5 << QPoint(100, 100) << QPoint(200, 100);
    }

    void drawnGeometry()
    {
        QFETCH(int, type);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QSignalSpy finished(m_mark.get(), &VokGraphicsMark::signal_itemOperateFinished);
        QPen pen(Qt::green, 6);
        m_mark->setItemPen(pen);
        m_mark->startDraw(true, type);
        drag(m_mark.get(), from, to);

        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).value<VokGraphicsMark::eOperatorType>(),
                 VokGraphicsMark::ItemDrawn);
        auto* item = finished.first().at(1).value<QGraphicsItem*>();
        QVERIFY(item);
        // startDraw's number must come back as the finished item's type().
        QCOMPARE(item->type(), type);
        QCOMPARE(m_mark->scene()->items(), QList<QGraphicsItem*>{item});
        // Once an item is reported finished, the overlay no longer holds it as the item being
        // drawn.
        QVERIFY(!m_mark->currentItem());
        switch (type) {
        case 3: {
            auto* rect = qgraphicsitem_cast<QGraphicsRectItem*>(item);
            QCOMPARE(rect->rect(), QRectF(qMin(from.x(), to.x()), qMin(from.y(), to.y()),
                                          qAbs(to.x() - from.x()), qAbs(to.y() - from.y())));
            QCOMPARE(rect->pen(), pen);
            QCOMPARE(rect->brush().style(), Qt::NoBrush);
            break;
        }
        case 5: {
            QVERIFY(dynamic_cast<VokGraphicsArrowItem*>(item));
            auto* arrow = qgraphicsitem_cast<QGraphicsPolygonItem*>(item);
            QCOMPARE(arrow->polygon(), VokGraphicsMark::setPolygon(from, to));
            // An arrow is filled solid in the pen's colour, whereas the rectangle checked above
            // stays unfilled.
            QCOMPARE(arrow->brush(), QBrush(Qt::green, Qt::SolidPattern));
            break;
        }
        default: {
            QVERIFY(dynamic_cast<VokGraphicsLineItem*>(item));
            QCOMPARE(qgraphicsitem_cast<QGraphicsLineItem*>(item)->line(), QLineF(from, to));
            break;
        }
        }
    }

    void releaseWithNothingDrawnEmitsNothing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("drawing");
        QTest::addColumn<int>("button");
        // Each row blocks drawing in a different way: item type 1, drawing switched off, or the
        // right button. In every row the full press, move and release sequence must leave no item
        // and no signal.
        QTest::newRow("initial type 1 draws nothing") << 1 << true << int(Qt::LeftButton);
        QTest::newRow("not drawing") << 6 << false << int(Qt::LeftButton);
        QTest::newRow("right button") << 6 << true << int(Qt::RightButton);
    }

    void releaseWithNothingDrawnEmitsNothing()
    {
        QFETCH(int, type);
        QFETCH(bool, drawing);
        QFETCH(int, button);
        QSignalSpy finished(m_mark.get(), &VokGraphicsMark::signal_itemOperateFinished);
        m_mark->startDraw(drawing, type);
        send(m_mark.get(), QEvent::MouseButtonPress, QPoint(10, 10), Qt::MouseButton(button));
        send(m_mark.get(), QEvent::MouseMove, QPoint(50, 50), Qt::MouseButton(button));
        send(m_mark.get(), QEvent::MouseButtonRelease, QPoint(50, 50), Qt::MouseButton(button));
        QCOMPARE(finished.count(), 0);
        QVERIFY(m_mark->scene()->items().isEmpty());
    }

    void changingTheKindMidwayReportsAnError()
    {
        QSignalSpy error(m_mark.get(), &VokGraphicsMark::signal_error);
        m_mark->startDraw(true, 6);
        send(m_mark.get(), QEvent::MouseButtonPress, QPoint(10, 10));
        // The press alone has already created the line, at zero length from (10,10) to (10,10).
        QGraphicsItem* line = m_mark->currentItem();
        QVERIFY(line);
        m_mark->setCurrentItemType(3);
        send(m_mark.get(), QEvent::MouseMove, QPoint(80, 80));
        QCOMPARE(error.count(), 1);
        QCOMPARE(error.first().at(0).value<VokGraphicsMark::eErrorType>(),
                 VokGraphicsMark::WrongItemKind);
        // The error leaves the line as the press created it: the move to (80,80) is not applied to
        // an item of the wrong kind.
        QCOMPARE(qgraphicsitem_cast<QGraphicsLineItem*>(line)->line(), QLineF(10, 10, 10, 10));
    }

    void eraser_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("erased"); // number of items hit

        // With the 4-pixel pen, the horizontal line covers y from 98 to 102, so y = 104 is two
        // pixels past its edge and still counts as a hit.
        QTest::newRow("on the line") << QPoint(150, 101) << 1;
        QTest::newRow("two pixels beside the line still hits") << QPoint(150, 104) << 1;
        QTest::newRow("beside every item") << QPoint(150, 150) << 0;
        // (300,100) lies on the horizontal line's end and on the vertical line, so one release
        // erases both.
        QTest::newRow("where the line crosses the other") << QPoint(300, 100) << 2;
    }

    void eraser()
    {
        QFETCH(QPoint, at);
        QFETCH(int, erased);
        int& deaths = m_deaths;
        m_mark->addItem(new TrackedItem(QLineF(100, 100, 300, 100), 0, 1, &deaths));
        m_mark->addItem(new TrackedItem(QLineF(300, 50, 300, 250), 0, 2, &deaths));
        m_mark->startDraw(true, 6);
        m_mark->rubberItems(true);

        QList<int> idsSeen;
        int deathsAtSignal = -1;
        // The lambda runs during the release, so it sees each item at the moment it is reported:
        // already out of the scene, not yet deleted.
        connect(m_mark.get(), &VokGraphicsMark::signal_itemOperateFinished, this,
                [&](VokGraphicsMark::eOperatorType type, QGraphicsItem* item) {
                    QCOMPARE(type, VokGraphicsMark::ItemErased);
                    idsSeen << item->data(0).toInt(); // still alive while the signal runs
                    deathsAtSignal = deaths;
                    QVERIFY(!item->scene());
                });
        // Erasing acts on the release alone; no press comes first.
        send(m_mark.get(), QEvent::MouseButtonRelease, at);
        QCOMPARE(idsSeen.size(), erased);
        QCOMPARE(deaths, erased);
        QCOMPARE(m_mark->scene()->items().size(), 2 - erased);
        if (erased)
            QCOMPARE(deathsAtSignal, erased - 1);
    }

    void eraserOverAnEmptySceneReportsNull()
    {
        QSignalSpy finished(m_mark.get(), &VokGraphicsMark::signal_itemOperateFinished);
        // The eraser shows the overlay even though startDraw was never called.
        m_mark->rubberItems(true);
        QVERIFY(m_mark->isVisible());
        send(m_mark.get(), QEvent::MouseButtonRelease, QPoint(10, 10));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).value<VokGraphicsMark::eOperatorType>(),
                 VokGraphicsMark::ItemErased);
        // An eraser release that hits nothing is still reported, with a null item.
        QCOMPARE(finished.first().at(1).value<QGraphicsItem*>(), nullptr);
    }

    void eraserModeDrawsNothing()
    {
        QSignalSpy finished(m_mark.get(), &VokGraphicsMark::signal_itemOperateFinished);
        m_mark->startDraw(true, 6);
        m_mark->rubberItems(true);
        send(m_mark.get(), QEvent::MouseButtonPress, QPoint(10, 10));
        send(m_mark.get(), QEvent::MouseMove, QPoint(40, 40));
        // In eraser mode press and move create no item; the count of 1 below shows they emitted
        // nothing either.
        QVERIFY(m_mark->scene()->items().isEmpty());
        m_mark->rubberItems(false);
        drag(m_mark.get(), QPoint(10, 10), QPoint(40, 40));
        QCOMPARE(m_mark->scene()->items().size(), 1);
        QCOMPARE(finished.count(), 1);
    }

    void removalByGroupAndId()
    {
        int& deaths = m_deaths;
        auto* first = new TrackedItem(QLineF(0, 0, 10, 10), 1, 7, &deaths);
        auto* twin = new TrackedItem(QLineF(0, 0, 20, 20), 1, 7, &deaths);
        auto* other = new TrackedItem(QLineF(0, 0, 30, 30), 1, 8, &deaths);
        // first and twin share group 1 and id 7, other has id 8, and own has id 7 but group 0, so
        // only group decides which items ReceivedGroup reaches.
        auto* own = new TrackedItem(QLineF(0, 0, 40, 40), 0, 7, &deaths);
        for (QGraphicsItem* item : QList<QGraphicsItem*>{first, twin, other, own})
            m_mark->addItem(item);
        m_mark->addItem(new QGraphicsRectItem(0, 0, 5, 5)); // no group at all

        // With a duplicate id only one match is removed: one death, and 4 of the 5 items remain.
        m_mark->removeOneItemByGroup(VokGraphicsMark::ReceivedGroup, 7);
        QCOMPARE(deaths, 1);
        QCOMPARE(m_mark->scene()->items().size(), 4);
        // An id that matches nothing removes nothing and is not an error.
        m_mark->removeOneItemByGroup(VokGraphicsMark::ReceivedGroup, 99);
        QCOMPARE(deaths, 1);

        // Removes the two group-1 items still present, leaving own and the rect that has no group.
        m_mark->removeItemByGroup(VokGraphicsMark::ReceivedGroup);
        QCOMPARE(deaths, 3);
        const QList<QGraphicsItem*> left = m_mark->scene()->items();
        QCOMPARE(left.size(), 2);
        QVERIFY(left.contains(own));
    }

    void groupTwoKeepsOnlyTheItemBeingDrawn()
    {
        int& deaths = m_deaths;
        m_mark->addItem(new TrackedItem(QLineF(0, 0, 10, 10), 1, 1, &deaths));
        m_mark->addItem(new TrackedItem(QLineF(0, 0, 20, 20), 0, 2, &deaths));
        m_mark->startDraw(true, 6);
        send(m_mark.get(), QEvent::MouseButtonPress, QPoint(100, 100));
        QGraphicsItem* drawing = m_mark->currentItem();
        // Deletes both stored items whatever their group, but keeps the item still under the
        // mouse.
        m_mark->removeItemByGroup(VokGraphicsMark::AllButCurrent);
        QCOMPARE(deaths, 2);
        QCOMPARE(m_mark->scene()->items(), QList<QGraphicsItem*>{drawing});

        // The item being drawn can still be finished.
        QSignalSpy finished(m_mark.get(), &VokGraphicsMark::signal_itemOperateFinished);
        send(m_mark.get(), QEvent::MouseButtonRelease, QPoint(120, 100));
        QCOMPARE(finished.count(), 1);
    }

    void removingTheItemBeingDrawnForgetsIt()
    {
        m_mark->startDraw(true, 6);
        send(m_mark.get(), QEvent::MouseButtonPress, QPoint(100, 100));
        QGraphicsItem* drawing = m_mark->currentItem();
        // Gives the item under construction group 0 and id 5 so that the OwnGroup removal below
        // matches it.
        drawing->setData(1, 0);
        drawing->setData(0, 5);
        m_mark->removeOneItemByGroup(VokGraphicsMark::OwnGroup, 5);
        // The overlay forgets its current item when that item is removed, so the later move and
        // release neither touch the deleted item nor report it.
        QVERIFY(!m_mark->currentItem());
        QSignalSpy finished(m_mark.get(), &VokGraphicsMark::signal_itemOperateFinished);
        send(m_mark.get(), QEvent::MouseMove, QPoint(130, 100));
        send(m_mark.get(), QEvent::MouseButtonRelease, QPoint(130, 100));
        QCOMPARE(finished.count(), 0);
    }

    void viewFollowsTheOverlay()
    {
        QWidget* view = m_mark->view();
        m_mark->startDraw(true, 6);
        QVERIFY(m_mark->isVisible());
        QVERIFY(view->isVisible());
        // The view sits at the overlay's global origin with the same size, and the scene rect
        // follows the overlay's size.
        QCOMPARE(view->geometry(), QRect(m_mark->mapToGlobal(QPoint(0, 0)), QSize(800, 600)));
        QCOMPARE(m_mark->scene()->sceneRect(), QRectF(0, 0, 800, 600));

        m_mark->hide();
        QVERIFY(!view->isVisible());
        m_mark->show();
        // stopMark(true) hides the drawing overlay but leaves the view showing the marks; hiding
        // the overlay directly hides both.
        m_mark->stopMark(true);
        QVERIFY(!m_mark->isVisible());
        QVERIFY(view->isVisible());

        m_mark->show();
        m_mark->resize(640, 480);
        QCOMPARE(view->size(), QSize(640, 480));
        QCOMPARE(m_mark->scene()->sceneRect(), QRectF(0, 0, 640, 480));
    }

    // A window manager that maps the view puts it where its own rules say: the view goes
    // back to the surface's place, where the marks drawn on the surface lie.
    void viewPlacedElsewhereGoesBackToTheSurface()
    {
        m_mark->move(5, 5);
        m_mark->startDraw(true, 6);
        QWidget* view = m_mark->view();
        QCOMPARE(view->pos(), QPoint(5, 5));
        view->move(0, 0);
        // The view returns to the overlay's position asynchronously, so the test polls; the
        // overlay is not moved to follow the view.
        QTRY_COMPARE(view->pos(), QPoint(5, 5));
        QCOMPARE(m_mark->pos(), QPoint(5, 5));
    }

    void modeChangesSetWindowsAndCursors_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("overlayShown");
        QTest::addColumn<bool>("viewShown");
        QTest::addColumn<int>("overlayCursor");
        QTest::addColumn<int>("viewCursor");

        QTest::newRow("start drawing")
            << 0 << true << true << int(Qt::CrossCursor) << int(Qt::CrossCursor);
        QTest::newRow("stop, view stays")
            << 1 << false << true << int(Qt::ArrowCursor) << int(Qt::ArrowCursor);
        QTest::newRow("stop and clear")
            << 2 << false << false << int(Qt::ArrowCursor) << int(Qt::ArrowCursor);
        QTest::newRow("new item type")
            << 3 << false << true << int(Qt::CrossCursor) << int(Qt::CrossCursor);
        QTest::newRow("eraser on")
            << 4 << true << true << int(Qt::BitmapCursor) << int(Qt::BitmapCursor);
        QTest::newRow("eraser off")
            << 5 << true << true << int(Qt::ArrowCursor) << int(Qt::ArrowCursor);
    }

    void modeChangesSetWindowsAndCursors()
    {
        QFETCH(int, change);
        QFETCH(bool, overlayShown);
        QFETCH(bool, viewShown);
        QFETCH(int, overlayCursor);
        QFETCH(int, viewCursor);

        // The second startDraw leaves the eraser mode that rubberItems(true) entered, so every row
        // starts from plain drawing.
        m_mark->startDraw(true, 6);
        m_mark->rubberItems(true);
        m_mark->startDraw(true, 6);
        switch (change) {
        case 1:
            m_mark->stopMark(true);
            break;
        case 2:
            m_mark->stopMark(false);
            break;
        case 3:
            m_mark->setCurrentItemType(6);
            break;
        case 4:
            m_mark->rubberItems(true);
            break;
        case 5:
            m_mark->rubberItems(false);
            break;
        default:
            break;
        }
        QCOMPARE(m_mark->isVisible(), overlayShown);
        QCOMPARE(m_mark->view()->isVisible(), viewShown);
        QCOMPARE(int(m_mark->cursor().shape()), overlayCursor);
        QCOMPARE(int(m_mark->view()->cursor().shape()), viewCursor);

        // Only the eraser mode erases on release: starting to draw left it, and no
        // other change enters it.
        m_mark->addItem(new QGraphicsLineItem(0, 100, 800, 100));
        QSignalSpy finished(m_mark.get(), &VokGraphicsMark::signal_itemOperateFinished);
        // A zero-length drag on the line at y = 100 yields an erase only in eraser mode and a
        // zero-length drawn line otherwise. sendEvent reaches the overlay whether or not it is
        // shown, so the stopMark rows still report a drawn item.
        drag(m_mark.get(), QPoint(400, 100), QPoint(400, 100));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).value<VokGraphicsMark::eOperatorType>(),
                 change == 4 ? VokGraphicsMark::ItemErased : VokGraphicsMark::ItemDrawn);
    }

    void addingToAHiddenViewShowsIt()
    {
        m_mark->addItem(new QGraphicsRectItem(10, 10, 50, 50));
        // Adding an item shows the view at the overlay's 800 x 600 size even though drawing was
        // never started.
        QVERIFY(m_mark->view()->isVisible());
        QCOMPARE(m_mark->view()->size(), QSize(800, 600));
    }

    // Without a backdrop, the view's window is its marks alone: what lies beside them is
    // left to the desktop, also when there are none.
    void viewCoversOnlyItsMarksWithoutABackdrop()
    {
        QWidget* view = m_mark->view();
        m_mark->startDraw(true, 6);
        m_mark->stopMark(true);
        QVERIFY(view->isVisible());
        // A QRegion returned empty by mask() would mean the whole window is shown, so the mask
        // must be non-empty yet exclude the centre even with no marks.
        QVERIFY(!view->mask().contains(QPoint(400, 300)));
        QVERIFY(!view->mask().isEmpty());

        m_mark->addItem(new QGraphicsLineItem(100, 300, 700, 300));
        // The mask is updated after the item is added, not at once, so the test polls.
        QTRY_VERIFY(view->mask().contains(QPoint(400, 300)));
        QVERIFY(!view->mask().contains(QPoint(400, 200)));
        // The mask follows the 6-pixel-wide line's outline, not its 600 x 0 bounding box widened
        // to the window.
        QVERIFY(view->mask().boundingRect().height() < 20);

        m_mark->setBackdrop([](QPainter& painter, const QRect& area) {
            painter.fillRect(QRect(QPoint(0, 0), area.size()), Qt::blue);
        });
        // With a backdrop the view drops its mask and shows the whole window; clearing the
        // backdrop brings the masking back.
        QCOMPARE(view->mask(), QRegion());
        m_mark->setBackdrop(nullptr);
        QVERIFY(!view->mask().contains(QPoint(400, 200)));
    }

    // Over a backdrop, the drawing surface and the view both show it beneath the marks.
    void backdropShowsBeneathTheMarks()
    {
        QRect painted;
        // The callback receives the overlay's global rectangle, while the painter works in local
        // coordinates from (0,0), so it fills by the area's size only.
        m_mark->setBackdrop([&painted](QPainter& painter, const QRect& area) {
            painted = area;
            painter.fillRect(QRect(QPoint(0, 0), area.size()), Qt::blue);
        });
        m_mark->startDraw(true, 6);
        m_mark->addItem(new QGraphicsLineItem(100, 300, 700, 300));
        // The scene holds only the line just added, so first() is that line.
        static_cast<QGraphicsLineItem*>(m_mark->scene()->items().first())->setPen(QPen(Qt::red, 6));
        for (QWidget* window : {static_cast<QWidget*>(m_mark.get()), m_mark->view()}) {
            const QImage picture = window->grab().toImage();
            QCOMPARE(picture.pixelColor(400, 200), QColor(Qt::blue));
            QCOMPARE(picture.pixelColor(400, 300), QColor(Qt::red));
        }
        QCOMPARE(painted, QRect(m_mark->mapToGlobal(QPoint(0, 0)), QSize(800, 600)));
    }

    // Where no compositing manager runs, the drawing surface hides the view beneath it: it
    // paints the marks over its ground itself, also without a backdrop.
    void drawingSurfacePaintsTheMarksWithoutABackdrop()
    {
        m_mark->startDraw(true, 6);
        m_mark->addItem(new QGraphicsLineItem(100, 300, 700, 300));
        static_cast<QGraphicsLineItem*>(m_mark->scene()->items().first())->setPen(QPen(Qt::red, 6));
        const QImage picture = m_mark->grab().toImage();
        QCOMPARE(picture.pixelColor(400, 300), QColor(Qt::red));
        // Without a backdrop, the overlay shows its palette's window colour beside the marks.
        QCOMPARE(picture.pixelColor(400, 200), m_mark->palette().color(QPalette::Window));
    }

    void windowFlagsAddFrameless()
    {
        m_mark->setWindowFlags(Qt::WindowStaysOnTopHint);
        // setWindowFlags keeps the requested hint and adds FramelessWindowHint; the view is made a
        // frameless Tool window.
        QVERIFY(m_mark->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(m_mark->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(m_mark->view()->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(m_mark->view()->windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    void noWindowLeftAfterTheOverlayIsDestroyed()
    {
        m_mark->startDraw(true, 5);
        drag(m_mark.get(), QPoint(10, 10), QPoint(200, 200));
        m_mark->addItem(new QGraphicsRectItem(10, 10, 50, 50));
        // Leaves an arrow half drawn so that destruction is also tested while an item is still
        // current.
        send(m_mark.get(), QEvent::MouseButtonPress, QPoint(300, 300)); // left half drawn
        QVERIFY(QApplication::topLevelWidgets().size() >= 2);
        m_mark.reset();
        // Delivers pending deleteLater deletions, so a window destroyed that way counts as gone
        // before the list of top-level widgets is compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(QApplication::topLevelWidgets(), QWidgetList());
    }
};

// QTEST_MAIN creates a QApplication here, which the widgets under test need.
QTEST_MAIN(tst_VokGraphicsMark)
#include "tst_VokGraphicsMark.moc"
