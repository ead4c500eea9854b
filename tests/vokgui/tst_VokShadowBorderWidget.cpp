/*
 * Checks VokShadowBorderWidget, a frameless translucent window that holds a fixed-size frame named
 * centerFrame inside a margin painted by shadow type, and VokShadeBaseWidget, a tool dialog that
 * shades its whole area around a centred frame. Geometry cases activate the layout directly, and
 * pixel cases grab the widget into an image, so neither shows a window. The mask cases show it and
 * wait until it is exposed before reading the mask. Dragging is driven by mouse events sent
 * straight to the widget.
 */
#include "VokShadeBaseWidget.h"
#include "VokShadowBorderWidget.h"

#include <QFrame>
#include <QLayout>
#include <QtTest>

namespace {

// Delivers the event synchronously, with the local position taken from the global one; the left
// button counts as held except in the release.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& globalPos)
{
    QMouseEvent event(type, widget->mapFromGlobal(globalPos), globalPos, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                         : Qt::MouseButtons(Qt::LeftButton),
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class tst_VokShadowBorderWidget : public QObject
{
    Q_OBJECT

private slots:
    void fixedFrameSizeSetsWindowAndFrameGeometry()
    {
        VokShadowBorderWidget window;
        window.setCenterFrameFixSize(400, 300);
        window.layout()->activate();
        // 400 by 300 plus 6 on each side gives 412 wide; 32 above and 6 below give 338 high, which
        // matches the frame at (6, 32).
        QCOMPARE(window.size(), QSize(412, 338));
        QCOMPARE(window.centerFrame()->geometry(), QRect(6, 32, 400, 300));
        QCOMPARE(window.centerFrame()->objectName(), QStringLiteral("centerFrame"));
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
    }

    void shadowPixels_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("minAlpha");
        QTest::addColumn<int>("maxAlpha");

        // The frame spans x 6 to 405 and y 32 to 331, so (200, 150) is inside it, y 10 falls in
        // the strip above, and x 5 and x 1 fall in the shadow to its left.
        QTest::newRow("frame is white") << 2 << QPoint(200, 150) << 255 << 255;
        QTest::newRow("top strip stays clear") << 2 << QPoint(200, 10) << 0 << 0;
        QTest::newRow("corner outside the rings is clear") << 2 << QPoint(0, 0) << 0 << 0;
        QTest::newRow("inner ring is darker") << 2 << QPoint(5, 150) << 40 << 140;
        QTest::newRow("outer ring is faint") << 2 << QPoint(1, 150) << 1 << 20;
        QTest::newRow("type 0 paints nothing") << 0 << QPoint(200, 150) << 0 << 0;
        // An alpha of 102 out of 255, 40 percent, covers even the strip that type 2 leaves clear.
        QTest::newRow("type 6 shades the parent's area") << 6 << QPoint(200, 10) << 102 << 102;
    }

    void shadowPixels()
    {
        QFETCH(int, type);
        QFETCH(QPoint, point);
        QFETCH(int, minAlpha);
        QFETCH(int, maxAlpha);

        QWidget parent;
        // Gives type 6 a parent area to shade; grab paints the widget without showing it.
        parent.resize(600, 400);
        auto* window = new VokShadowBorderWidget(&parent);
        window->setShadowType(VokShadowBorderWidget::eShadowTypes(type));
        window->setCenterFrameFixSize(400, 300);
        const QImage image = window->grab().toImage();
        const int alpha = image.pixelColor(point).alpha();
        QVERIFY2(alpha >= minAlpha && alpha <= maxAlpha, QByteArray::number(alpha).constData());
    }

    // A window of its own keeps only its white frame, so nothing transparent covers the
    // desktop without a compositing manager.
    void windowMaskIsTheWhiteFrame_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("ownWindow");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("inWindow");

        QTest::newRow("frame") << 2 << true << QPoint(200, 150) << true;
        QTest::newRow("frame edge") << 2 << true << QPoint(7, 150) << true;
        QTest::newRow("strip above the frame") << 2 << true << QPoint(200, 10) << false;
        QTest::newRow("shadow") << 2 << true << QPoint(2, 150) << false;
        // (6, 32) is the frame's own top-left pixel, which the rounded corner cuts away.
        QTest::newRow("round corner") << 2 << true << QPoint(6, 32) << false;
        QTest::newRow("shade keeps the whole window") << 6 << true << QPoint(200, 10) << true;
        // As a child, (200, 10) counts as inside whether the mask is empty or holds it.
        QTest::newRow("inside another window") << 2 << false << QPoint(200, 10) << true;
    }

    void windowMaskIsTheWhiteFrame()
    {
        QFETCH(int, type);
        QFETCH(bool, ownWindow);
        QFETCH(QPoint, point);
        QFETCH(bool, inWindow);

        QWidget parent;
        auto* window = new VokShadowBorderWidget(ownWindow ? nullptr : &parent);
        // Deletes the widget only when it is a window of its own; as a child, it is deleted by its
        // parent.
        QScopedPointer<QWidget> owned(ownWindow ? window : nullptr);
        window->setShadowType(VokShadowBorderWidget::eShadowTypes(type));
        window->setCenterFrameFixSize(400, 300);
        (ownWindow ? window : &parent)->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRegion mask = window->mask();
        // An empty mask means no mask, so the whole widget is part of the window.
        QCOMPARE(mask.isEmpty() || mask.contains(point), inWindow);
    }

    void shadeColourOverTheParent()
    {
        QWidget parent;
        parent.resize(600, 400);
        auto* window = new VokShadowBorderWidget(&parent);
        window->setShadowType(VokShadowBorderWidget::ParentShade);
        window->setCenterFrameFixSize(400, 300);
        const QColor pixel = window->grab().toImage().pixelColor(200, 150);
        QCOMPARE(pixel.alpha(), 102);
        // One step of leeway on each channel allows for rounding in a colour stored with partial
        // alpha.
        QVERIFY(qAbs(pixel.red() - 13) <= 1 && qAbs(pixel.green() - 32) <= 1
                && qAbs(pixel.blue() - 53) <= 1);
    }

    void backgroundColourStyles()
    {
        VokShadowBorderWidget window;
        window.setBackGroundColr(QColor(255, 0, 0));
        QCOMPARE(window.centerFrame()->styleSheet(),
                 QStringLiteral("QFrame#centerFrame{border-radius:4px;border:0px;background-color: "
                                "rgba( 255 , 0, 0,255 ) ;}"));
        // The rgba form leaves the window opaque, while the named colour below lowers its opacity.
        QCOMPARE(window.windowOpacity(), 1.0);
        window.setBackgroundColor(QStringLiteral("#1c2434"));
        QCOMPARE(window.centerFrame()->styleSheet(),
                 QStringLiteral(
                     "QFrame#centerFrame{border-radius:4px;border:0px;background-color:#1c2434;}"));
        QVERIFY(qAbs(window.windowOpacity() - 0.95) < 0.01); // stored as 8 bits
    }

    void draggingMovesOnlyWhenEnabled_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("disabled by default") << false << QPoint(100, 100);
        // Press at (500, 500) and release at (550, 530) is a move of (50, 30), giving 100 + 50 and
        // 100 + 30, so the window follows the release position and not just the mouse move.
        QTest::newRow("enabled") << true << QPoint(150, 130);
    }

