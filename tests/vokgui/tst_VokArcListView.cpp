/*
 * Checks VokArcListView, which places item widgets along a circular arc. It also checks the view's
 * list operations, selection through focus, click signals and VokArcListViewItem's own widget
 * handling. boxItem makes items of a known size, and centreOf reads back where the layout put each
 * one. arcCircle works out the arc's circle independently, so every placed item after the first
 * can be checked against it to within 1.5 pixels. Focus events are posted, so the selection tests
 * wait on the event loop with QTRY_COMPARE.
 */
#include "VokArcListView.h"
#include "VokArcListViewItem.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QtMath>
#include <QtTest>

namespace {

// An item whose widget is a plain box of the given size.
VokArcListViewItem* boxItem(VokArcListView* view, const QSize& size)
{
    // The box starts without a parent and setItemWidget takes it; clearRemovesEveryItem expects
    // such widgets to be gone once the view clears.
    auto* item = new VokArcListViewItem(view);
    auto* box = new QWidget;
    box->resize(size);
    item->setItemWidget(box);
    return item;
}

QPoint centreOf(VokArcListViewItem* item)
{
    // The centre is in the coordinates of the widget's parent, which is where the layout placed
    // it.
    return item->realWidget()->geometry().center();
}

// The circle through the arc's three points, worked out here on its own.
QPair<QPointF, double> arcCircle(const QRect& r, Qt::Edge edge)
{
    // The midpoint is rounded half up. For x from 0 to 815, 407.5 + 0.5 floors to 408.
    const int midX = qFloor((r.left() + r.right()) / 2.0 + 0.5);
    const int midY = qFloor((r.top() + r.bottom()) / 2.0 + 0.5);
    QPointF a, b, c;
    // Two corners on the named edge are the arc's ends, and the middle of the opposite side is its
    // turning point. For TopEdge that means the top corners and the bottom middle.
    switch (edge) {
    case Qt::TopEdge:
        a = r.topLeft();
        b = QPointF(midX, r.bottom());
        c = r.topRight();
        break;
    case Qt::BottomEdge:
        a = r.bottomRight();
        b = QPointF(midX, r.top());
        c = r.bottomLeft();
        break;
    case Qt::LeftEdge:
        a = r.bottomLeft();
        b = QPointF(r.right(), midY);
        c = r.topLeft();
        break;
    default:
        a = r.topRight();
        b = QPointF(r.left(), midY);
        c = r.bottomRight();
        break;
    }
    // Centre: equal distance to a, b and c (two perpendicular bisectors).
    const double a1 = b.x() - a.x(), b1 = b.y() - a.y();
    // Setting |P-a|² equal to |P-b|² gives the linear equation a1·x + b1·y = c1; the next pair
    // does the same for b and c.
    const double c1 = (b.x() * b.x() - a.x() * a.x() + b.y() * b.y() - a.y() * a.y()) / 2;
    const double a2 = c.x() - b.x(), b2 = c.y() - b.y();
    const double c2 = (c.x() * c.x() - b.x() * b.x() + c.y() * c.y() - b.y() * b.y()) / 2;
    // This is Cramer's rule. det is zero when the three points lie on one line, so callers pass a
    // rect with height. Traced for (0,0)-(815,119) on the top edge: a1=408, b1=119, c1=90312.5,
    // a2=407, b2=-119, c2=241800 and det=-96985, so the centre is about (407.5, -638.2).
    const double det = a1 * b2 - a2 * b1;
    const QPointF centre((c1 * b2 - c2 * b1) / det, (a1 * c2 - a2 * c1) / det);
    // The radius is the distance to a; for the example above it is about 757.2, which is also the
    // distance to b.
    return {centre, QLineF(centre, a).length()};
}

} // namespace

class tst_VokArcListView : public QObject
{
    Q_OBJECT

private slots:
    // The registration lets QSignalSpy store item pointers, and lets value<VokArcListViewItem*>()
    // read them back, in the selection and click tests.
    void initTestCase() { qRegisterMetaType<VokArcListViewItem*>(); }

