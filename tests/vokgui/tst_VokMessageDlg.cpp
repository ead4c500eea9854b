/*
 * Checks VokMessageDlg and the two pieces it builds on, VokPopTopBarWidget and VokPopupWidget.
 * Pressing confirm signals confirm and then close before the dialog deletes itself; cancel and the
 * title strip's close button signal close only. The tests also cover button count and spacing,
 * prompt and title texts, the strip's title style and painted background, and where the popup
 * layout puts added widgets.
 */
#include "VokMessageDlg.h"
#include "VokPopTopBarWidget.h"
#include "VokPopupWidget.h"
#include "VokTopBarWidget.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

class tst_VokMessageDlg : public QObject
{
    Q_OBJECT

private slots:
    void confirmSignalsThenClosesAndDeletes()
    {
        // The dialog deletes itself after closing. QPointer turns null when that happens, and
        // QTRY_VERIFY waits for the deferred deletion.
        QPointer<VokMessageDlg> dialog = new VokMessageDlg;
        dialog->show();
        QStringList order;
        connect(dialog, &VokMessageDlg::sig_confirmPressed, this, [&] { order << "confirm"; });
        connect(dialog, &VokMessageDlg::sig_closeDlg, this, [&] { order << "close"; });
        dialog->findChild<QPushButton*>("m_confirmBtn")->click();
        QCOMPARE(order, (QStringList{"confirm", "close"}));
        QVERIFY(!dialog->isVisible());
        QTRY_VERIFY(!dialog);
    }

    void cancelAndTitleCloseOnlyClose_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("cancel") << "m_cancelBtn";
        // closeBtn is the close button of the dialog's title strip.
        QTest::newRow("strip close") << "closeBtn";
    }

    void cancelAndTitleCloseOnlyClose()
    {
        QFETCH(QString, button);
        QPointer<VokMessageDlg> dialog = new VokMessageDlg;
        // With two buttons, cancel is there to be clicked.
        dialog->setBtnNum(2);
        QSignalSpy confirm(dialog.data(), &VokMessageDlg::sig_confirmPressed);
        QSignalSpy close(dialog.data(), &VokMessageDlg::sig_closeDlg);
        dialog->findChild<QPushButton*>(button)->click();
        QCOMPARE(confirm.count(), 0);
        QCOMPARE(close.count(), 1);
        QTRY_VERIFY(!dialog);
    }

    void buttonCountAndTexts()
    {
        VokMessageDlg dialog;
        dialog.show();
        auto* confirm = dialog.findChild<QPushButton*>("m_confirmBtn");
        auto* cancel = dialog.findChild<QPushButton*>("m_cancelBtn");
        QCOMPARE(dialog.size(), QSize(500, 210));
        QVERIFY(!cancel->isVisible());
        dialog.setBtnNum(2);
        QVERIFY(cancel->isVisible());
        // QRect::right() is left + width - 1, so subtracting one more gives the true gap of 20
        // pixels between the buttons.
        QCOMPARE(cancel->geometry().left() - confirm->geometry().right() - 1, 20);
        dialog.setBtnNum(1);
        QVERIFY(!cancel->isVisible());

        auto* prompt = dialog.findChild<QLabel*>("m_promptLabel");
        QCOMPARE(prompt->text(), QStringLiteral("服务器地址,管理员账号或密码输入有误，请重试"));
        // An empty prompt leaves the default text as it is instead of clearing it.
        dialog.setPromptText(QString());
        QCOMPARE(prompt->text(), QStringLiteral("服务器地址,管理员账号或密码输入有误，请重试"));
        dialog.setPromptText(QStringLiteral("Wrong address"));
        QCOMPARE(prompt->text(), QStringLiteral("Wrong address"));
        dialog.setTitleText(QStringLiteral("Title"));
        QCOMPARE(dialog.findChild<QLabel*>("titleLabel")->text(), QStringLiteral("Title"));
    }

    void popTopBarStyles()
    {
        VokPopTopBarWidget strip;
        QCOMPARE(strip.height(), 42);
        auto* title = strip.findChild<QLabel*>("titleLabel");
        QCOMPARE(title->styleSheet(),
                 QStringLiteral("QLabel#titleLabel{font-size: 18px; color: rgb(140, 151, 180);}"));
        strip.setTitleStyleSheet(QStringLiteral("QLabel{color:red;}"));
        QCOMPARE(title->styleSheet(), QStringLiteral("QLabel{color:red;}"));
        // An empty sheet brings back the default title style.
        strip.setTitleStyleSheet(QString());
        QVERIFY(title->styleSheet().startsWith(QLatin1String("QLabel#titleLabel")));
        strip.resize(300, 42);
        // An alpha of 255 near the top shows the strip paints an opaque background picture.
        QCOMPARE(strip.grab().toImage().pixelColor(150, 2).alpha(), 255); // background picture
    }

    void popupPutsAddedWidgetsAtTheBottom()
    {
        VokPopupWidget popup;
        QCOMPARE(popup.topBar()->objectName(), QStringLiteral("topBar"));
        // The layout starts as the top bar and then a spacer. addWidget appends after the spacer,
        // and insertWidget(1) places a widget before it.
        QCOMPARE(popup.mainLayout()->itemAt(0)->widget(), popup.topBar());
        QVERIFY(popup.mainLayout()->itemAt(1)->spacerItem());
        auto* content = new QWidget;
        content->setFixedHeight(30);
        popup.addWidget(content);
        QCOMPARE(popup.mainLayout()->indexOf(content), 2);
        auto* first = new QWidget;
        popup.insertWidget(1, first);
        QCOMPARE(popup.mainLayout()->indexOf(first), 1);

        popup.resize(900, 500);
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        QWidget* frame = content->parentWidget();
        QCOMPARE(frame->objectName(), QStringLiteral("centerframe"));
        // Once shown, the added content sits inside the frame named "centerframe" and reaches its
        // bottom edge.
        QCOMPARE(content->geometry().bottom(), frame->height() - 1);
    }
};

QTEST_MAIN(tst_VokMessageDlg)
#include "tst_VokMessageDlg.moc"
