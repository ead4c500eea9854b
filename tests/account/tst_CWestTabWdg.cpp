/*
 * Tests CWestTabWdg and its CWestTabBar. The bar paints each tab's label and icon itself and
 * leaves tabText empty, drawing the current tab's text in a colour the other tabs lack. Arrow keys
 * move the current tab with wrap-around and never emit signal_Indexchanged, while only a left
 * click emits it. makeTabs builds a shown, active three-tab widget with the bar focused, because
 * key handling depends on focus. The painting checks read colours off a grabbed image of the bar.
 */
#include "settings/CWestTabBar.h"
#include "settings/CWestTabWdg.h"

#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The text colours expected on the current tab and on the others. countColour needs an exact RGB
// match, so blended edge pixels are not counted.
const QColor kCurrentText(40, 180, 215);
const QColor kOtherText(111, 111, 111);

// Pixels of a colour inside a rectangle of an image.
int countColour(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    // Both bounds are inclusive, because QRect's bottom and right are its last row and column.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                ++count;
        }
    }
    return count;
}

} // namespace

// The settings dialog's tab column: labels and icons painted by the bar, keys that wrap,
// and which actions report a tab change.
class tst_CWestTabWdg : public QObject
{
    Q_OBJECT

private:
    // A tab widget with three tabs as the settings dialog builds them, shown, the bar
    // focused; the last tab has no icons when withoutIcons.
    std::unique_ptr<CWestTabWdg> makeTabs(bool withoutIcons = false)
    {
        // West position plus a stylesheet giving each tab 160 by 40 pixels and no border.
        auto tabs = std::make_unique<CWestTabWdg>();
        tabs->setTabPosition(QTabWidget::West);
        tabs->setStyleSheet(
            QStringLiteral("CWestTabBar::tab{border:0px;width:160px;height:40px;}"));
        const char* icons[] = {"audio", "routine", "my"};
        for (int i = 0; i < 3; ++i) {
            tabs->addTab(new QLabel(QStringLiteral("page %1").arg(i)),
                         QStringLiteral("tab %1").arg(i));
            // With withoutIcons, the third tab never gets setTabIcons.
            if (withoutIcons && i == 2)
                continue;
            tabs->setTabIcons(QStringLiteral(":/image/image/set_left_%1_normal.png").arg(icons[i]),
                              QStringLiteral(":/image/image/set_left_%1_hover.png").arg(icons[i]));
        }
        tabs->resize(500, 300);
        tabs->show();
        tabs->activateWindow();
        // Returns null if the window never becomes active, so each test's QVERIFY(tabs) fails
        // instead of running with the focus elsewhere.
        if (!QTest::qWaitForWindowActive(tabs.get()))
            return nullptr;
        tabs->westTabBar()->setFocus();
        return tabs;
    }

private slots:
    void barPaintsLabelsAndIconsItself()
    {
        auto tabs = makeTabs();
        QVERIFY(tabs);
        CWestTabBar* bar = tabs->westTabBar();
        // tabText is empty and the text lives in tabLabel, so whatever shows the label comes from
        // the bar's own painting.
        QCOMPARE(bar->tabText(1), QString());
        QCOMPARE(bar->tabLabel(1), QStringLiteral("tab 1"));

        tabs->setCurrentIndex(1);
        // After refreshTabBar, paintedIndex must report the new current index.
        tabs->refreshTabBar();
        QCOMPARE(bar->paintedIndex(), 1);
        const QImage image = bar->grab().toImage();
        const QRect current = bar->tabRect(1);
        const QRect other = bar->tabRect(0);
        // The point 5 pixels inside the current tab's corner is white, the tab's background.
        QCOMPARE(image.pixelColor(current.topLeft() + QPoint(5, 5)).rgb(), QColor(Qt::white).rgb());
        QVERIFY(countColour(image, current, kCurrentText) > 0);
        QCOMPARE(countColour(image, current, kOtherText), 0);
        QVERIFY(countColour(image, other, kOtherText) > 0);
        QCOMPARE(countColour(image, other, kCurrentText), 0);
        // The hover icon sits 30 pixels in and 15 down, on the white of the tab.
        QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::white);
        QPainter painter(&icon);
        painter.drawPixmap(icon.rect(),
                           QPixmap(QStringLiteral(":/image/image/set_left_routine_hover.png")));
        painter.end();
        // The 16 by 16 region at that offset must equal the hover icon drawn on white, pixel for
        // pixel, once both are in the premultiplied format.
        const QImage drawn = image.copy(QRect(current.topLeft() + QPoint(30, 15), QSize(16, 16)))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(drawn, icon);
    }

    void tabWithoutIconsIsNotPaintedOver()
    {
        auto tabs = makeTabs(true);
        QVERIFY(tabs);
        CWestTabBar* bar = tabs->westTabBar();
        tabs->setCurrentIndex(2);
        tabs->refreshTabBar();
        const QImage image = bar->grab().toImage();
        // Neither text colour appears, so nothing is painted over the third tab.
        QCOMPARE(countColour(image, bar->tabRect(2), kCurrentText), 0);
        QCOMPARE(countColour(image, bar->tabRect(2), kOtherText), 0);
    }

    void keysMoveWithoutReporting_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("focusLeft");
        // Columns: starting tab, key sent, tab afterwards, whether the bar accepted the event, and
        // whether the focus left the bar. With three tabs, Down from 2 wraps to 0 and Up from 0
        // wraps to 2.
        QTest::newRow("down") << 0 << int(Qt::Key_Down) << 1 << true << false;
        QTest::newRow("down from the last wraps") << 2 << int(Qt::Key_Down) << 0 << true << false;
        QTest::newRow("up") << 2 << int(Qt::Key_Up) << 1 << true << false;
        QTest::newRow("up from the first wraps") << 0 << int(Qt::Key_Up) << 2 << true << false;
        QTest::newRow("right hands the focus on") << 1 << int(Qt::Key_Right) << 1 << true << true;
        QTest::newRow("left is consumed") << 1 << int(Qt::Key_Left) << 1 << true << false;
        QTest::newRow("a letter is consumed") << 1 << int(Qt::Key_A) << 1 << true << false;
        QTest::newRow("escape is left to the parents")
            << 1 << int(Qt::Key_Escape) << 1 << false << false;
    }

    void keysMoveWithoutReporting()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, current);
        QFETCH(bool, accepted);
        QFETCH(bool, focusLeft);
        auto tabs = makeTabs();
        QVERIFY(tabs);
        CWestTabBar* bar = tabs->westTabBar();
        tabs->setCurrentIndex(start);
        QSignalSpy reported(tabs.get(), &CWestTabWdg::signal_Indexchanged);
        QSignalSpy lost(bar, &CWestTabBar::signal_lostFocus);
        QVERIFY(bar->hasFocus());

        // Sent straight to the bar so that its acceptance can be read from the event afterwards.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &press);
        QCOMPARE(press.isAccepted(), accepted);
        QCOMPARE(tabs->currentIndex(), current);
        // paintedIndex follows only a key that moved the tab; otherwise it stays 0. For example,
        // in the Right row the tab stays at 1 while paintedIndex reads 0.
        QCOMPARE(bar->paintedIndex(), start == current ? 0 : current);
        // In no row does a key emit signal_Indexchanged.
        QCOMPARE(reported.count(), 0);
        QCOMPARE(lost.count(), focusLeft ? 1 : 0);
        QCOMPARE(bar->hasFocus(), !focusLeft);
        // Right hands the focus to the current page and emits signal_lostFocus once.
        if (focusLeft)
            QVERIFY(tabs->currentWidget()->hasFocus());
    }

    void barWithoutFocusLeavesKeysToItsParents()
    {
        auto tabs = makeTabs();
        QVERIFY(tabs);
        CWestTabBar* bar = tabs->westTabBar();
        // keyClick delivers Down to the bar even though the page holds the focus, and the bar must
        // then leave the tab at 0.
        tabs->currentWidget()->setFocus();
        QTest::keyClick(bar, Qt::Key_Down);
        QCOMPARE(tabs->currentIndex(), 0);

        // The tab widget takes Left to focus its bar.
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::sendEvent(tabs.get(), &left);
        QVERIFY(left.isAccepted());
        QVERIFY(bar->hasFocus());
    }

    void onlyALeftClickReports_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QList<int>>("reported");
        // Both rows click the third tab's centre. A left click reports index 2 once, a right click
        // reports nothing and leaves paintedIndex at 0.
        QTest::newRow("left") << int(Qt::LeftButton) << QList<int>{2};
        QTest::newRow("right") << int(Qt::RightButton) << QList<int>{};
    }

    void onlyALeftClickReports()
    {
        QFETCH(int, button);
        QFETCH(QList<int>, reported);
        auto tabs = makeTabs();
        QVERIFY(tabs);
        CWestTabBar* bar = tabs->westTabBar();
        QSignalSpy spy(tabs.get(), &CWestTabWdg::signal_Indexchanged);
        QTest::mouseClick(bar, Qt::MouseButton(button), Qt::NoModifier, bar->tabRect(2).center());
        QList<int> seen;
        // Each emission's first argument is the reported index.
        for (const QList<QVariant>& call : spy)
            seen << call.first().toInt();
        QCOMPARE(seen, reported);
        QCOMPARE(bar->paintedIndex(), reported.isEmpty() ? 0 : 2);
    }
};

QTEST_MAIN(tst_CWestTabWdg)
#include "tst_CWestTabWdg.moc"
