/*
 * Checks VokLineEditIcon: where setIcon puts the icon label and the text margin, its default and
 * replaceable style sheet, its focus signals, and that a double click is reported before the base
 * line edit selects the word under the cursor.
 */
#include "VokLineEditIcon.h"

#include <QLabel>
#include <QtTest>

class tst_VokLineEditIcon : public QObject
{
    Q_OBJECT

private slots:
    void iconSitsLeftOfTheText()
    {
        VokLineEditIcon edit;
        edit.resize(300, 52);
        QCOMPARE(edit.contextMenuPolicy(), Qt::NoContextMenu);
        edit.setIcon(QPixmap(25, 25));
        // The icon label sits 10 pixels from the left and is centred vertically: (52 - 25) / 2 =
        // 13, using integer division.
        QCOMPARE(edit.textMargins(), QMargins(33, 0, 0, 0));
        const QList<QLabel*> labels = edit.findChildren<QLabel*>();
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first()->geometry(), QRect(10, (52 - 25) / 2, 25, 25));
        QVERIFY(edit.styleSheet().startsWith(
            QLatin1String("QLineEdit{ border: 2px solid rgb(41, 57, 85);")));

        edit.setIcon(QPixmap(25, 25));
        // A second setIcon adds a new label instead of reusing the first, so two labels are found.
        QCOMPARE(edit.findChildren<QLabel*>().size(), 2);
    }

    void emptyStyleRestoresTheDefault()
    {
        VokLineEditIcon edit;
        edit.setLineIconStyle(QStringLiteral("QLineEdit{color:red;}"));
        QCOMPARE(edit.styleSheet(), QStringLiteral("QLineEdit{color:red;}"));
        // An empty sheet restores the exact default text, spaces included.
        edit.setLineIconStyle(QString());
        QCOMPARE(edit.styleSheet(),
                 QStringLiteral(
                     "QLineEdit{ border: 2px solid rgb(41, 57, 85); border-radius: 15px;  "
                     "background: white;"
                     "selection-background-color: green;font-size: 14px ; }                      "
                     "QLineEdit:hover { border: 2px solid blue; }"));
    }

    void focusChangesAreReported()
    {
        VokLineEditIcon edit;
        QSignalSpy in(&edit, &VokLineEditIcon::signal_focusIn);
        QSignalSpy out(&edit, &VokLineEditIcon::signal_focusOUt);
        // sendEvent delivers the event synchronously, so both counts can be checked at once
        // without showing the widget.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(&edit, &focusIn);
        QCOMPARE(in.count(), 1);
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(&edit, &focusOut);
        QCOMPARE(out.count(), 1);
    }

    void doubleClickIsReportedBeforeTheWordIsSelected()
    {
        VokLineEditIcon edit;
        edit.setText(QStringLiteral("hello world"));
        edit.resize(300, 40);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        bool selectedAtSignal = true;
        // The lambda records whether text was already selected at the moment the signal fired.
        connect(&edit, &VokLineEditIcon::signal_dbclicked, this,
                [&] { selectedAtSignal = edit.hasSelectedText(); });
        // Point 15 on the vertical middle lies within "hello" when the cursor starts at 0, so the
        // double click selects that word afterwards.
        const QPoint onFirstWord(15, edit.height() / 2);
        edit.setCursorPosition(0);
        QTest::mouseDClick(&edit, Qt::LeftButton, Qt::NoModifier, onFirstWord);
        QVERIFY(!selectedAtSignal);
        QCOMPARE(edit.selectedText(), QStringLiteral("hello"));
    }
};

QTEST_MAIN(tst_VokLineEditIcon)
#include "tst_VokLineEditIcon.moc"