    void placementAlongTheArc_data()
    {
        QTest::addColumn<QRect>("arcRect");
        QTest::addColumn<int>("edge");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QPoint>>("centres"); // of the items shown, in order

        // Each row adds six boxes; centres lists only the visible ones, in item order. The arc
        // rect here is the same one pointsOnALineKeepThePreviousCircle treats as the view's
        // starting arc.
        QTest::newRow("default top arc, start outside the first box")
            << QRect(QPoint(0, 0), QPoint(815, 119)) << int(Qt::TopEdge) << QPoint(0, 0) << 42.0
            << QSize(40, 20)
            << QList<QPoint>{{20, 12}, {96, 52}, {176, 83}, {258, 104}, {341, 116}, {424, 119}};
        QTest::newRow("left arc") << QRect(0, 0, 160, 500) << int(Qt::LeftEdge) << QPoint(0, 0)
                                  << 30.0 << QSize(60, 40)
                                  << QList<QPoint>{{30, 483},  {97, 424},  {136, 359},
                                                   {156, 291}, {158, 222}, {142, 154}};
        QTest::newRow("right arc, first box at the start point")
            << QRect(0, 0, 160, 500) << int(Qt::RightEdge) << QPoint(120, 60) << 30.0
            << QSize(60, 40)
            << QList<QPoint>{{120, 60}, {54, 86}, {17, 153}, {1, 223}, {4, 294}, {25, 364}};
        // The start point is off the arc: the next box finds no crossings, lands on
        // (0, 0), runs into the first and is hidden.
        QTest::newRow("bottom arc, start point off the arc")
            << QRect(0, 0, 600, 150) << int(Qt::BottomEdge) << QPoint(0, 0) << 20.0 << QSize(50, 30)
            << QList<QPoint>{{0, 0}};
    }

    void placementAlongTheArc()
    {
        QFETCH(QRect, arcRect);
        QFETCH(int, edge);
        QFETCH(QPoint, start);
        QFETCH(double, spacing);
        QFETCH(QSize, size);
        QFETCH(QList<QPoint>, centres);

        VokArcListView view;
        view.setArcRect(arcRect);
        view.setArcEdge(Qt::Edge(edge));
        view.setItemSpacing(spacing);
        view.setStartPoint(start);
        for (int i = 0; i < 6; ++i)
            view.addItem(boxItem(&view, size));

        QList<QPoint> shown;
        // Hidden items are skipped, so the last row's single centre means the other five items are
        // hidden.
        for (int i = 0; i < view.itemCount(); ++i) {
            if (view.item(i)->isVisible())
                shown << centreOf(view.item(i));
        }
        QCOMPARE(shown, centres);

        const auto circle = arcCircle(arcRect, Qt::Edge(edge));
        // The loop starts at 1 because item 0 sits at or near the start point, which need not lie
        // on the arc (see the last row).
        for (int i = 1; i < shown.size(); ++i)
            QVERIFY2(qAbs(QLineF(circle.first, shown.at(i)).length() - circle.second) < 1.5,
                     qPrintable(QStringLiteral("item %1 is off the arc").arg(i)));
    }

    // Spacing and start point are changed after the items exist, so each setter lays out items
    // that are already there; none of them may end up hidden.
    void relayoutKeepsTheFirstItemShown()
    {
        VokArcListView view;
        for (int i = 0; i < 3; ++i)
            view.addItem(boxItem(&view, QSize(40, 20)));
        view.setItemSpacing(42.0);
        view.setStartPoint(QPoint(10, 10));
        for (int i = 0; i < 3; ++i)
            QVERIFY(view.item(i)->isVisible());
    }

