/*
 * Exercises the prompt box. DovInfoPanel's panel type decides which named labels show and how its
 * input and two-line register areas are laid out. The panel also has text setters and an input
 * field. DovInfoPopupWidget stacks a title bar, that panel and a buttons bar in mainLayout. The
 * tests find children and layouts by object name and read layouts item by item, so renaming a
 * child or a layout inside the widgets breaks them. The popup tests also cover sizing, the content
 * modes that swap the panel for a caller's widget, the two behaviours of the close button and a
 * buttons-bar signal.
 */
#include "prompt/DovInfoPanel.h"
#include "prompt/DovInfoPopupWidget.h"
#include "titlebar/DovTopBarWidget.h"

#include "VokButtonsBar.h"
#include "VokLineEditIcon.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

// These are the object names the panel gives its labels and input, spelled as the widgets spell
// them. visibleWidgets reports them in this order, so every expected "visible" list must follow
// the same order.
const QStringList kPanelWidgets{"stopShareTitle", "stopShareInfo",    "leaveTitle",
                                "leaveInfo",      "applyNickName",    "info",
                                "input",          "registyInfoFirst", "registyInfoSecond"};

// Returns null when no box layout has that name. Callers use the result at once, so a missing name
// crashes the test instead of failing it.
QBoxLayout* layoutOf(const QObject& owner, const char* name)
{
    return owner.findChild<QBoxLayout*>(QLatin1String(name));
}

// The items of a layout as "spacer" or "-" and, for the register area, their stretch.
QStringList itemsOf(QBoxLayout* layout, bool withStretch)
{
    QStringList items;
    for (int i = 0; i < layout->count(); ++i) {
        QString item = layout->itemAt(i)->spacerItem() ? QStringLiteral("spacer")
                                                       : QStringLiteral("-");
        // For the register layout after type 3, this gives "spacer3", "-0", "spacer1": a spacer
        // with stretch 3, the widget with 0, then a spacer with 1.
        if (withStretch)
            item += QString::number(layout->stretch(i));
        items << item;
    }
    return items;
}

QStringList visibleWidgets(const DovInfoPanel& panel)
{
    QStringList visible;
    for (const QString& name : kPanelWidgets) {
        // isVisibleTo the panel ignores whether the panel itself is on screen, so no window has to
        // be shown. A name the panel lacks makes findChild return null and crashes here.
        if (panel.findChild<QWidget*>(name)->isVisibleTo(&panel))
            visible << name;
    }
    return visible;
}

} // namespace

class tst_DovInfoPopupWidget : public QObject
{
    Q_OBJECT

private slots:
    void panelTypes_data()
    {
        QTest::addColumn<QList<int>>("types"); // set in this order
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<int>("inputSpacing");
        QTest::addColumn<QStringList>("inputItems");
        QTest::addColumn<QStringList>("registerItems");

        const QStringList choice{"stopShareTitle", "stopShareInfo", "leaveTitle", "leaveInfo"};
        // "bare" is the input layout holding only its two widgets. "withSpacers" is the same
        // layout with a spacer added on each side. "lines" is the register layout's single widget
        // at stretch 0. "linesWithSpacers" adds spacers of stretch 3 and 1 around it.
        const QStringList bare{"-", "-"};
        const QStringList withSpacers{"spacer", "-", "-", "spacer"};
        const QStringList lines{"-0"};
        const QStringList linesWithSpacers{"spacer3", "-0", "spacer1"};

        // Type 0 shows both the stop-share pair and the leave pair of title and info labels at
        // once.
        QTest::newRow("0 end or leave") << QList<int>{0} << choice << 0 << bare << lines;
        // Only type 1 sets the input layout's spacing to 10. Every other final type expects 0.
        QTest::newRow("1 input") << QList<int>{1} << QStringList{"info", "input"} << 10
                                 << withSpacers << lines;
        QTest::newRow("2 name and message")
            << QList<int>{2} << QStringList{"applyNickName", "info"} << 0 << bare << lines;
        QTest::newRow("3 two lines")
            << QList<int>{3} << QStringList{"registyInfoFirst", "registyInfoSecond"} << 0 << bare
            << linesWithSpacers;
        QTest::newRow("4 message") << QList<int>{4} << QStringList{"info"} << 0 << bare << lines;
        // Setting type 1 twice must not insert a second pair of spacers, so setPanelType has to
        // check whether they are already there.
        QTest::newRow("1 again adds no spacer twice")
            << QList<int>{1, 1} << QStringList{"info", "input"} << 10 << withSpacers << lines;
        // Leaving type 1 takes its spacers out, and returning to it puts back exactly one pair.
        // For example, 1, 2, 3, 0, 1 ends with four input items, not eight.
        QTest::newRow("1 after others puts the spacers back once")
            << QList<int>{1, 2, 3, 0, 1} << QStringList{"info", "input"} << 10 << withSpacers
            << lines;
        // The same holds for type 3: setting it again still leaves one spacer before the lines and
        // one after.
        QTest::newRow("3 after 3")
            << QList<int>{3, 3} << QStringList{"registyInfoFirst", "registyInfoSecond"} << 0 << bare
            << linesWithSpacers;
        // Moving from 1 to 4 removes the input spacers and resets the spacing to 0.
        QTest::newRow("1 leaves the input spacers out")
            << QList<int>{1, 4} << QStringList{"info"} << 0 << bare << lines;
        // A type outside 0 to 4 leaves the previous type's visible widgets and layouts untouched,
        // here those of type 1.
        QTest::newRow("5 changes nothing")
            << QList<int>{1, 5} << QStringList{"info", "input"} << 10 << withSpacers << lines;
        // A negative type after 3 likewise keeps type 3's labels and register spacers.
        QTest::newRow("negative changes nothing")
            << QList<int>{3, -1} << QStringList{"registyInfoFirst", "registyInfoSecond"} << 0
            << bare << linesWithSpacers;
    }