    void draggingMovesOnlyWhenEnabled()
    {
        QFETCH(bool, enabled);
        VokShadowBorderWidget window;
        window.move(100, 100);
        if (enabled)
            window.setWindowMoveEnable(true);
        sendMouse(&window, QEvent::MouseButtonPress, QPoint(500, 500));
        sendMouse(&window, QEvent::MouseMove, QPoint(520, 510));
        sendMouse(&window, QEvent::MouseButtonRelease, QPoint(550, 530));
        QTEST(window.pos(), "expected");
    }

    void shadeDialogDarkensItsArea()
    {
        VokShadeBaseWidget dialog;
        const Qt::WindowFlags flags = dialog.windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        dialog.setCenterFixsize(200, 100);
        dialog.resize(600, 400);
        // (5, 5) lies outside the 200 by 100 frame, in the shaded part.
        const QColor pixel = dialog.grab().toImage().pixelColor(5, 5);
        QCOMPARE(pixel.alpha(), 102);
        QVERIFY(qAbs(pixel.red() - 13) <= 1 && qAbs(pixel.blue() - 53) <= 1);
    }

    void shadeDialogCentresItsFrame()
    {
        VokShadeBaseWidget dialog;
        auto* content = new QWidget;
        auto* layout = new QHBoxLayout;
        layout->addWidget(content);
        dialog.setCenterLayout(layout);
        dialog.setCenterFixsize(200, 100);
        dialog.resize(600, 400);
        dialog.layout()->activate();
        // The content's parent is the frame the layout was placed in.
        QWidget* frame = content->parentWidget();
        QCOMPARE(frame->size(), QSize(200, 100));
        // Both centres are (299, 199) for a 600 by 400 dialog with the frame at (200, 150).
        QCOMPARE(frame->geometry().center(), dialog.rect().center());
    }
};

QTEST_MAIN(tst_VokShadowBorderWidget)
#include "tst_VokShadowBorderWidget.moc"