    // Flattening the rect to zero height puts the three arc points on one line. Item 1 must then
    // still lie on the circle of the earlier 815×119 rect, so the view keeps its last good circle
    // instead of failing.
    void pointsOnALineKeepThePreviousCircle()
    {
        VokArcListView view;
        for (int i = 0; i < 3; ++i)
            view.addItem(boxItem(&view, QSize(40, 20)));
        // This is read before the rect is flattened, to show the second item was off the start
        // point to begin with.
        const QPoint second = centreOf(view.item(1));
        view.setArcRect(QRect(QPoint(0, 0), QPoint(815, 0)));
        const auto circle = arcCircle(QRect(QPoint(0, 0), QPoint(815, 119)), Qt::TopEdge);
        QCOMPARE(centreOf(view.item(0)), QPoint(0, 0)); // the start point
        QVERIFY(second != QPoint(0, 0));
        QVERIFY(view.item(1)->isVisible());
        QVERIFY(qAbs(QLineF(circle.first, centreOf(view.item(1))).length() - circle.second) < 1.5);
    }

    void clearRemovesEveryItem()
    {
        VokArcListView view;
        // A QPointer turns null when its widget is destroyed, so each check below proves
        // slot_clear deleted the widget rather than only dropping it.
        QList<QPointer<QWidget>> widgets;
        for (int i = 0; i < 5; ++i) {
            view.addItem(boxItem(&view, QSize(30, 30)));
            widgets << view.item(i)->realWidget();
        }
        view.slot_clear();
        QCOMPARE(view.itemCount(), 0);
        QVERIFY(!view.currentItem());
        for (const auto& widget : widgets)
            QVERIFY(!widget);
    }

    void indexOutOfRangeIsRefused()
    {
        VokArcListView view;
        view.addItem(boxItem(&view, QSize(30, 30)));
        // A null item is not counted, and both removals below are out of range, so the count stays
        // 1.
        view.addItem(nullptr);
        view.removeItem(1);
        view.removeItem(-1);
        QCOMPARE(view.itemCount(), 1);
        QCOMPARE(view.takeItem(1), nullptr);
        QCOMPARE(view.item(5), nullptr);
        QCOMPARE(view.itemCount(), 1);

        // takeItem hands the item over without deleting it; unique_ptr deletes it when the test
        // ends.
        std::unique_ptr<VokArcListViewItem> taken(view.takeItem(0));
        QVERIFY(taken);
        QCOMPARE(view.itemCount(), 0);
    }

    void setItemReplacesAndDeletesTheOldOne()
    {
        VokArcListView view;
        view.addItem(boxItem(&view, QSize(30, 30)));
        QPointer<VokArcListViewItem> old = view.item(0);
        VokArcListViewItem* replacement = boxItem(&view, QSize(30, 30));
        // The replaced item is deleted, which the QPointer shows. An index past the end, as with 7
        // below, appends instead of being refused, so the count becomes 2.
        view.setItem(0, replacement);
        QVERIFY(!old);
        QCOMPARE(view.item(0), replacement);
        view.setItem(7, boxItem(&view, QSize(30, 30)));
        QCOMPARE(view.itemCount(), 2);
    }

    void itemDestroyedFromOutsideIsForgotten()
    {
        VokArcListView view;
        view.addItem(boxItem(&view, QSize(30, 30)));
        view.addItem(boxItem(&view, QSize(30, 30)));
        // The item is deleted directly rather than through the view; the view must drop it from
        // its list on its own.
        delete view.item(0);
        QCOMPARE(view.itemCount(), 1);
        QVERIFY(view.item(0));
        view.setItemSpacing(10.0); // lays out without touching the deleted item
    }

