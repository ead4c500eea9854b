/*
 * Tests the screen marks on the share overlay, for a terminal that projects and for one that
 * watches. Each test calls prepare(), which enters the meeting, empties the canvas and installs a
 * sender that collects every outgoing record into m_sent. The tests then pick tools and colours by
 * clicking named buttons on the share bar and drive the canvas with synthetic mouse events.
 * Received records come in by emitting the controller's draw signal or through the call server
 * harness. Results are read back from m_sent and from the scene's items, where data role 1 holds
 * an item's group and data role 0 its mark number.
 */
#include "TestMeeting.h"
#include "TestServices.h"
#include "TestWindows.h"
#include "ShareParts.h"

#include "share/MeetingShareBallWidget.h"
#include "share/MeetingShareWindow.h"
#include "share/MeetingShareWlg.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "controller/DovControl.h"

#include "CallServerHarness.h"
#include "VokGraphicsMark.h"
#include "VokPaasMarkInfo.h"

#include <QDesktopWidget>
#include <QFrame>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <climits>

namespace {

using Mark = VokPaas::VokPaasMarkInfo;
using Op = CallServerHarness::Op;

using TestMeeting::control;

// Looked up again on every call rather than kept, so it always names the canvas of the meeting
// entered last.
Vok::VokGraphicsMark* canvas()
{
    return shareWindow<Vok::VokGraphicsMark>();
}

void click(const char* button)
{
    // Finds the button by object name anywhere under the share bar, so the strings the tests pass
    // must match the form's object names exactly.
    shareBar()->findChild<QPushButton*>(QLatin1String(button))->click();
}

void mouse(QEvent::Type type, const QPoint& at)
{
    // The local point is also mapped to a global one. The held-buttons state is LeftButton except
    // on release, when no button is held any more, as with a real mouse.
    QMouseEvent event(type, at, canvas()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers synchronously, so what the canvas does with the event is done when this
    // returns, and the tests check m_sent straight after a drag.
    QApplication::sendEvent(canvas(), &event);
}

// A stroke on the canvas from one point to another.
void drag(const QPoint& from, const QPoint& to)
{
    // Press, a move to the midpoint, a move to the end, then release. For (10,20) to (300,400) the
    // middle move lands at (155,210).
    mouse(QEvent::MouseButtonPress, from);
    mouse(QEvent::MouseMove, (from + to) / 2);
    mouse(QEvent::MouseMove, to);
    mouse(QEvent::MouseButtonRelease, to);
}

QList<QGraphicsItem*> marksOf(int group)
{
    QList<QGraphicsItem*> found;
    // Items without a group in data role 1 are skipped.
    for (QGraphicsItem* item : canvas()->scene()->items()) {
        if (item->data(1).isValid() && item->data(1).toInt() == group)
            found << item;
    }
    return found;
}

// A record as the fields that travel, in the wire's order.
QList<int> fields(const Mark& mark)
{
    // The same order as the integers of the conference request checked in strokesWhileWatching.
    return {mark.labelterId(),        int(mark.operateType()), int(mark.lableType()),
            mark.lableSize(),         mark.lableColor(),       int(mark.lineType()),
            mark.leftupPoints_x(),    mark.leftupPoints_y(),   mark.rightdownPoints_x(),
            mark.rightdownPoints_y(), mark.resolution_x(),     mark.resolution_y()};
}

// Builds a record as the peer (TestMeeting::kPeer) would send it, with a solid line. Resolution is
// not set and keeps the record's default. QRect(QPoint, QPoint) keeps both corners as given, so a
// rectangle built backwards still carries its start and end points unchanged.
Mark peerMark(int operation, int shape, int color, int size, const QRect& points, int number = 0)
{
    Mark mark;
    mark.setMarkNum(number);
    mark.setLabeltermId(TestMeeting::kPeer);
    mark.setOperateType(Mark::OperateTypeEnum(operation));
    mark.setlabletype(Mark::MarkTypeEnum(shape));
    mark.setLablecolor(color);
    mark.setLablesize(size);
    mark.setlinetype(Mark::eMarkLineType_Solid);
    mark.setLeftuppoints_x(points.left());
    mark.setLeftuppoints_y(points.top());
    mark.setRightdownpoint_x(points.right());
    mark.setRightdownpoint_y(points.bottom());
    return mark;
}

// Lines and rectangles are cast to their own classes, and anything else is read as a polygon item,
// the kind left for arrows.
QPen penOf(QGraphicsItem* item)
{
    if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item))
        return line->pen();
    if (auto* rect = qgraphicsitem_cast<QGraphicsRectItem*>(item))
        return rect->pen();
    return qgraphicsitem_cast<QGraphicsPolygonItem*>(item)->pen();
}

} // namespace

