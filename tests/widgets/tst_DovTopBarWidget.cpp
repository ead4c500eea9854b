/*
 * Checks DovTopBarWidget's two constructor kinds. The width kind fixes the bar's width, and the
 * look kind sets its height, title, icon, background and close-button picture. setBarStyle
 * restyles an existing bar in the same way. The pixel checks compare the grabbed bar with its
 * resource picture scaled to the same size, so they rely on the bar stretching its background over
 * its whole area.
 */
#include "titlebar/DovTopBarWidget.h"

#include <QLabel>
#include <QToolButton>
#include <QtTest>

namespace {

// The colour a picture stretched over the whole bar shows at a point.
QColor stretchedPixel(const QString& picture, const QSize& size, const QPoint& point)
{
    // The picture is scaled smoothly and without keeping its aspect ratio. The pixel comparison
    // only holds if the bar draws its background the same way.
    return QImage(picture)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .pixelColor(point);
}

bool shown(const QWidget& bar, const char* name)
{
    // Reads the hidden flag of the child with that name. A missing child crashes here.
    return !bar.findChild<QWidget*>(QLatin1String(name))->isHidden();
}

} // namespace

class tst_DovTopBarWidget : public QObject
{
    Q_OBJECT

private slots:
    void widthAndLookKinds_data()
    {
        QTest::addColumn<int>("widthKind");
        QTest::addColumn<int>("lookKind");
        QTest::addColumn<int>("width"); // 0: not fixed
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("background");
        QTest::addColumn<bool>("hasIcon");

        const QString bar48 = QStringLiteral(":/image/image/general_top_bg48.png");
        const QString bar26 = QStringLiteral(":/image/image/general_top_bg26.png");
        const QString base = QStringLiteral(":/image/topBar/background.png");
        // Width kinds 0, 1 and 2 fix widths of 1000, 580 and 340. Look 0 gives a 48-pixel bar with
        // title and icon, and look 1 a 26-pixel bar with neither.
        QTest::newRow("login window") << 0 << 0 << 1000 << 48 << "Lumadock" << bar48 << true;
        QTest::newRow("watch window") << 1 << 0 << 580 << 48 << "Lumadock" << bar48 << true;
        QTest::newRow("home page") << 2 << 0 << 340 << 48 << "Lumadock" << bar48 << true;
        QTest::newRow("prompt look") << 2 << 1 << 340 << 26 << "" << bar26 << false;
        // An unknown width kind leaves the width unfixed, but the look still applies.
        QTest::newRow("unknown width") << 7 << 1 << 0 << 26 << "" << bar26 << false;
        // An unknown look fixes no height, sets no title or icon and keeps the base background.
        // Width kind 0 still fixes the width at 1000.
        QTest::newRow("unknown look keeps the base bar")
            << 0 << 5 << 1000 << 0 << "" << base << false;
    }

    void widthAndLookKinds()
    {
        QFETCH(int, widthKind);
        QFETCH(int, lookKind);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, title);
        QFETCH(QString, background);
        QFETCH(bool, hasIcon);

        DovTopBarWidget bar(nullptr, widthKind, lookKind);
        if (width > 0) {
            QCOMPARE(bar.minimumWidth(), width);
            QCOMPARE(bar.maximumWidth(), width);
        } else {
            // An unfixed width leaves the maximum at Qt's default QWIDGETSIZE_MAX. An unfixed
            // height is treated the same way below.
            QCOMPARE(bar.maximumWidth(), QWIDGETSIZE_MAX);
        }
        if (height > 0) {
            QCOMPARE(bar.minimumHeight(), height);
            QCOMPARE(bar.maximumHeight(), height);
        } else {
            QCOMPARE(bar.maximumHeight(), QWIDGETSIZE_MAX);
        }
        QCOMPARE(bar.findChild<QLabel*>(QStringLiteral("labelTitle"))->text(), title);
        QCOMPARE(!bar.findChild<QLabel*>(QStringLiteral("labelIcon"))
                      ->pixmap(Qt::ReturnByValue)
                      .isNull(),
                 hasIcon);

        // Every look keeps the minimise and close buttons and nothing else.
        QVERIFY(shown(bar, "toolBtnMinimine"));
        QVERIFY(shown(bar, "toolBtnClose"));
        QVERIFY(!shown(bar, "toolBtnSetting"));
        QVERIFY(!shown(bar, "quitBtn"));

        const QImage image = bar.grab().toImage();
        // The sampled point is the middle of the bar, 3 pixels above its bottom edge, below the
        // title, icon and buttons.
        const QPoint point(image.width() / 2, image.height() - 3);
        QCOMPARE(image.pixelColor(point), stretchedPixel(background, image.size(), point));
    }

    void closeButtonShowsItsLooksPicture_data()
    {
        QTest::addColumn<int>("lookKind");
        QTest::addColumn<QSize>("buttonSize");
        QTest::addColumn<QString>("picture");
        QTest::newRow("window bar")
            << 0 << QSize(36, 36) << ":/image/image/general_close_normal.png";
        QTest::newRow("prompt bar") << 1 << QSize(34, 20) << ":/image/image/pop_close_normal.png";
    }

    void closeButtonShowsItsLooksPicture()
    {
        QFETCH(int, lookKind);
        QFETCH(QSize, buttonSize);
        QFETCH(QString, picture);

        DovTopBarWidget bar(nullptr, 0, lookKind);
        auto* close = bar.findChild<QToolButton*>(QStringLiteral("toolBtnClose"));
        QCOMPARE(close->size(), buttonSize);
        const QImage shownImage = close->grab().toImage();
        // The reference picture is scaled to the button's size, which differs by look: 36 by 36
        // for the window bar, 34 by 20 for the prompt bar.
        const QImage expected = QImage(picture).scaled(buttonSize);
        // The middle of the cross.
        const QPoint middle(buttonSize.width() / 2, buttonSize.height() / 2);
        const QColor got = shownImage.pixelColor(middle);
        const QColor want = expected.pixelColor(middle);
        // A transparent reference pixel would make the colour check meaningless, so the test first
        // proves the middle of the cross is opaque.
        QCOMPARE(want.alpha(), 255);
        // Each colour channel may differ by less than 40, which leaves room for the button's own
        // scaling and blending. The failure message shows both colours.
        QVERIFY2(qAbs(got.red() - want.red()) < 40 && qAbs(got.green() - want.green()) < 40
                     && qAbs(got.blue() - want.blue()) < 40,
                 qPrintable(got.name() + QLatin1String(", expected ") + want.name()));
    }

    void promptRestyleTurnsTheWindowBarIntoThePromptBar()
    {
        DovTopBarWidget bar(nullptr, 0, 0);
        // Width kind 2 with look 1 gives the same 340 by 26 prompt bar as the "prompt look" row,
        // with an empty title and the smaller close button.
        bar.setBarStyle(2, 1);
        QCOMPARE(bar.minimumSize(), QSize(340, 26));
        QCOMPARE(bar.maximumSize(), QSize(340, 26));
        QVERIFY(bar.findChild<QLabel*>(QStringLiteral("labelTitle"))->text().isEmpty());
        QCOMPARE(bar.findChild<QToolButton*>(QStringLiteral("toolBtnClose"))->size(),
                 QSize(34, 20));
    }
};

QTEST_MAIN(tst_DovTopBarWidget)
#include "tst_DovTopBarWidget.moc"
