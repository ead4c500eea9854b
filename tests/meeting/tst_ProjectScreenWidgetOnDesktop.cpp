// The in-meeting view's picture under a window manager, as a monitor
// shows it (the X server's framebuffer): the picture stays in the view's picture area
// wherever the manager places the window, and shows when the window is raised.
#include "common/ProjectScreenWidget.h"

#include "VokGLVideoRender.h"
#include "XwdFramebuffer.h"

#include <QApplication>
#include <QtTest>

#include <vector>

namespace {

// A picture of one colour: I420 red.
struct RedPicture
{
    RedPicture(int w, int h)
        : width(w)
        , height(h)
        , y(size_t(w * h), 81)
        , u(size_t(((w + 1) / 2) * ((h + 1) / 2)), 90)
        , v(u.size(), 240)
    {
    }
    void feed(Vok::VokGLVideoRender& widget) const
    {
        widget.setYUVData(y.data(), u.data(), v.data(), width, height);
    }
    int width;
    int height;
    std::vector<uint8_t> y, u, v;
};

bool isRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

} // namespace

class tst_ProjectScreenWidgetOnDesktop : public QObject
{
    Q_OBJECT

private slots:
    void pictureStaysInItsWindow_data();
    void pictureStaysInItsWindow();
};

void tst_ProjectScreenWidgetOnDesktop::pictureStaysInItsWindow_data()
{
    QTest::addColumn<bool>("raised");
    QTest::newRow("placed by the manager after the view showed") << false;
    QTest::newRow("raised") << true;
}

void tst_ProjectScreenWidgetOnDesktop::pictureStaysInItsWindow()
{
    QFETCH(bool, raised);
    ProjectScreenWidget view;
    view.resize(1000, 414);
    view.show();
    // As the in-meeting window does, the view's place is handed in as it shows: before the
    // window manager has placed the window.
    view.placeRender(view.mapToGlobal(QPoint(0, 0)));
    view.showPicture(true);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QWidget* area = view.findChild<QWidget*>(QStringLiteral("renderWidget"));
    Vok::VokGLVideoRender* render = view.render();
    const RedPicture picture(640, 360);
    auto middleOfAreaIsRed = [&] {
        picture.feed(*render);
        const QPoint middle = area->mapToGlobal(area->rect().center());
        return isRed(XwdFramebuffer::read(QRect(middle, QSize(1, 1))).pixel(0, 0));
    };
    // The manager centres the window.
    QTRY_VERIFY(view.mapToGlobal(QPoint(0, 0)) != QPoint(0, 0));
    if (raised) {
        // Where the view is, as the in-meeting window hands it in when the window moves.
        view.placeRender(view.mapToGlobal(QPoint(0, 0)));
        QTRY_VERIFY(middleOfAreaIsRed());
        // As the in-meeting window is raised when its prompts open over it.
        view.raise();
        view.activateWindow();
        QGuiApplication::sync();
    }
    QTRY_VERIFY(middleOfAreaIsRed());
}

QTEST_MAIN(tst_ProjectScreenWidgetOnDesktop)

#include "tst_ProjectScreenWidgetOnDesktop.moc"
