#include "common/CustomRectLabel.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

// The frame over another window on an X server that runs no compositing manager: the
// window beneath stays visible inside the ring and takes the clicks there.
class tst_CustomRectLabelOnDesktop : public QObject
{
    Q_OBJECT

private slots:
    void desktopStaysVisibleAndClickableInside()
    {
        QWidget beneath;
        beneath.setWindowFlags(Qt::FramelessWindowHint);
        beneath.setAutoFillBackground(true);
        QPalette green;
        green.setColor(QPalette::Window, Qt::green);
        beneath.setPalette(green);
        beneath.setGeometry(100, 100, 400, 300);
        beneath.show();
        QVERIFY(QTest::qWaitForWindowExposed(&beneath));

        CustomRectLabel frame;
        frame.setGeometry(100, 100, 400, 300);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));

        const QPoint inside(300, 250);
        const QPoint onRing(102, 250);
        QTRY_COMPARE(QApplication::topLevelAt(inside), &beneath);
        QTRY_COMPARE(QApplication::topLevelAt(onRing), static_cast<QWidget*>(&frame));

        auto pixel = [](const QPoint& point) {
            return QGuiApplication::primaryScreen()
                ->grabWindow(0, point.x(), point.y(), 1, 1)
                .toImage()
                .pixelColor(0, 0);
        };
        QTRY_COMPARE(pixel(inside), QColor(Qt::green));
        QTRY_COMPARE(pixel(onRing), QColor(239, 129, 46));
    }
};

QTEST_MAIN(tst_CustomRectLabelOnDesktop)
#include "tst_CustomRectLabelOnDesktop.moc"
