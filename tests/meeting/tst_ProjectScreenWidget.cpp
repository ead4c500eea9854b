/*
 * Checks ProjectScreenWidget, a projection view whose picture is a Vok::VokGLVideoRender placed
 * inside the view's "renderWidget" area. Tests build the view, lay it out with showAt where
 * geometry matters, and read the labels, the full-screen button and the render back by object
 * name. placeRender takes the view's global origin and showPicture shows or hides the picture;
 * here both are called after showAt.
 */
#include "common/ProjectScreenWidget.h"

#include "VokGLVideoRender.h"

#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

// Finds a child label by object name.
QLabel* label(const ProjectScreenWidget& view, const char* name)
{
    return view.findChild<QLabel*>(QLatin1String(name));
}

QWidget* renderWidget(const ProjectScreenWidget& view)
{
    return view.findChild<QWidget*>(QStringLiteral("renderWidget"));
}

// Shows the view as a window at a place of the screen, laid out at the given size.
void showAt(ProjectScreenWidget& view, const QPoint& place, const QSize& size)
{
    // Moving before showing gives the window its place from the start, and the wait lets layout
    // and geometry settle.
    view.move(place);
    view.resize(size);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
}

} // namespace

class tst_ProjectScreenWidget : public QObject
{
    Q_OBJECT

private slots:
    void builtWithItsForm()
    {
        ProjectScreenWidget view;
        QCOMPARE(view.objectName(), QStringLiteral("ProjectScreenWidget"));
        // The screen name starts as the form's placeholder text, and the user name line starts
        // empty.
        QCOMPARE(label(view, "projectionScreenName")->text(), QStringLiteral("...的投影幕"));
        QVERIFY(label(view, "projectionUserName")->text().isEmpty());
        QVERIFY(view.findChild<QWidget*>(QStringLiteral("ConferenceScreenWidget")));
        auto* full = view.findChild<QToolButton*>(QStringLiteral("fullScreen"));
        QCOMPARE(full->toolTip(), QStringLiteral("全屏"));

        // The render is part of the view's window, in the picture area, and lets clicks
        // through.
        Vok::VokGLVideoRender* render = view.render();
        // The render is a child of the picture area and shares the view's window. It ignores mouse
        // events, so clicks reach the view beneath it.
        QCOMPARE(render->parentWidget(), renderWidget(view));
        QVERIFY(!render->isWindow());
        QCOMPARE(render->window(), &view);
        QVERIFY(render->testAttribute(Qt::WA_TransparentForMouseEvents));

        view.setScreenName(QStringLiteral("投影幕1"));
        QCOMPARE(label(view, "projectionScreenName")->text(), QStringLiteral("投影幕1"));
    }

