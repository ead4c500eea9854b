#include "VokShowTipWidget.h"

#include "DesktopProbe.h"

#include <QtTest>

namespace {

// The colours the screen shows at the bubble's middle and at its four corners, where it is
// now.
QStringList shownAt(const QWidget& tip)
{
    const QRect place = tip.geometry();
    QStringList colours;
    for (const QPoint& point : {place.center(), place.topLeft(), place.topRight(),
                                place.bottomLeft(), place.bottomRight()})
        colours << screenPixel(point).name();
    return colours;
}

// The bubble's panel in the middle, the window beneath at every corner.
bool cornersShowGreen(const QWidget& tip)
{
    const QStringList colours = shownAt(tip);
    const QString green = QColor(Qt::green).name();
    return colours.at(0) != green && colours.count(green) == 4;
}

QString failure(const QWidget& tip)
{
    const QRect place = tip.geometry();
    return QStringLiteral("at %1,%2 %3x%4 the middle and the corners show %5")
        .arg(place.x())
        .arg(place.y())
        .arg(place.width())
        .arg(place.height())
        .arg(shownAt(tip).join(QLatin1Char(' ')));
}

} // namespace

// The bubble over another window on an X server that runs no compositing manager: its
// rounded corners show the window beneath, not black, at any width its text gives it.
class tst_VokShowTipWidgetOnDesktop : public QObject
{
    Q_OBJECT

private slots:
    void cornersShowTheDesktop_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << "ok";
        QTest::newRow("wider than the picture")
            << "The folder could not be opened, a message wider than the bubble's picture";
    }

    void cornersShowTheDesktop()
    {
        QFETCH(QString, text);
        // Wherever a window manager puts the bubble, it lies over this window.
        GreenWindow beneath(QRect(0, 0, 1900, 1060));
        beneath.show();
        QVERIFY(QTest::qWaitForWindowExposed(&beneath));

        VokShowTipWidget::showTip(text, QPoint(500, 250), 60000, QString(), QPixmap());
        VokShowTipWidget* tip = VokShowTipWidget::bubble();
        QVERIFY(QTest::qWaitForWindowExposed(tip));
        VERIFY_ON_SCREEN(cornersShowGreen(*tip), qPrintable(failure(*tip)));
        VokShowTipWidget::hideTip();
    }
};

QTEST_MAIN(tst_VokShowTipWidgetOnDesktop)
#include "tst_VokShowTipWidgetOnDesktop.moc"