    void selectionThroughFocus()
    {
        VokArcListView view;
        VokArcListViewItem* first = boxItem(&view, QSize(30, 30));
        VokArcListViewItem* second = boxItem(&view, QSize(30, 30));
        view.addItem(first);
        view.addItem(second);
        QSignalSpy changed(&view, qOverload<VokArcListViewItem*, VokArcListViewItem*>(
                                      &VokArcListView::signal_currentItemChanged));
        QSignalSpy index(&view, qOverload<int>(&VokArcListView::signal_currentItemChanged));
        QSignalSpy selection(&view, &VokArcListView::signal_itemSelectionChanged);

        // Selection goes through the item taking focus. Selecting a second item adds it to the
        // selection rather than replacing the first, and deselecting the current item leaves no
        // current item.
        first->setSelected(true);
        QCOMPARE(changed.count(), 0); // the focus event is posted
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).value<VokArcListViewItem*>(), first);
        QCOMPARE(changed.first().at(1).value<VokArcListViewItem*>(), nullptr);
        QCOMPARE(index.first().at(0).toInt(), 0);
        QCOMPARE(selection.count(), 1);
        QCOMPARE(view.currentItem(), first);

        second->setSelected(true);
        QTRY_COMPARE(changed.count(), 2);
        QCOMPARE(changed.last().at(1).value<VokArcListViewItem*>(), first);
        QCOMPARE(view.selectItems(), (QList<VokArcListViewItem*>{first, second}));

        second->setSelected(false);
        // One selection signal is counted per change: first selected, second selected, second
        // deselected.
        QTRY_COMPARE(selection.count(), 3);
        QVERIFY(!view.currentItem());
    }

    void clicksComeOnlyFromItemWidgets()
    {
        VokArcListView view;
        // A plain item keeps its default label widget; clicks on it must produce no signal.
        auto* plain = new VokArcListViewItem(&view);
        VokArcListViewItem* boxed = boxItem(&view, QSize(30, 30));
        view.addItem(plain);
        view.addItem(boxed);
        QSignalSpy clicked(&view, &VokArcListView::signal_itemClicked);
        QSignalSpy doubleClicked(&view, &VokArcListView::signal_itemDoubleClicked);
        for (VokArcListViewItem* item : {plain, boxed}) {
            QTest::mouseClick(item->realWidget(), Qt::LeftButton);
            QTest::mouseDClick(item->realWidget(), Qt::LeftButton);
        }
        // Only a lower bound is set, because a double click also delivers presses and releases
        // that can count as clicks. Every click recorded must still come from the boxed item.
        QVERIFY(clicked.count() >= 1);
        for (const auto& args : clicked)
            QCOMPARE(args.at(0).value<VokArcListViewItem*>(), boxed);
        QCOMPARE(doubleClicked.count(), 1);
        QCOMPARE(doubleClicked.first().at(0).value<VokArcListViewItem*>(), boxed);
    }

    void itemDataAndLabel()
    {
        VokArcListViewItem item;
        // Without an item widget, the real widget is a QLabel showing "ArcListItem". Data for role
        // 0 replaces its text, other roles only store, and an unset role gives an invalid
        // QVariant.
        auto* label = qobject_cast<QLabel*>(item.realWidget());
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("ArcListItem"));
        item.setData(0, 5);
        QCOMPARE(label->text(), QStringLiteral("5"));
        item.setData(3, QStringLiteral("x"));
        QCOMPARE(item.data(3).toString(), QStringLiteral("x"));
        QVERIFY(!item.data(4).isValid());
    }

    void itemWidgetSwapAndVisibility()
    {
        VokArcListView view;
        auto* item = new VokArcListViewItem(&view);
        view.addItem(item);
        QWidget* label = item->realWidget();
        QPointer<QWidget> first = new QWidget;
        // The new widget takes the label's parent and the label is hidden. Setting a second widget
        // deletes the first.
        item->setItemWidget(first);
        QCOMPARE(first->parentWidget(), label->parentWidget());
        QVERIFY(!label->isVisibleTo(label->parentWidget()));
        QPointer<QWidget> second = new QWidget;
        item->setItemWidget(second);
        QVERIFY(!first);

        item->slot_setVisible(false);
        QVERIFY(!second->isVisibleTo(second->parentWidget()));
        // The widget is released rather than deleted, and the label returns as the real widget.
        // The label keeps the hidden state from slot_setVisible(false) until it is shown again.
        item->removeItemWidget();
        QVERIFY(second); // forgotten, not deleted
        QCOMPARE(item->realWidget(), label);
        QVERIFY(!label->isVisibleTo(label->parentWidget()));
        item->slot_setVisible(true);
        QVERIFY(label->isVisibleTo(label->parentWidget()));
        // After removeItemWidget nothing in the item deletes second, so the test deletes it
        // itself.
        delete second.data();
    }
};

QTEST_MAIN(tst_VokArcListView)
#include "tst_VokArcListView.moc"