// Screen marks on the share overlay: this terminal's strokes leave as mark records, and
// received records become canvas items.
class tst_MeetingShareMarks : public QObject
{
    Q_OBJECT

private:
    TestServices m_services{TestServices::Program, 5000};
    // Terminal id and record for each call of the installed sender, in call order. prepare()
    // empties it.
    QList<QPair<int, Mark>> m_sent;

    // The sender is cleared first, so nothing the meeting emits while it is being entered lands in
    // m_sent.
    bool prepare(TestMeeting::Mode mode)
    {
        shareOverlay()->setMarkSender(nullptr);
        if (!TestMeeting::enter(mode, true))
            return false;
        // A projector change with the current projector's id empties the canvas, as
        // projectorChangeClearsTheMarks shows. Without it, marks would carry over from the
        // previous test.
        emit control()->signal_projectorChanged(control()->projectorTerminalInfo().termId(), 0);
        m_sent.clear();
        shareOverlay()->setMarkSender(
            [this](int termId, const Mark& mark) { m_sent << qMakePair(termId, mark); });
        // Succeeds only on an empty scene, so every test starts with no marks and with numbering
        // from 0.
        return canvas()->scene()->items().isEmpty();
    }

    // The expected resolution fields of outgoing records.
    static QSize desktop() { return QApplication::desktop()->size(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start(std::make_unique<TestWindows>(m_services, QList<int>{3, 5})));
        m_services.serveMeetings();
        TestMeeting::resetStandIns();
        QVERIFY(TestMeeting::open());
    }

    void cleanupTestCase()
    {
        // Dropped before closing because the lambda captures this.
        shareOverlay()->setMarkSender(nullptr);
        QVERIFY(TestMeeting::close());
    }

    void strokesWhileProjecting_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("packed");
        QTest::addColumn<QRect>("points"); // left-up and right-down

