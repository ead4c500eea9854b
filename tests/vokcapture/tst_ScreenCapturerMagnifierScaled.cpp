#include "RecordingCallback.h"
#include "ScreenCapturerMagnifier.h"
#include "SolidWindow.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

// On a desktop scaled by two the screen's geometry counts logical pixels, half its own:
// the capture of that geometry is the whole screen, pixel for pixel, with the excluded
// window still left out.
class tst_ScreenCapturerMagnifierScaled : public QObject
{
    Q_OBJECT

private slots:
    void wholeScaledScreenIsCapturedAtItsOwnPixels();
};

void tst_ScreenCapturerMagnifierScaled::wholeScaledScreenIsCapturedAtItsOwnPixels()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->devicePixelRatio(), 2.0);
    const QRect logical = screen->geometry();
    const QSize pixels = logical.size() * 2;

    RecordingCallback callback;
    ScreenCapturerMagnifier capturer;
    QVERIFY(capturer.Start(&callback));
    // In the right half and the bottom half of the screen: beyond the logical size.
    auto far = showSolidWindow(Qt::green, QRect(logical.width() * 5 / 8, logical.height() * 5 / 8,
                                                logical.width() / 4, logical.height() / 4));
    auto beneath = showSolidWindow(Qt::blue, QRect(40, 40, 200, 120));
    auto excluded = showSolidWindow(Qt::red, QRect(80, 60, 100, 60));
    QVERIFY(far && beneath && excluded);
    capturer.appendExcludedWindow(excluded->windowHandle()->winId());

    const QPoint farMiddle = far->geometry().center() * 2;
    const QPoint excludedMiddle = excluded->geometry().center() * 2;
    auto captured = [&](const QPoint& pixel) {
        capturer.Capture(logical);
        return callback.picture.rect().contains(pixel) ? callback.picture.pixel(pixel) : 0;
    };
    // The windows show once they have painted.
    QTRY_COMPARE(captured(farMiddle), QColor(Qt::green).rgb());
    QTRY_COMPARE(captured(excludedMiddle), QColor(Qt::blue).rgb());
    QVERIFY(callback.fallbacks.isEmpty());
    QCOMPARE(QSize(callback.header.width, callback.header.height), pixels);
    QCOMPARE(callback.picture.size(), pixels);
}

int main(int argc, char** argv)
{
    // Before the application: Qt reads the factor once.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    tst_ScreenCapturerMagnifierScaled test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ScreenCapturerMagnifierScaled.moc"
