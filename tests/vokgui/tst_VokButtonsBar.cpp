/*
 * Checks VokButtonsBar: which of its accept, reject and stop buttons each flag value shows, their
 * default texts and styles, their signals, and what the bar paints. Buttons are found by object
 * name through the button helper, so renaming them in the bar breaks every test here.
 */
#include "VokButtonsBar.h"

#include <QPushButton>
#include <QtTest>

class tst_VokButtonsBar : public QObject
{
    Q_OBJECT

private:
    // findChild matches the object name and returns null when none matches, so a wrong name fails
    // later as a null dereference.
    static QPushButton* button(VokButtonsBar& bar, const char* name)
    {
        return bar.findChild<QPushButton*>(QLatin1String(name));
    }

private slots:
    void newBarShowsAcceptAndReject()
    {
        VokButtonsBar bar;
        // The flags are bits, as the data rows show: 1 is accept, 2 is reject and 4 is stop, so
        // the default 3 shows accept and reject. Stop is built as well, but hidden.
        QCOMPARE(int(bar.buttonFlags()), 3);
        QVERIFY(button(bar, "accept")->isVisibleTo(&bar));
        QVERIFY(button(bar, "reject")->isVisibleTo(&bar));
        QVERIFY(!button(bar, "stop")->isVisibleTo(&bar));
        QCOMPARE(bar.height(), 50);
        QCOMPARE(button(bar, "accept")->text(), QStringLiteral("确定"));
        QCOMPARE(button(bar, "stop")->text(), QStringLiteral("结束"));
        QCOMPARE(button(bar, "reject")->text(), QStringLiteral("取消"));
    }

    void flagsChooseTheButtons_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("reject");
        QTest::addColumn<bool>("stop");
        // Each row's visibility columns are compared by name through QTEST.
        QTest::newRow("7: all three") << 7 << true << true << true;
        QTest::newRow("1: accept only") << 1 << true << false << false;
        QTest::newRow("4: stop only") << 4 << false << false << true;
        QTest::newRow("0: none") << 0 << false << false << false;
    }

    void flagsChooseTheButtons()
    {
        QFETCH(int, flags);
        VokButtonsBar bar;
        bar.setButtonFlags(VokButtonsBar::eButtonsBarFlags(flags));
        QTEST(button(bar, "accept")->isVisibleTo(&bar), "accept");
        QTEST(button(bar, "reject")->isVisibleTo(&bar), "reject");
        QTEST(button(bar, "stop")->isVisibleTo(&bar), "stop");
    }

    // The buttons of a bar whose window is not shown yet take their style sheets when it
    // shows, not as the bar is made.
    void buttonsOfAnUnshownBarTakeTheirStyleWithIt()
    {
        QWidget window;
        auto* bar = new VokButtonsBar(&window);
        // WA_WState_Polished marks that style polishing has run; it must not have run while the
        // window is still hidden.
        QVERIFY(!button(*bar, "accept")->testAttribute(Qt::WA_WState_Polished));
        QVERIFY(!button(*bar, "reject")->testAttribute(Qt::WA_WState_Polished));
        window.show();
        QVERIFY(button(*bar, "accept")->isVisible());
        QVERIFY(button(*bar, "reject")->isVisible());
        QVERIFY(!button(*bar, "stop")->isVisible());
        QVERIFY(button(*bar, "accept")->testAttribute(Qt::WA_WState_Polished));
    }

    void sameFlagsChangeNothing()
    {
        VokButtonsBar bar;
        // A button shown by hand stays as it is when the stored flags are set again.
        button(bar, "stop")->show();
        // The value set here equals the stored default of 3, so nothing is re-applied and the stop
        // button shown by hand keeps its state.
        bar.setButtonFlags(VokButtonsBar::AcceptButton | VokButtonsBar::RejectButton);
        QVERIFY(button(bar, "stop")->isVisibleTo(&bar));
    }

    void eachButtonHasItsSignal()
    {
        VokButtonsBar bar;
        QSignalSpy accept(&bar, &VokButtonsBar::signal_Accept);
        QSignalSpy reject(&bar, &VokButtonsBar::signal_Reject);
        QSignalSpy stop(&bar, &VokButtonsBar::signal_Stop);
        button(bar, "accept")->click();
        QCOMPARE(accept.count(), 1);
        // Each button emits only its own signal; the sum shows accept emitted neither of the other
        // two.
        QCOMPARE(reject.count() + stop.count(), 0);
        button(bar, "reject")->click();
        QCOMPARE(reject.count(), 1);
        button(bar, "stop")->click();
        QCOMPARE(stop.count(), 1);
        QCOMPARE(accept.count(), 1);
    }

    void emptyStyleRestoresTheDefault()
    {
        VokButtonsBar bar;
        const QString defaultStyle = button(bar, "accept")->styleSheet();
        QVERIFY(defaultStyle.startsWith(
            QLatin1String("QPushButton#accept{ color: #ffffff; background-color: #28b4d7;")));
        bar.setButtonAcceptStyle(QStringLiteral("QPushButton{color:red;}"));
        QCOMPARE(button(bar, "accept")->styleSheet(), QStringLiteral("QPushButton{color:red;}"));
        // An empty sheet puts back the exact default text. The reject checks compare strings with
        // the default's double and triple spaces, so reformatting the sheet breaks them.
        bar.setButtonAcceptStyle(QString());
        QCOMPARE(button(bar, "accept")->styleSheet(), defaultStyle);
        QVERIFY(button(bar, "reject")
                    ->styleSheet()
                    .contains(QLatin1String("border: 1px solid  #fa9345;")));
        QVERIFY(button(bar, "reject")
                    ->styleSheet()
                    .contains(QLatin1String("border: 1px solid   #e58237;")));
    }

    void textsAreSet()
    {
        VokButtonsBar bar;
        bar.setButtonAcceptText(QStringLiteral("Yes"));
        bar.setButtonRejectText(QStringLiteral("No"));
        bar.setButtonStopText(QStringLiteral("End"));
        QCOMPARE(button(bar, "accept")->text(), QStringLiteral("Yes"));
        QCOMPARE(button(bar, "reject")->text(), QStringLiteral("No"));
        QCOMPARE(button(bar, "stop")->text(), QStringLiteral("End"));
    }

    void paintsBackgroundAndTopLine()
    {
        VokButtonsBar bar;
        // With no buttons shown, the grabbed pixels are only what the bar paints: row 0 is the top
        // line colour and row 30 is the background.
        bar.setButtonFlags(VokButtonsBar::eButtonsBarFlags());
        bar.resize(300, 50);
        const QImage image = bar.grab().toImage();
        QCOMPARE(image.pixelColor(150, 30), QColor(0xf5, 0xf5, 0xf5));
        QCOMPARE(image.pixelColor(150, 0), QColor(0xEA, 0xEA, 0xEA));
    }
};

QTEST_MAIN(tst_VokButtonsBar)
#include "tst_VokButtonsBar.moc"
