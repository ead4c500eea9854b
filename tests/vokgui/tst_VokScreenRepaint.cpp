#include "DesktopSetup.h"
#include "VokScreenRepaint.h"

#include <QWidget>
#include <QtTest>

// When the screen counts as drawn again over an area: where a compositing manager puts the
// windows on the screen, only once it has drawn there since the watch started; elsewhere
// at once.
class tst_VokScreenRepaint : public QObject
{
    Q_OBJECT

private slots:
    void areaCountsOnceTheScreenIsDrawnThere()
    {
        const QRect area(300, 200, 240, 160);
        VokScreenRepaint repaint;
        if (DesktopSetup::current() != DesktopSetup::Composited) {
            QVERIFY(repaint.drawnOver(area));
            return;
        }
        // Nothing is drawn on a still desktop, and an empty area asks nothing.
        QVERIFY(!repaint.drawnOver(area));
        QVERIFY(repaint.drawnOver(QRect()));

        QWidget window(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        window.setAutoFillBackground(true);
        window.setPalette(QPalette(Qt::magenta));
        window.setGeometry(area.adjusted(-20, -20, 20, 20));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(repaint.drawnOver(area));

        // What was drawn before a restart no longer counts; part of the area drawn again
        // does not cover it.
        repaint.restart();
        QVERIFY(!repaint.drawnOver(area));
        const QRect part(area.topLeft(), QSize(100, 100));
        QWidget above(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        above.setAutoFillBackground(true);
        above.setPalette(QPalette(Qt::cyan));
        above.setGeometry(part);
        above.show();
        QVERIFY(QTest::qWaitForWindowExposed(&above));
        QTRY_VERIFY(repaint.drawnOver(part));
        QVERIFY(!repaint.drawnOver(area));
    }
};

QTEST_MAIN(tst_VokScreenRepaint)
#include "tst_VokScreenRepaint.moc"
