/*
 * Tests a tip bubble that is driven only through static calls (showTip, showMovieTip and hideTip)
 * and is found again as the one top-level widget with the object name "ShowTipWidget". The helpers
 * reach its text label, hide timer and icon label by their object names. The slots share that
 * single bubble across the whole run, so their order matters: the first slot must run before any
 * tip has been shown. Later slots then reuse whatever state earlier ones left behind.
 */
#include "VokShowTipWidget.h"

#include <QApplication>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace {

// Collects every top-level widget with that object name, so a second bubble would show up here
// rather than be missed.
QList<QWidget*> bubbles()
{
    QList<QWidget*> result;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("ShowTipWidget"))
            result << w;
    }
    return result;
}

QWidget* bubble()
{
    const QList<QWidget*> all = bubbles();
    // Returns null when there is no bubble and also when there are several, so a check on it fails
    // on duplicates as well.
    return all.size() == 1 ? all.first() : nullptr;
}

QString bubbleText()
{
    // Like hideTimer and iconLabel, this needs exactly one bubble to exist already.
    return bubble()->findChild<QLabel*>(QStringLiteral("label"))->text();
}

QTimer* hideTimer()
{
    return bubble()->findChild<QTimer*>(QStringLiteral("hideTimer"));
}

QLabel* iconLabel()
{
    return bubble()->findChild<QLabel*>(QStringLiteral("iconLabel"));
}

} // namespace

