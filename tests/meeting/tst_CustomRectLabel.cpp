/*
 * Checks CustomRectLabel, a frameless, always-on-top tool window with a translucent background
 * that takes no focus. It checks that the inner frame is inset 5 pixels on every side and follows
 * a later setGeometry. It checks that the window paints an orange ring with a fully transparent
 * inside. It also checks that the window's mask keeps only the ring and the visible children of
 * the inner frame, and updates by itself when a child moves, hides, shows or is deleted and when
 * the window is resized.
 */
#include "common/CustomRectLabel.h"

#include <QFrame>
#include <QVBoxLayout>
#include <QtTest>

class tst_CustomRectLabel : public QObject
{
    Q_OBJECT

private slots:
    void frameWindow()
    {
        CustomRectLabel frame;
        // WindowType_Mask strips the hint flags, so only the window type is compared with Tool.
        QCOMPARE(frame.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(frame.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(frame.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(frame.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(frame.focusPolicy(), Qt::NoFocus);
    }

    // Given its size after construction, as the share overlay does, the inner frame still
    // fills the inside of the ring.
    void innerFrameFollowsTheSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("desktop") << QSize(1920, 1080);
        QTest::newRow("small") << QSize(300, 200);
    }

    void innerFrameFollowsTheSize()
    {
        QFETCH(QSize, size);
        CustomRectLabel frame;
        // The size is set after construction and before show. With 300x200 the inner frame must be
        // (5, 5, 290, 190).
        frame.setGeometry(QRect(QPoint(0, 0), size));
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(frame.innerFrame()->geometry(),
                 QRect(5, 5, size.width() - 10, size.height() - 10));

        // An orange ring with nothing inside it.
        const QImage shown = frame.grab().toImage();
        const QColor orange(239, 129, 46);
        // One sample point on each side of the ring, all inside the 5-pixel border: x=2 on the
        // left, width-3 on the right, y=0 at the top and height-1 at the bottom.
        for (const QPoint& onRing :
             {QPoint(2, size.height() / 2), QPoint(size.width() - 3, size.height() / 2),
              QPoint(size.width() / 2, 0), QPoint(size.width() / 2, size.height() - 1)})
            QCOMPARE(shown.pixelColor(onRing), orange);
        // Both the centre and (6, 6), just inside the inset, must be fully transparent.
        QCOMPARE(qAlpha(shown.pixel(size.width() / 2, size.height() / 2)), 0);
        QCOMPARE(qAlpha(shown.pixel(6, 6)), 0);
    }

    // Only the ring and what the inner frame shows belong to the window.
    void maskHoldsTheRingAndTheShownContent()
    {
        CustomRectLabel frame;
        frame.setGeometry(0, 0, 800, 600);
        auto* layout = new QVBoxLayout();
        layout->setSpacing(0);
        frame.setInnerLayout(layout);
        // The strip is a child of the inner frame but is not added to the layout, so it keeps the
        // geometry set here, in inner-frame coordinates.
        auto* strip = new QFrame(frame.innerFrame());
        strip->setGeometry(300, 5, 200, 30);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));

        // Inner-frame point (350, 20), inside the strip, becomes window point (355, 25) after
        // adding the 5-pixel inset.
        const QPoint inStrip(5 + 350, 5 + 20);
        QVERIFY(frame.mask().contains(QPoint(2, 300)));
        QVERIFY(frame.mask().contains(QPoint(797, 300)));
        // Open inside space, and x=5 on the inner edge, lie outside the mask.
        QVERIFY(!frame.mask().contains(QPoint(400, 300)));
        QVERIFY(!frame.mask().contains(QPoint(5, 300)));
        QVERIFY(frame.mask().contains(inStrip));

        // Moving the strip to x=100 moves its part of the mask: (355, 25) drops out and (155, 25)
        // comes in. Hiding, showing and deleting the strip toggle that point the same way.
        strip->move(100, 5);
        QVERIFY(!frame.mask().contains(inStrip));
        QVERIFY(frame.mask().contains(QPoint(5 + 150, 5 + 20)));
        strip->hide();
        QVERIFY(!frame.mask().contains(QPoint(5 + 150, 5 + 20)));
        strip->show();
        QVERIFY(frame.mask().contains(QPoint(5 + 150, 5 + 20)));
        delete strip;
        QVERIFY(!frame.mask().contains(QPoint(5 + 150, 5 + 20)));

        // After resizing to 400x300 the right ring lies at x=397, and x=700 is no longer part of
        // the mask.
        frame.resize(400, 300);
        QVERIFY(frame.mask().contains(QPoint(397, 150)));
        QVERIFY(!frame.mask().contains(QPoint(700, 150)));
    }
};

QTEST_MAIN(tst_CustomRectLabel)
#include "tst_CustomRectLabel.moc"
