#include "common/CustomRectLabel.h"

#include "DesktopProbe.h"

#include <QApplication>
#include <QtTest>

// The frame over another window on an X server that runs no compositing manager: the
// window beneath stays visible inside the ring and takes the clicks there.
class tst_CustomRectLabelOnDesktop : public QObject
{
    Q_OBJECT

private slots:
    void desktopStaysVisibleAndClickableInside()
    {
        GreenWindow beneath(QRect(100, 100, 400, 300));
        beneath.show();
        QVERIFY(QTest::qWaitForWindowExposed(&beneath));

        CustomRectLabel frame;
        frame.setGeometry(100, 100, 400, 300);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));

        const QPoint inside(300, 250);
        const QPoint onRing(102, 250);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::topLevelAt(inside), &beneath, kShownOnScreenMs);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::topLevelAt(onRing), static_cast<QWidget*>(&frame),
                                  kShownOnScreenMs);

        QTRY_COMPARE_WITH_TIMEOUT(screenPixel(inside), QColor(Qt::green), kShownOnScreenMs);
        QTRY_COMPARE_WITH_TIMEOUT(screenPixel(onRing), QColor(239, 129, 46), kShownOnScreenMs);
    }
};

QTEST_MAIN(tst_CustomRectLabelOnDesktop)
#include "tst_CustomRectLabelOnDesktop.moc"