    void panelTypes()
    {
        QFETCH(QList<int>, types);
        QFETCH(QStringList, visible);
        QFETCH(int, inputSpacing);
        QFETCH(QStringList, inputItems);
        QFETCH(QStringList, registerItems);

        // Each row builds a fresh panel, so spacers added in one row cannot carry over into the
        // next.
        DovInfoPanel panel;
        for (int type : types)
            panel.setPanelType(type);
        QCOMPARE(visibleWidgets(panel), visible);
        QBoxLayout* input = layoutOf(panel, "inputLayout");
        QCOMPARE(input->spacing(), inputSpacing);
        QCOMPARE(itemsOf(input, false), inputItems);
        QCOMPARE(itemsOf(layoutOf(panel, "registInfoLayout"), true), registerItems);
    }

    void layoutStretchSetsOnlyTheItemsThatExist_data()
    {
        QTest::addColumn<QList<int>>("stretches");
        QTest::addColumn<QStringList>("items");
        // With five values, only the first three are used, one for each existing item. The extra
        // values add nothing.
        QTest::newRow("longer list")
            << QList<int>{5, 6, 7, 8, 9} << QStringList{"spacer5", "-6", "spacer7"};
        // A single value sets item 0 only. Items 1 and 2 keep the 0 and 1 that type 3 gave them.
        QTest::newRow("shorter list") << QList<int>{2} << QStringList{"spacer2", "-0", "spacer1"};
        // An empty list leaves type 3's stretches 3, 0 and 1 unchanged.
        QTest::newRow("empty list") << QList<int>{} << QStringList{"spacer3", "-0", "spacer1"};
    }

    void layoutStretchSetsOnlyTheItemsThatExist()
    {
        QFETCH(QList<int>, stretches);
        QFETCH(QStringList, items);
        DovInfoPanel panel;
        // Type 3 is set first so the layout holds its three items. Otherwise it would hold one
        // item and these rows would not apply.
        panel.setPanelType(3);
        panel.setLayoutStretch(stretches);
        QCOMPARE(itemsOf(layoutOf(panel, "registInfoLayout"), true), items);
    }

