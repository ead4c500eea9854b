// The render widget on a desktop scaled by two, as a monitor shows it (the X server's
// framebuffer): its pictures fill its whole place on the screen, whether it is a window
// of its own (the full-screen watch) or lies in another window (the in-meeting view).
#include "PictureChecks.h"
#include "VokGLVideoRender.h"
#include "XwdFramebuffer.h"

#include <QApplication>
#include <QtTest>

#include <memory>

using Vok::VokGLVideoRender;

namespace {

// Grey, well apart from the widget's own white and the black around a picture.
bool isGrey(QRgb c)
{
    return std::abs(qRed(c) - 128) < 20 && std::abs(qGreen(c) - 128) < 20
           && std::abs(qBlue(c) - 128) < 20;
}

} // namespace

class tst_VokGLVideoRenderScaled : public QObject
{
    Q_OBJECT

private slots:
    void pictureFillsTheWidgetsPlaceOnTheScreen_data();
    void pictureFillsTheWidgetsPlaceOnTheScreen();
};

void tst_VokGLVideoRenderScaled::pictureFillsTheWidgetsPlaceOnTheScreen_data()
{
    QTest::addColumn<bool>("inWindow");
    QTest::newRow("a window of its own") << false;
    QTest::newRow("in another window") << true;
}

void tst_VokGLVideoRenderScaled::pictureFillsTheWidgetsPlaceOnTheScreen()
{
    QFETCH(bool, inWindow);
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    const QSize size(240, 135);
    std::unique_ptr<QWidget> window;
    VokGLVideoRender* render = nullptr;
    if (inWindow) {
        window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        window->setGeometry(60, 50, 400, 300);
        render = new VokGLVideoRender(window.get());
        render->setGeometry(QRect(QPoint(30, 40), size));
    } else {
        window = std::make_unique<VokGLVideoRender>(nullptr, Qt::FramelessWindowHint);
        render = static_cast<VokGLVideoRender*>(window.get());
        render->setGeometry(QRect(QPoint(90, 90), size));
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // The screen's own pixels: twice the widget's logical size, from twice its place.
    const QRect place(render->mapToGlobal(QPoint(0, 0)) * 2, size * 2);
    const Picture picture(place.width(), place.height(), 16, 126);
    auto fills = [&] {
        picture.feed(*render);
        const QImage screen = XwdFramebuffer::read();
        const QPoint middle = place.center();
        return isBlack(screen.pixel(place.left() + 4, place.top() + 4))
               && isBlack(screen.pixel(place.right() - 4, middle.y() - 4))
               && isGrey(screen.pixel(place.left() + 4, place.bottom() - 4))
               && isGrey(screen.pixel(place.right() - 4, place.bottom() - 4));
    };
    QTRY_VERIFY(fills());
}

int main(int argc, char** argv)
{
    // Before the application, which reads the factor once.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    tst_VokGLVideoRenderScaled test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_VokGLVideoRenderScaled.moc"