class tst_VokShowTipWidget : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: no bubble exists yet.
    void hideBeforeAnyTipDoesNothing()
    {
        // Hiding before any tip must not create a bubble as a side effect.
        VokShowTipWidget::hideTip();
        QVERIFY(bubbles().isEmpty());
    }

    void firstTipCreatesTheBubbleLaterTipsReuseIt()
    {
        VokShowTipWidget::showTip(QStringLiteral("one"), QPoint(400, 300), 5000, QString(),
                                  QPixmap());
        QWidget* first = bubble();
        QVERIFY(first);
        VokShowTipWidget::showTip(QStringLiteral("two"), QPoint(400, 300), 5000, QString(),
                                  QPixmap());
        QCOMPARE(bubble(), first);
        QCOMPARE(bubbleText(), QStringLiteral("two"));
        // The reused bubble keeps its flags: it stays on top and blocks input to the rest of the
        // application.
        QVERIFY(first->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(first->windowModality(), Qt::ApplicationModal);
    }

    void tipIsCentredOnThePoint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("centre");
        QTest::newRow("short") << "ok" << QPoint(500, 400);
        QTest::newRow("long") << "a much longer message for the bubble" << QPoint(640, 360);
    }

    void tipIsCentredOnThePoint()
    {
        QFETCH(QString, text);
        QFETCH(QPoint, centre);
        VokShowTipWidget::showTip(text, centre, 5000, QString(), QPixmap());
        QWidget* tip = bubble();
        QVERIFY(tip->isVisible());
        // The bubble is its size hint plus 40 pixels wide.
        QCOMPARE(tip->width(), tip->sizeHint().width() + 40);
        // For example, a centre of (500,400) with a 100×60 bubble gives a position of (450,370).
        QCOMPARE(tip->pos(), QPoint(centre.x() - tip->width() / 2, centre.y() - tip->height() / 2));
    }

    void originPointLeavesTheBubbleWhereItIs()
    {
        VokShowTipWidget::showTip(QStringLiteral("here"), QPoint(300, 200), 5000, QString(),
                                  QPixmap());
        const QPoint before = bubble()->pos();
        // The point (0,0) means "do not move", so the bubble stays where the last call put it.
        VokShowTipWidget::showTip(QStringLiteral("here"), QPoint(0, 0), 5000, QString(), QPixmap());
        QCOMPARE(bubble()->pos(), before);
    }

    void timerHidesTheBubble()
    {
        // A time of 0 starts the hide timer with no delay; QTRY then runs the event loop until it
        // fires.
        VokShowTipWidget::showTip(QStringLiteral("soon gone"), QPoint(300, 200), 0, QString(),
                                  QPixmap());
        QVERIFY(bubble()->isVisible());
        QTRY_VERIFY(!bubble()->isVisible());
        QVERIFY(!hideTimer()->isActive());
    }

    void newTipRestartsTheTimerWithItsTime()
    {
        VokShowTipWidget::showTip(QStringLiteral("long"), QPoint(300, 200), 60000, QString(),
                                  QPixmap());
        QCOMPARE(hideTimer()->interval(), 60000);
        QVERIFY(hideTimer()->isActive());
        VokShowTipWidget::showTip(QStringLiteral("short"), QPoint(300, 200), 30000, QString(),
                                  QPixmap());
        QCOMPARE(hideTimer()->interval(), 30000);
        VokShowTipWidget::hideTip();
        QVERIFY(!bubble()->isVisible());
    }

    void emptyTextKeepsTheLabelAndTheTimer()
    {
        VokShowTipWidget::showTip(QStringLiteral("kept"), QPoint(300, 200), 0, QString(),
                                  QPixmap());
        QTRY_VERIFY(!bubble()->isVisible());
        // Empty text keeps the previous label text and does not start the timer, yet the bubble is
        // shown again.
        VokShowTipWidget::showTip(QString(), QPoint(300, 200), 0, QString(), QPixmap());
        QCOMPARE(bubbleText(), QStringLiteral("kept"));
        QVERIFY(!hideTimer()->isActive());
        QVERIFY(bubble()->isVisible());
        VokShowTipWidget::hideTip();
    }

    void sameMovieTwiceIsNotDeleted()
    {
        QPointer<QMovie> movie = new QMovie(QStringLiteral(":/image/image/progress.gif"));
        QVERIFY(movie->isValid());
        // Checking the frame count shows the resource loaded, so the later checks test the bubble
        // rather than a missing file.
        QCOMPARE(movie->frameCount(), 12);
        VokShowTipWidget::showMovieTip(QStringLiteral("wait"), QPoint(300, 200), 30000, QString(),
                                       movie);
        // Passing the same movie again must not delete it; the QPointer would go null if it were
        // deleted.
        VokShowTipWidget::showMovieTip(QStringLiteral("still"), QPoint(300, 200), 30000, QString(),
                                       movie);
        QVERIFY(movie);
        QCOMPARE(iconLabel()->movie(), movie.data());
        QCOMPARE(movie->state(), QMovie::Running);

        QPointer<QMovie> next = new QMovie(QStringLiteral(":/image/image/progress.gif"));
        VokShowTipWidget::showMovieTip(QStringLiteral("next"), QPoint(300, 200), 30000, QString(),
                                       next);
        // A different movie replaces the held one, and the old one is deleted.
        QVERIFY(!movie);
        QCOMPARE(iconLabel()->movie(), next.data());

        VokShowTipWidget::showTip(QStringLiteral("icon"), QPoint(300, 200), 30000, QString(),
                                  QPixmap(8, 8));
        // Showing a pixmap deletes the movie held until then.
        QVERIFY(!next);
        QVERIFY(!iconLabel()->pixmap(Qt::ReturnByValue).isNull());
        VokShowTipWidget::hideTip();
    }

    void backgroundPictureIsDrawn()
    {
        // A local instance, apart from the shared bubble; pixel (150,5) lies on the top edge of
        // its middle.
        VokShowTipWidget tip;
        tip.resize(300, 60);
        QCOMPARE(tip.grab().toImage().pixelColor(150, 5).alpha() > 150, true);
        tip.setBackground(QStringLiteral(":/no/such/picture.png"));
        // A picture that cannot be loaded leaves that pixel fully transparent.
        QCOMPARE(tip.grab().toImage().pixelColor(150, 5).alpha(), 0);
    }
};

QTEST_MAIN(tst_VokShowTipWidget)
#include "tst_VokShowTipWidget.moc"
