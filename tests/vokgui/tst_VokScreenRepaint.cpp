#include "DesktopSetup.h"
#include "VokScreenRepaint.h"

#include <QWidget>
#include <QtTest>

// When the screen counts as drawn again over an area: where a compositing manager puts the
// windows on the screen, only once it has drawn there since the watch started; elsewhere
// at once. (Forgetting what was drawn before a restart is shown by the screenshot's row
// that holds the compositing manager still.)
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
        // Nothing is drawn on a still desktop (once a freshly started compositing manager
        // has drawn its first frames), and an empty area asks nothing.
        QTRY_VERIFY((repaint.restart(), QTest::qWait(100), !repaint.drawnOver(area)));
        QVERIFY(repaint.drawnOver(QRect()));

        // A window over a part of the area: the part counts, the whole does not.
        const QRect part(area.topLeft(), QSize(100, 100));
        QWidget small(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        small.setAutoFillBackground(true);
        small.setPalette(QPalette(Qt::cyan));
        small.setGeometry(part);
        small.show();
        QVERIFY(QTest::qWaitForWindowExposed(&small));
        QTRY_VERIFY(repaint.drawnOver(part));
        QVERIFY(!repaint.drawnOver(area));

        // A window over the whole area.
        QWidget window(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        window.setAutoFillBackground(true);
        window.setPalette(QPalette(Qt::magenta));
        window.setGeometry(area.adjusted(-20, -20, 20, 20));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(repaint.drawnOver(area));
    }
};

QTEST_MAIN(tst_VokScreenRepaint)
#include "tst_VokScreenRepaint.moc"
