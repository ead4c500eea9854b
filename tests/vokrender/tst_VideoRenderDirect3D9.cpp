#include "VideoRenderDirect3D9.h"

#include <QtTest>

class tst_VideoRenderDirect3D9 : public QObject
{
    Q_OBJECT

private slots:
    void quad_data();
    void quad();
    void bitmapParametersChecked_data();
    void bitmapParametersChecked();
};

void tst_VideoRenderDirect3D9::quad_data()
{
    QTest::addColumn<QRectF>("region");
    QTest::addColumn<QSize>("backBuffer");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<QRectF>("expected");
    const QRectF whole(0, 0, 1, 1);
    QTest::newRow("pillarbox 5:4 in 16:9") << whole << QSize(1600, 900) << QSize(1280, 1024)
                                           << true << QRectF(237.5, 0, 1125, 900);
    QTest::newRow("letterbox") << whole << QSize(800, 800) << QSize(1600, 900) << true
                               << QRectF(0, 175, 800, 450);
    QTest::newRow("equal size") << whole << QSize(640, 480) << QSize(640, 480) << true
                                << QRectF(0, 0, 640, 480);
    QTest::newRow("stretched without keep aspect") << whole << QSize(1600, 900)
                                                   << QSize(1280, 1024) << false
                                                   << QRectF(0, 0, 1600, 900);
    QTest::newRow("region of the right half") << QRectF(0.5, 0, 0.5, 1) << QSize(1600, 900)
                                              << QSize(800, 900) << true
                                              << QRectF(800, 0, 800, 900);
    QTest::newRow("tiny area") << whole << QSize(2, 2) << QSize(1920, 1080) << true
                               << QRectF(0, 0.4375, 2, 1.125);
}

void tst_VideoRenderDirect3D9::quad()
{
    QFETCH(QRectF, region);
    QFETCH(QSize, backBuffer);
    QFETCH(QSize, frame);
    QFETCH(bool, keepAspect);
    QFETCH(QRectF, expected);
    const QRectF quad = VideoRenderDirect3D9::QuadRect(
        float(region.left()), float(region.top()), float(region.right()), float(region.bottom()),
        backBuffer, frame, keepAspect);
    QCOMPARE(quad, expected);
}

void tst_VideoRenderDirect3D9::bitmapParametersChecked_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("result");
    QTest::newRow("whole, 32 bit") << QRectF(0, 0, 1, 1) << int(QImage::Format_RGB32) << 0;
    QTest::newRow("whole, 24 bit") << QRectF(0, 0, 1, 1) << int(QImage::Format_RGB888) << 0;
    QTest::newRow("right equals left") << QRectF(0.5, 0, 0, 1) << int(QImage::Format_RGB32) << -1;
    QTest::newRow("outside 0..1") << QRectF(0.5, 0, 0.6, 1) << int(QImage::Format_RGB32) << -1;
    QTest::newRow("8 bit") << QRectF(0, 0, 1, 1) << int(QImage::Format_Grayscale8) << -1;
}

void tst_VideoRenderDirect3D9::bitmapParametersChecked()
{
    QFETCH(QRectF, rect);
    QFETCH(int, format);
    QFETCH(int, result);
    VideoRenderDirect3D9 renderer(nullptr, false);
    QImage bitmap(4, 4, QImage::Format(format));
    bitmap.fill(Qt::red);
    QCOMPARE(renderer.SetBitmap(&bitmap, nullptr, float(rect.left()), float(rect.top()),
                                float(rect.right()), float(rect.bottom())),
             result);
    QCOMPARE(renderer.SetBitmap(nullptr, nullptr, 0, 0, 0, 0), 0);
}

QTEST_GUILESS_MAIN(tst_VideoRenderDirect3D9)
#include "tst_VideoRenderDirect3D9.moc"