        // The line tool is textBtn and sends shape 2. Colours are packed as three decimal parts,
        // red, green and blue (see received(), where 248202020 becomes QColor(248, 202, 20)), so
        // 255000000 is pure red.
        QTest::newRow("red line") << "textBtn"
                                  << "redPBtn" << QPoint(10, 20) << QPoint(300, 400) << 2
                                  << 255000000 << QRect(QPoint(10, 20), QPoint(300, 400));
        QTest::newRow("blue rectangle") << "rectangleBtn"
                                        << "bluePBtn" << QPoint(50, 60) << QPoint(150, 200) << 3
                                        << 255 << QRect(QPoint(50, 60), QPoint(150, 200));
        // Drawn from bottom-right to top-left, a rectangle is still sent with its left-up and
        // right-down corners in order.
        QTest::newRow("rectangle drawn backwards")
            << "rectangleBtn"
            << "redPBtn" << QPoint(150, 200) << QPoint(50, 60) << 3 << 255000000
            << QRect(QPoint(50, 60), QPoint(150, 200));
        QTest::newRow("yellow arrow") << "arrowBtn"
                                      << "yellowBtn" << QPoint(100, 100) << QPoint(400, 300) << 1
                                      << 248202020 << QRect(QPoint(100, 100), QPoint(400, 300));
        // A line, unlike a rectangle, keeps its start and end points as drawn, so the expected
        // rectangle is built backwards on purpose.
        QTest::newRow("peach line, backwards")
            << "textBtn"
            << "peachPBtn" << QPoint(300, 400) << QPoint(10, 20) << 2 << 255000204
            << QRect(QPoint(300, 400), QPoint(10, 20));
    }

    // The projector's stroke is numbered, kept as its own, and sent at once.
    void strokesWhileProjecting()
    {
        QFETCH(QString, tool);
        QFETCH(QString, color);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(int, shape);
        QFETCH(int, packed);
        QFETCH(QRect, points);

        QVERIFY(prepare(TestMeeting::Projecting));
        click(tool.toLatin1().constData());
        click(color.toLatin1().constData());
        // Picking a drawing tool turns drawing on.
        QVERIFY(canvas()->isDrawing());
        drag(from, to);

        // The whole drag gives a single record, not one per mouse event.
        QCOMPARE(m_sent.size(), 1);
        const int own = TestMeeting::ownId();
        QCOMPARE(m_sent.first().first, own);
        const Mark& mark = m_sent.first().second;
        // The first mark after prepare() is number 0.
        QCOMPARE(mark.markNum(), 0);
        // Expected fields: author, operation 1 (add), shape, size 2, packed colour, line type 1,
        // both corners, then the desktop's width and height as the resolution.
        QCOMPARE(fields(mark), (QList<int>{own, 1, shape, 2, packed, 1, points.left(), points.top(),
                                           points.right(), points.bottom(), desktop().width(),
                                           desktop().height()}));
        const QList<QGraphicsItem*> drawn = marksOf(Vok::VokGraphicsMark::OwnGroup);
        QCOMPARE(drawn.size(), 1);
        // The canvas item carries the same number as the record that was sent.
        QCOMPARE(drawn.first()->data(0).toInt(), 0);

        // The mouse tool ends drawing: the next press draws nothing.
        click("MouseBtn");
        QVERIFY(!canvas()->isDrawing());
        // A full stroke with drawing off must not reach the sender.
        drag(from, to);
        QCOMPARE(m_sent.size(), 1);
    }

    // A viewer's stroke goes to the conference while the projection runs, not while it
    // is paused, and leaves the canvas again after 2000 ms; received marks stay.
    void strokesWhileWatching()
    {
        QVERIFY(prepare(TestMeeting::Watching));
        // With no sender installed, the record takes the real path to the call server harness,
        // where it can be seen on the wire.
        shareOverlay()->setMarkSender(nullptr);
        // A received mark, to show below that received marks outlive the viewer's own.
        emit control()->signal_screenDrawLabel(
            peerMark(1, 3, 255, 2, QRect(QPoint(5, 5), QPoint(50, 50))));
        click("textBtn");
        // A baseline, since earlier tests may already have sent label requests.
        const int labels = CallServerHarness::requestCount(Op::IndSendAssistVideoLabel);
        drag(QPoint(10, 20), QPoint(300, 400));
        CallServerHarness::Request sent;
        // Waits up to 5000 ms for one request beyond the baseline and copies it out.
        QVERIFY(CallServerHarness::waitForRequest(Op::IndSendAssistVideoLabel, labels + 1, 5000,
                                                  &sent));
        const int own = TestMeeting::ownId();
        QStringList wire;
        for (long long value : sent.ints)
            wire << QString::number(value);
        // The request's integers, joined with spaces, in the order fields() uses.
        QCOMPARE(wire.join(QLatin1Char(' ')),
                 QStringLiteral("%1 1 2 2 255000000 1 10 20 300 400 %2 %3")
                     .arg(own)
                     .arg(desktop().width())
                     .arg(desktop().height()));
        QCOMPARE(marksOf(Vok::VokGraphicsMark::OwnGroup).size(), 1);
        // The viewer's stroke is there right after release and gone within the 4000 ms allowed.
        QTRY_COMPARE_WITH_TIMEOUT(marksOf(Vok::VokGraphicsMark::OwnGroup).size(), 0, 4000);
        QCOMPARE(marksOf(Vok::VokGraphicsMark::ReceivedGroup).size(), 1);

        // Paused by the projector: not sent, and still removed.
        const quint64 conference = control()->meetingInfo().confId().toULongLong();
        // A status message from the peer about this terminal, which the controller turns into the
        // paused state checked next.
        QVERIFY(CallServerHarness::inject([conference, own](ICALLSERVER::ICallServerInfoSink& s) {
            s.OnIndTermStatusToTerm(conference, own, TestMeeting::kPeer, 1, 4, "a");
        }));
        QTRY_COMPARE(control()->projectingState(), VokPaas::eProjectingState_Paused);
        // While paused, the stroke is still drawn and still removed after its delay.
        drag(QPoint(20, 20), QPoint(200, 200));
        QCOMPARE(marksOf(Vok::VokGraphicsMark::OwnGroup).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(marksOf(Vok::VokGraphicsMark::OwnGroup).size(), 0, 4000);
        // Waiting for the harness to go idle makes sure no late request is still on its way before
        // counting.
        QVERIFY(CallServerHarness::waitIdle());
        QCOMPARE(CallServerHarness::requestCount(Op::IndSendAssistVideoLabel), labels + 1);
    }

    void erasing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("button");
        // Pairs of operation and author, flattened. -1 stands for this terminal, so the table does
        // not depend on its id.
        QTest::addColumn<QList<int>>("sent");  // operation and author of each record
        QTest::addColumn<int>("ownLeft");      // own marks left on the canvas
        QTest::addColumn<int>("receivedLeft"); // received marks left on the canvas

        // Undoing locally sends nothing. Of two own lines one stays, along with the received line.
        QTest::newRow("projecting: undo mine")
            << int(TestMeeting::Projecting) << "eraserMyPBtn" << QList<int>{} << 1 << 1;
        // A clear-all record (3) from this terminal, and every mark goes.
        QTest::newRow("projecting: clear all")
            << int(TestMeeting::Projecting) << "eraserallPbtn" << QList<int>{3, -1} << 0 << 0;
        // Record 4 with author 0. The projector's two lines stay and the received one goes.
        QTest::newRow("projecting: clear the others'")
            << int(TestMeeting::Projecting) << "eraserOtherPBtn" << QList<int>{4, 0} << 2 << 0;
        // A viewer's undo is sent as record 2. It had drawn nothing, and the received line stays.
        QTest::newRow("watching: undo")
            << int(TestMeeting::Watching) << "eraserMyPBtn" << QList<int>{2, -1} << 0 << 1;
        // A viewer's clear-all is sent, but the received marks stay on its canvas.
        QTest::newRow("watching: clear all")
            << int(TestMeeting::Watching) << "eraserallPbtn" << QList<int>{3, -1} << 0 << 1;
        QTest::newRow("watching: clear the others' does nothing")
            << int(TestMeeting::Watching) << "eraserOtherPBtn" << QList<int>{} << 0 << 1;
        QTest::newRow("watching: no rubber")
            << int(TestMeeting::Watching) << "rubberPBtn" << QList<int>{} << 0 << 1;
    }

    // Erasing: what is sent (author -1 stands for this terminal) and what stays.
    void erasing()
    {
        QFETCH(int, mode);
        QFETCH(QString, button);
        QFETCH(QList<int>, sent);
        QFETCH(int, ownLeft);
        QFETCH(int, receivedLeft);

        QVERIFY(prepare(TestMeeting::Mode(mode)));
        // Received first, so it takes mark number 0.
        emit control()->signal_screenDrawLabel(
            peerMark(1, 2, 255, 2, QRect(QPoint(5, 5), QPoint(50, 50))));
        if (mode == TestMeeting::Projecting) {
            click("textBtn");
            drag(QPoint(100, 100), QPoint(200, 100));
            drag(QPoint(100, 200), QPoint(200, 200));
            // Only the records the erase button sends are compared.
            m_sent.clear();
        }
        // The buttons a viewer does not see still say nothing when pressed.
        shareBar()->findChild<QPushButton*>(button)->setVisible(true);
        click(button.toLatin1().constData());

        QList<int> got;
        for (const auto& record : qAsConst(m_sent)) {
            got << int(record.second.operateType());
            // This terminal's id becomes -1, matching the table.
            got << (record.second.labelterId() == TestMeeting::ownId()
                        ? -1
                        : record.second.labelterId());
        }
        QCOMPARE(got, sent);
        QCOMPARE(marksOf(Vok::VokGraphicsMark::OwnGroup).size(), ownLeft);
        QCOMPARE(marksOf(Vok::VokGraphicsMark::ReceivedGroup).size(), receivedLeft);
        // The received line holds number 0, so the projector's lines are 1 and 2. Undo takes 2 and
        // leaves 1.
        if (button == QLatin1String("eraserMyPBtn") && mode == TestMeeting::Projecting) {
            // The newest own mark went: the one drawn second.
            QCOMPARE(marksOf(Vok::VokGraphicsMark::OwnGroup).first()->data(0).toInt(), 1);
        }
    }

    // The rubber takes out the mark under the pointer and names it by its number.
    void rubber()
    {
        QVERIFY(prepare(TestMeeting::Projecting));
        // A horizontal received line at y 300, four pixels wide, so a click on (200,300) hits it.
        emit control()->signal_screenDrawLabel(
            peerMark(1, 2, 255, 4, QRect(QPoint(10, 300), QPoint(400, 300))));
        click("textBtn");
        // The projector's own line at y 100. It takes number 1, after the received line's 0.
        drag(QPoint(10, 100), QPoint(400, 100));
        m_sent.clear();
        click("rubberPBtn");
        // A rubber click is a press and release on the same spot, with no drag.
        mouse(QEvent::MouseButtonPress, QPoint(200, 300));
        mouse(QEvent::MouseButtonRelease, QPoint(200, 300));
        QCOMPARE(m_sent.size(), 1);
        QCOMPARE(m_sent.first().second.operateType(), Mark::eOperateType_Delete);
        // The received line is named by its number 0. The author field is 0 here, not the peer's
        // id.
        QCOMPARE(m_sent.first().second.markNum(), 0);
        QCOMPARE(m_sent.first().second.labelterId(), 0);
        QCOMPARE(marksOf(Vok::VokGraphicsMark::ReceivedGroup).size(), 0);
        mouse(QEvent::MouseButtonPress, QPoint(200, 100));
        mouse(QEvent::MouseButtonRelease, QPoint(200, 100));
        QCOMPARE(m_sent.size(), 2);
        // The own line is named by its number, 1.
        QCOMPARE(m_sent.last().second.markNum(), 1);
        QCOMPARE(marksOf(Vok::VokGraphicsMark::OwnGroup).size(), 0);
        // Both numbers left their tables: undo finds nothing to take.
        click("eraserMyPBtn");
        // Undo sent nothing more.
        QCOMPARE(m_sent.size(), 2);
    }

    void received_data()
    {
        QTest::addColumn<QList<Mark>>("marks");
        // Kind and data role 0 of each item left, sorted by number.
        QTest::addColumn<QStringList>("items"); // kind:data0, in drawing order

        const QRect line(QPoint(10, 20), QPoint(300, 400));
        const Mark lineAdd = peerMark(1, 2, 248202020, 3, line);
        const Mark arrowAdd = peerMark(1, 1, 255, 2, QRect(QPoint(100, 100), QPoint(300, 300)));
        const Mark rectAdd = peerMark(1, 3, 255, 2, QRect(QPoint(50, 60), QPoint(150, 200)));
        // Arrow, line and rectangle, numbered 0, 1 and 2 in arrival order.
        QTest::newRow("add three shapes") << QList<Mark>{lineAdd, arrowAdd, rectAdd}
                                          << QStringList{"line:0", "arrow:1", "rect:2"};
        // Shape 7 draws nothing and uses no number: the line after it still gets 0.
        QTest::newRow("unknown shape")
            << QList<Mark>{peerMark(1, 7, 255, 2, line), lineAdd} << QStringList{"line:0"};
        // Undo (2) naming the newest number, 1, removes the arrow.
        QTest::newRow("undo the newest")
            << QList<Mark>{lineAdd, arrowAdd, peerMark(2, 1, 255, 2, line, 1)}
            << QStringList{"line:0"};
        // Undo naming number 0 while 1 is newer changes nothing.
        QTest::newRow("undo another than the newest")
            << QList<Mark>{lineAdd, arrowAdd, peerMark(2, 2, 255, 2, line, 0)}
            << QStringList{"line:0", "arrow:1"};
        QTest::newRow("clear all")
            << QList<Mark>{lineAdd, arrowAdd, peerMark(3, 0, 0, 0, line)} << QStringList{};
        // Numbering does not restart after a clear-all: the rectangle that follows is 1.
        QTest::newRow("numbers go on after clearing")
            << QList<Mark>{lineAdd, peerMark(3, 0, 0, 0, line), rectAdd} << QStringList{"rect:1"};
        // Operations 4 and 6 from a peer leave a viewer's canvas as it was.
        QTest::newRow("keep one terminal's marks changes nothing")
            << QList<Mark>{lineAdd, peerMark(4, 0, 0, 0, line)} << QStringList{"line:0"};
        QTest::newRow("delete one changes nothing")
            << QList<Mark>{lineAdd, peerMark(6, 0, 0, 0, line, 0)} << QStringList{"line:0"};
    }

    void received()
    {
        QFETCH(QList<Mark>, marks);
        QFETCH(QStringList, items);

        QVERIFY(prepare(TestMeeting::Watching));
        for (const Mark& mark : qAsConst(marks))
            emit control()->signal_screenDrawLabel(mark);
        QList<QGraphicsItem*> drawn = marksOf(Vok::VokGraphicsMark::ReceivedGroup);
        // scene()->items() comes in stacking order, so items are sorted by number to match the
        // expected drawing order.
        std::sort(drawn.begin(), drawn.end(), [](QGraphicsItem* a, QGraphicsItem* b) {
            return a->data(0).toInt() < b->data(0).toInt();
        });
        QStringList got;
        for (QGraphicsItem* item : drawn) {
            // Anything that is neither a line nor a rectangle is counted as an arrow.
            const char* kind = item->type() == QGraphicsLineItem::Type   ? "line"
                               : item->type() == QGraphicsRectItem::Type ? "rect"
                                                                         : "arrow";
            got << QStringLiteral("%1:%2").arg(QLatin1String(kind)).arg(item->data(0).toInt());
        }
        QCOMPARE(got, items);
        if (items.value(0) == QLatin1String("line:0")) {
            auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(drawn.first());
            QCOMPARE(line->line(), QLineF(10, 20, 300, 400));
            // 248202020 unpacks as 248, 202 and 20.
            QCOMPARE(line->pen().color(), QColor(248, 202, 20));
            QCOMPARE(line->pen().width(), 3);
            QCOMPARE(line->pen().style(), Qt::SolidLine);
        }
    }

    // Extreme colours, sizes and points from a peer, with the pen and geometry each should be
    // drawn with.
    void hostileValues_data()
    {
        QTest::addColumn<int>("color");
        QTest::addColumn<int>("size");
        QTest::addColumn<QRect>("points");
        QTest::addColumn<QColor>("pen");
        QTest::addColumn<int>("width");
        QTest::addColumn<QRect>("drawn");

        const QSize d = QApplication::desktop()->size();
        // The expected area for far-off points: corners clamped to (0,0) and to the desktop's
        // width and height.
        const QRect whole(QPoint(0, 0), QPoint(d.width(), d.height()));
        // Each part of 999999999 is 999, clamped to 255, which gives white. Size 0 gives a width
        // of 1.
        QTest::newRow("colour parts over 255, size 0")
            << 999999999 << 0 << QRect(QPoint(1, 2), QPoint(3, 4)) << QColor(255, 255, 255) << 1
            << QRect(QPoint(1, 2), QPoint(3, 4));
        // A negative colour gives black, and size 1000 is held at a width of 20.
        QTest::newRow("negative colour, huge size")
            << -5 << 1000 << QRect(QPoint(1, 2), QPoint(3, 4)) << QColor(0, 0, 0) << 20
            << QRect(QPoint(1, 2), QPoint(3, 4));
        // Points far beyond the screen are clamped to the desktop. 255 is pure blue.
        QTest::newRow("points far outside")
            << 255 << 2 << QRect(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX - 1, INT_MAX - 1))
            << QColor(0, 0, 255) << 2 << whole;
    }

    // Whatever a peer sends, the item stays on the desktop with a sane pen.
    void hostileValues()
    {
        QFETCH(int, color);
        QFETCH(int, size);
        QFETCH(QRect, points);
        QFETCH(QColor, pen);
        QFETCH(int, width);
        QFETCH(QRect, drawn);

        QVERIFY(prepare(TestMeeting::Watching));
        // The same record as arrow, line and rectangle.
        for (int shape : {1, 2, 3})
            emit control()->signal_screenDrawLabel(peerMark(1, shape, color, size, points));
        const QList<QGraphicsItem*> items = marksOf(Vok::VokGraphicsMark::ReceivedGroup);
        QCOMPARE(items.size(), 3);
        for (QGraphicsItem* item : items) {
            QCOMPARE(penOf(item).color(), pen);
            QCOMPARE(penOf(item).width(), width);
            if (auto* rect = qgraphicsitem_cast<QGraphicsRectItem*>(item))
                QCOMPARE(rect->rect(),
                         QRectF(drawn.topLeft(), QSizeF(drawn.right() - drawn.left(),
                                                        drawn.bottom() - drawn.top())));
            if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item))
                QCOMPARE(line->line(), QLineF(drawn.topLeft(), drawn.bottomRight()));
        }
    }

    // A new projector's screen starts clean, and received marks are numbered anew.
    void projectorChangeClearsTheMarks()
    {
        QVERIFY(prepare(TestMeeting::Watching));
        emit control()->signal_screenDrawLabel(
            peerMark(1, 2, 255, 2, QRect(QPoint(1, 2), QPoint(30, 40))));
        // Any projector change clears the canvas, received marks included.
        emit control()->signal_projectorChanged(8, TestMeeting::kPeer);
        QVERIFY(canvas()->scene()->items().isEmpty());
        emit control()->signal_screenDrawLabel(
            peerMark(1, 2, 255, 2, QRect(QPoint(1, 2), QPoint(30, 40))));
        // Numbering restarted with the new projector: the first new mark is 0 again.
        QCOMPARE(marksOf(Vok::VokGraphicsMark::ReceivedGroup).first()->data(0).toInt(), 0);
        // An undo of mark 0 takes the new one only.
        emit control()->signal_screenDrawLabel(peerMark(2, 2, 255, 2, QRect(), 0));
        QVERIFY(canvas()->scene()->items().isEmpty());
    }

    void eraseButtonsFillRows_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<QStringList>>("rows");
        // A viewer sees only undo and clear-all, in one row.
        QTest::newRow("watching: undo and clear all side by side")
            << int(TestMeeting::Watching) << QList<QStringList>{{"eraserMyPBtn", "eraserallPbtn"}};
        QTest::newRow("projecting: two rows of two")
            << int(TestMeeting::Projecting)
            << QList<QStringList>{{"rubberPBtn", "eraserMyPBtn"},
                                  {"eraserallPbtn", "eraserOtherPBtn"}};
    }

    // The palette's erase buttons stand in rows from the left, with no empty cell before or
    // between them, and the separator follows the last row.
    void eraseButtonsFillRows()
    {
        QFETCH(int, mode);
        QFETCH(QList<QStringList>, rows);
        QVERIFY(prepare(TestMeeting::Mode(mode)));
        // The palette is found by object name under the share bar.
        QWidget* palette = shareBar()->findChild<QWidget*>(
            QStringLiteral("MeetingShareMarkWidget"));
        // Keyed by y; QMap iterates keys in ascending order, so rows come top to bottom.
        QMap<int, QStringList> shownRows;
        QMap<int, QList<int>> lefts;
        for (const char* name :
             {"rubberPBtn", "eraserMyPBtn", "eraserallPbtn", "eraserOtherPBtn"}) {
            auto* button = palette->findChild<QPushButton*>(QLatin1String(name));
            // Hidden buttons take no cell, so they are left out.
            if (button->isHidden())
                continue;
            shownRows[button->y()] << button->objectName();
            lefts[button->y()] << button->x();
        }
        QCOMPARE(shownRows.size(), rows.size());
        int row = 0;
        for (auto it = shownRows.cbegin(); it != shownRows.cend(); ++it, ++row) {
            QList<int> x = lefts.value(it.key());
            QStringList names = it.value();
            // In reading order, left to right.
            if (x.size() == 2 && x.at(0) > x.at(1)) {
                names.swapItemsAt(0, 1);
                x.swapItemsAt(0, 1);
            }
            QCOMPARE(names, rows.at(row));
            // The first cell starts at x 16, and a second at 126.
            QCOMPARE(x.first(), 16);
            if (x.size() == 2)
                QCOMPARE(x.at(1), 126);
        }
        const int lastRow = shownRows.lastKey();
        // The separator sits 45 pixels below the top of the last row.
        QCOMPARE(palette->findChild<QFrame*>(QStringLiteral("line_3"))->y(), lastRow + 45);
    }

    void barHidesWhateverTheTool_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("drawn");
        QTest::newRow("projecting, line") << int(TestMeeting::Projecting) << "textBtn" << 1;
        // The rubber and the pointer draw nothing where the bar was.
        QTest::newRow("projecting, rubber") << int(TestMeeting::Projecting) << "rubberPBtn" << 0;
        QTest::newRow("watching, arrow") << int(TestMeeting::Watching) << "arrowBtn" << 1;
        QTest::newRow("watching, pointer") << int(TestMeeting::Watching) << "MouseBtn" << 0;
    }

    // The pointer leaving the bar or the ball to draw, the bar goes a while after, whatever
    // the tool; a stroke where it was draws with a drawing tool. It comes back from the ball.
    void barHidesWhateverTheTool()
    {
        QFETCH(int, mode);
        QFETCH(QString, tool);
        QFETCH(int, drawn);
        QVERIFY(prepare(TestMeeting::Mode(mode)));
        MeetingShareWindow* overlay = shareOverlay();
        // A 50 ms hide delay keeps the QTRY waits short. The guard puts back 1500 even when a
        // check leaves the test early.
        overlay->setBarHideInterval(50);
        const auto restore = qScopeGuard([overlay] { overlay->setBarHideInterval(1500); });
        QEvent enter(QEvent::Enter);
        QEvent leave(QEvent::Leave);
        // Entering the ball and then the bar shows the bar.
        QApplication::sendEvent(shareBall(), &enter);
        QApplication::sendEvent(shareBar(), &enter);
        QVERIFY(shareBar()->isVisible());
        click(tool.toLatin1().constData());
        // Taken while the bar is shown, so the stroke below lands where it was.
        const QRect bar = shareBar()->geometry();
        QApplication::sendEvent(shareBar(), &leave);
        QTRY_VERIFY(!shareBar()->isVisible());

        const int before = marksOf(Vok::VokGraphicsMark::OwnGroup).size();
        // A top-level widget's geometry is in global coordinates, so it is mapped into the canvas
        // before drawing 60 pixels to the right.
        drag(canvas()->mapFromGlobal(bar.center()),
             canvas()->mapFromGlobal(bar.center() + QPoint(60, 0)));
        QCOMPARE(marksOf(Vok::VokGraphicsMark::OwnGroup).size(), before + drawn);

        // Entering the ball alone brings the bar back, and leaving it hides the bar again.
        QApplication::sendEvent(shareBall(), &enter);
        QVERIFY(shareBar()->isVisible());
        QApplication::sendEvent(shareBall(), &leave);
        QTRY_VERIFY(!shareBar()->isVisible());
    }

    // Marks received through the conference reach the canvas; none while not in use.
    void receivedThroughTheConference()
    {
        QVERIFY(prepare(TestMeeting::Watching));
        const int own = TestMeeting::ownId();
        const quint64 conference = control()->meetingInfo().confId().toULongLong();
        const QSize d = desktop();
        QVERIFY(CallServerHarness::inject([=](ICALLSERVER::ICallServerInfoSink& s) {
            // After the conference id, the author and the peer come the fields in fields() order:
            // add, line, size 3, colour 255000, solid, the corners and the resolution.
            s.OnIndSendAssistVideolabel(conference, own, TestMeeting::kPeer, 1, 2, 3, 255000, 1, 10,
                                        20, 300, 400, d.width(), d.height());
        }));
        QTRY_COMPARE(marksOf(Vok::VokGraphicsMark::ReceivedGroup).size(), 1);
        auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(
            marksOf(Vok::VokGraphicsMark::ReceivedGroup).first());
        QCOMPARE(line->line(), QLineF(10, 20, 300, 400));
        // 255000 unpacks as 0, 255, 0.
        QCOMPARE(line->pen().color(), QColor(0, 255, 0));
        QCOMPARE(line->pen().width(), 3);

        // With the overlay hidden, records from the controller are not drawn.
        shareOverlay()->hide();
        emit control()->signal_screenDrawLabel(
            peerMark(1, 2, 255, 2, QRect(QPoint(1, 2), QPoint(30, 40))));
        QVERIFY(canvas()->scene()->items().isEmpty());
    }
};

// Creates the application and runs the private slots in the order they are declared.
QTEST_MAIN(tst_MeetingShareMarks)
#include "tst_MeetingShareMarks.moc"