    void panelTextsAndInput()
    {
        DovInfoPanel panel;
        // Each of the four text setters fills the label of the matching name, and the last call
        // sets the input's placeholder.
        panel.setNameText(QStringLiteral("张三"));
        panel.setMessageText(QStringLiteral("申请投影"));
        panel.setRegistFirstText(QStringLiteral("第一行"));
        panel.setRegistSecondText(QStringLiteral("第二行"));
        panel.setInputPlaceholder(QStringLiteral("请输入密码"));
        auto text = [&panel](const char* name) {
            return panel.findChild<QLabel*>(QLatin1String(name))->text();
        };
        QCOMPARE(text("applyNickName"), QStringLiteral("张三"));
        QCOMPARE(text("info"), QStringLiteral("申请投影"));
        QCOMPARE(text("registyInfoFirst"), QStringLiteral("第一行"));
        QCOMPARE(text("registyInfoSecond"), QStringLiteral("第二行"));
        // stopShareTitle and leaveInfo are never set in this test, so these lines check the fixed
        // texts the panel is built with.
        QCOMPARE(text("stopShareTitle"), QStringLiteral("结束投影"));
        QCOMPARE(text("leaveInfo"),
                 QStringLiteral("不结束此次投影活动，您稍后可以通过点击“我要投影”回来。"));
        auto* input = panel.findChild<VokLineEditIcon*>(QStringLiteral("input"));
        QCOMPARE(input->placeholderText(), QStringLiteral("请输入密码"));
        // The panel fixes the input's height at 38.
        QCOMPARE(input->height(), 38);
        // keyClicks types into the field. inputText reads the typed text back, and clearInput
        // empties it.
        QTest::keyClicks(input, QStringLiteral("1234"));
        QCOMPARE(panel.inputText(), QStringLiteral("1234"));
        panel.clearInput();
        QVERIFY(panel.inputText().isEmpty());
        QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("info"))->alignment(), Qt::AlignCenter);
    }

    void popupIsBuiltAroundItsBarsAndPanel()
    {
        DovInfoPopupWidget popup(false);
        QCOMPARE(popup.objectName(), QStringLiteral("DovInfoPopupWidget"));
        const Qt::WindowFlags flags = popup.windowFlags();
        // WindowType_Mask isolates the window-type bits, so the type must be exactly Qt::Tool.
        // Frameless and stays-on-top are separate hint bits, tested on their own.
        QVERIFY((flags & Qt::WindowType_Mask) == Qt::Tool);
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));

        QBoxLayout* main = layoutOf(popup, "mainLayout");
        // The layout holds exactly three items in this order: title bar, panel, buttons bar.
        // contentModes counts on this starting count.
        QCOMPARE(main->count(), 3);
        QCOMPARE(main->itemAt(0)->widget()->objectName(), QStringLiteral("topBar"));
        QCOMPARE(main->itemAt(1)->widget(), popup.infoPanel());
        QCOMPARE(main->itemAt(2)->widget(), popup.buttonsBar());

        // The prompt's title bar: 26 pixels high, close button only.
        auto* bar = popup.findChild<DovTopBarWidget*>(QStringLiteral("topBar"));
        QCOMPARE(bar->height(), 26);
        // The popup is never shown here, so isHidden is used to read each button's own hidden
        // flag.
        QVERIFY(!bar->findChild<QToolButton*>(QStringLiteral("toolBtnClose"))->isHidden());
        QVERIFY(bar->findChild<QToolButton*>(QStringLiteral("toolBtnMinimine"))->isHidden());
        // A new panel starts with the leave texts showing, as type 0 does.
        QVERIFY(popup.infoPanel()
                    ->findChild<QLabel*>(QStringLiteral("leaveTitle"))
                    ->isVisibleTo(popup.infoPanel()));
    }

    void popupSizeGivesThePanelWhatTheBarsLeave_data()
    {
        QTest::addColumn<QSize>("size");
        // An invalid size selects the size set in the constructor, which the slot takes as 380 by
        // 220.
        QTest::newRow("built") << QSize();
        QTest::newRow("participant card") << QSize(340, 200);
        QTest::newRow("wide") << QSize(480, 260);
    }

    void popupSizeGivesThePanelWhatTheBarsLeave()
    {
        QFETCH(QSize, size);
        DovInfoPopupWidget popup(false);
        if (size.isValid())
            popup.setPopupSize(size);
        else
            size = QSize(380, 220);
        // The window is 12 pixels wider and 38 taller than the box it holds. For example, a 340 by
        // 200 box gives a 352 by 238 window.
        QCOMPARE(popup.size(), size + QSize(12, 38));
        QCOMPARE(popup.centerFrame()->size(), size);
        QCOMPARE(popup.findChild<QWidget*>(QStringLiteral("topBar"))->width(), size.width());
        QCOMPARE(popup.buttonsBar()->width(), size.width());
        // The panel gets the box's height minus 26 for the title bar and 50 for the buttons bar.
        // For a height of 200, that leaves 124.
        QCOMPARE(popup.infoPanel()->size(), QSize(size.width(), size.height() - 26 - 50));

        // Shown: the title bar's picture at the top of the box, the button bar's grey at
        // its foot.
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        const QImage shown = popup.grab().toImage();
        const QPoint frame = popup.centerFrame()->pos();
        // The title picture is scaled here with the same stretching the comparison assumes the bar
        // uses, and row 24 lies inside the 26-pixel bar.
        const QImage title = QImage(QStringLiteral(":/image/image/general_top_bg26.png"))
                                 .scaled(size.width(), 26, Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
        QCOMPARE(shown.pixelColor(frame + QPoint(size.width() / 2, 24)),
                 title.pixelColor(size.width() / 2, 24));
        // Five pixels in from the box's bottom-left corner lies inside the buttons bar, whose grey
        // is checked.
        QCOMPARE(shown.pixelColor(frame + QPoint(5, size.height() - 5)), QColor("#f5f5f5"));
    }

    void contentModes_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("panelVisible");
        QTest::addColumn<int>("contentIndex"); // -1: not in the layout
        QTest::addColumn<bool>("contentShown");

        // Mode 1 hides the panel and puts the content widget at index 1, whichever of the two
        // calls comes first.
        QTest::newRow("mode 1 then widget") << QStringList{"mode1", "widget"} << false << 1 << true;
        QTest::newRow("widget then mode 1") << QStringList{"widget", "mode1"} << false << 1 << true;
        QTest::newRow("mode 1 twice")
            << QStringList{"widget", "mode1", "mode1"} << false << 1 << true;
        // In mode 0 the widget is only stored. It stays out of the layout and its own hidden flag
        // is not touched.
        QTest::newRow("widget in mode 0 waits") << QStringList{"widget"} << true << -1 << true;
        // Returning to mode 0 keeps the widget at index 1 but hides it, and the panel shows again.
        QTest::newRow("mode 0 hides the widget")
            << QStringList{"widget", "mode1", "mode0"} << true << 1 << false;
        QTest::newRow("mode 1 again shows it")
            << QStringList{"widget", "mode1", "mode0", "mode1"} << false << 1 << true;
        // Modes other than 0 and 1 are stored without changing the panel or the layout.
        QTest::newRow("other modes are only stored")
            << QStringList{"widget", "mode7"} << true << -1 << true;
        // Null takes the widget out of the layout, so the count goes back to 3. The panel stays
        // hidden because the mode is still 1.
        QTest::newRow("widget replaced by null")
            << QStringList{"mode1", "widget", "null"} << false << -1 << true;
    }

    void contentModes()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, panelVisible);
        QFETCH(int, contentIndex);
        QFETCH(bool, contentShown);

        DovInfoPopupWidget popup(false);
        QWidget owner;
        // The content gets a parent so it is deleted even in rows where the popup never takes it
        // into its layout.
        auto* content = new QLabel(QStringLiteral("card"), &owner);
        for (const QString& step : steps) {
            if (step == QLatin1String("widget"))
                popup.setContentWidget(content);
            else if (step == QLatin1String("null"))
                popup.setContentWidget(nullptr);
            else
                popup.setContentMode(step.mid(4).toInt());
        }
        // The popup is shown so that isVisible reports the panel's real state, not only its flag.
        popup.show();
        QCOMPARE(popup.infoPanel()->isVisible(), panelVisible);
        QBoxLayout* main = layoutOf(popup, "mainLayout");
        QCOMPARE(main->indexOf(content), contentIndex);
        // The content counts as a fourth item only while it is in the layout.
        QCOMPARE(main->count(), contentIndex < 0 ? 3 : 4);
        QCOMPARE(!content->isHidden(), contentShown);
    }

    void destroyedContentWidgetIsForgotten()
    {
        DovInfoPopupWidget popup(false);
        popup.setContentMode(1);
        // The content has no parent, because deleting it by hand is what this test checks.
        auto* content = new QLabel(QStringLiteral("card"));
        popup.setContentWidget(content);
        QCOMPARE(popup.contentWidget(), content);
        delete content;
        // Once the widget is destroyed, the popup must forget it, so contentWidget returns null
        // and not a dangling pointer.
        QVERIFY(!popup.contentWidget());
        // Clearing after the deletion leaves three items, and the panel stays hidden because mode
        // 1 is still set.
        popup.setContentWidget(nullptr);
        QCOMPARE(layoutOf(popup, "mainLayout")->count(), 3);
        QVERIFY(popup.infoPanel()->isHidden());
    }

    void closeButton_data()
    {
        QTest::addColumn<bool>("closeWithBar");
        QTest::newRow("owner hides it") << false;
        QTest::newRow("bar closes its buddy") << true;
    }

    void closeButton()
    {
        QFETCH(bool, closeWithBar);
        // The constructor flag decides whether the title bar's close button also closes the popup,
        // or only reports the click.
        DovInfoPopupWidget popup(closeWithBar);
        QSignalSpy closed(&popup, &DovInfoPopupWidget::signal_close);
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        popup.findChild<QToolButton*>(QStringLiteral("toolBtnClose"))->click();
        // signal_close fires once in both cases. The popup ends up hidden only when the flag is
        // true.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(popup.isVisible(), !closeWithBar);
    }

    void buttonsBarReportsItsButtons()
    {
        DovInfoPopupWidget popup(false);
        // The flags choose which buttons the bar shows. The stop button is then found by its
        // object name "stop".
        popup.buttonsBar()->setButtonFlags(VokButtonsBar::AcceptButton | VokButtonsBar::StopButton);
        popup.buttonsBar()->setButtonStopText(QStringLiteral("结束投影"));
        QSignalSpy stopped(popup.buttonsBar(), &VokButtonsBar::signal_Stop);
        auto* stop = popup.buttonsBar()->findChild<QPushButton*>(QStringLiteral("stop"));
        QCOMPARE(stop->text(), QStringLiteral("结束投影"));
        stop->click();
        QCOMPARE(stopped.count(), 1);
    }
};

QTEST_MAIN(tst_DovInfoPopupWidget)
#include "tst_DovInfoPopupWidget.moc"