    void userNameLine_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("highlighted");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<QColor>("colour");
        // The user name's font size switches at a height of 414: 413 gives 12 pixels and 414 gives
        // 14. The highlighted colour applies at either size.
        QTest::newRow("413 high") << 413 << false << 12 << QColor("#6f7475");
        QTest::newRow("414 high") << 414 << false << 14 << QColor("#6f7475");
        QTest::newRow("highlighted") << 500 << true << 14 << QColor("#ef812e");
        QTest::newRow("small highlighted") << 300 << true << 12 << QColor("#ef812e");
    }

    void userNameLine()
    {
        QFETCH(int, height);
        QFETCH(bool, highlighted);
        QFETCH(int, pixelSize);
        QFETCH(QColor, colour);

        ProjectScreenWidget view;
        view.setUserName(QStringLiteral("张三正在投影"), highlighted);
        showAt(view, QPoint(0, 0), QSize(1000, height));
        QLabel* line = label(view, "projectionUserName");
        QCOMPARE(line->text(), QStringLiteral("张三正在投影"));
        QCOMPARE(line->font().pixelSize(), pixelSize);
        QCOMPARE(line->palette().color(QPalette::WindowText), colour);
        QCOMPARE(line->font().family(), QStringLiteral("Microsoft YaHei"));
    }

    void fullScreenButton_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("emitted");
        QTest::newRow("enabled") << true << 1;
        QTest::newRow("settings open") << false << 0;
    }

    void fullScreenButton()
    {
        QFETCH(bool, enabled);
        QFETCH(int, emitted);
        ProjectScreenWidget view;
        QSignalSpy full(&view, &ProjectScreenWidget::signal_fullScreen);
        // With the button disabled, as while settings are open, a click emits no
        // signal_fullScreen. setFullScreenButtonVisible(false) then hides the button either way.
        view.setFullScreenEnabled(enabled);
        view.findChild<QToolButton*>(QStringLiteral("fullScreen"))->click();
        QCOMPARE(full.count(), emitted);
        view.setFullScreenButtonVisible(false);
        QVERIFY(view.findChild<QToolButton*>(QStringLiteral("fullScreen"))->isHidden());
    }

    void renderWindowCoversThePictureArea_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("design size") << QSize(1000, 414);
        QTest::newRow("larger") << QSize(1280, 560);
        QTest::newRow("smaller") << QSize(900, 380);
    }

    void renderWindowCoversThePictureArea()
    {
        QFETCH(QSize, size);
        ProjectScreenWidget view;
        showAt(view, QPoint(120, 80), size);
        view.showPicture(true);
        // The render's on-screen rectangle is compared with the picture area's, and QTRY_COMPARE
        // waits for the window system to apply the placement.
        view.placeRender(view.mapToGlobal(QPoint(0, 0)));
        QWidget* area = renderWidget(view);
        auto onScreen = [](const QWidget* widget) {
            return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        };
        QTRY_COMPARE(onScreen(view.render()), onScreen(area));

        // Full-screen button scaled with the width, taken half up.
        const int side = int(size.width() * 0.05 + 0.5);
        // Worked values: 1000 wide gives 50 + 0.5, cut to 50; 1280 gives 64 and 900 gives 45.
        QCOMPARE(view.findChild<QToolButton*>(QStringLiteral("fullScreen"))->size(),
                 QSize(side, side));

        // The window moved: the picture moves with it.
        view.move(view.pos() + QPoint(37, 11));
        // The start (120, 80) plus (37, 11) is (157, 91). The wait lets the move take effect
        // before placeRender is handed the new origin.
        QTRY_COMPARE(view.mapToGlobal(QPoint(0, 0)), QPoint(157, 91));
        view.placeRender(view.mapToGlobal(QPoint(0, 0)));
        QCOMPARE(onScreen(view.render()), onScreen(area));
    }

    void showPicture()
    {
        ProjectScreenWidget view;
        showAt(view, QPoint(0, 0), QSize(1000, 414));
        Vok::VokGLVideoRender* render = view.render();
        // showPicture(true) shows both the render and its area, and also brings a minimized render
        // back.
        view.showPicture(true);
        QVERIFY(render->isVisible());
        QVERIFY(renderWidget(view)->isVisible());

        render->showMinimized();
        QTRY_VERIFY(render->isMinimized());
        view.showPicture(true);
        QVERIFY(!render->isMinimized());
        QVERIFY(render->isVisible());

        // showPicture(false) hides both. Hiding the whole view also hides the render, even though
        // showPicture(true) was the last call.
        view.showPicture(false);
        QVERIFY(!render->isVisible());
        QVERIFY(!renderWidget(view)->isVisible());

        view.showPicture(true);
        view.hide();
        QVERIFY(!render->isVisible());
        QVERIFY(renderWidget(view)->isHidden());
    }

    // The picture frame paints what its style sheet gives it.
    void pictureFrameTakesItsStyleSheet()
    {
        ProjectScreenWidget view;
        view.setStyleSheet(QStringLiteral(
            "QWidget#ConferenceScreenWidget{background-color:#123456;border:2px solid #ef812e;}"));
        showAt(view, QPoint(0, 0), QSize(1000, 414));
        QWidget* frame = view.findChild<QWidget*>(QStringLiteral("ConferenceScreenWidget"));
        const QImage shown = frame->grab().toImage();
        // Both pixels are at mid height: column 10 lies in the background and column 0 in the 2
        // pixel border.
        QCOMPARE(shown.pixelColor(10, shown.height() / 2), QColor("#123456"));
        QCOMPARE(shown.pixelColor(0, shown.height() / 2), QColor("#ef812e"));
    }

    void smallViewGreysTheScreenName()
    {
        ProjectScreenWidget view;
        // At 300 high, the screen name turns grey and drops to 12 pixels.
        showAt(view, QPoint(0, 0), QSize(1000, 300));
        QLabel* name = label(view, "projectionScreenName");
        QCOMPARE(name->palette().color(QPalette::WindowText), QColor("#b4bbc2"));
        QCOMPARE(name->font().pixelSize(), 12);
    }
};

QTEST_MAIN(tst_ProjectScreenWidget)
#include "tst_ProjectScreenWidget.moc"
