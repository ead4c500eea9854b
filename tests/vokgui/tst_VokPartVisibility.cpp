#include "VokPartVisibility.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A window with one part in its layout, whose own style sheet tells whether it was styled.
struct Window
{
    QWidget window;
    QLabel* part = new QLabel(QStringLiteral("part"), &window);

    Window()
    {
        part->setStyleSheet(QStringLiteral("QLabel{color:red;}"));
        (new QVBoxLayout(&window))->addWidget(part);
    }
    bool partStyled() const { return part->testAttribute(Qt::WA_WState_Polished); }
};

} // namespace

class tst_VokPartVisibility : public QObject
{
    Q_OBJECT

private slots:
    // How the part stood before (never touched, hidden by hand), whether the window was shown
    // then, and what is asked: where the part stands right after and once the window shows.
    void partEndsAsAsked_data()
    {
        QTest::addColumn<bool>("hiddenBefore");
        QTest::addColumn<bool>("windowShown");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("styledAtOnce");

        QTest::newRow("new part of an unshown window, shown: styled with the window")
            << false << false << true << false;
        QTest::newRow("hidden part of an unshown window, shown") << true << false << true << true;
        QTest::newRow("new part of an unshown window, hidden") << false << false << false << false;
        QTest::newRow("hidden part of an unshown window, hidden")
            << true << false << false << false;
        QTest::newRow("hidden part of a shown window, shown") << true << true << true << true;
        QTest::newRow("part of a shown window, hidden") << false << true << false << true;
    }

    void partEndsAsAsked()
    {
        QFETCH(bool, hiddenBefore);
        QFETCH(bool, windowShown);
        QFETCH(bool, visible);
        QFETCH(bool, styledAtOnce);
        Window w;
        if (hiddenBefore)
            w.part->hide();
        if (windowShown)
            w.window.show();

        VokPartVisibility::setVisible(w.part, visible);
        QCOMPARE(w.part->isVisibleTo(&w.window), visible);
        QCOMPARE(w.partStyled(), styledAtOnce);

        w.window.show();
        QCOMPARE(w.part->isVisible(), visible);
        QVERIFY(w.partStyled());
    }
};

QTEST_MAIN(tst_VokPartVisibility)
#include "tst_VokPartVisibility.moc"
