/*
 * Checks ShowTipWidget, a fixed 300 by 60 box with a centred label over a background picture.
 * setTextInfo shows the tip with a text, and when given a time it starts a timer that hides the
 * tip again. The label and the timer are found by their object names "label" and "showTimer".
 */
#include "prompt/ShowTipWidget.h"

#include "VokReadQssFile.h"

#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QScopeGuard>
#include <QtTest>

namespace {

QLabel* label(const ShowTipWidget& tip)
{
    return tip.findChild<QLabel*>(QStringLiteral("label"));
}

QTimer* timer(const ShowTipWidget& tip)
{
    return tip.findChild<QTimer*>(QStringLiteral("showTimer"));
}

} // namespace

class tst_ShowTipWidget : public QObject
{
    Q_OBJECT

private slots:
    void builtWithItsFormAndBackground()
    {
        // The text's colour comes from the program's style sheet.
        qApp->setStyleSheet(VokReadQssFile().readAllQssFile(QStringLiteral(":/qss/lumadock/")));
        // The scope guard clears the application style sheet when the slot ends, even on failure,
        // so later tests run unstyled.
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        ShowTipWidget tip;
        QCOMPARE(tip.objectName(), QStringLiteral("ShowTipWidget"));
        QCOMPARE(tip.size(), QSize(300, 60));
        QCOMPARE(label(tip)->geometry(), QRect(10, 0, 281, 51));
        QCOMPARE(label(tip)->text(), QStringLiteral("信息提示"));
        QCOMPARE(label(tip)->alignment(), Qt::AlignCenter);

        // The background picture fills the box; the text is white.
        const QImage shown = tip.grab().toImage();
        QImage expected(tip.size(), QImage::Format_RGB32);
        expected.fill(tip.palette().color(QPalette::Window));
        // The expected image fills the window colour first, then stretches the picture over the
        // whole box, so its transparent parts show the palette colour, as on screen.
        QPainter(&expected).drawPixmap(tip.rect(),
                                       QPixmap(QStringLiteral(":/image/image/showtip_bg.png")));
        QCOMPARE(shown.pixelColor(150, 57), expected.pixelColor(150, 57));
        QCOMPARE(shown.pixelColor(2, 2), expected.pixelColor(2, 2));
        // The count covers only the label's 281 by 51 area at x 10. A single white pixel there
        // shows the style sheet's text colour took effect.
        int white = 0;
        for (int y = 0; y < 51; ++y) {
            for (int x = 10; x < 291; ++x)
                white += shown.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
        }
        QVERIFY(white > 0);

        ShowTipWidget named;
        named.setObjectName(QStringLiteral("resetTip"));
        // An object name set after construction replaces the built-in one.
        QCOMPARE(named.objectName(), QStringLiteral("resetTip"));
    }

    void timedTextHidesAfterItsTime()
    {
        ShowTipWidget tip;
        tip.setTextInfo(QStringLiteral("验证码已发送"), 50);
        QVERIFY(tip.isVisible());
        QCOMPARE(label(tip)->text(), QStringLiteral("验证码已发送"));
        QCOMPARE(timer(tip)->interval(), 50);
        // QTRY_VERIFY keeps waiting, well past 50 ms, for the timer to hide the tip. Afterwards
        // the timer must no longer be running.
        QTRY_VERIFY(!tip.isVisible());
        QVERIFY(!timer(tip)->isActive());
    }

    void emptyTimedTextDoesNothing()
    {
        ShowTipWidget tip;
        // An empty text with a time neither shows the tip nor starts the timer, and the label
        // keeps its built-in text.
        tip.setTextInfo(QString(), 50);
        QVERIFY(!tip.isVisible());
        QVERIFY(!timer(tip)->isActive());
        QCOMPARE(label(tip)->text(), QStringLiteral("信息提示"));
    }

    void untimedTextStaysShown()
    {
        ShowTipWidget tip;
        // With no time given, the tip stays shown and no timer runs.
        tip.setTextInfo(QStringLiteral("hello"));
        QVERIFY(tip.isVisible());
        QCOMPARE(label(tip)->text(), QStringLiteral("hello"));
        QVERIFY(!timer(tip)->isActive());
    }

    void backgroundCanBeReplaced()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("red.png"));
        // The picture is solid red and a different size from the box. The red pixel near the
        // bottom middle shows setBackground replaced the picture and stretched it over the box.
        QImage red(30, 10, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(file));
        ShowTipWidget tip;
        tip.setBackground(file);
        QCOMPARE(tip.grab().toImage().pixelColor(150, 57), QColor(Qt::red));
    }
};

QTEST_MAIN(tst_ShowTipWidget)
#include "tst_ShowTipWidget.moc"
