#include "DesktopProbe.h"
#include "prompt/DovInfoPopupWidget.h"

#include <QApplication>
#include <QFrame>
#include <QtTest>

// A prompt over another window on an X server that runs no compositing manager: around
// its white box the window beneath shows, not black.
class tst_DovInfoPopupOnDesktop : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheBoxCoversTheDesktop()
    {
        GreenWindow beneath(QRect(50, 50, 600, 500));
        beneath.show();
        QVERIFY(QTest::qWaitForWindowExposed(&beneath));

        DovInfoPopupWidget popup(false);
        popup.move(100, 100);
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));

        const QPoint box = popup.pos() + popup.centerFrame()->pos();
        QTRY_COMPARE_WITH_TIMEOUT(screenPixel(popup.pos() + QPoint(200, 10)), QColor(Qt::green),
                                  kShownOnScreenMs); // above the box
        QTRY_COMPARE_WITH_TIMEOUT(screenPixel(box + QPoint(-3, 100)), QColor(Qt::green),
                                  kShownOnScreenMs); // its shadow
        QTRY_COMPARE_WITH_TIMEOUT(screenPixel(box + QPoint(40, 100)), QColor(Qt::white),
                                  kShownOnScreenMs); // the panel
        QCOMPARE(QApplication::topLevelAt(popup.pos() + QPoint(200, 10)), &beneath);
    }
};

QTEST_MAIN(tst_DovInfoPopupOnDesktop)
#include "tst_DovInfoPopupOnDesktop.moc"
